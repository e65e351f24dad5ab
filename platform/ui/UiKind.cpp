/*
 * Turns a component's dynamic type into a mask of UI kinds. A lookup tries a small table, then a
 * map, and runs the casts only when both miss, so each type info object is worked out once and its
 * bits are kept.
 */
#include "platform/ui/UiKind.h"

#include <typeinfo>
#include <unordered_map>

#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvents.h"

namespace {
// Bits add up: a Graphic that also handles clicks gets 8 | 256 = 264. Derived classes carry the
// bits of their bases.
uint32_t Compute(const Component& c) {
    using K = UiKind;
    const Component* p = &c;
    uint32_t bits = 0;
    if (dynamic_cast<const RectTransform*>(p)) bits |= K::kRectTransform;
    if (dynamic_cast<const Canvas*>(p)) bits |= K::kCanvas;
    if (dynamic_cast<const CanvasGroup*>(p)) bits |= K::kCanvasGroup;
    if (dynamic_cast<const Graphic*>(p)) bits |= K::kGraphic;
    if (dynamic_cast<const RectMask*>(p)) bits |= K::kRectMask;
    if (dynamic_cast<const Selectable*>(p)) bits |= K::kSelectable;
    if (dynamic_cast<const PointerDownHandler*>(p)) bits |= K::kPointerDown;
    if (dynamic_cast<const PointerUpHandler*>(p)) bits |= K::kPointerUp;
    if (dynamic_cast<const PointerClickHandler*>(p)) bits |= K::kPointerClick;
    if (dynamic_cast<const BeginDragHandler*>(p)) bits |= K::kBeginDrag;
    if (dynamic_cast<const DragHandler*>(p)) bits |= K::kDrag;
    if (dynamic_cast<const EndDragHandler*>(p)) bits |= K::kEndDrag;
    return bits;
}
}  // namespace

uint32_t UiKind::Of(const Component& c) {
    // Keyed by the type's info object; should a type ever have two, each simply gets its own entry. A
    // small direct-mapped table in front answers the common case without hashing.
    struct Slot {
        const std::type_info* type = nullptr;
        uint32_t bits = 0;
    };
    // Empty slots hold a null type, which never equals a typeid address.
    static Slot recent[256];
    static std::unordered_map<const std::type_info*, uint32_t> cache;
    const std::type_info* type = &typeid(c);
    // Drops four low address bits, then keeps eight as the index: 0x1230 gives 0x23, slot 35.
    Slot& slot = recent[(reinterpret_cast<uintptr_t>(type) >> 4) & 255];
    if (slot.type == type) return slot.bits;
    auto it = cache.find(type);
    uint32_t bits = it != cache.end() ? it->second : cache.emplace(type, Compute(c)).first->second;
    // Replaces whichever type shared this slot; that one is still in the map.
    slot = {type, bits};
    return bits;
}
