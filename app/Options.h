#pragma once
// Command-line options of the executable.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct Options {
    bool headless = false;
    bool verbose = false;
    bool checkContent = false;
    bool autoplay = false;    // the scripted player plays the mart
    std::string dataDir;      // empty: the user's data directory
    uint64_t seed = 1;
    std::optional<double> seconds;
    std::string scene;        // start in this mart instead of the stored one
    std::string reportFile;
    std::string screenshotFile;
    std::string timeHost;     // daytime server for the network clock; empty: none
    int timePort = 13;

    // Parses argv; on a bad option fills `error` and returns false.
    static bool Parse(const std::vector<std::string>& args, Options& out, std::string& error);
    static const char* Usage();
};
