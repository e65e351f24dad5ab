#pragma once
// Stand-in for the game-analytics and install-attribution SDKs: every event is kept in memory (for tests)
// and appended as one JSON object per line to "analytics.jsonl" in the data directory. Events hold only
// what the caller passes: no device or personal identifiers are added. Main thread only.
//
// Lines written, keys in this order:
//   {"sdk":"gameanalytics","event":"progression","status":"complete","levels":["Store1","MatUnlock","3"]}
//       (plus "score" when one is given)
//   {"sdk":"gameanalytics","event":"customDimension","slot":"01","value":"ControlNoTouch"}
//   {"sdk":"gameanalytics","event":"design","id":"AbModeUser"}
//   {"sdk":"attribution","event":"af_level_achieved","params":{"af_level":"15"}}

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

enum class ProgressionStatus { Start, Complete, Fail };

class Analytics {
public:
    static constexpr std::string_view kLogFileName = "analytics.jsonl";
    // Events kept in memory; older ones are dropped first so that a long run stays bounded.
    static constexpr size_t kMaxKept = 10000;
    // The game-analytics SDK has three custom-dimension slots, 1 to 3.
    static constexpr int kDimensionSlots = 3;

    static Analytics& Instance();

    // Game analytics
    // One to three levels, most general first; any other count is a programming fault: logged and dropped.
    void AddProgressionEvent(ProgressionStatus status, const std::vector<std::string>& levels);
    void AddProgressionEvent(ProgressionStatus status, const std::vector<std::string>& levels, int64_t score);
    // Sets the dimension that later events are grouped by; a slot outside 1..3 is logged and ignored.
    void SetCustomDimension(int slot, std::string_view value);
    // The value last set in `slot`; empty when none was.
    std::string CustomDimension(int slot) const;
    void AddDesignEvent(std::string_view eventId);

    // Attribution
    void TrackAttributionEvent(std::string_view name, const std::map<std::string, std::string>& params);

    // Recorded events (what was written to the log, newest last)
    const std::deque<nlohmann::ordered_json>& Events() const { return events_; }
    void ClearEvents() { events_.clear(); }
    // Forgets the events and the dimensions (tests).
    void Reset();

    static const char* StatusName(ProgressionStatus status);

private:
    void AddProgression(ProgressionStatus status, const std::vector<std::string>& levels, const int64_t* score);
    void Record(nlohmann::ordered_json event);

    std::deque<nlohmann::ordered_json> events_;
    std::string dimensions_[kDimensionSlots];
};
