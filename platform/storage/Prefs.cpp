/*
 * Holds typed settings in a sorted map and mirrors them to one JSON file. Construction loads the
 * file, or its backup when the file is missing or damaged; after that a setter that changes
 * something goes through Set() to Save(), which encodes the whole map and has AtomicFile replace
 * the file. An open group or an empty directory makes Save() return true without writing. Parse()
 * and Encode() must agree on the layout, since the next start has to accept what this run wrote.
 */
#include "platform/storage/Prefs.h"

#include <cmath>
#include <limits>
#include <memory>

#include <nlohmann/json.hpp>

#include "platform/storage/AtomicFile.h"
#include "platform/core/JsonText.h"
#include "platform/core/Log.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {
constexpr std::string_view kFormatName = "plumbury-prefs";

std::unique_ptr<Prefs>& Current() {
    static std::unique_ptr<Prefs> prefs;
    return prefs;
}
}  // namespace

Prefs::Prefs(fs::path dataDirectory) : dataDirectory_(std::move(dataDirectory)) { LoadFile(); }

fs::path Prefs::FilePath() const {
    return dataDirectory_.empty() ? fs::path() : dataDirectory_ / std::string(kFileName);
}

Prefs& Prefs::Instance() {
    std::unique_ptr<Prefs>& prefs = Current();
    if (!prefs) prefs = std::make_unique<Prefs>();
    return *prefs;
}

Prefs& Prefs::Open(fs::path dataDirectory) {
    Current() = std::make_unique<Prefs>(std::move(dataDirectory));
    return *Current();
}

// Values

int Prefs::GetInt(std::string_view key, int defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    const int64_t* v = std::get_if<int64_t>(&it->second);
    // Values are held as 64-bit, so a file may contain more than an int can carry: 3000000000
    // gives the default here instead of wrapping to a negative number.
    if (!v || *v < std::numeric_limits<int>::min() || *v > std::numeric_limits<int>::max()) return defaultValue;
    return static_cast<int>(*v);
}

float Prefs::GetFloat(std::string_view key, float defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    const double* v = std::get_if<double>(&it->second);
    return v ? static_cast<float>(*v) : defaultValue;
}

std::string Prefs::GetString(std::string_view key, std::string_view defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::string(defaultValue);
    const std::string* v = std::get_if<std::string>(&it->second);
    return v ? *v : std::string(defaultValue);
}

bool Prefs::GetFlag(std::string_view key, bool defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    const int64_t* v = std::get_if<int64_t>(&it->second);
    return v ? *v == 1 : defaultValue;
}

bool Prefs::SetInt(std::string_view key, int value) { return Set(key, Value(int64_t{value})); }

bool Prefs::SetFloat(std::string_view key, float value) {
    // JSON has no NaN or infinity; storing one would damage the file.
    if (!std::isfinite(value)) {
        Log::Error("prefs: refused a non-finite value for \"" + std::string(key) + "\"");
        return false;
    }
    // A double holds any float exactly, so the narrowing in GetFloat() gives back the value that
    // was set.
    return Set(key, Value(static_cast<double>(value)));
}

bool Prefs::SetString(std::string_view key, std::string_view value) { return Set(key, Value(std::string(value))); }

bool Prefs::SetFlag(std::string_view key, bool value) { return Set(key, Value(int64_t{value ? 1 : 0})); }

// The held value changes before Save() runs, so a failed write leaves the new value in memory. The
// comparison includes the type: integer 1 replacing float 1.0 counts as a change and is written.
bool Prefs::Set(std::string_view key, Value value) {
    auto it = values_.find(key);
    if (it != values_.end()) {
        if (it->second == value) return true;  // unchanged: spare the disk a rewrite
        it->second = std::move(value);
    } else {
        values_.emplace(std::string(key), std::move(value));
    }
    return Save();
}

// Keys

bool Prefs::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

bool Prefs::DeleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end()) return true;
    values_.erase(it);
    return Save();
}

