/*
 * Turns each progression, dimension, design and attribution call into one ordered JSON object and
 * hands it to Record, which appends it to the log file and then keeps it in a bounded queue in
 * memory. Both progression overloads go through one private builder that checks the level count.
 * Custom dimensions are also stored by slot so that they can be read back. Reset clears the queue
 * and the slots but leaves the log file as it is.
 */
#include "platform/services/Analytics.h"

#include "platform/services/JsonLines.h"
#include "platform/core/Log.h"
#include "platform/core/Text.h"

Analytics& Analytics::Instance() {
    static Analytics instance;
    return instance;
}

const char* Analytics::StatusName(ProgressionStatus status) {
    switch (status) {
        case ProgressionStatus::Start: return "start";
        case ProgressionStatus::Complete: return "complete";
        case ProgressionStatus::Fail: return "fail";
    }
    return "start";
}

void Analytics::AddProgressionEvent(ProgressionStatus status, const std::vector<std::string>& levels) {
    AddProgression(status, levels, nullptr);
}

void Analytics::AddProgressionEvent(ProgressionStatus status, const std::vector<std::string>& levels,
                                    int64_t score) {
    AddProgression(status, levels, &score);
}

void Analytics::AddProgression(ProgressionStatus status, const std::vector<std::string>& levels,
                               const int64_t* score) {
    if (levels.empty() || levels.size() > 3) {
        Log::Error(Format("progression event with {0} levels dropped (1 to 3 allowed)", levels.size()));
        return;
    }
    nlohmann::ordered_json event = {{"sdk", "gameanalytics"}, {"event", "progression"},
                                    {"status", StatusName(status)}, {"levels", levels}};
    // The pointer tells "no score" from a score of 0: null leaves the key out, while 0 is still
    // written.
    if (score) event["score"] = *score;
    Record(std::move(event));
}

void Analytics::SetCustomDimension(int slot, std::string_view value) {
    if (slot < 1 || slot > kDimensionSlots) {
        Log::Error(Format("custom dimension slot {0} does not exist (1 to 3)", slot));
        return;
    }
    // Slots count from 1, the array from 0: slot 3 is stored at index 2 and logged as "03".
    dimensions_[slot - 1] = std::string(value);
    Record({{"sdk", "gameanalytics"}, {"event", "customDimension"}, {"slot", Format("{0:00}", slot)},
            {"value", value}});
}

std::string Analytics::CustomDimension(int slot) const {
    if (slot < 1 || slot > kDimensionSlots) return {};
    return dimensions_[slot - 1];
}

void Analytics::AddDesignEvent(std::string_view eventId) {
    Record({{"sdk", "gameanalytics"}, {"event", "design"}, {"id", eventId}});
}

void Analytics::TrackAttributionEvent(std::string_view name, const std::map<std::string, std::string>& params) {
    Record({{"sdk", "attribution"}, {"event", name}, {"params", params}});
}

void Analytics::Reset() {
    events_.clear();
    for (std::string& d : dimensions_) d.clear();
}

void Analytics::Record(nlohmann::ordered_json event) {
    JsonLines::Append(kLogFileName, event);
    // Makes room before adding, so the queue never exceeds kMaxKept; the file already has the
    // event and is not trimmed.
    if (events_.size() >= kMaxKept) events_.pop_front();
    events_.push_back(std::move(event));
}
