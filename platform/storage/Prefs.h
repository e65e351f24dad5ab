#pragma once
// Small durable settings: integers, floats, texts and flags in one file, "prefs.json" in the data
// directory, rewritten atomically on every change. Main thread only.

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <variant>

class Prefs {
public:
    static constexpr std::string_view kFileName = "prefs.json";
    static constexpr std::string_view kCorruptSuffix = ".corrupt";
    static constexpr std::string_view kBackupSuffix = ".bak";
    static constexpr int kFormatVersion = 1;
    static constexpr size_t kMaxFileBytes = 4u << 20;
    static constexpr int kMaxDepth = 16;

    // Setting up
    // In memory only: nothing is read or written.
    Prefs() = default;
    // Reads "prefs.json" from `dataDirectory`; a file read whole refreshes "prefs.json.bak". A file that
    // is missing or cannot be read whole is restored from that backup (an error, logged); only without a
    // usable backup do the preferences start empty. A damaged file is first moved aside as
    // "prefs.json.corrupt". A single unreadable value is dropped (logged), the rest kept.
    explicit Prefs(std::filesystem::path dataDirectory);
    // The file, or empty when in memory only.
    std::filesystem::path FilePath() const;

    // The game's preferences
    // The current preferences; in memory only until Open. Do not keep the reference across Open.
    static Prefs& Instance();
    static Prefs& Open(std::filesystem::path dataDirectory);

    // Values. A key holding another type reads as the default: GetInt on a text or a float gives the
    // default, as does GetFloat on an integer. Setters return false when the file could not be written
    // (logged); the value is still held and the next successful write stores it.
    int GetInt(std::string_view key, int defaultValue = 0) const;
    bool SetInt(std::string_view key, int value);
    float GetFloat(std::string_view key, float defaultValue = 0) const;
    bool SetFloat(std::string_view key, float value);
    std::string GetString(std::string_view key, std::string_view defaultValue = "") const;
    bool SetString(std::string_view key, std::string_view value);

    // Flags, stored as the integer 1 or 0: true only when the stored integer is 1; an absent key (or one
    // holding a float or text) gives `defaultValue`.
    bool GetFlag(std::string_view key, bool defaultValue) const;
    bool SetFlag(std::string_view key, bool value);

    // Keys
    bool HasKey(std::string_view key) const;
    size_t Count() const { return values_.size(); }
    bool DeleteKey(std::string_view key);
    bool DeleteAll();

    // Grouping: while a group is open the setters only change the held values, and the one write happens
    // when the outermost group closes, so values that belong together reach the file together or not at
    // all. EndGroup returns whether that write succeeded (true for an inner group).
    void BeginGroup() { ++groupDepth_; }
    bool EndGroup();
    class Group {
    public:
        explicit Group(Prefs& prefs) : prefs_(prefs) { prefs_.BeginGroup(); }
        ~Group() { prefs_.EndGroup(); }
        Group(const Group&) = delete;
        Group& operator=(const Group&) = delete;

    private:
        Prefs& prefs_;
    };

    // Storage
    // Writes the file now (the setters do this themselves). False, logged, when the write failed.
    bool Save();
    // Replaces the held values with those of a file's text, without touching storage. False, logged,
    // when the text is damaged; the entries that could be read are kept.
    bool LoadFromText(std::string_view text);
    std::string Encode() const;

    // Testing
    // The next `count` writes fail with `error` (default: a full disk).
    void FailNextWrites(int count, int error = ENOSPC);

private:
    using Value = std::variant<int64_t, double, std::string>;

    bool Set(std::string_view key, Value value);
    // Parses `text` into `out`; false with `error` set when any of it is damaged. With `dropped`, values of
    // an unknown kind are left out and named there instead of failing the whole text.
    static bool Parse(std::string_view text, std::map<std::string, Value, std::less<>>& out, std::string& error,
                      std::string* dropped);
    void LoadFile();
    bool ReadWhole(const std::filesystem::path& path, std::string& text, std::string& dropped, std::string& error);
    std::filesystem::path BackupPath() const;
    std::string SetAsideFile();

    std::filesystem::path dataDirectory_;
    std::map<std::string, Value, std::less<>> values_;
    int failWrites_ = 0;
    int failError_ = ENOSPC;
    int groupDepth_ = 0;
    bool groupDirty_ = false;
};
