#pragma once
// One mart's goods data for the goods catalogue: its catalogue entries and, in parallel, their icons'
// addresses. The catalogue finds one of these per build index among its children, in child order.

#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Fields.h"

class MartAddressable : public Component {
    PLUMBURY_COMPONENT(MartAddressable, Component)
public:
    // Editor-set. The entries are the catalogue's `MyObject` components (named "@/...#MyObject" in content);
    // they are held as components here because the catalogue's class lives in the store layer.
    std::vector<Handle<Component>> martObjectList;
    // Icon address of entry i of martObjectList.
    std::vector<AssetAddress> martSpriteAddressableList;

    void Fields(FieldVisitor& v) override;

    // The entries as the catalogue's class, parallel to martObjectList: null where an entry is gone or
    // of another class.
    template <class T>
    std::vector<T*> MartObjects() const {
        std::vector<T*> out;
        out.reserve(martObjectList.size());
        for (const Handle<Component>& h : martObjectList) out.push_back(dynamic_cast<T*>(h.Get()));
        return out;
    }
};
