#pragma once
// Appends one JSON object per line to a file in the data directory: the event log that the analytics and
// publisher SDK stand-ins share, so that a run can be read back event by event.

#include <string_view>

#include <nlohmann/json.hpp>

class JsonLines {
public:
    // Writes `object` as one line to `fileName` in the data directory; nothing when no data directory is
    // set. A failed write is logged once per file, not once per event.
    static void Append(std::string_view fileName, const nlohmann::ordered_json& object);
    // The same JSON text as Append writes, without the line end. Invalid UTF-8 is replaced, never thrown.
    static std::string ToLine(const nlohmann::ordered_json& object);
};
