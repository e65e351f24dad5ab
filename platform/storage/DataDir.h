#pragma once
// The one folder that every file the game writes goes under (the app's --data-dir). The SDK stand-ins
// and anything else that keeps a file ask here for the file's path.

#include <filesystem>
#include <string_view>

class DataDir {
public:
    // Setting up (main thread, before the files are used)
    // Makes `dir` the data directory and creates it when missing. An empty path means no data directory:
    // the stand-ins then keep everything in memory only, as tests of game code want.
    static void Set(const std::filesystem::path& dir);
    static const std::filesystem::path& Get();
    static bool IsSet();

    // Files
    // The path of `name` inside the data directory. `name` is relative and may name subfolders, but no part
    // of it may be empty, "." or ".."; such a name, or no data directory, gives an empty path.
    static std::filesystem::path File(std::string_view name);
    static bool IsSafeName(std::string_view name);

private:
    static std::filesystem::path& Storage();
};
