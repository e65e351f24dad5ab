/*
 * Stores JSON records by key in named save files, either directly on storage or in a memory cache
 * that reaches storage through Store(). A storage save reads the whole file, changes one key and
 * writes everything back through AtomicFile, while a cache save touches only memory. Public calls
 * check the file name first; the private read and write helpers check only the data directory,
 * because they also handle backup names, which the name check refuses. Results separate absent,
 * corrupt and I/O failures, and callers depend on that: a corrupt file may be replaced, one that
 * merely failed to read may not.
 */
#include "platform/storage/SaveStore.h"

#include <cstdlib>
#include <system_error>

#include "platform/storage/AtomicFile.h"
#include "platform/core/JsonText.h"
#include "platform/core/Log.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {
constexpr std::string_view kFormatName = "plumbury-save";
// The preferences file shares the data directory; a save file of that name would overwrite it.
constexpr std::string_view kPrefsFileName = "prefs.json";
// Leaves room for the longest suffix the store adds within the usual 255-byte name limit.
constexpr size_t kMaxNameLength = 200;

std::unique_ptr<SaveStore>& Current() {
    static std::unique_ptr<SaveStore> store;
    return store;
}

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

SaveResult IoFailure(const AtomicFile::Status& status) { return SaveResult::Failure(SaveError::Io, status.message); }
}  // namespace

// Runs before this store has written anything, so a temporary found here is a leftover and not one
// of its own writes in progress.
SaveStore::SaveStore(fs::path dataDirectory) : dataDirectory_(std::move(dataDirectory)) { RemoveStaleTemps(); }

fs::path SaveStore::DefaultDataDirectory() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME is ignored, as the XDG rules ask. With /data the result is
    // /data/my-plumbury; without it, a HOME of /home/user gives
    // /home/user/.local/share/my-plumbury. With neither, the path is relative to the working
    // directory.
    if (xdg && xdg[0] == '/') return fs::path(xdg) / "my-plumbury";
    const char* home = std::getenv("HOME");
    if (home && home[0] != '\0') return fs::path(home) / ".local" / "share" / "my-plumbury";
    return fs::path("my-plumbury");
}

SaveStore& SaveStore::Instance() {
    std::unique_ptr<SaveStore>& store = Current();
    if (!store) store = std::make_unique<SaveStore>();
    return *store;
}

SaveStore& SaveStore::Open(fs::path dataDirectory) {
    // Destroys the previous store together with its cache: records not yet passed to Store() are
    // lost, and references from an earlier Instance() call dangle.
    Current() = std::make_unique<SaveStore>(std::move(dataDirectory));
    return *Current();
}

// Naming

bool SaveStore::IsValidFileName(std::string_view file) {
    if (file.empty() || file.size() > kMaxNameLength || file == "." || file == "..") return false;
    for (char c : file) {
        // Where char is signed, the bytes of a non-ASCII UTF-8 name are negative and would fall
        // below 0x20; the cast lets them pass.
        auto u = static_cast<unsigned char>(c);
        if (c == '/' || c == '\\' || u < 0x20 || u == 0x7f) return false;
    }
    if (file.ends_with(kBackupSuffix) || file.ends_with(AtomicFile::kTempSuffix)) return false;
    // Searched for anywhere, not just at the end, because AtomicFile::SetAside() may add a number
    // after the suffix.
    if (file.find(kCorruptSuffix) != std::string_view::npos) return false;
    return file != kPrefsFileName;
}

SaveResult SaveStore::CheckName(std::string_view file) const {
    if (IsValidFileName(file)) return {};
    return SaveResult::Failure(SaveError::BadName, "refused save file name " + Quoted(file));
}

SaveResult SaveStore::CheckDirectory(std::string_view file) const {
    if (!dataDirectory_.empty()) return {};
    return SaveResult::Failure(SaveError::Io, std::string(file) + ": no data directory set");
}

fs::path SaveStore::PathOf(std::string_view file) const { return dataDirectory_ / fs::path(std::string(file)); }

