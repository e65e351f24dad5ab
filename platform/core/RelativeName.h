#pragma once
// A file name below a folder of the game's (content or data): relative, slash-separated, and unable to
// climb out (no "..", ".", empty parts, backslashes or NULs).

#include <string_view>

inline bool IsSafeRelativeName(std::string_view name) {
    if (name.empty() || name.front() == '/') return false;
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string_view::npos) end = name.size();
        std::string_view part = name.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        for (char c : part)
            if (c == '\0' || c == '\\') return false;
        start = end + 1;
    }
    return true;
}
