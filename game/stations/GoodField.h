#pragma once
// A station's good as an editor field read by name, so that a scene or template naming a good that does
// not exist leaves the station out (its set-up check reports the name) instead of failing the whole scene.

#include <string>

#include "game/mart/SharedTypes.h"
#include "platform/core/Fields.h"

// Visits `good` as its name. An unknown name sets NumberOfTypes and keeps the name in `unknownName`;
// a known one clears it.
inline void VisitGoodByName(FieldVisitor& v, const char* name, MyObjectType& good, std::string& unknownName) {
    std::string text = good == MyObjectType::NumberOfTypes && !unknownName.empty() ? unknownName : std::string(EnumName(good));
    v(name, text);
    if (EnumParse(text, good) && good != MyObjectType::NumberOfTypes) {
        unknownName.clear();
    } else {
        good = MyObjectType::NumberOfTypes;
        unknownName = text;
    }
}
