#pragma once
// Parsing JSON text that comes from a file the player's device holds (saves, preferences, content): never
// throws, and refuses nesting deeper than a fixed bound before parsing, so neither the parser nor a later
// encode of the value can recurse on a file's say.

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

class JsonText {
public:
    // Deep enough for every file the game writes or ships (saves nest under 10 levels, scenes under 20).
    static constexpr int kMaxDepth = 100;

    // Fills `out` and returns true, or returns false with `error` saying why (damaged at a byte, a number
    // out of range, nested too deep). `out` is left unchanged on failure.
    static bool Parse(std::string_view text, nlohmann::json& out, std::string& error, int maxDepth = kMaxDepth);
    // The deepest nesting of arrays and objects in `text`, strings skipped; stops counting past `limit`.
    static int Depth(std::string_view text, int limit);
};
