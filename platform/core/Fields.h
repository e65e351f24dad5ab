#pragma once
// Field reflection for editor-set values. A class lists its fields once:
//     void Fields(FieldVisitor& v) { v("speed", speed); v("target", target); }
// and the scene loader, Instantiate (copy) and the save store all walk that one list.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/Handle.h"
#include "platform/core/Math.h"

class GameObject;
class Component;

// An asset named by its address in content/ ("mesh/shelf_wood", "sfx/coin").
struct AssetAddress {
    std::string address;
    bool Empty() const { return address.empty(); }
    bool operator==(const AssetAddress&) const = default;
};

// Names of an enumeration's values, indexed by value (values are 0..N-1).
template <class E>
struct EnumNames;  // specialise with: static constexpr std::array<const char*, N> names{...};

#define PLUMBURY_ENUM_NAMES(E, ...)                                      \
    template <>                                                          \
    struct EnumNames<E> {                                                \
        static constexpr std::array names{__VA_ARGS__};                  \
    }

// Name of an enum value, or "" when out of range.
template <class E>
const char* EnumName(E value) {
    auto i = static_cast<size_t>(value);
    return i < EnumNames<E>::names.size() ? EnumNames<E>::names[i] : "";
}
// Value of an enum name; false when unknown.
template <class E>
bool EnumParse(std::string_view name, E& out) {
    const auto& n = EnumNames<E>::names;
    for (size_t i = 0; i < n.size(); ++i)
        if (name == n[i]) { out = static_cast<E>(i); return true; }
    return false;
}

enum class FieldKind { Int, Int64, Float, Double, Bool, Text, Enum, Vec2, Vec3, Quat, Color, Ref, Asset, Struct, Array };

struct FieldRef;
class FieldVisitor;

struct ArrayOps {
    size_t (*size)(void*);
    void (*resize)(void*, size_t);
    FieldRef (*element)(void*, size_t);
};

// One field, type-erased: what it is and where it lives.
struct FieldRef {
    FieldKind kind;
    void* ptr;
    // Enum: the names and the int view of the value.
    const char* const* enumNames = nullptr;
    size_t enumCount = 0;
    int (*enumGet)(void*) = nullptr;
    void (*enumSet)(void*, int) = nullptr;
    // Ref: the handle's id lives at ptr; refType is "GameObject" or the component class name.
    const char* refType = nullptr;
    bool (*refAccepts)(Object*) = nullptr;  // does a found object fit this handle's type
    // Struct: walk its own fields.
    void (*visitStruct)(void*, FieldVisitor&) = nullptr;
    // Array.
    const ArrayOps* array = nullptr;
};

template <class T>
FieldRef MakeFieldRef(T& value);

class FieldVisitor {
public:
    virtual ~FieldVisitor() = default;
    virtual void Visit(const char* name, const FieldRef& field) = 0;

    template <class T>
    void operator()(const char* name, T& value) { Visit(name, MakeFieldRef(value)); }
};

namespace FieldDetail {
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T>
struct IsHandle : std::false_type {};
template <class T>
struct IsHandle<Handle<T>> : std::true_type { using Target = T; };

template <class T, class = void>
struct HasFields : std::false_type {};
template <class T>
struct HasFields<T, std::void_t<decltype(std::declval<T&>().Fields(std::declval<FieldVisitor&>()))>> : std::true_type {};

template <class V>
struct VectorOps {
    static size_t Size(void* p) { return static_cast<V*>(p)->size(); }
    static void Resize(void* p, size_t n) { static_cast<V*>(p)->resize(n); }
    static FieldRef Element(void* p, size_t i) {
        if constexpr (std::is_same_v<V, std::vector<bool>>) {
            static_assert(!std::is_same_v<V, std::vector<bool>>, "use std::vector<char> for flags");
        }
        return MakeFieldRef((*static_cast<V*>(p))[i]);
    }
    static constexpr ArrayOps ops{&Size, &Resize, &Element};
};

template <class T>
const char* RefTypeName() {
    if constexpr (std::is_same_v<T, GameObject>) return "GameObject";
    else return T::kTypeName;
}
template <class T>
bool RefAccepts(Object* o) { return dynamic_cast<T*>(o) != nullptr; }
}  // namespace FieldDetail

template <class T>
FieldRef MakeFieldRef(T& value) {
    using U = std::remove_cv_t<T>;
    void* p = const_cast<U*>(&value);
    if constexpr (std::is_same_v<U, bool>) return {FieldKind::Bool, p};
    else if constexpr (std::is_same_v<U, int> || std::is_same_v<U, int32_t>) return {FieldKind::Int, p};
    else if constexpr (std::is_same_v<U, int64_t> || std::is_same_v<U, long long>) return {FieldKind::Int64, p};
    else if constexpr (std::is_same_v<U, float>) return {FieldKind::Float, p};
    else if constexpr (std::is_same_v<U, double>) return {FieldKind::Double, p};
    else if constexpr (std::is_same_v<U, std::string>) return {FieldKind::Text, p};
    else if constexpr (std::is_same_v<U, Vec2>) return {FieldKind::Vec2, p};
    else if constexpr (std::is_same_v<U, Vec3>) return {FieldKind::Vec3, p};
    else if constexpr (std::is_same_v<U, Quat>) return {FieldKind::Quat, p};
    else if constexpr (std::is_same_v<U, Color>) return {FieldKind::Color, p};
    else if constexpr (std::is_same_v<U, AssetAddress>) return {FieldKind::Asset, p};
    else if constexpr (std::is_enum_v<U>) {
        FieldRef f{FieldKind::Enum, p};
        f.enumNames = EnumNames<U>::names.data();
        f.enumCount = EnumNames<U>::names.size();
        f.enumGet = [](void* q) { return static_cast<int>(*static_cast<U*>(q)); };
        f.enumSet = [](void* q, int v) { *static_cast<U*>(q) = static_cast<U>(v); };
        return f;
    } else if constexpr (FieldDetail::IsHandle<U>::value) {
        using Target = typename FieldDetail::IsHandle<U>::Target;
        FieldRef f{FieldKind::Ref, &value.IdRef()};
        f.refType = FieldDetail::RefTypeName<Target>();
        f.refAccepts = &FieldDetail::RefAccepts<Target>;
        return f;
    } else if constexpr (FieldDetail::IsVector<U>::value) {
        FieldRef f{FieldKind::Array, p};
        f.array = &FieldDetail::VectorOps<U>::ops;
        return f;
    } else if constexpr (FieldDetail::HasFields<U>::value) {
        FieldRef f{FieldKind::Struct, p};
        f.visitStruct = [](void* q, FieldVisitor& v) { static_cast<U*>(q)->Fields(v); };
        return f;
    } else {
        static_assert(sizeof(U) == 0, "type has no field reflection");
    }
}