// An unset or missing directory fails to open and ends the scan quietly. Removal is best effort
// too: a temporary that stays is truncated by the next write of the same file.
void SaveStore::RemoveStaleTemps() const {
    std::error_code ec;
    fs::directory_iterator it(dataDirectory_, ec);
    if (ec) return;
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        if (ec) return;
        std::string name = it->path().filename().string();
        if (!name.ends_with(AtomicFile::kTempSuffix)) continue;
        std::string_view base(name);
        base.remove_suffix(AtomicFile::kTempSuffix.size());
        // The temporary of a backup carries two suffixes, so both come off before the name is
        // judged. "prefs.json.tmp" strips to a name IsValidFileName() refuses and is left for
        // Prefs to remove.
        if (base.ends_with(kBackupSuffix)) base.remove_suffix(kBackupSuffix.size());
        // Only our own leftovers: the temporary of a save file or of its backup.
        if (IsValidFileName(base)) fs::remove(it->path(), ec);
    }
}

// Encoding

std::string SaveStore::Encode(const json& records) {
    json doc = json::object();
    doc["format"] = kFormatName;
    doc["version"] = kFormatVersion;
    // Anything but an object is written as an empty one, since Parse() refuses a file whose
    // records are not an object.
    doc["records"] = records.is_object() ? records : json::object();
    // Text fields are expected to be UTF-8; stray bytes are replaced rather than failing the save.
    return doc.dump(1, ' ', false, json::error_handler_t::replace) + "\n";
}

// Leaves `records` untouched unless the whole text is accepted. Every failure is reported as
// Corrupt, including a file from a newer format version, so callers treat that one like a damaged
// file.
SaveResult SaveStore::Parse(std::string_view text, json& records) {
    auto corrupt = [](std::string why) { return SaveResult::Failure(SaveError::Corrupt, std::move(why)); };
    if (text.empty()) return corrupt("empty file");
    json doc;
    std::string error;
    if (!JsonText::Parse(text, doc, error, kMaxDepth)) return corrupt(error);
    if (!doc.is_object()) return corrupt("not a save file");
    auto format = doc.find("format");
    if (format == doc.end() || !format->is_string() || format->get<std::string>() != kFormatName)
        return corrupt("not a save file");
    auto version = doc.find("version");
    if (version == doc.end() || !version->is_number_integer() || version->get<long long>() < 1)
        return corrupt("save file without a version");
    if (version->get<long long>() > kFormatVersion)
        return corrupt("written by a newer version (format " + std::to_string(version->get<long long>()) + ")");
    auto it = doc.find("records");
    if (it == doc.end() || !it->is_object()) return corrupt("save file without records");
    records = std::move(*it);
    return {};
}

// Storage access

SaveResult SaveStore::ReadText(std::string_view file, std::string& text) const {
    // The name is not checked here: CreateBackup() and RestoreBackup() pass backup names, which
    // CheckName() would refuse. Callers check the save file's own name beforehand.
    if (SaveResult ready = CheckDirectory(file); !ready) return ready;
    AtomicFile::Status status = AtomicFile::Read(PathOf(file), text, kMaxFileBytes);
    if (status.error == ENOENT) return SaveResult::Failure(SaveError::NotFound, std::string(file) + ": not on storage");
    // Something in the file's place that is not a save file: damaged, not a device error.
    if (status.error == EINVAL || status.error == EFBIG) return SaveResult::Failure(SaveError::Corrupt, status.message);
    if (!status.Ok()) return IoFailure(status);
    return {};
}

SaveResult SaveStore::ReadStored(std::string_view file, json& records) const {
    std::string text;
    if (SaveResult read = ReadText(file, text); !read) return read;
    SaveResult parsed = Parse(text, records);
    if (!parsed) parsed.message = std::string(file) + ": " + parsed.message;
    return parsed;
}

