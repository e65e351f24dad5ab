#pragma once
// The read-only folder of game data (scenes, templates, tables, assets.json). Every file the game reads
// from content comes through here, so no name from a scene or a catalogue can reach outside it.

#include <filesystem>

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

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
    // Reads content/`name` whole (a regular file of at most kMaxFileBytes). False with `error` set, naming
    // the file, for an unsafe name or an unreadable file; that is also recorded as a fault.
    static bool ReadText(std::string_view name, std::string& text, std::string& error);
    // As ReadText, then parses the text as bounded JSON (JsonText); a damaged file is a fault too.
    static bool ReadJson(std::string_view name, nlohmann::json& out, std::string& error);
    static constexpr size_t kMaxFileBytes = 32u << 20;

    // Faults: content files the run needed and could not use, one line each naming the file. A run with
    // faults is broken content: the headless run and the check exit non-zero on it.
    static void ReportFault(const std::string& text);
    static const std::vector<std::string>& Faults();
    static void ClearFaults();

private:
    static std::filesystem::path& Storage();
    static std::vector<std::string>& FaultList();
};
