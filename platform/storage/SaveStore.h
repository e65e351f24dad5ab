#pragma once
// Named files of keyed records under one data directory, with an in-memory cached copy per file. Records
// are objects with `void Fields(FieldVisitor&)`; single values (int, float, text, flag, lists, maps) may be
// saved under a key too. Main thread only.
//
// Cached style: Cache(file) once, Save/Load against the copy, Store(file) to write it out.
// Direct style: pass SaveLocation::Storage and every Save rewrites the file at once.

#include <cerrno>
#include <cstddef>
#include <filesystem>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/FieldsJsonImpl.h"

// What went wrong, so that callers can restore a damaged file but tell the player about a full disk.
enum class SaveError {
    None,
    Io,        // the system refused a read or write (full disk, permissions, device error)
    Corrupt,   // the file or record is there but does not read as what was written
    NotFound,  // no such cached copy, key or backup
    BadName,   // the file name could leave the data directory or clashes with the store's own files
};

struct SaveResult {
    SaveError error = SaveError::None;
    std::string message;  // names the file; shown in "Save Failed" and sent with the failure event

    bool Ok() const { return error == SaveError::None; }
    explicit operator bool() const { return Ok(); }
    bool IsIoError() const { return error == SaveError::Io; }
    bool IsCorrupt() const { return error == SaveError::Corrupt; }

    static SaveResult Failure(SaveError error, std::string message) { return {error, std::move(message)}; }
};

// Where a save or load goes: the cached copy (the default) or the file on storage.
enum class SaveLocation { Cache, Storage };

class SaveStore {
public:
    static constexpr int kFormatVersion = 1;
    static constexpr std::string_view kBackupSuffix = ".bak";
    static constexpr std::string_view kCorruptSuffix = ".corrupt";
    // Bounds on what a file may drive: a save file is a few kilobytes and nests a few levels.
    static constexpr size_t kMaxFileBytes = 16u << 20;
    static constexpr int kMaxDepth = 64;

    // Setting up
    // Without a data directory the cache works and every storage operation fails with SaveError::Io.
    SaveStore() = default;
    // Files live directly in `dataDirectory` (created on the first write). Temporary files left by a
    // killed write are removed here.
    explicit SaveStore(std::filesystem::path dataDirectory);
    const std::filesystem::path& DataDirectory() const { return dataDirectory_; }
    // $XDG_DATA_HOME/my-plumbury, else ~/.local/share/my-plumbury.
    static std::filesystem::path DefaultDataDirectory();

    // The game's store
    // The current store; one without a data directory until Open. Do not keep the reference across Open.
    static SaveStore& Instance();
    // Makes a fresh store on `dataDirectory` the current one (the old one and its cache are dropped).
    static SaveStore& Open(std::filesystem::path dataDirectory);

    // Cached copies
    // Reads the file from storage into its cached copy, replacing the copy. An absent file changes
    // nothing and is not an error. On failure the old copy, if any, is kept.
    [[nodiscard]] SaveResult Cache(std::string_view file);
    // As Cache, with the file's text given instead of read: loaders work from memory too.
    SaveResult CacheFromText(std::string_view file, std::string_view text);
    void DropCache(std::string_view file);
    // Cache: whether a cached copy exists. Storage: whether the file is on storage.
    bool FileExists(std::string_view file, SaveLocation where = SaveLocation::Cache) const;

    // Records
    template <class T>
    SaveResult Save(std::string_view file, std::string_view key, T& record,
                    SaveLocation where = SaveLocation::Cache);
    // Fields absent from the saved record keep their values. A value of the wrong shape gives
    // SaveError::Corrupt naming it; the other fields are still read.
    template <class T>
    SaveResult Load(std::string_view file, std::string_view key, T& record,
                    SaveLocation where = SaveLocation::Cache) const;

