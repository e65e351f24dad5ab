#pragma once
// Stand-in for the device's local notifications: channels and scheduled notifications, kept in
// "notifications.json" in the data directory (rewritten atomically after every change) so that a run can
// be inspected and, as on a device, the schedule outlives the app: it is read back on first use.
// Main thread only.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

enum class NotificationImportance { Min, Low, Default, High };

struct NotificationChannel {
    std::string id;
    std::string name;
    NotificationImportance importance = NotificationImportance::Default;
    std::string description;
};

struct ScheduledNotification {
    int id = 0;             // from 1, unique within one schedule file
    std::string title;
    std::string text;
    std::string channelId;
    int64_t fireTimeUtc = 0;  // seconds since the Unix epoch
};

class Notifications {
public:
    static constexpr std::string_view kFileName = "notifications.json";

    static Notifications& Instance();

    // Channels: a notification is shown only on a channel created before it is scheduled.
    // Creating an existing id again replaces its name, importance and description.
    void CreateChannel(const NotificationChannel& channel);
    const std::vector<NotificationChannel>& Channels();

    // Scheduling. Each returns the notification's id, or 0 when it is refused (unknown channel).
    int ScheduleAt(std::string_view title, std::string_view text, int64_t fireTimeUtc, std::string_view channelId);
    int ScheduleIn(std::string_view title, std::string_view text, int64_t secondsFromNow,
                   std::string_view channelId);
    // Cancels every displayed, pending and scheduled notification; channels stay.
    void CancelAll();
    const std::vector<ScheduledNotification>& Scheduled();

    // Clock of ScheduleIn: UTC seconds since the epoch; the device clock unless a test sets one.
    void SetUtcClock(std::function<int64_t()> utcNow);

    // Forgets the in-memory state (the file is left as it is and read again on next use) and the clock.
    void Reset();

    // "2026-12-31T05:06:03Z" for a time stamp, as the schedule file shows it next to the number.
    static std::string UtcText(int64_t utcSeconds);
    static const char* ImportanceName(NotificationImportance importance);

private:
    // Reads the schedule file when the data directory has changed since the last read.
    void EnsureLoaded();
    void Load(const std::filesystem::path& path);
    void Save();

    std::vector<NotificationChannel> channels_;
    std::vector<ScheduledNotification> scheduled_;
    int nextId_ = 1;
    bool loaded_ = false;
    std::filesystem::path loadedDir_;
    std::function<int64_t()> utcNow_;
};