// `file` appears in the missing-directory error, while `target` is the name actually written; they
// differ when a backup is made. Backup writes therefore also count towards the failures set by
// FailNextWrites().
SaveResult SaveStore::WriteStored(std::string_view file, std::string_view text, std::string_view target) {
    if (SaveResult ready = CheckDirectory(file); !ready) return ready;
    AtomicFile::Status status = AtomicFile::EnsureDirectory(dataDirectory_);
    if (!status.Ok()) return IoFailure(status);
    int injected = 0;
    if (failWrites_ > 0) {
        --failWrites_;
        injected = failError_;
    }
    status = AtomicFile::Write(PathOf(target), text, injected);
    if (!status.Ok()) return IoFailure(status);
    return {};
}

// Gives both locations one read path without copying cached records. On success `records` points
// either at the caller's `scratch` or into cache_, so it must not outlive `scratch` or a change to
// the cache. On failure it is null.
SaveResult SaveStore::FindRecords(std::string_view file, SaveLocation where, json& scratch,
                                  const json*& records) const {
    records = nullptr;
    if (SaveResult name = CheckName(file); !name) return name;
    if (where == SaveLocation::Storage) {
        SaveResult read = ReadStored(file, scratch);
        if (read) records = &scratch;
        return read;
    }
    auto it = cache_.find(file);
    if (it == cache_.end()) return SaveResult::Failure(SaveError::NotFound, std::string(file) + ": not cached");
    records = &it->second;
    return {};
}

// Cached copies

SaveResult SaveStore::Cache(std::string_view file) {
    if (SaveResult name = CheckName(file); !name) return name;
    json records;
    SaveResult read = ReadStored(file, records);
    // A file that does not exist yet is no error: nothing is added, and an entry cached earlier
    // stays as it was. Other failures leave the cache alone as well.
    if (read.error == SaveError::NotFound) return {};
    if (!read) return read;
    cache_.insert_or_assign(std::string(file), std::move(records));
    return {};
}

SaveResult SaveStore::CacheFromText(std::string_view file, std::string_view text) {
    if (SaveResult name = CheckName(file); !name) return name;
    json records;
    SaveResult parsed = Parse(text, records);
    if (!parsed) return SaveResult::Failure(parsed.error, std::string(file) + ": " + parsed.message);
    // Reached only after the text has parsed, so damaged text cannot push out a good cached copy.
    cache_.insert_or_assign(std::string(file), std::move(records));
    return {};
}

void SaveStore::DropCache(std::string_view file) {
    auto it = cache_.find(file);
    if (it != cache_.end()) cache_.erase(it);
}

bool SaveStore::FileExists(std::string_view file, SaveLocation where) const {
    if (!IsValidFileName(file)) return false;
    if (where == SaveLocation::Cache) return cache_.find(file) != cache_.end();
    if (dataDirectory_.empty()) return false;
    std::error_code ec;
    // Follows symlinks and accepts only a regular file. A directory under that name gives false
    // here but true from IsOnStorage().
    return fs::is_regular_file(PathOf(file), ec);
}

// Keys and values

SaveResult SaveStore::SaveJson(std::string_view file, std::string_view key, json value, SaveLocation where) {
    if (SaveResult name = CheckName(file); !name) return name;
    if (where == SaveLocation::Cache) {
        // operator[] adds a null entry for a file not cached yet, which the next line turns into
        // an object. Storage is not consulted, so such an entry holds only the keys saved since.
        json& records = cache_[std::string(file)];
        if (!records.is_object()) records = json::object();
        records[std::string(key)] = std::move(value);
        return {};
    }

    json records = json::object();
    SaveResult read = ReadStored(file, records);
    if (read.IsCorrupt()) {
        // The owner rewrites its file from what it holds; the damaged one is kept for inspection.
        fs::path aside;
        // Has to succeed before anything is written, because the write below would replace the
        // damaged file. If the move fails, the save fails and the file stays in place.
        AtomicFile::Status moved = AtomicFile::SetAside(PathOf(file), kCorruptSuffix, &aside);
        if (!moved.Ok()) return IoFailure(moved);
        Log::Error(read.message + "; kept as " + aside.filename().string() + ", writing a new file");
        records = json::object();
    } else if (read.error == SaveError::NotFound) {
        records = json::object();
    } else if (!read) {
        // The file exists but could not be read, so its other keys are unknown; writing now would
        // replace them all with this single one.
        return read;
    }
    // Copied, not moved, because the cached copy below needs the value too.
    records[std::string(key)] = value;
    if (SaveResult written = WriteStored(file, Encode(records), file); !written) return written;
    auto cached = cache_.find(file);
    // Only this key is updated, and only after the write succeeded. Other keys changed in the
    // cache keep their unsaved values, and a file that is not cached does not become so.
    if (cached != cache_.end()) cached->second[std::string(key)] = std::move(value);
    return {};
}