bool Prefs::DeleteAll() {
    if (values_.empty()) return true;
    values_.clear();
    return Save();
}

// Storage

std::string Prefs::Encode() const {
    json values = json::object();
    // The type held picks the JSON form, and Parse() reads the type back from that form: integer 2
    // is written as 2 and double 2 as 2.0, so a float does not come back as an integer.
    for (const auto& [key, value] : values_)
        std::visit([&](const auto& v) { values[key] = v; }, value);
    json doc = json::object();
    doc["format"] = kFormatName;
    doc["version"] = kFormatVersion;
    doc["values"] = std::move(values);
    // Bytes that are not valid UTF-8 become replacement characters; with the default handler
    // dump() would throw in the middle of a save.
    return doc.dump(1, ' ', false, json::error_handler_t::replace) + "\n";
}

bool Prefs::Parse(std::string_view text, std::map<std::string, Value, std::less<>>& out, std::string& error,
                  std::string* dropped) {
    // Filled as values are accepted, so after a false return `out` may hold part of the text.
    // ReadWhole() parses into a map of its own for that reason.
    out.clear();
    if (text.empty()) {
        error = "empty file";
        return false;
    }
    json doc;
    if (!JsonText::Parse(text, doc, error, kMaxDepth)) return false;
    auto format = doc.is_object() ? doc.find("format") : doc.end();
    if (!doc.is_object() || format == doc.end() || !format->is_string() || format->get<std::string>() != kFormatName) {
        error = "not a preferences file";
        return false;
    }
    auto version = doc.find("version");
    if (version == doc.end() || !version->is_number_integer() || version->get<long long>() < 1 ||
        version->get<long long>() > kFormatVersion) {
        error = "unknown preferences format version";
        return false;
    }
    auto values = doc.find("values");
    if (values == doc.end() || !values->is_object()) {
        error = "preferences file without values";
        return false;
    }
    std::string bad;
    for (auto it = values->begin(); it != values->end(); ++it) {
        const json& v = *it;
        // Must come before the integer test, which is true for unsigned numbers as well:
        // 9223372036854775808 is one above the int64_t maximum and would turn negative in the
        // conversion.
        if (v.is_number_unsigned() && v.get<uint64_t>() > uint64_t(std::numeric_limits<int64_t>::max()))
            bad += " \"" + it.key() + "\"";
        else if (v.is_number_integer()) out.emplace(it.key(), Value(v.get<int64_t>()));
        else if (v.is_number_float() && std::isfinite(v.get<double>())) out.emplace(it.key(), Value(v.get<double>()));
        else if (v.is_string()) out.emplace(it.key(), Value(v.get<std::string>()));
        else bad += " \"" + it.key() + "\"";
    }
    if (bad.empty()) return true;
    // One unreadable value costs that value only, where the caller allows it.
    if (dropped) {
        *dropped = bad;
        // `dropped` is written only when something was left out, so a string that is still empty
        // tells LoadFile() that the text was read whole.
        return true;
    }
    error = "values of an unknown kind:" + bad;
    return false;
}

bool Prefs::LoadFromText(std::string_view text) {
    std::string error;
    if (Parse(text, values_, error, nullptr)) return true;
    Log::Error("prefs: " + error);
    return false;
}

fs::path Prefs::BackupPath() const {
    fs::path path = FilePath();
    path += std::string(kBackupSuffix);
    return path;
}

// Replaces values_ only after both the read and the parse have succeeded, so LoadFile() can try
// the file and then the backup without mixing their entries.
bool Prefs::ReadWhole(const fs::path& path, std::string& text, std::string& dropped, std::string& error) {
    AtomicFile::Status read = AtomicFile::Read(path, text, kMaxFileBytes);
    if (!read.Ok()) {
        error = read.message;
        return false;
    }
    std::map<std::string, Value, std::less<>> values;
    if (!Parse(text, values, error, &dropped)) return false;
    values_ = std::move(values);
    return true;
}

