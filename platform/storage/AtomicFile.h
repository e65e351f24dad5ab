#pragma once
// Whole-file reads and crash-safe replacement of small files: the save store and the preferences write
// through here, so a crash or power cut at any instant leaves either the old file or the new one.

#include <filesystem>
#include <string>
#include <string_view>

class AtomicFile {
public:
    // Outcome of one file operation; `error` is an errno value (0 on success).
    struct Status {
        int error = 0;
        std::string message;  // "<file name>: <system text>", for logs and the "Save Failed" screen
        bool Ok() const { return error == 0; }
    };

    // Suffix of the temporary file written next to its target. Names ending in it belong to this class.
    static constexpr std::string_view kTempSuffix = ".tmp";

    // Reading
    // Files the game reads back are small; anything larger is refused unread.
    static constexpr size_t kDefaultMaxBytes = 16u << 20;
    // Reads the whole file into `out`. An absent file gives error ENOENT and leaves `out` empty; anything
    // but a regular file (a directory, a FIFO, a device) gives EINVAL without blocking, and a file above
    // `maxBytes` EFBIG.
    static Status Read(const std::filesystem::path& path, std::string& out, size_t maxBytes = kDefaultMaxBytes);

    // Writing
    // Replaces `path` with `data`: writes "<path>.tmp" in the same directory, flushes it to the device,
    // renames it over `path` and flushes the directory. On failure `path` is untouched and the temporary
    // file is removed. `injectedError` (tests only) makes the write fail half way with that errno, as a
    // full disk would.
    static Status Write(const std::filesystem::path& path, std::string_view data, int injectedError = 0);
    // Renames `from` over `to` and flushes the directory; both must be in the same directory.
    static Status Move(const std::filesystem::path& from, const std::filesystem::path& to);
    // Removes the file and flushes the directory; an absent file is not an error.
    static Status Remove(const std::filesystem::path& path);
    // Moves a damaged file out of the way as "<path><suffix>", or "<path><suffix>2" and on when that is
    // taken, so nothing is lost; `movedTo` receives the new path.
    static Status SetAside(const std::filesystem::path& path, std::string_view suffix,
                           std::filesystem::path* movedTo = nullptr);

    // Housekeeping
    // Removes the temporary file a killed write of `path` may have left behind.
    static void RemoveStaleTemp(const std::filesystem::path& path);
    static std::filesystem::path TempPathFor(const std::filesystem::path& path);
    // Creates the directory and its parents when missing.
    static Status EnsureDirectory(const std::filesystem::path& dir);

private:
    static Status Fail(int error, const std::filesystem::path& path);
    static Status TooLarge(const std::filesystem::path& path, size_t maxBytes);
    static Status SyncDirectory(const std::filesystem::path& dir);
};