SaveResult SaveStore::LoadJson(std::string_view file, std::string_view key, json& out, SaveLocation where) const {
    json scratch;
    const json* records = nullptr;
    // With SaveLocation::Storage each call reads and parses the whole file; for many keys, Cache()
    // once and load from there.
    if (SaveResult found = FindRecords(file, where, scratch, records); !found) return found;
    auto it = records->find(std::string(key));
    if (it == records->end())
        return SaveResult::Failure(SaveError::NotFound, std::string(file) + ": no key " + Quoted(key));
    out = *it;
    return {};
}

bool SaveStore::KeyExists(std::string_view file, std::string_view key, SaveLocation where) const {
    json scratch;
    const json* records = nullptr;
    SaveResult found = FindRecords(file, where, scratch, records);
    if (!found) {
        // False covers an unreadable file as well as an absent key. The log entry tells them
        // apart; plain absence is not logged.
        if (found.error != SaveError::NotFound) Log::Error(found.message);
        return false;
    }
    return records->contains(std::string(key));
}

std::vector<std::string> SaveStore::Keys(std::string_view file, SaveLocation where) const {
    std::vector<std::string> keys;
    json scratch;
    const json* records = nullptr;
    SaveResult found = FindRecords(file, where, scratch, records);
    if (!found) {
        if (found.error != SaveError::NotFound) Log::Error(found.message);
        return keys;
    }
    keys.reserve(records->size());
    for (auto it = records->begin(); it != records->end(); ++it) keys.push_back(it.key());
    return keys;
}

size_t SaveStore::KeyCount(std::string_view file, SaveLocation where) const {
    // Counts in place instead of copying the key names. The storage branch goes through Keys(), so
    // an unreadable file is logged there and counts as 0.
    if (where == SaveLocation::Cache) {
        auto it = IsValidFileName(file) ? cache_.find(file) : cache_.end();
        return it == cache_.end() ? 0 : it->second.size();
    }
    return Keys(file, where).size();
}

// Storage

SaveResult SaveStore::Store(std::string_view file) {
    if (SaveResult name = CheckName(file); !name) return name;
    auto it = cache_.find(file);
    if (it == cache_.end()) return SaveResult::Failure(SaveError::NotFound, std::string(file) + ": not cached");
    // Replaces the file without reading it first. If the cache holds key A and the file A and B,
    // only A is left afterwards.
    return WriteStored(file, Encode(it->second), file);
}

SaveResult SaveStore::CreateBackup(std::string_view file) {
    if (SaveResult name = CheckName(file); !name) return name;
    std::string text;
    SaveResult read = ReadText(file, text);
    if (read.error == SaveError::NotFound) return {};
    if (read.IsCorrupt()) {
        // Success is returned although no copy was made: the older backup is worth more than a
        // copy of a damaged file.
        Log::Warning(read.message + "; the previous backup is kept");
        return {};
    }
    if (!read) return read;
    json records;
    if (SaveResult parsed = Parse(text, records); !parsed) {
        Log::Warning(std::string(file) + ": " + parsed.message + "; the previous backup is kept");
        return {};
    }
    // A file restarted from nothing must not push out a backup that holds more of the player's progress.
    const size_t backupKeys = BackupKeyCount(file);
    // With 3 records in the file and 40 in the backup the backup stays; with 40 in both it is
    // replaced. Only the number of keys is compared, not what they hold.
    if (backupKeys > records.size()) {
        Log::Warning(std::string(file) + ": holds " + std::to_string(records.size()) + " records, its backup " +
                     std::to_string(backupKeys) + "; the backup is kept");
        return {};
    }
    // The text just checked is copied as it was read, so the backup matches the file byte for
    // byte.
    return WriteStored(file, text, BackupName(file));
}

