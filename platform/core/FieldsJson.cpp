/*
 * Converts reflected fields to JSON and back, one FieldRef at a time. A class's Fields list calls
 * Visit for each name, and WriteValue or ReadValue then switches on the field's kind, recursing
 * for structs and arrays. The reader collects errors with their paths instead of stopping at the
 * first, and a key missing from the input leaves its field as it was. It also records the names it
 * was asked for, so UnusedKeys is meaningful only after the fields have been visited.
 */
#include "platform/core/FieldsJson.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

using nlohmann::json;

namespace {
json FloatArray(std::initializer_list<float> v) {
    json a = json::array();
    for (float f : v) a.push_back(f);
    return a;
}

// An array must hold between minCount and n numbers. Entries of out beyond the array's length keep
// what the caller put there, which is how defaults work. A failure can leave out partly filled, so
// callers pass a temporary and copy it to the field only on success.
bool ReadFloats(const json& v, float* out, size_t n, size_t minCount) {
    if (v.is_number() && minCount <= 1) {
        for (size_t i = 0; i < n; ++i) out[i] = v.get<float>();
        return true;
    }
    if (!v.is_array() || v.size() < minCount || v.size() > n) return false;
    for (size_t i = 0; i < v.size(); ++i) {
        if (!v[i].is_number()) return false;
        out[i] = v[i].get<float>();
    }
    return true;
}
}  // namespace

// An existing object is kept, so keys already in it survive unless a visited field has the same
// name; anything else is replaced by an empty object.
JsonFieldWriter::JsonFieldWriter(json& out) : out_(out) {
    if (!out_.is_object()) out_ = json::object();
}

void JsonFieldWriter::Visit(const char* name, const FieldRef& field) { WriteValue(field, out_[name]); }

void JsonFieldWriter::WriteValue(const FieldRef& f, json& out) {
    switch (f.kind) {
        case FieldKind::Int: out = *static_cast<int*>(f.ptr); break;
        case FieldKind::Int64: out = *static_cast<int64_t*>(f.ptr); break;
        case FieldKind::Float: {
            float v = *static_cast<float*>(f.ptr);
            // JSON has no notation for NaN or infinity, so such values are stored as null.
            out = std::isfinite(v) ? json(v) : json(nullptr);
            break;
        }
        case FieldKind::Double: {
            double v = *static_cast<double*>(f.ptr);
            out = std::isfinite(v) ? json(v) : json(nullptr);
            break;
        }
        case FieldKind::Bool: out = *static_cast<bool*>(f.ptr); break;
        case FieldKind::Text: out = *static_cast<std::string*>(f.ptr); break;
        // Names rather than numbers are stored, so saved data survives a reordering of the
        // enumeration. A value with no name is written as its plain number.
        case FieldKind::Enum: {
            int v = f.enumGet(f.ptr);
            if (v >= 0 && static_cast<size_t>(v) < f.enumCount) out = f.enumNames[v];
            else out = v;
            break;
        }
        case FieldKind::Vec2: { auto& v = *static_cast<Vec2*>(f.ptr); out = FloatArray({v.x, v.y}); break; }
        case FieldKind::Vec3: { auto& v = *static_cast<Vec3*>(f.ptr); out = FloatArray({v.x, v.y, v.z}); break; }
        case FieldKind::Quat: { auto& v = *static_cast<Quat*>(f.ptr); out = FloatArray({v.x, v.y, v.z, v.w}); break; }
        case FieldKind::Color: { auto& v = *static_cast<Color*>(f.ptr); out = FloatArray({v.r, v.g, v.b, v.a}); break; }
        case FieldKind::Asset: out = static_cast<AssetAddress*>(f.ptr)->address; break;
        // A handle with index 7 and generation 2 becomes {"$id": [7, 2]}, the form ReadValue
        // accepts when it has no resolver.
        case FieldKind::Ref: {
            auto id = *static_cast<ObjectId*>(f.ptr);
            if (id.IsNull()) out = nullptr;
            else out = json{{"$id", {id.index, id.generation}}};
            break;
        }
        case FieldKind::Struct: {
            out = json::object();
            JsonFieldWriter w(out);
            f.visitStruct(f.ptr, w);
            break;
        }
        // Each element gets its own FieldRef and goes back through WriteValue, so lists of structs
        // or of lists need no special handling.
        case FieldKind::Array: {
            out = json::array();
            size_t n = f.array->size(f.ptr);
            for (size_t i = 0; i < n; ++i) {
                json e;
                WriteValue(f.array->element(f.ptr, i), e);
                out.push_back(std::move(e));
            }
            break;
        }
    }
}