void Prefs::LoadFile() {
    const fs::path path = FilePath();
    AtomicFile::RemoveStaleTemp(path);
    AtomicFile::RemoveStaleTemp(BackupPath());
    std::string text, dropped, error;
    if (ReadWhole(path, text, dropped, error)) {
        if (dropped.empty()) {
            // Refreshed only from a file read back whole, once per run.
            AtomicFile::Status backed = AtomicFile::Write(BackupPath(), text);
            if (!backed.Ok()) Log::Warning("prefs: no fresh backup: " + backed.message);
            return;
        }
        // The rename has to come first: Save() puts a new file at the same path, and the
        // unreadable values would vanish with the old one. The backup is not refreshed on this
        // branch, so it may still hold them.
        std::string kept = SetAsideFile();
        Log::Error("prefs: " + std::string(kFileName) + " is damaged (unreadable values, dropped:" + dropped +
                   "); the other entries are kept; " + kept);
        Save();
        return;
    }
    // symlink_status looks at the entry itself, so a dangling link counts as present and is moved
    // aside rather than reported as missing.
    const bool missing = !fs::exists(fs::symlink_status(path));
    std::string kept;
    if (!missing) kept = "; " + SetAsideFile();
    std::string backupText, backupDropped, backupError;
    if (!ReadWhole(BackupPath(), backupText, backupDropped, backupError)) {
        values_.clear();
        // With neither file there, as on a first run, the preferences start empty and nothing is
        // logged.
        if (!missing || fs::exists(fs::symlink_status(BackupPath())))
            Log::Error("prefs: " + std::string(kFileName) + (missing ? " is missing" : " is damaged (" + error + ")") +
                       " and its backup is unusable (" + backupError + "); starting with empty preferences" + kept);
        return;
    }
    Log::Error("prefs: " + std::string(kFileName) + (missing ? " is missing" : " is damaged (" + error + ")") +
               "; restored " + std::to_string(values_.size()) + " entries from its backup" + kept);
    // Puts the restored values back at the main path; otherwise they would exist only in the
    // backup until a setter changed something.
    Save();
}

std::string Prefs::SetAsideFile() {
    fs::path aside;
    AtomicFile::Status moved = AtomicFile::SetAside(FilePath(), kCorruptSuffix, &aside);
    return moved.Ok() ? "the damaged file is kept as " + aside.filename().string()
                      : "the damaged file could not be kept aside (" + moved.message + ")";
}

bool Prefs::EndGroup() {
    if (groupDepth_ == 0) return true;
    // Two BeginGroup() calls, a SetInt() and two EndGroup() calls: the first end lowers the depth
    // to 1 and returns, the second reaches 0, finds the dirty flag and writes once. The depth must
    // be 0 before Save() is called, or Save() would only set the flag again.
    if (--groupDepth_ > 0 || !groupDirty_) return true;
    groupDirty_ = false;
    return Save();
}

bool Prefs::Save() {
    if (groupDepth_ > 0) {
        // True here means accepted, not written; the outermost EndGroup() reports the real write.
        groupDirty_ = true;
        return true;
    }
    if (dataDirectory_.empty()) return true;
    AtomicFile::Status status = AtomicFile::EnsureDirectory(dataDirectory_);
    if (status.Ok()) {
        int injected = 0;
        // A test failure is used up only once the directory is ready: after FailNextWrites(2) two
        // such saves fail and the third writes normally.
        if (failWrites_ > 0) {
            --failWrites_;
            injected = failError_;
        }
        status = AtomicFile::Write(FilePath(), Encode(), injected);
    }
    if (status.Ok()) return true;
    Log::Error("prefs: could not write " + status.message);
    return false;
}

void Prefs::FailNextWrites(int count, int error) {
    failWrites_ = count > 0 ? count : 0;
    // AtomicFile::Write() takes 0 as no injected error, so 0 is turned into a full disk.
    failError_ = error != 0 ? error : ENOSPC;
}
