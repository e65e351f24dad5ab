/*
 * Simulates rewarded video ads without playing anything: a show runs down a timer or follows a
 * prepared script, and its outcome is queued as steps. Tick raises at most one queued step per
 * call, so listeners never hear a show's outcome from inside ShowRewardedVideo or CloseVideo.
 * SetAvailable is different and tells its listeners at once. All listener kinds draw ids from one
 * counter, so RemoveListener needs nothing but the id.
 */
#include "platform/services/AdsSdk.h"

#include <algorithm>

AdsSdk& AdsSdk::Instance() {
    static AdsSdk sdk;
    return sdk;
}

void AdsSdk::ShowRewardedVideo(std::string_view placement) {
    // Recorded before any check, so refused shows are listed too.
    shows_.emplace_back(placement);
    if (!available_ || showing_) {
        due_.push_back({Step::Kind::ShowFailed, available_ ? "a video is already showing" : "no video available"});
        return;
    }
    placement_ = std::string(placement);
    // A script takes the place of the timer and serves one show. showing_ stays false for it, and
    // a Rewarded step without text gets the placement of this show.
    if (!scripts_.empty()) {
        for (Step step : scripts_.front()) {
            if (step.kind == Step::Kind::Rewarded && step.text.empty()) step.text = placement_;
            due_.push_back(std::move(step));
        }
        scripts_.pop_front();
        return;
    }
    showing_ = true;
    secondsLeft_ = videoSeconds_;
}

// Closing early queues Closed alone, with no Rewarded or Ended.
void AdsSdk::CloseVideo() {
    if (!showing_) return;
    showing_ = false;
    secondsLeft_ = 0;
    due_.push_back({Step::Kind::Closed, {}});
}

void AdsSdk::Tick(double unscaledDeltaSeconds) {
    if (showing_) {
        secondsLeft_ -= unscaledDeltaSeconds;
        // With 0.1 seconds left and a delta of 0.2, the video ends here. If nothing else was
        // queued, Rewarded is raised in this call, Ended in the next and Closed in the one after.
        if (secondsLeft_ <= 0) {
            showing_ = false;
            secondsLeft_ = 0;
            due_.push_back({Step::Kind::Rewarded, placement_});
            due_.push_back({Step::Kind::Ended, {}});
            due_.push_back({Step::Kind::Closed, {}});
        }
    }
    if (due_.empty()) return;
    // Copied and removed before the listeners run, since they may queue further steps.
    const Step step = due_.front();
    due_.pop_front();
    switch (step.kind) {
        case Step::Kind::Rewarded: RaiseRewarded(step.text); break;
        case Step::Kind::Closed: RaiseClosed(); break;
        case Step::Kind::Ended: RaiseEnded(); break;
        case Step::Kind::ShowFailed: RaiseShowFailed(step.text); break;
    }
}

template <class F, class... Args>
void AdsSdk::Raise(std::vector<Listener<F>>& list, Args&&... args) {
    // Works from a copy of the ids, so a listener added during the round is not called until the
    // next one.
    std::vector<ListenerId> ids;
    ids.reserve(list.size());
    for (const auto& l : list) ids.push_back(l.id);
    for (ListenerId id : ids) {
        auto it = std::find_if(list.begin(), list.end(), [id](const auto& l) { return l.id == id; });
        if (it == list.end()) continue;  // removed by an earlier listener
        F call = it->call;              // the list may change during the call
        // Passed on without std::forward, because several listeners receive the same arguments.
        call(args...);
    }
}

void AdsSdk::RaiseRewarded(const std::string& placement) { Raise(rewarded_, placement); }
void AdsSdk::RaiseClosed() { Raise(closed_); }
void AdsSdk::RaiseEnded() { Raise(ended_); }
void AdsSdk::RaiseShowFailed(const std::string& error) { Raise(failed_, error); }

void AdsSdk::SetAvailable(bool available) {
    if (available == available_) return;
    available_ = available;
    Raise(availability_, available);
}

AdsSdk::ListenerId AdsSdk::AddRewardedListener(std::function<void(const std::string&)> listener) {
    rewarded_.push_back({++lastId_, std::move(listener)});
    return lastId_;
}

AdsSdk::ListenerId AdsSdk::AddClosedListener(std::function<void()> listener) {
    closed_.push_back({++lastId_, std::move(listener)});
    return lastId_;
}

AdsSdk::ListenerId AdsSdk::AddEndedListener(std::function<void()> listener) {
    ended_.push_back({++lastId_, std::move(listener)});
    return lastId_;
}

AdsSdk::ListenerId AdsSdk::AddShowFailedListener(std::function<void(const std::string&)> listener) {
    failed_.push_back({++lastId_, std::move(listener)});
    return lastId_;
}

AdsSdk::ListenerId AdsSdk::AddAvailabilityListener(std::function<void(bool)> listener) {
    availability_.push_back({++lastId_, std::move(listener)});
    return lastId_;
}

void AdsSdk::RemoveListener(ListenerId id) {
    // Generic because the lists hold different callback types. An unknown id removes nothing.
    auto drop = [id](auto& list) {
        std::erase_if(list, [id](const auto& l) { return l.id == id; });
    };
    drop(rewarded_);
    drop(closed_);
    drop(ended_);
    drop(failed_);
    drop(availability_);
}

// Also drops all listeners and restarts the id counter, so an id from before a reset must not be
// used afterwards: a new listener may carry the same number.
void AdsSdk::Reset() { *this = AdsSdk(); }