JsonFieldReader::JsonFieldReader(const json& in, RefResolver* resolver) : in_(in), resolver_(resolver) {}

void JsonFieldReader::Visit(const char* name, const FieldRef& field) {
    // Recorded before the lookup and whatever the outcome, so a key whose value fails to read is
    // reported as an error but not as unused.
    seen_.emplace_back(name);
    if (!in_.is_object()) return;
    auto it = in_.find(name);
    if (it == in_.end()) return;
    ReadValue(field, *it, name);
}

// Compares only the keys at this reader's own level; nested objects are read by separate readers
// with their own seen_ lists.
std::vector<std::string> JsonFieldReader::UnusedKeys() const {
    std::vector<std::string> out;
    if (!in_.is_object()) return out;
    for (auto it = in_.begin(); it != in_.end(); ++it)
        if (std::find(seen_.begin(), seen_.end(), it.key()) == seen_.end()) out.push_back(it.key());
    return out;
}

// Returns false once something is wrong and adds "path: message" to errors_. Path grows with the
// nesting: a bad count in the third entry of items gives "items[2].count: expected an integer".
bool JsonFieldReader::ReadValue(const FieldRef& f, const json& v, const std::string& path) {
    auto fail = [&](const std::string& what) {
        errors_.push_back(path + ": " + what);
        return false;
    };
    switch (f.kind) {
        // A whole number written as a float is accepted, so 3.0 reads as 3 while 3.5 is refused. A
        // double holds every 32-bit int exactly, so the range check is exact and must come before
        // the cast: 2147483648 is refused.
        case FieldKind::Int: {
            if (!v.is_number()) return fail("expected an integer");
            if (v.is_number_float()) {
                double d = v.get<double>();
                if (d != std::floor(d)) return fail("expected an integer");
            }
            double d = v.get<double>();
            if (d < std::numeric_limits<int>::min() || d > std::numeric_limits<int>::max())
                return fail("integer out of range");
            *static_cast<int*>(f.ptr) = static_cast<int>(d);
            return true;
        }
        // Stricter than Int: 3.0 is refused. The value is not taken through double, which could
        // not hold every integer above 2^53 exactly.
        case FieldKind::Int64:
            if (!v.is_number_integer()) return fail("expected an integer");
            *static_cast<int64_t*>(f.ptr) = v.get<int64_t>();
            return true;
        case FieldKind::Float:
            if (!v.is_number()) return fail("expected a number");
            *static_cast<float*>(f.ptr) = v.get<float>();
            return true;
        case FieldKind::Double:
            if (!v.is_number()) return fail("expected a number");
            *static_cast<double*>(f.ptr) = v.get<double>();
            return true;
        // Integers are accepted too, with 0 as false and other values such as 1 as true.
        case FieldKind::Bool:
            if (v.is_boolean()) *static_cast<bool*>(f.ptr) = v.get<bool>();
            else if (v.is_number_integer()) *static_cast<bool*>(f.ptr) = v.get<int>() != 0;
            else return fail("expected true or false");
            return true;
        case FieldKind::Text:
            if (!v.is_string()) return fail("expected a text");
            *static_cast<std::string*>(f.ptr) = v.get<std::string>();
            return true;
        // Takes either an exact, case-sensitive name or an index. With three names, 2 is accepted
        // and 3 is out of range.
        case FieldKind::Enum: {
            if (v.is_string()) {
                auto s = v.get<std::string>();
                for (size_t i = 0; i < f.enumCount; ++i)
                    if (s == f.enumNames[i]) { f.enumSet(f.ptr, static_cast<int>(i)); return true; }
                return fail("unknown value \"" + s + "\"");
            }
            if (v.is_number_integer()) {
                int i = v.get<int>();
                if (i < 0 || static_cast<size_t>(i) >= f.enumCount) return fail("value out of range");
                f.enumSet(f.ptr, i);
                return true;
            }
            return fail("expected a name");
        }
        case FieldKind::Vec2: {
            float t[2] = {0, 0};
            if (!ReadFloats(v, t, 2, 2)) return fail("expected [x, y]");
            *static_cast<Vec2*>(f.ptr) = {t[0], t[1]};
            return true;
        }
        case FieldKind::Vec3: {
            float t[3] = {0, 0, 0};
            if (!ReadFloats(v, t, 3, 3)) return fail("expected [x, y, z]");
            *static_cast<Vec3*>(f.ptr) = {t[0], t[1], t[2]};
            return true;
        }
        case FieldKind::Quat: {
            // A three-number list that holds a non-number falls through to the four-number read,
            // which refuses it and reports the error. Four numbers are normalized because values
            // in a file need not have unit length.
            float t[4] = {0, 0, 0, 1};
            // Three numbers are Euler degrees; four are a quaternion.
            if (v.is_array() && v.size() == 3 && ReadFloats(v, t, 3, 3)) {
                *static_cast<Quat*>(f.ptr) = Quat::Euler({t[0], t[1], t[2]});
                return true;
            }
            if (!ReadFloats(v, t, 4, 4)) return fail("expected [x, y, z] degrees or [x, y, z, w]");
            *static_cast<Quat*>(f.ptr) = Quat{t[0], t[1], t[2], t[3]}.Normalized();
            return true;
        }
        case FieldKind::Color: {
            // Alpha starts at 1, so [1, 0.5, 0] reads as an opaque colour.
            float t[4] = {1, 1, 1, 1};
            if (!ReadFloats(v, t, 4, 3)) return fail("expected [r, g, b] or [r, g, b, a]");
            *static_cast<Color*>(f.ptr) = {t[0], t[1], t[2], t[3]};
            return true;
        }
        case FieldKind::Asset:
            // Null clears the address, whereas a missing key would leave it unchanged.
            if (v.is_null()) { static_cast<AssetAddress*>(f.ptr)->address.clear(); return true; }
            if (!v.is_string()) return fail("expected an asset address");
            static_cast<AssetAddress*>(f.ptr)->address = v.get<std::string>();
            return true;
        case FieldKind::Ref: {
            auto& id = *static_cast<ObjectId*>(f.ptr);
            if (v.is_null()) { id = {}; return true; }
            // With a resolver, every form except null is handed to it, the "$id" form included.
            // The result goes into a temporary, so a failed lookup keeps the old id.
            if (resolver_) {
                std::string err;
                ObjectId out;
                if (!resolver_->Resolve(v, f, out, err)) return fail(err);
                id = out;
                return true;
            }
            if (v.is_object() && v.contains("$id") && v["$id"].is_array() && v["$id"].size() == 2) {
                id = {v["$id"][0].get<uint32_t>(), v["$id"][1].get<uint32_t>()};
                return true;
            }
            return fail("a reference cannot be read here");
        }
        // The nested reader shares the resolver, and its errors are copied up with this path in
        // front. Members that read correctly are kept even when another one fails.
        case FieldKind::Struct: {
            if (!v.is_object()) return fail("expected an object");
            JsonFieldReader sub(v, resolver_);
            f.visitStruct(f.ptr, sub);
            for (auto& e : sub.errors_) errors_.push_back(path + "." + e);
            return sub.errors_.empty();
        }
        case FieldKind::Array: {
            if (!v.is_array()) return fail("expected a list");
            // Must come before the element calls, because resizing can move the vector's storage
            // and leave earlier element pointers dangling. Entries that already existed keep their
            // contents until read, and a shorter list drops the tail.
            f.array->resize(f.ptr, v.size());
            // The &= below does not short-circuit, so later elements are still read and their
            // errors reported after one fails.
            bool ok = true;
            for (size_t i = 0; i < v.size(); ++i)
                ok &= ReadValue(f.array->element(f.ptr, i), v[i], path + "[" + std::to_string(i) + "]");
            return ok;
        }
    }
    // Every FieldKind returns inside the switch, so this is reached only if a kind is added
    // without a case here.
    return fail("unsupported field");
}
