/*
 * Measures nesting with a flat scan before handing the text to nlohmann's parser, whose exceptions
 * become error strings.
 */
#include "platform/core/JsonText.h"

#include <exception>

int JsonText::Depth(std::string_view text, int limit) {
    int depth = 0, deepest = 0;
    bool inString = false, escaped = false;
    for (char c : text) {
        if (inString) {
            // The character after a backslash is passed over, so an escaped quote does not end the
            // string.
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > deepest) deepest = depth;
            // With a limit of 2, "[[[[" returns 3 without reading the fourth bracket.
            if (deepest > limit) return deepest;
        } else if (c == ']' || c == '}') {
            // A stray closer cannot take the count below zero.
            if (depth > 0) --depth;
        }
    }
    return deepest;
}

bool JsonText::Parse(std::string_view text, nlohmann::json& out, std::string& error, int maxDepth) {
    if (Depth(text, maxDepth) > maxDepth) {
        error = "nested deeper than " + std::to_string(maxDepth) + " levels";
        return false;
    }
    try {
        // Parsed into a local first, so a throw leaves `out` untouched.
        nlohmann::json doc = nlohmann::json::parse(text);
        out = std::move(doc);
        return true;
    } catch (const nlohmann::json::parse_error& e) {
        error = "damaged at byte " + std::to_string(e.byte) + " (truncated or not JSON)";
    } catch (const nlohmann::json::out_of_range&) {
        error = "a number out of range";
    } catch (const std::exception& e) {
        error = std::string("unreadable: ") + e.what();
    }
    return false;
}
