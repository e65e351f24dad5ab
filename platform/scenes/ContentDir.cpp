#include "platform/scenes/ContentDir.h"
#include "platform/core/RelativeName.h"

#include <fstream>
#include <iterator>
#include <system_error>

#ifndef PLUMBURY_CONTENT_DIR
#define PLUMBURY_CONTENT_DIR "content"
#endif

std::filesystem::path& ContentDir::Storage() {
    static std::filesystem::path dir = PLUMBURY_CONTENT_DIR;
    return dir;
}

const std::filesystem::path& ContentDir::Get() { return Storage(); }

void ContentDir::Set(const std::filesystem::path& dir) { Storage() = dir; }

void ContentDir::Reset() { Storage() = PLUMBURY_CONTENT_DIR; }

bool ContentDir::IsSafeName(std::string_view name) { return IsSafeRelativeName(name); }

bool ContentDir::ReadText(std::string_view name, std::string& text, std::string& error) {
    if (!IsSafeName(name)) {
        error = "refused content name \"" + std::string(name) + "\" (must stay inside content/)";
        return false;
    }
    std::filesystem::path path = Storage() / std::filesystem::path(std::string(name));
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        error = "no content file \"" + std::string(name) + "\" in " + Storage().string();
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open content file \"" + std::string(name) + "\"";
        return false;
    }
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) {
        error = "cannot read content file \"" + std::string(name) + "\"";
        return false;
    }
    return true;
}
