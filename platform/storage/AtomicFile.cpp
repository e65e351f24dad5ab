#include "platform/storage/AtomicFile.h"

#include <cerrno>
#include <cstring>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {
// Closes a descriptor on every exit path; Close() reports the error that a plain close() would hide.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() { if (fd_ >= 0) ::close(fd_); }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int Get() const { return fd_; }
    int Close() {
        int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0 ? 0 : errno;
    }

private:
    int fd_;
};

int WriteAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return 0;
}

int SyncFile(int fd) {
    while (::fsync(fd) != 0) {
        if (errno != EINTR) return errno;
    }
    return 0;
}

fs::path DirectoryOf(const fs::path& path) {
    fs::path dir = path.parent_path();
    return dir.empty() ? fs::path(".") : dir;
}
}  // namespace

AtomicFile::Status AtomicFile::Fail(int error, const fs::path& path) {
    return {error, path.filename().string() + ": " + std::strerror(error)};
}

fs::path AtomicFile::TempPathFor(const fs::path& path) {
    fs::path temp = path;
    temp += std::string(kTempSuffix);
    return temp;
}

AtomicFile::Status AtomicFile::Read(const fs::path& path, std::string& out, size_t maxBytes) {
    out.clear();
    // Non-blocking, so that a FIFO put in a file's place cannot hang the start.
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (fd.Get() < 0) return Fail(errno, path);
    struct stat st {};
    if (::fstat(fd.Get(), &st) != 0) return Fail(errno, path);
    if (!S_ISREG(st.st_mode)) return {EINVAL, path.filename().string() + ": not a regular file"};
    if (static_cast<unsigned long long>(st.st_size) > maxBytes) return TooLarge(path, maxBytes);
    out.reserve(static_cast<size_t>(st.st_size));
    char buffer[64 * 1024];
    for (;;) {
        ssize_t n = ::read(fd.Get(), buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            int error = errno;
            out.clear();
            return Fail(error, path);
        }
        if (n == 0) break;
        // The file may grow while it is read.
        if (out.size() + static_cast<size_t>(n) > maxBytes) {
            out.clear();
            return TooLarge(path, maxBytes);
        }
        out.append(buffer, static_cast<size_t>(n));
    }
    return {};
}

AtomicFile::Status AtomicFile::TooLarge(const fs::path& path, size_t maxBytes) {
    return {EFBIG, path.filename().string() + ": larger than " + std::to_string(maxBytes >> 20) + " MB"};
}

AtomicFile::Status AtomicFile::SyncDirectory(const fs::path& dir) {
    FileDescriptor fd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.Get() < 0) return Fail(errno, dir);
    if (int error = SyncFile(fd.Get())) return Fail(error, dir);
    return {};
}

AtomicFile::Status AtomicFile::Write(const fs::path& path, std::string_view data, int injectedError) {
    const fs::path temp = TempPathFor(path);
    // Never through a symlink planted at the temporary name.
    FileDescriptor fd(::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644));
    if (fd.Get() < 0) return Fail(errno, path);

    auto abandon = [&](int error) {
        fd.Close();
        ::unlink(temp.c_str());
        return Fail(error, path);
    };
    if (injectedError != 0) {
        // Part of the data reaches the temporary file before the "disk" fills up, like a real ENOSPC.
        if (int error = WriteAll(fd.Get(), data.data(), data.size() / 2)) return abandon(error);
        return abandon(injectedError);
    }
    if (int error = WriteAll(fd.Get(), data.data(), data.size())) return abandon(error);
    // The data must be on the device before the rename makes it the file, or a power cut could leave
    // the new name pointing at empty blocks.
    if (int error = SyncFile(fd.Get())) return abandon(error);
    if (int error = fd.Close()) {
        ::unlink(temp.c_str());
        return Fail(error, path);
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        int error = errno;
        ::unlink(temp.c_str());
        return Fail(error, path);
    }
    // The rename itself lives in the directory; without this a power cut may bring back the old file.
    return SyncDirectory(DirectoryOf(path));
}

AtomicFile::Status AtomicFile::Move(const fs::path& from, const fs::path& to) {
    if (::rename(from.c_str(), to.c_str()) != 0) return Fail(errno, from);
    return SyncDirectory(DirectoryOf(to));
}

AtomicFile::Status AtomicFile::Remove(const fs::path& path) {
    if (::unlink(path.c_str()) != 0) {
        if (errno == ENOENT) return {};
        return Fail(errno, path);
    }
    return SyncDirectory(DirectoryOf(path));
}

AtomicFile::Status AtomicFile::SetAside(const fs::path& path, std::string_view suffix, fs::path* movedTo) {
    // Bounded: after this many damaged copies the last one is replaced rather than looping on.
    constexpr int kMaxCopies = 99;
    fs::path target;
    for (int n = 1; n <= kMaxCopies; ++n) {
        target = path;
        target += std::string(suffix) + (n == 1 ? std::string() : std::to_string(n));
        struct stat st {};
        if (::lstat(target.c_str(), &st) != 0 && errno == ENOENT) break;
    }
    if (movedTo) *movedTo = target;
    return Move(path, target);
}

void AtomicFile::RemoveStaleTemp(const fs::path& path) { ::unlink(TempPathFor(path).c_str()); }

AtomicFile::Status AtomicFile::EnsureDirectory(const fs::path& dir) {
    std::error_code ec;
    if (fs::is_directory(dir, ec)) return {};
    fs::create_directories(dir, ec);
    if (ec) return {ec.value(), dir.string() + ": " + ec.message()};
    return {};
}
