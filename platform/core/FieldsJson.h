#pragma once
// JSON through field reflection: one writer and one reader serve scene files, templates, Instantiate's copy
// and save records.

#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/Fields.h"

// Turns a reference value from JSON into an object id. Scene loading resolves paths; Instantiate remaps ids.
class RefResolver {
public:
    virtual ~RefResolver() = default;
    // Returns false with `error` set when the value names nothing that fits `field`.
    virtual bool Resolve(const nlohmann::json& value, const FieldRef& field, ObjectId& out, std::string& error) = 0;
};

// Writes every field into a JSON object. References are written as {"$id": [index, generation]}.
class JsonFieldWriter : public FieldVisitor {
public:
    explicit JsonFieldWriter(nlohmann::json& out);
    void Visit(const char* name, const FieldRef& field) override;
    static void WriteValue(const FieldRef& field, nlohmann::json& out);

private:
    nlohmann::json& out_;
};

// Reads the fields present in a JSON object; absent keys keep their values. A value of the wrong shape is
// an error naming the field, and leaves the field as it was.
class JsonFieldReader : public FieldVisitor {
public:
    JsonFieldReader(const nlohmann::json& in, RefResolver* resolver = nullptr);
    void Visit(const char* name, const FieldRef& field) override;

    // "field: what is wrong" per bad value, in visiting order.
    const std::vector<std::string>& Errors() const { return errors_; }
    // Keys of the JSON object that no field took (typos in content).
    std::vector<std::string> UnusedKeys() const;

private:
    bool ReadValue(const FieldRef& field, const nlohmann::json& v, const std::string& path);

    const nlohmann::json& in_;
    RefResolver* resolver_;
    std::vector<std::string> errors_;
    std::vector<std::string> seen_;
};

template <class T>
nlohmann::json FieldsToJson(T& obj);
template <class T>
std::vector<std::string> FieldsFromJson(const nlohmann::json& in, T& obj, RefResolver* resolver = nullptr);
