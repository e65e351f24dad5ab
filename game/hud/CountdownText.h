#pragma once
// The texts of the HUD's countdowns, from whole seconds left: the long form of the menus and the short
// form of the HUD buttons.

#include <string>

class CountdownText {
public:
    // "{0}d {1}h {2:00}m {3:00}s" from a day, "{0}h {1:00}m {2:00}s" from an hour, else "{0:00}m {1:00}s".
    static std::string Long(long long seconds);
    // "{0}d {1}h" from a day, "{0}h {1:00}m" from an hour, else "{0:00}m {1:00}s".
    static std::string Short(long long seconds);
};