    // Single values: anything nlohmann-json converts (int, float, bool, std::string, vectors, maps).
    template <class T>
    SaveResult SaveValue(std::string_view file, std::string_view key, const T& value,
                         SaveLocation where = SaveLocation::Cache);
    // `out` changes only on success; a value of another type or out of range gives SaveError::Corrupt.
    template <class T>
    SaveResult LoadValue(std::string_view file, std::string_view key, T& out,
                         SaveLocation where = SaveLocation::Cache) const;

    // Raw JSON values, under the two above. Saving into the cache creates the cached copy if needed;
    // saving to storage rewrites the file with the key replaced (and updates the cached copy, if any).
    SaveResult SaveJson(std::string_view file, std::string_view key, nlohmann::json value,
                        SaveLocation where = SaveLocation::Cache);
    SaveResult LoadJson(std::string_view file, std::string_view key, nlohmann::json& out,
                        SaveLocation where = SaveLocation::Cache) const;

    // Keys, sorted by name. A file that cannot be read has none (the error is logged).
    bool KeyExists(std::string_view file, std::string_view key, SaveLocation where = SaveLocation::Cache) const;
    std::vector<std::string> Keys(std::string_view file, SaveLocation where = SaveLocation::Cache) const;
    size_t KeyCount(std::string_view file, SaveLocation where = SaveLocation::Cache) const;

    // Storage
    // Writes the cached copy over the file atomically. SaveError::NotFound when there is no cached copy.
    [[nodiscard]] SaveResult Store(std::string_view file);
    // Copies the file to "<file>.bak". An absent file leaves the backup alone; so does a damaged one, or one
    // holding fewer records than a readable backup, so the last good backup is never replaced by less
    // (those cases are logged, not errors).
    [[nodiscard]] SaveResult CreateBackup(std::string_view file);
    // The records of a readable backup; 0 without one.
    size_t BackupKeyCount(std::string_view file) const;
    // Copies "<file>.bak" over the file atomically and reloads the cached copy if there is one.
    // SaveError::NotFound without a backup, SaveError::Corrupt when the backup is damaged too.
    [[nodiscard]] SaveResult RestoreBackup(std::string_view file);
    // Moves whatever is in the file's place (a damaged file, a directory, a FIFO) aside as
    // "<file>.corrupt" (or ".corrupt2" and on), naming it in `keptAs`; nothing there is fine.
    [[nodiscard]] SaveResult SetAside(std::string_view file, std::string* keptAs = nullptr);
    // Whether anything at all is in the file's place on storage, readable or not.
    bool IsOnStorage(std::string_view file) const;
    // Removes the file from storage; the cached copy and the backup stay. An absent file is fine.
    [[nodiscard]] SaveResult Delete(std::string_view file);
    // Removes the file's backup; an absent one is fine.
    [[nodiscard]] SaveResult DeleteBackup(std::string_view file);

    // Encoding
    // The on-storage text of a file holding `records` (a JSON object of key -> value).
    static std::string Encode(const nlohmann::json& records);
    // Reads a file's text back into its records; SaveError::Corrupt when it is not a whole save file.
    static SaveResult Parse(std::string_view text, nlohmann::json& records);
    // Game file names: no path separators, no "." or "..", none of the store's own suffixes.
    static bool IsValidFileName(std::string_view file);

    // Testing
    // The next `count` writes to storage fail with `error` (default: a full disk) and leave the files
    // as they were. Store, direct saves, CreateBackup and RestoreBackup each count as one write.
    void FailNextWrites(int count, int error = ENOSPC);

private:
    SaveResult CheckName(std::string_view file) const;
    SaveResult CheckDirectory(std::string_view file) const;
    std::filesystem::path PathOf(std::string_view file) const;
    static std::string BackupName(std::string_view file);
    // Reads a file's text (bounded, regular files only); NotFound when absent, Corrupt when not a file.
    SaveResult ReadText(std::string_view file, std::string& text) const;
    // Reads a file from storage; NotFound when absent.
    SaveResult ReadStored(std::string_view file, nlohmann::json& records) const;
    // The records of `file` at `where`: points into the cache, or at `scratch` filled from storage.
    SaveResult FindRecords(std::string_view file, SaveLocation where, nlohmann::json& scratch,
                           const nlohmann::json*& records) const;
    SaveResult WriteStored(std::string_view file, std::string_view text, std::string_view target);
    void RemoveStaleTemps() const;

