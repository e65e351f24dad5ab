// plumbury-martgen [--check] [CONTENT_DIR]: lays out every mart description of content/marts into its scene
// and progression table; with --check, only tells which outputs differ from their description.

#include <cstdio>
#include <cstring>
#include <string>

#include "tools/martgen/MartGenerator.h"

int main(int argc, char** argv) {
    bool check = false;
    std::string content = PLUMBURY_CONTENT_DIR;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--check") == 0) check = true;
        else if (argv[i][0] == '-') {
            std::fprintf(stderr, "usage: %s [--check] [CONTENT_DIR]\n", argv[0]);
            return 2;
        } else content = argv[i];
    }
    const std::vector<std::string> lines = MartGenerator::Run(content, check);
    for (const std::string& line : lines) std::printf("%s\n", line.c_str());
    return lines.empty() ? 0 : 1;
}
