/*
 * Takes and gives back the slots behind object ids: construction reuses a freed index before
 * growing the table, and destruction raises the slot's generation so old ids stop matching.
 */
#include "platform/core/Handle.h"

#include <cassert>

constinit ObjectSlots ObjectSlots::table;

Object::Object() {
    ObjectSlots& t = ObjectSlots::table;
    // Index 0 is filled first, so the first object gets index 1.
    if (t.slots.empty()) t.slots.emplace_back();  // slot 0
    uint32_t index;
    if (!t.freeList.empty()) {
        index = t.freeList.back();
        t.freeList.pop_back();
    } else {
        index = static_cast<uint32_t>(t.slots.size());
        t.slots.emplace_back();
    }
    t.slots[index].object = this;
    id_ = {index, t.slots[index].generation};
    ++t.live;
}

Object::~Object() {
    ObjectSlots& t = ObjectSlots::table;
    ObjectSlots::Slot& s = t.slots[id_.index];
    assert(s.object == this);
    s.object = nullptr;
    ++s.generation;
    t.freeList.push_back(id_.index);
    --t.live;
}

size_t Object::LiveCount() { return ObjectSlots::table.live; }
