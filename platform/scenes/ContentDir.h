#pragma once
// The read-only folder of game data (scenes, templates, tables, assets.json). Every file the game reads
// from content comes through here, so no name from a scene or a catalogue can reach outside it.

#include <filesystem>
#include <string>
#include <string_view>

class ContentDir {
public:
    // Setting up (main thread, before content is read)
    // The build's content folder (PLUMBURY_CONTENT_DIR) unless Set was called; tests point it at a
    // temporary folder.
    static const std::filesystem::path& Get();
    static void Set(const std::filesystem::path& dir);
    // Back to the build's folder.
    static void Reset();

    // Files
    // A relative name with subfolders allowed: not empty, not absolute, no "." or ".." part, no empty part,
    // no backslash or NUL. Template names and catalogue paths are checked with this.
    static bool IsSafeName(std::string_view name);
    // Reads content/`name` whole. False with `error` set for an unsafe name or an unreadable file.
    static bool ReadText(std::string_view name, std::string& text, std::string& error);

private:
    static std::filesystem::path& Storage();
};
