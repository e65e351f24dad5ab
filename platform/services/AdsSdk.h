#pragma once
// Stand-in for the ad-mediation SDK: rewarded videos for a placement, their availability and their events
// (rewarded with the placement, closed, ended, show-failed, availability changed), the banner switch and
// the application-pause notice. No threads: Tick runs once per frame on unscaled time (a video plays while
// the game is paused) and every event is raised from there, on the main thread.
//
// A show plays the simulated video: a card that counts `VideoSeconds()` down and then raises rewarded,
// ended and closed, one per frame in that order; CloseVideo ends it early with closed only. Tests script
// what the next show does instead (a list of events, one per frame) or raise events themselves.

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class AdsSdk {
public:
    static constexpr double kDefaultVideoSeconds = 5;

    // One scripted event. For Rewarded an empty placement means the placement that was shown.
    struct Step {
        enum class Kind { Rewarded, Closed, Ended, ShowFailed };
        Kind kind = Kind::Closed;
        std::string text;  // the placement of Rewarded, the error of ShowFailed
    };

    using ListenerId = uint64_t;

    static AdsSdk& Instance();

    // What the game calls
    bool IsRewardedVideoAvailable() const { return available_; }
    // Plays the next script if one is queued, else the simulated video. Without a video available (or
    // while one plays) it raises show-failed at the next Tick.
    void ShowRewardedVideo(std::string_view placement);
    void HideBanner() { bannerHidden_ = true; }
    void SetApplicationPause(bool paused) { applicationPaused_ = paused; }
    // Advances the video and raises the events that are due.
    void Tick(double unscaledDeltaSeconds);

    // Events: listeners are called in the order they were added; one removed during a call is not called
    // later in it.
    ListenerId AddRewardedListener(std::function<void(const std::string& placement)> listener);
    ListenerId AddClosedListener(std::function<void()> listener);
    ListenerId AddEndedListener(std::function<void()> listener);
    ListenerId AddShowFailedListener(std::function<void(const std::string& error)> listener);
    ListenerId AddAvailabilityListener(std::function<void(bool available)> listener);
    void RemoveListener(ListenerId id);

    // The video card the window draws
    bool IsVideoShowing() const { return showing_; }
    const std::string& VideoPlacement() const { return placement_; }
    double VideoSecondsLeft() const { return secondsLeft_; }
    double VideoSeconds() const { return videoSeconds_; }
    // The player closes the card before its end: closed without a reward.
    void CloseVideo();

    // Settings and scripting (tests, test menu)
    // A change raises the availability event at once.
    void SetAvailable(bool available);
    void SetVideoSeconds(double seconds) { videoSeconds_ = seconds; }
    // What the next show does instead of the simulated video; each show takes one script.
    void QueueScript(std::vector<Step> steps) { scripts_.push_back(std::move(steps)); }
    // Raises an event now, as the SDK would.
    void RaiseRewarded(const std::string& placement);
    void RaiseClosed();
    void RaiseEnded();
    void RaiseShowFailed(const std::string& error);

    // What the game asked for
    const std::vector<std::string>& Shows() const { return shows_; }
    bool IsBannerHidden() const { return bannerHidden_; }
    bool IsApplicationPaused() const { return applicationPaused_; }
    // Back to a fresh SDK: available, no listeners, no scripts, no records (tests).
    void Reset();

private:
    template <class F>
    struct Listener {
        ListenerId id;
        F call;
    };
    template <class F, class... Args>
    void Raise(std::vector<Listener<F>>& list, Args&&... args);

    bool available_ = true;
    bool bannerHidden_ = false;
    bool applicationPaused_ = false;
    double videoSeconds_ = kDefaultVideoSeconds;

    bool showing_ = false;  // the simulated card is up
    std::string placement_;
    double secondsLeft_ = 0;
    std::deque<Step> due_;  // events still to raise, one per Tick
    std::deque<std::vector<Step>> scripts_;
    std::vector<std::string> shows_;

    ListenerId lastId_ = 0;
    std::vector<Listener<std::function<void(const std::string&)>>> rewarded_;
    std::vector<Listener<std::function<void()>>> closed_;
    std::vector<Listener<std::function<void()>>> ended_;
    std::vector<Listener<std::function<void(const std::string&)>>> failed_;
    std::vector<Listener<std::function<void(bool)>>> availability_;
};