size_t SaveStore::BackupKeyCount(std::string_view file) const {
    if (!IsValidFileName(file)) return 0;
    std::string text;
    json records;
    // A missing, damaged or unreadable backup counts as 0, so CreateBackup() goes on to replace
    // it.
    if (!ReadText(BackupName(file), text) || !Parse(text, records)) return 0;
    return records.size();
}

std::string SaveStore::BackupName(std::string_view file) { return std::string(file) + std::string(kBackupSuffix); }

SaveResult SaveStore::RestoreBackup(std::string_view file) {
    if (SaveResult name = CheckName(file); !name) return name;
    const std::string backup = BackupName(file);
    std::string text;
    SaveResult read = ReadText(backup, text);
    if (read.error == SaveError::NotFound) return SaveResult::Failure(SaveError::NotFound, std::string(file) + ": no backup");
    if (read.IsCorrupt()) return read;
    if (!read) return read;
    json records;
    // Checked before the write, so a damaged backup cannot replace the current file.
    if (SaveResult parsed = Parse(text, records); !parsed)
        return SaveResult::Failure(SaveError::Corrupt, backup + ": " + parsed.message);
    if (SaveResult written = WriteStored(file, text, file); !written) return written;
    auto cached = cache_.find(file);
    // A cached copy must follow the file, or the next Store() would write the old records over the
    // restored ones.
    if (cached != cache_.end()) cached->second = std::move(records);
    return {};
}

SaveResult SaveStore::SetAside(std::string_view file, std::string* keptAs) {
    if (SaveResult name = CheckName(file); !name) return name;
    if (SaveResult ready = CheckDirectory(file); !ready) return ready;
    std::error_code ec;
    // Looks at the entry itself, so a directory or a dangling link is moved aside too. With
    // nothing there the call succeeds and `keptAs` is left unset.
    if (!fs::exists(fs::symlink_status(PathOf(file), ec))) return {};
    fs::path aside;
    AtomicFile::Status moved = AtomicFile::SetAside(PathOf(file), kCorruptSuffix, &aside);
    if (!moved.Ok()) return IoFailure(moved);
    if (keptAs) *keptAs = aside.filename().string();
    return {};
}

bool SaveStore::IsOnStorage(std::string_view file) const {
    if (!IsValidFileName(file) || dataDirectory_.empty()) return false;
    std::error_code ec;
    return fs::exists(fs::symlink_status(PathOf(file), ec));
}

// Removes the file on storage only. The cached copy and the backup stay, so a later Store() would
// create the file again; DropCache() and DeleteBackup() clear those.
SaveResult SaveStore::Delete(std::string_view file) {
    if (SaveResult name = CheckName(file); !name) return name;
    if (SaveResult ready = CheckDirectory(file); !ready) return ready;
    AtomicFile::Status status = AtomicFile::Remove(PathOf(file));
    if (!status.Ok()) return IoFailure(status);
    return {};
}

SaveResult SaveStore::DeleteBackup(std::string_view file) {
    if (SaveResult name = CheckName(file); !name) return name;
    if (SaveResult ready = CheckDirectory(file); !ready) return ready;
    AtomicFile::Status status = AtomicFile::Remove(PathOf(BackupName(file)));
    if (!status.Ok()) return IoFailure(status);
    return {};
}

void SaveStore::FailNextWrites(int count, int error) {
    failWrites_ = count > 0 ? count : 0;
    // An error of 0 would tell AtomicFile::Write() to inject nothing, so it becomes ENOSPC; a
    // negative count is taken as 0.
    failError_ = error != 0 ? error : ENOSPC;
}
