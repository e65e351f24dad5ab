/*
 * Keeps the channel and notification lists in memory and mirrors them to one JSON file.
 * CreateChannel, ScheduleAt, CancelAll and the two list getters first run EnsureLoaded, which
 * fills the lists once per data directory; a change then edits the vectors and calls Save, which
 * rewrites the whole file. Ids come from a counter that Load moves past the highest id it reads.
 * Fire times are stored but not acted on here. When DataDir gives no path, the lists live in
 * memory only.
 */
#include "platform/services/Notifications.h"

#include <cerrno>
#include <chrono>
#include <ctime>
#include <limits>

#include <nlohmann/json.hpp>

#include "platform/storage/AtomicFile.h"
#include "platform/storage/DataDir.h"
#include "platform/core/Log.h"
#include "platform/core/JsonText.h"

namespace {
int64_t DeviceUtcNow() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch()).count();
}

// A text member of a file entry, or empty when it is missing or of another type.
std::string TextOr(const nlohmann::json& entry, const char* key) {
    // The type is checked first because get throws on a value that is not a string.
    auto it = entry.find(key);
    return it != entry.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Entries of one list of the file; anything but an array counts as none.
const nlohmann::json& ListOf(const nlohmann::json& file, const char* key) {
    // Load iterates over the returned reference, so the fallback must outlive this call; hence a
    // static array and not a temporary.
    static const nlohmann::json none = nlohmann::json::array();
    auto it = file.find(key);
    return it != file.end() && it->is_array() ? *it : none;
}

// Searches through ImportanceName, so reading and writing share one spelling. An unknown name
// leaves `out` as it was; in Load that is the channel's initial Default.
bool ImportanceFromName(const std::string& name, NotificationImportance& out) {
    for (NotificationImportance i : {NotificationImportance::Min, NotificationImportance::Low,
                                     NotificationImportance::Default, NotificationImportance::High}) {
        if (name == Notifications::ImportanceName(i)) {
            out = i;
            return true;
        }
    }
    return false;
}
}  // namespace

Notifications& Notifications::Instance() {
    static Notifications instance;
    return instance;
}

const char* Notifications::ImportanceName(NotificationImportance importance) {
    switch (importance) {
        case NotificationImportance::Min: return "min";
        case NotificationImportance::Low: return "low";
        case NotificationImportance::Default: return "default";
        case NotificationImportance::High: return "high";
    }
    return "default";
}

// Gives an empty text when gmtime_r fails, as for a year that does not fit std::tm. Load ignores
// this text and takes the time from fireTimeUtc alone.
std::string Notifications::UtcText(int64_t utcSeconds) {
    std::time_t t = static_cast<std::time_t>(utcSeconds);
    std::tm tm{};
    if (!gmtime_r(&t, &tm)) return {};
    char buf[40];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return buf;
}

void Notifications::CreateChannel(const NotificationChannel& channel) {
    EnsureLoaded();
    if (channel.id.empty()) {
        Log::Error("notification channel without an id refused");
        return;
    }
    bool replaced = false;
    // The loop goes on after a match because Load does not weed out repeated ids; each entry with
    // this id gets the new values.
    for (NotificationChannel& c : channels_) {
        if (c.id == channel.id) {
            c = channel;
            replaced = true;
        }
    }
    if (!replaced) channels_.push_back(channel);
    Save();
}

const std::vector<NotificationChannel>& Notifications::Channels() {
    EnsureLoaded();
    return channels_;
}

// A channel read from the file counts as created, so one made in an earlier run is enough. A
// refused call uses up no id, and an accepted one returns its id even when the file could not be
// written.
int Notifications::ScheduleAt(std::string_view title, std::string_view text, int64_t fireTimeUtc,
                              std::string_view channelId) {
    EnsureLoaded();
    bool known = false;
    for (const NotificationChannel& c : channels_) known = known || c.id == channelId;
    if (!known) {
        Log::Warning("notification \"" + std::string(title) + "\" refused: channel \"" + std::string(channelId) +
                     "\" was not created");
        return 0;
    }
    ScheduledNotification n;
    n.id = nextId_++;
    n.title = std::string(title);
    n.text = std::string(text);
    n.channelId = std::string(channelId);
    n.fireTimeUtc = fireTimeUtc;
    scheduled_.push_back(std::move(n));
    Save();
    return scheduled_.back().id;
}

// Turns the delay into an absolute time at once, so a later clock change does not move it: with
// the clock at 1000, a delay of 3600 is stored as 4600.
int Notifications::ScheduleIn(std::string_view title, std::string_view text, int64_t secondsFromNow,
                              std::string_view channelId) {
    int64_t now = utcNow_ ? utcNow_() : DeviceUtcNow();
    return ScheduleAt(title, text, now + secondsFromNow, channelId);
}

