#pragma once
// A colour channel (0 to 1) as the byte the window's renderer takes.

#include <algorithm>
#include <cstdint>

inline uint8_t ColorByte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }
