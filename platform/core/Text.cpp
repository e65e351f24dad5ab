/*
 * Builds display text from a pattern and a list of typed arguments. FormatArgs scans the pattern
 * once from left to right, copying plain characters and handing each valid placeholder to
 * FormatOne, which turns one argument into text by its kind and style. Unstyled floats go on to
 * FloatToText. Bad placeholders raise no error: they stay visible in the output as written.
 */
#include "platform/core/Text.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {
std::string FormatOne(const FormatArg& a, std::string_view style) {
    if (a.kind == FormatArg::Kind::Text) return a.s;
    if (style.empty()) return a.kind == FormatArg::Kind::Int ? std::to_string(a.i) : FloatToText(a.f);
    // Patterns of zeros with an optional decimal part: "00", "0.0", "0.00".
    size_t dot = style.find('.');
    size_t width = dot == std::string_view::npos ? style.size() : dot;
    size_t decimals = dot == std::string_view::npos ? 0 : style.size() - dot - 1;
    char buf[64];
    if (decimals == 0) {
        long long v = a.kind == FormatArg::Kind::Int ? a.i : std::llround(a.f);
        std::snprintf(buf, sizeof buf, "%0*lld", static_cast<int>(width), v);
    } else {
        double v = a.kind == FormatArg::Kind::Int ? static_cast<double>(a.i) : a.f;
        // The field width counts the point and a minus sign as well as the digits: for "00.0"
        // width is 2 and decimals 1, so total is 4 and 3.5 prints as 03.5.
        int total = static_cast<int>(width + 1 + decimals);
        std::snprintf(buf, sizeof buf, "%0*.*f", total, static_cast<int>(decimals), v);
    }
    return buf;
}
}  // namespace

std::string FormatArgs(std::string_view p, const std::vector<FormatArg>& args) {
    std::string out;
    out.reserve(p.size() + 16);
    for (size_t i = 0; i < p.size(); ++i) {
        char c = p[i];
        if (c == '{' && i + 1 < p.size() && p[i + 1] == '{') { out += '{'; ++i; continue; }
        if (c == '}' && i + 1 < p.size() && p[i + 1] == '}') { out += '}'; ++i; continue; }
        if (c != '{') { out += c; continue; }
        size_t close = p.find('}', i);
        if (close == std::string_view::npos) { out.append(p.substr(i)); break; }
        std::string_view inner = p.substr(i + 1, close - i - 1);
        size_t colon = inner.find(':');
        std::string_view num = inner.substr(0, colon);
        std::string_view style = colon == std::string_view::npos ? std::string_view{} : inner.substr(colon + 1);
        size_t index = 0;
        bool ok = !num.empty();
        for (char d : num) {
            if (d < '0' || d > '9') { ok = false; break; }
            index = index * 10 + static_cast<size_t>(d - '0');
        }
        // An index past the arguments or a non-digit keeps its braces: with one argument, {1}
        // comes out as {1}.
        if (ok && index < args.size()) out += FormatOne(args[index], style);
        else out.append(p.substr(i, close - i + 1));
        i = close;
    }
    return out;
}

std::string FloatToText(double v) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
    if (v == std::floor(v) && std::fabs(v) < 1e15) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.0f", v);
        return buf;
    }
    char buf[64];
    // Comparing as float, not double, keeps widening noise out: 0.1f widened to double passes at
    // prec 1 and gives 0.1.
    for (int prec = 1; prec <= 17; ++prec) {
        std::snprintf(buf, sizeof buf, "%.*g", prec, v);
        if (static_cast<float>(std::strtod(buf, nullptr)) == static_cast<float>(v)) break;
    }
    return buf;
}