// nextId_ is kept, so cancelled ids do not come back while this state stays loaded. A fresh read
// of the emptied file starts again from 1.
void Notifications::CancelAll() {
    EnsureLoaded();
    scheduled_.clear();
    Save();
}

// The reference is to the live vector, so later scheduling or cancelling shows through it and can
// invalidate iterators into it.
const std::vector<ScheduledNotification>& Notifications::Scheduled() {
    EnsureLoaded();
    return scheduled_;
}

// An empty function brings the device clock back, since ScheduleIn tests for one before calling
// it.
void Notifications::SetUtcClock(std::function<int64_t()> utcNow) { utcNow_ = std::move(utcNow); }

void Notifications::Reset() { *this = Notifications(); }

void Notifications::EnsureLoaded() {
    // Must run before any change: Save writes to the directory current at that moment, so stale
    // lists would otherwise land in another directory's file. The old lists are dropped without a
    // write because each change was passed to Save when it was made.
    if (loaded_ && loadedDir_ == DataDir::Get()) return;
    channels_.clear();
    scheduled_.clear();
    nextId_ = 1;
    loaded_ = true;
    loadedDir_ = DataDir::Get();
    const std::filesystem::path path = DataDir::File(kFileName);
    if (!path.empty()) Load(path);
}

void Notifications::Load(const std::filesystem::path& path) {
    std::string text;
    AtomicFile::Status status = AtomicFile::Read(path, text);
    // No file yet is the normal first run, so it is not logged.
    if (status.error == ENOENT) return;
    if (!status.Ok()) {
        Log::Warning("notification schedule unreadable, starting empty: " + status.message);
        return;
    }
    nlohmann::json file;
    std::string error;
    if (!JsonText::Parse(text, file, error) || !file.is_object()) {
        Log::Warning("notification schedule " + path.string() + " is malformed; starting empty");
        return;
    }
    for (const nlohmann::json& c : ListOf(file, "channels")) {
        if (!c.is_object()) continue;
        NotificationChannel channel;
        channel.id = TextOr(c, "id");
        if (channel.id.empty()) continue;
        channel.name = TextOr(c, "name");
        channel.description = TextOr(c, "description");
        ImportanceFromName(TextOr(c, "importance"), channel.importance);
        channels_.push_back(std::move(channel));
    }
    for (const nlohmann::json& s : ListOf(file, "scheduled")) {
        if (!s.is_object()) continue;
        auto id = s.find("id");
        auto fire = s.find("fireTimeUtc");
        if (id == s.end() || fire == s.end() || !id->is_number_integer() || !fire->is_number_integer()) continue;
        const int64_t idValue = id->get<int64_t>();
        // The upper bound keeps n.id + 1 below within int: 2147483646 is the highest id accepted
        // and sets nextId_ to 2147483647. Zero is left out because ScheduleAt returns it for a
        // refusal.
        if (idValue < 1 || idValue >= std::numeric_limits<int>::max()) continue;
        ScheduledNotification n;
        n.id = static_cast<int>(idValue);
        n.fireTimeUtc = fire->get<int64_t>();
        n.title = TextOr(s, "title");
        n.text = TextOr(s, "text");
        n.channelId = TextOr(s, "channel");
        // Entries may stand in any order: ids 7 and then 3 leave nextId_ at 8.
        if (n.id >= nextId_) nextId_ = n.id + 1;
        scheduled_.push_back(std::move(n));
    }
}

void Notifications::Save() {
    const std::filesystem::path path = DataDir::File(kFileName);
    if (path.empty()) return;
    nlohmann::ordered_json file;
    file["channels"] = nlohmann::ordered_json::array();
    for (const NotificationChannel& c : channels_) {
        file["channels"].push_back({{"id", c.id}, {"name", c.name}, {"importance", ImportanceName(c.importance)},
                                    {"description", c.description}});
    }
    file["scheduled"] = nlohmann::ordered_json::array();
    for (const ScheduledNotification& n : scheduled_) {
        file["scheduled"].push_back({{"id", n.id}, {"title", n.title}, {"text", n.text}, {"channel", n.channelId},
                                     {"fireTimeUtc", n.fireTimeUtc}, {"fireTime", UtcText(n.fireTimeUtc)}});
    }
    // By default dump throws on invalid UTF-8, which a title or name may contain; `replace` writes
    // U+FFFD in its place.
    std::string text = file.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    text += '\n';
    AtomicFile::Status status = AtomicFile::Write(path, text);
    // A failed write leaves the change in memory, and the next Save that succeeds includes it.
    if (!status.Ok()) Log::Warning("notification schedule not written: " + status.message);
}
