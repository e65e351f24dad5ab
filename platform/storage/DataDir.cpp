/*
 * Keeps one process-wide directory path and joins relative names to it, turning a refused name or
 * an unset directory into an empty path.
 */
#include "platform/storage/DataDir.h"

#include <string>

#include "platform/storage/AtomicFile.h"
#include "platform/core/Log.h"
#include "platform/core/RelativeName.h"

std::filesystem::path& DataDir::Storage() {
    static std::filesystem::path dir;
    return dir;
}

void DataDir::Set(const std::filesystem::path& dir) {
    // The path is stored before the directory is created, so a failed creation is logged but
    // IsSet() still returns true and File() still returns paths.
    Storage() = dir;
    if (dir.empty()) return;
    AtomicFile::Status status = AtomicFile::EnsureDirectory(dir);
    if (!status.Ok()) Log::Error("data directory unusable: " + status.message);
}

const std::filesystem::path& DataDir::Get() { return Storage(); }

bool DataDir::IsSet() { return !Storage().empty(); }

bool DataDir::IsSafeName(std::string_view name) { return IsSafeRelativeName(name); }

std::filesystem::path DataDir::File(std::string_view name) {
    if (!IsSet()) return {};
    if (!IsSafeName(name)) {
        Log::Error("refused file name outside the data directory: \"" + std::string(name) + "\"");
        return {};
    }
    return Storage() / std::filesystem::path(std::string(name));
}
