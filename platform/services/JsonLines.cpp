/*
 * Serializes a JSON object and appends it as one line, opening and closing the file on each call
 * so that no handle is kept between events.
 */
#include "platform/services/JsonLines.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>

#include "platform/storage/AtomicFile.h"
#include "platform/storage/DataDir.h"
#include "platform/core/Log.h"

std::string JsonLines::ToLine(const nlohmann::ordered_json& object) {
    return object.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

void JsonLines::Append(std::string_view fileName, const nlohmann::ordered_json& object) {
    const std::filesystem::path path = DataDir::File(fileName);
    if (path.empty()) return;
    // Shared by all calls for the life of the process: a path stays in it after its first failure,
    // even if later writes succeed.
    static std::set<std::string> failedFiles;

    std::string line = ToLine(object);
    line += '\n';
    int error = 0;
    AtomicFile::Status dir = AtomicFile::EnsureDirectory(path.parent_path());
    if (!dir.Ok()) {
        error = dir.error;
    } else if (std::FILE* file = std::fopen(path.c_str(), "ae")) {
        if (std::fwrite(line.data(), 1, line.size(), file) != line.size()) error = errno ? errno : EIO;
        // Closing flushes the buffered bytes, so a full disk may show only here; an earlier write
        // error is kept.
        if (std::fclose(file) != 0 && error == 0) error = errno ? errno : EIO;
    } else {
        error = errno;
    }
    if (error != 0 && failedFiles.insert(path.string()).second) {
        Log::Warning("cannot append to " + path.string() + ": " + std::strerror(error));
    }
}
