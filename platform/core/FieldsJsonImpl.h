#pragma once
// Template bodies of FieldsJson.h; include where nlohmann/json.hpp may be included.

#include <nlohmann/json.hpp>

#include "platform/core/FieldsJson.h"

template <class T>
nlohmann::json FieldsToJson(T& obj) {
    nlohmann::json out = nlohmann::json::object();
    JsonFieldWriter w(out);
    obj.Fields(w);
    return out;
}

template <class T>
std::vector<std::string> FieldsFromJson(const nlohmann::json& in, T& obj, RefResolver* resolver) {
    JsonFieldReader r(in, resolver);
    obj.Fields(r);
    return r.Errors();
}
