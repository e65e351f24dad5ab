/*
 * Reads the system name, encodes form text and records opened links and the keep-awake flag in one
 * shared instance. Model and FormEncode are static and touch none of that state.
 */
#include "platform/services/Device.h"

#include <sys/utsname.h>

#include "platform/core/Log.h"

Device& Device::Instance() {
    static Device instance;
    return instance;
}

std::string Device::Model() {
    struct utsname name {};
    if (uname(&name) != 0) return "Linux";
    return std::string(name.sysname) + " " + name.machine;
}

std::string Device::FormEncode(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size() * 3);
    for (char ch : text) {
        // As unsigned char the UTF-8 byte 0xC3 is 195, so the shift below picks index 12 and the
        // output is "%C3"; a negative char would index outside kHex.
        const unsigned char c = static_cast<unsigned char>(ch);
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                                c == '-' || c == '.' || c == '_' || c == '~';
        if (unreserved) {
            out += ch;
        } else if (c == ' ') {
            out += '+';
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0x0F];
        }
    }
    return out;
}

void Device::OpenUrl(std::string_view url) {
    if (url.empty()) return;
    Log::Info("open URL: " + std::string(url));
    openedUrls_.emplace_back(url);
}

void Device::Reset() {
    openedUrls_.clear();
    keepScreenAwake_ = false;
}
