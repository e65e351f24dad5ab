#pragma once
// A fresh directory under the system's temporary directory for one test, removed with everything in it
// when the test ends. Shared by the save store, preferences and crash tests.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <system_error>

class SaveTestDir {
public:
    SaveTestDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "plumbury-save-XXXXXX").string();
        if (::mkdtemp(pattern.data())) root_ = pattern;
    }
    ~SaveTestDir() {
        std::error_code ec;
        if (!root_.empty()) std::filesystem::remove_all(root_, ec);
    }
    SaveTestDir(const SaveTestDir&) = delete;
    SaveTestDir& operator=(const SaveTestDir&) = delete;

    bool Made() const { return !root_.empty(); }
    // The temporary root; the data directory is "data" inside it, so tests can put files just outside.
    const std::filesystem::path& Root() const { return root_; }
    std::filesystem::path Data() const { return root_ / "data"; }

    static void WriteText(const std::filesystem::path& path, std::string_view text) {
        std::filesystem::create_directories(path.parent_path());
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
    }
    static std::string ReadText(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

private:
    std::filesystem::path root_;
};
