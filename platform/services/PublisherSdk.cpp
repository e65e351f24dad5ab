/*
 * Imitates the SDK with a frame-driven countdown, a map of integers and a list of recorded calls.
 * Initialize stores the ready callback and reads the configuration; Tick then adds up frame time
 * and fires that callback once the delay has passed and no hold is set. Event methods go through
 * Record, which logs and keeps them, and level and game-start notices also queue a completion
 * callback for the next Tick. Those callbacks do not depend on Initialize.
 */
#include "platform/services/PublisherSdk.h"

#include <cerrno>
#include <cmath>
#include <limits>

#include "platform/storage/AtomicFile.h"
#include "platform/services/Analytics.h"
#include "platform/storage/DataDir.h"
#include "platform/services/JsonLines.h"
#include "platform/core/Log.h"
#include "platform/core/Text.h"
#include "platform/core/JsonText.h"

PublisherSdk& PublisherSdk::Instance() {
    static PublisherSdk instance;
    return instance;
}

void PublisherSdk::SetReadyDelay(double unscaledSeconds) {
    // Written as a negated comparison so that NaN, for which every comparison is false, is refused
    // too.
    if (!(unscaledSeconds >= 0) || !std::isfinite(unscaledSeconds)) {
        Log::Warning("publisher SDK: ready delay must be a finite number of seconds >= 0; using 0");
        unscaledSeconds = 0;
    }
    readyDelay_ = unscaledSeconds;
}

void PublisherSdk::SetReadyHeld(bool held) { readyHeld_ = held; }

void PublisherSdk::Initialize(std::function<void()> onReady) {
    if (initialized_) {
        Log::Warning("publisher SDK: Initialize called again; ignored");
        return;
    }
    initialized_ = true;
    sinceInitialize_ = 0;
    onReady_ = std::move(onReady);
    // Read here and not at the ready moment, so the values can be queried before the SDK is ready.
    LoadRemoteConfig();
}

void PublisherSdk::Tick(double unscaledDeltaSeconds) {
    // A NaN added to sinceInitialize_ would stay there and spoil the countdown, so odd deltas
    // count as no time; queued callbacks still run.
    if (!(unscaledDeltaSeconds > 0) || !std::isfinite(unscaledDeltaSeconds)) unscaledDeltaSeconds = 0;
    // Callbacks queued during this Tick (by the ready callback, say) wait for the next one.
    std::vector<std::function<void()>> due;
    // Swapping also keeps the loop valid: a callback that queues another grows pending_, not the
    // vector being walked.
    due.swap(pending_);
    for (std::function<void()>& callback : due) {
        if (callback) callback();
    }
    if (!initialized_ || ready_) return;
    sinceInitialize_ += unscaledDeltaSeconds;
    // Time adds up even while held, so a release after the delay needs no further wait. With the
    // delay at 0.25 and frames of 0.1, the third Tick fires.
    if (readyHeld_ || sinceInitialize_ < readyDelay_) return;
    ready_ = true;
    Log::Info("publisher SDK ready");
    // Moved to a local first, so the callback stays alive while it runs even if it calls Reset,
    // which replaces the members.
    std::function<void()> onReady = std::move(onReady_);
    onReady_ = nullptr;
    if (onReady) onReady();
}

// Looks up without inserting; the map's transparent comparator accepts the string_view directly.
// Before any configuration is read, each name gives its default.
int PublisherSdk::GetRemoteConfigInt(std::string_view name, int defaultValue) const {
    auto it = remoteConfig_.find(name);
    return it == remoteConfig_.end() ? defaultValue : it->second;
}

void PublisherSdk::LoadRemoteConfig() {
    remoteConfig_.clear();
    const std::filesystem::path path = DataDir::File(kRemoteConfigFileName);
    if (path.empty()) return;
    std::string text;
    AtomicFile::Status status = AtomicFile::Read(path, text);
    if (status.error == ENOENT) return;
    if (!status.Ok()) {
        Log::Warning("remote configuration unreadable, every value is its default: " + status.message);
        return;
    }
    LoadRemoteConfigFromText(text, path.string());
}

void PublisherSdk::LoadRemoteConfigFromText(std::string_view text, std::string_view origin) {
    // Cleared before parsing, so a failed load leaves no values from an earlier one.
    remoteConfig_.clear();
    nlohmann::json config;
    std::string error;
    if (!JsonText::Parse(text, config, error) || !config.is_object()) {
        Log::Warning(Format("remote configuration {0} is not a JSON object of integers; every value is its "
                            "default", origin));
        return;
    }
    for (const auto& [name, value] : config.items()) {
        bool fits = false;
        if (value.is_number_integer()) {
            // The parser stores non-negative integers as unsigned. They are compared as uint64_t
            // because a value above the int64_t range would wrap if read as signed: 3000000000 is
            // refused here, while -5 takes the other branch.
            if (value.is_number_unsigned()) {
                fits = value.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int>::max());
            } else {
                int64_t v = value.get<int64_t>();
                fits = v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max();
            }
        }
        if (!fits) {
            Log::Warning(Format("remote configuration {0}: \"{1}\" is not a 32-bit integer ({2}); using the "
                                "default", origin, name, value.dump(-1, ' ', false,
                                                                    nlohmann::json::error_handler_t::replace)));
            continue;
        }
        remoteConfig_[name] = static_cast<int>(value.get<int64_t>());
    }
}

void PublisherSdk::SubmitDesignEvent(std::string_view name, const std::vector<std::string>& fields) {
    // The whole event is dropped, not shortened, and leaves no record; nine fields pass, ten do
    // not.
    if (fields.size() > kMaxDesignFields) {
        Log::Error(Format("design event \"{0}\" with {1} fields dropped (at most {2})", name, fields.size(),
                          kMaxDesignFields));
        return;
    }
    // A braced list made only of pairs that start with a string becomes a JSON object, and
    // ordered_json keeps its keys in the order written.
    Record({{"sdk", "publisher"}, {"event", "design"}, {"name", name}, {"fields", fields}});
}

void PublisherSdk::LevelStarted(int level, std::function<void()> onComplete) {
    Record({{"sdk", "publisher"}, {"event", "levelStarted"}, {"level", level}});
    QueueCallback(std::move(onComplete));
}

void PublisherSdk::LevelFailed(int level, std::string_view name, std::function<void()> onComplete) {
    Record({{"sdk", "publisher"}, {"event", "levelFailed"}, {"level", level}, {"name", name}});
    QueueCallback(std::move(onComplete));
}

void PublisherSdk::GameStartedTimeBased(std::function<void()> onComplete) {
    Record({{"sdk", "publisher"}, {"event", "gameStarted"}, {"mode", "timeBased"}});
    QueueCallback(std::move(onComplete));
}

void PublisherSdk::ShowPrivacySettings() { Record({{"sdk", "publisher"}, {"event", "privacySettingsShown"}}); }

void PublisherSdk::RequestRatingPrompt() { Record({{"sdk", "publisher"}, {"event", "ratingPromptShown"}}); }

void PublisherSdk::Reset() { *this = PublisherSdk(); }

void PublisherSdk::Record(nlohmann::ordered_json record) {
    JsonLines::Append(Analytics::kLogFileName, record);
    // Bounds only the copy in memory: at kMaxKept the oldest record makes room for the new one,
    // while the log has already received its line.
    if (records_.size() >= kMaxKept) records_.pop_front();
    records_.push_back(std::move(record));
}

void PublisherSdk::QueueCallback(std::function<void()> callback) {
    // Empty callbacks are dropped here, so callers may pass none.
    if (callback) pending_.push_back(std::move(callback));
}
