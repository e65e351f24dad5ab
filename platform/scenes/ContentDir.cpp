/*
 * Serves game data by relative name from one process-wide folder and remembers what could not be
 * read. ReadJson builds on ReadText, which checks the name before joining it to the folder, so a
 * refused name is not looked up on disk. The folder and the fault list are shared statics without
 * a lock, and faults pile up until ClearFaults or Reset.
 */
#include "platform/scenes/ContentDir.h"
#include "platform/core/RelativeName.h"

#include <cerrno>
#include <system_error>

#include <nlohmann/json.hpp>

#include "platform/core/JsonText.h"
#include "platform/storage/AtomicFile.h"

#ifndef PLUMBURY_CONTENT_DIR
#define PLUMBURY_CONTENT_DIR "content"
#endif

std::filesystem::path& ContentDir::Storage() {
    // Built on first use, so Get and Set also work from another file's static initialiser.
    static std::filesystem::path dir = PLUMBURY_CONTENT_DIR;
    return dir;
}

const std::filesystem::path& ContentDir::Get() { return Storage(); }

void ContentDir::Set(const std::filesystem::path& dir) { Storage() = dir; }

void ContentDir::Reset() {
    Storage() = PLUMBURY_CONTENT_DIR;
    // Set leaves earlier faults in place; only Reset drops them with the folder.
    ClearFaults();
}

bool ContentDir::IsSafeName(std::string_view name) { return IsSafeRelativeName(name); }

bool ContentDir::ReadText(std::string_view name, std::string& text, std::string& error) {
    if (!IsSafeName(name)) {
        error = "refused content name \"" + std::string(name) + "\" (must stay inside content/)";
        ReportFault(error);
        return false;
    }
    std::filesystem::path path = Storage() / std::filesystem::path(std::string(name));
    AtomicFile::Status read = AtomicFile::Read(path, text, kMaxFileBytes);
    if (read.error == ENOENT) error = "no content file \"" + std::string(name) + "\" in " + Storage().string();
    else if (!read.Ok()) error = "cannot read content file \"" + std::string(name) + "\": " + read.message;
    else return true;
    ReportFault(error);
    return false;
}

bool ContentDir::ReadJson(std::string_view name, nlohmann::json& out, std::string& error) {
    std::string text;
    // ReadText has already recorded the fault, so adding one here would list the file twice.
    if (!ReadText(name, text, error)) return false;
    std::string why;
    if (JsonText::Parse(text, out, why)) return true;
    error = "content file \"" + std::string(name) + "\" is damaged: " + why;
    ReportFault(error);
    return false;
}

std::vector<std::string>& ContentDir::FaultList() {
    static std::vector<std::string> faults;
    return faults;
}

void ContentDir::ReportFault(const std::string& text) { FaultList().push_back(text); }

const std::vector<std::string>& ContentDir::Faults() { return FaultList(); }

void ContentDir::ClearFaults() { FaultList().clear(); }
