#pragma once
// Text formatting with numbered placeholders, as the game's own texts are written:
//     Format("{0}h {1:00}m", 3, 7) == "3h 07m"
// "{n}" inserts argument n; "{n:00}" pads an integer with zeros to the pattern's width; "{n:0.0}" gives a
// number with that many decimals; "{{" and "}}" are literal braces. Culture-invariant.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct FormatArg {
    enum class Kind { Int, Float, Text } kind;
    int64_t i = 0;
    double f = 0;
    std::string s;
    FormatArg(int v) : kind(Kind::Int), i(v) {}
    FormatArg(long v) : kind(Kind::Int), i(v) {}
    FormatArg(long long v) : kind(Kind::Int), i(v) {}
    FormatArg(unsigned v) : kind(Kind::Int), i(v) {}
    FormatArg(unsigned long v) : kind(Kind::Int), i(static_cast<int64_t>(v)) {}
    FormatArg(float v) : kind(Kind::Float), f(v) {}
    FormatArg(double v) : kind(Kind::Float), f(v) {}
    FormatArg(const char* v) : kind(Kind::Text), s(v) {}
    FormatArg(std::string_view v) : kind(Kind::Text), s(v) {}
    FormatArg(const std::string& v) : kind(Kind::Text), s(v) {}
};

std::string FormatArgs(std::string_view pattern, const std::vector<FormatArg>& args);

template <class... A>
std::string Format(std::string_view pattern, A&&... args) {
    return FormatArgs(pattern, std::vector<FormatArg>{FormatArg(std::forward<A>(args))...});
}

// Shortest decimal text of a float that reads back the same (3.5 -> "3.5", 2 -> "2").
std::string FloatToText(double v);
