/*
 * Hands the arguments after the program name to the parser, then runs the app; bad options return
 * 2.
 */
#include <cstdio>

#include "app/App.h"
#include "app/Options.h"

int main(int argc, char** argv) {
    Options options;
    std::string error;
    if (!Options::Parse(std::vector<std::string>(argv + 1, argv + argc), options, error)) {
        std::fprintf(stderr, "%s\n%s", error.c_str(), Options::Usage());
        return 2;
    }
    return App(std::move(options)).Run();
}