    template <class T>
    static bool ValueFits(const nlohmann::json& value);

    std::filesystem::path dataDirectory_;
    std::map<std::string, nlohmann::json, std::less<>> cache_;  // file name -> records object
    int failWrites_ = 0;
    int failError_ = ENOSPC;
};

template <class T>
SaveResult SaveStore::Save(std::string_view file, std::string_view key, T& record, SaveLocation where) {
    static_assert(FieldDetail::HasFields<T>::value, "records need void Fields(FieldVisitor&); use SaveValue");
    return SaveJson(file, key, FieldsToJson(record), where);
}

template <class T>
SaveResult SaveStore::Load(std::string_view file, std::string_view key, T& record, SaveLocation where) const {
    static_assert(FieldDetail::HasFields<T>::value, "records need void Fields(FieldVisitor&); use LoadValue");
    nlohmann::json value;
    SaveResult result = LoadJson(file, key, value, where);
    if (!result) return result;
    std::string label = std::string(file) + " \"" + std::string(key) + "\"";
    if (!value.is_object()) return SaveResult::Failure(SaveError::Corrupt, label + ": not a record");
    std::vector<std::string> errors = FieldsFromJson(value, record);
    if (errors.empty()) return {};
    std::string message = label + ":";
    for (const std::string& e : errors) message += " " + e + ";";
    message.pop_back();
    return SaveResult::Failure(SaveError::Corrupt, message);
}

template <class T>
SaveResult SaveStore::SaveValue(std::string_view file, std::string_view key, const T& value, SaveLocation where) {
    return SaveJson(file, key, nlohmann::json(value), where);
}

template <class T>
bool SaveStore::ValueFits(const nlohmann::json& value) {
    if constexpr (std::is_same_v<T, bool>) {
        return value.is_boolean();
    } else if constexpr (std::is_integral_v<T>) {
        if (value.is_number_unsigned())
            return value.get<unsigned long long>() <= static_cast<unsigned long long>(std::numeric_limits<T>::max());
        if (!value.is_number_integer()) return false;
        long long v = value.get<long long>();
        if constexpr (std::is_unsigned_v<T>) return v >= 0;
        else return v >= std::numeric_limits<T>::min() && v <= std::numeric_limits<T>::max();
    } else if constexpr (std::is_floating_point_v<T>) {
        return value.is_number();
    } else if constexpr (std::is_same_v<T, std::string>) {
        return value.is_string();
    } else if constexpr (FieldDetail::IsVector<T>::value) {
        if (!value.is_array()) return false;
        for (const nlohmann::json& e : value)
            if (!ValueFits<typename T::value_type>(e)) return false;
        return true;
    } else {
        return true;  // nlohmann's own conversion checks the shape
    }
}

template <class T>
SaveResult SaveStore::LoadValue(std::string_view file, std::string_view key, T& out, SaveLocation where) const {
    nlohmann::json value;
    SaveResult result = LoadJson(file, key, value, where);
    if (!result) return result;
    auto wrong = [&](std::string_view why) {
        return SaveResult::Failure(SaveError::Corrupt,
                                   std::string(file) + " \"" + std::string(key) + "\": " + std::string(why));
    };
    if (!ValueFits<T>(value)) return wrong("value of another type or out of range");
    try {
        T read = value.get<T>();
        out = std::move(read);
    } catch (const nlohmann::json::exception& e) {
        return wrong(e.what());
    }
    return {};
}
