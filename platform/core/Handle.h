#pragma once
// Generation-checked handles. Every GameObject and Component takes a slot when made; the slot's generation
// moves on when it dies, so a handle held past its target's life reads as null instead of dangling.

#include <cstdint>
#include <string>
#include <vector>

struct ObjectId {
    uint32_t index = 0;       // 0 is never a live slot
    uint32_t generation = 0;
    constexpr bool IsNull() const { return index == 0; }
    constexpr bool operator==(const ObjectId&) const = default;
};

// Common base of GameObject and Component: a name, a slot, and the destroyed test.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectId Id() const { return id_; }
    // Type name used by content and delayed calls ("GameObject", or the component's class name).
    virtual const char* TypeName() const = 0;

    // The live object in slot `id`, or null when it is gone. Inline: every handle read in a frame comes here.
    static Object* Find(ObjectId id);
    static size_t LiveCount();

private:
    ObjectId id_;
};

// The slots every object takes, kept by Object alone. Slot 0 is never handed out, so that a zero id is null.
class ObjectSlots {
    friend class Object;
    struct Slot {
        Object* object = nullptr;
        uint32_t generation = 1;
    };
    std::vector<Slot> slots;
    std::vector<uint32_t> freeList;
    size_t live = 0;
    // Empty until the first object, so that it needs no start-up code and is there for objects made by
    // other files' static initialisers.
    static ObjectSlots table;
};

inline Object* Object::Find(ObjectId id) {
    const std::vector<ObjectSlots::Slot>& slots = ObjectSlots::table.slots;
    if (id.index == 0 || id.index >= slots.size()) return nullptr;
    const ObjectSlots::Slot& s = slots[id.index];
    return s.generation == id.generation ? s.object : nullptr;
}

template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(const T* obj) : id_(obj ? obj->Id() : ObjectId{}) {}
    Handle(const T& obj) : id_(obj.Id()) {}
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
    Handle(const Handle<U>& other) : id_(other.Id()) {}

    static Handle FromId(ObjectId id) { Handle h; h.id_ = id; return h; }

    T* Get() const { return static_cast<T*>(Object::Find(id_)); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool IsAlive() const { return Get() != nullptr; }
    ObjectId Id() const { return id_; }
    ObjectId& IdRef() { return id_; }
    void Reset() { id_ = {}; }
    bool operator==(const Handle& o) const { return id_ == o.id_; }
    bool operator==(const T* o) const { return Get() == o; }

private:
    ObjectId id_;
};

// True when `obj` is null or destroyed (the engine's "destroyed-object test").
template <class T>
bool IsDestroyed(const Handle<T>& h) { return !h.IsAlive(); }
