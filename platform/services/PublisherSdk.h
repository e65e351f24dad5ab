#pragma once
// Stand-in for the publisher SDK: initialisation with a ready callback, remote configuration integers,
// design events, level notices, the time-based game-started notice, the privacy settings screen and the
// rating prompt. Calls are kept in memory (for tests) and appended to the analytics log ("analytics.jsonl").
// No threads: the engine calls Tick once per frame and every callback runs from there, on the main thread.
//
// Lines written, keys in this order:
//   {"sdk":"publisher","event":"design","name":"Earn","fields":["CashierDesk","","","","120","Store1",...]}
//   {"sdk":"publisher","event":"levelStarted","level":3}
//   {"sdk":"publisher","event":"levelFailed","level":3,"name":"Store1 Thief"}
//   {"sdk":"publisher","event":"gameStarted","mode":"timeBased"}
//   {"sdk":"publisher","event":"privacySettingsShown"}
//   {"sdk":"publisher","event":"ratingPromptShown"}

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

class PublisherSdk {
public:
    // Remote configuration: a JSON object of integers by name, e.g. {"ABTutorial": 1, "ABNoTouch": 2}.
    static constexpr std::string_view kRemoteConfigFileName = "remote_config.json";
    // Unscaled seconds between Initialize and the ready callback unless changed.
    static constexpr double kDefaultReadyDelay = 0.25;
    // A design event has a name and at most this many further text fields.
    static constexpr size_t kMaxDesignFields = 9;
    static constexpr size_t kMaxKept = 10000;

    static PublisherSdk& Instance();

    // Settings (before Initialize, or any time for the hold)
    void SetReadyDelay(double unscaledSeconds);
    // While held, the ready callback does not fire however long the game waits (loading-screen tests).
    // Releasing lets it fire at the next Tick once the delay has passed.
    void SetReadyHeld(bool held);
    bool IsReadyHeld() const { return readyHeld_; }

    // Start-up
    // Reads the remote configuration and starts the ready countdown; `onReady` runs once, from Tick.
    // A second call is logged and ignored.
    void Initialize(std::function<void()> onReady);
    bool IsInitialized() const { return initialized_; }
    bool IsReady() const { return ready_; }
    // Advances the SDK by one frame of unscaled time and runs the callbacks that are due.
    void Tick(double unscaledDeltaSeconds);

    // Remote configuration
    // The integer stored under `name`, or `defaultValue` when there is none (or no configuration was read).
    int GetRemoteConfigInt(std::string_view name, int defaultValue = 0) const;
    // Reads "remote_config.json" from the data directory (Initialize does this). An absent file gives an
    // empty configuration; a malformed one, or a value that is not a 32-bit integer, is logged and skipped.
    void LoadRemoteConfig();
    // As LoadRemoteConfig, from text (tests and tools).
    void LoadRemoteConfigFromText(std::string_view text, std::string_view origin);

    // Events
    void SubmitDesignEvent(std::string_view name, const std::vector<std::string>& fields);
    // The completion callbacks run at the next Tick; they may be empty.
    void LevelStarted(int level, std::function<void()> onComplete);
    void LevelFailed(int level, std::string_view name, std::function<void()> onComplete);
    void GameStartedTimeBased(std::function<void()> onComplete);
    void ShowPrivacySettings();
    void RequestRatingPrompt();

    // Recorded calls (what was written to the log, newest last)
    const std::deque<nlohmann::ordered_json>& Records() const { return records_; }
    void ClearRecords() { records_.clear(); }
    // Back to a never-initialised SDK with default settings and no records (tests).
    void Reset();

private:
    void Record(nlohmann::ordered_json record);
    void QueueCallback(std::function<void()> callback);

    double readyDelay_ = kDefaultReadyDelay;
    bool readyHeld_ = false;
    bool initialized_ = false;
    bool ready_ = false;
    double sinceInitialize_ = 0;  // unscaled seconds of Tick since Initialize
    std::function<void()> onReady_;
    std::vector<std::function<void()>> pending_;  // completion callbacks due at the next Tick
    std::map<std::string, int, std::less<>> remoteConfig_;
    std::deque<nlohmann::ordered_json> records_;
};
