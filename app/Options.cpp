/*
 * Turns the argument list into an Options value, reading left to right and stopping at the first
 * bad argument. Options are stored as they are read, so after a failure those before the bad one
 * are already set, and a repeated option keeps its last value. Parsing starts at index 0, so the
 * list must not include the program name.
 */
#include "app/Options.h"

#include <charconv>
#include <cmath>

namespace {
// The whole text must be used up: from_chars reads 10 from "10s" but stops at the "s", so the end
// check fails it.
bool ParseNumber(const std::string& text, double& out) {
    auto res = std::from_chars(text.data(), text.data() + text.size(), out);
    return res.ec == std::errc() && res.ptr == text.data() + text.size();
}
// The unsigned target makes "-1" fail, and a number too large for 64 bits fails with a range
// error.
bool ParseInteger(const std::string& text, uint64_t& out) {
    auto res = std::from_chars(text.data(), text.data() + text.size(), out);
    return res.ec == std::errc() && res.ptr == text.data() + text.size();
}
}  // namespace

const char* Options::Usage() {
    return "usage: plumbury [--headless] [--data-dir DIR] [--seed N] [--seconds T]\n"
           "                [--scene NAME] [--report FILE] [--screenshot FILE] [--time-host HOST]\n"
           "                [--time-port PORT] [--autoplay] [--check-content] [--verbose]\n";
}

bool Options::Parse(const std::vector<std::string>& args, Options& out, std::string& error) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& into) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            // Moving i on keeps the loop from reading the value as an option. The next argument is
            // taken as it stands, even if it starts with dashes.
            into = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") out.headless = true;
        else if (a == "--verbose") out.verbose = true;
        else if (a == "--check-content") out.checkContent = true;
        else if (a == "--autoplay") out.autoplay = true;
        else if (a == "--data-dir") {
            if (!value(out.dataDir)) return false;
            // An empty value would quietly fall back to the player's own data directory.
            if (out.dataDir.empty()) { error = "--data-dir takes a directory, not an empty text"; return false; }
        }
        else if (a == "--scene") { if (!value(out.scene)) return false; }
        else if (a == "--report") {
            if (!value(out.reportFile)) return false;
            if (out.reportFile.empty()) { error = "--report takes a file name"; return false; }
        }
        else if (a == "--screenshot") { if (!value(out.screenshotFile)) return false; }
        else if (a == "--time-host") { if (!value(out.timeHost)) return false; }
        else if (a == "--seed") {
            if (!value(v)) return false;
            if (!ParseInteger(v, out.seed)) { error = "--seed takes a whole number"; return false; }
        } else if (a == "--seconds") {
            if (!value(v)) return false;
            double s = 0;
            // from_chars also accepts "inf" and "nan", hence the isfinite test. Zero passes and
            // counts as a set limit.
            if (!ParseNumber(v, s) || !std::isfinite(s) || s < 0) {
                error = "--seconds takes a finite number of seconds";
                return false;
            }
            out.seconds = s;
        } else if (a == "--time-port") {
            if (!value(v)) return false;
            uint64_t p = 0;
            // The range is checked on the 64-bit value, before the cast to int can cut anything
            // off.
            if (!ParseInteger(v, p) || p == 0 || p > 65535) { error = "--time-port takes a port number"; return false; }
            out.timePort = static_cast<int>(p);
        } else {
            error = "unknown option " + a;
            return false;
        }
    }
    return true;
}
