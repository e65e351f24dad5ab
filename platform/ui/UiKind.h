#pragma once
// What a component is to the UI toolkit (a rectangle, a canvas, a graphic, a handler of some pointer
// event...), worked out once per dynamic type. Layout, ray casts and event routing ask this of every
// component they pass on every walk, where a failing dynamic_cast each time would cost more than the
// rest of the walk together.

#include <cstdint>
#include <type_traits>

#include "platform/core/Engine.h"

class BeginDragHandler;
class Canvas;
class CanvasGroup;
class DragHandler;
class EndDragHandler;
class Graphic;
class PointerClickHandler;
class PointerDownHandler;
class PointerUpHandler;
class RectMask;
class RectTransform;
class Selectable;

class UiKind {
public:
    enum Bit : uint32_t {
        kRectTransform = 1u << 0,
        kCanvas = 1u << 1,
        kCanvasGroup = 1u << 2,
        kGraphic = 1u << 3,
        kRectMask = 1u << 4,
        kSelectable = 1u << 5,
        kPointerDown = 1u << 6,
        kPointerUp = 1u << 7,
        kPointerClick = 1u << 8,
        kBeginDrag = 1u << 9,
        kDrag = 1u << 10,
        kEndDrag = 1u << 11,
    };

    // The kinds of this component's dynamic type.
    static uint32_t Of(const Component& c);

    // The bit of a UI type.
    template <class T>
    static constexpr uint32_t BitOf();

    // The component as T when its type is of that kind, else null.
    template <class T>
    static T* As(Component* c) {
        if (!c || !(Of(*c) & BitOf<T>())) return nullptr;
        // Component classes are reached by a plain downcast; handler interfaces sit beside Component.
        if constexpr (std::is_base_of_v<Component, T>) return static_cast<T*>(c);
        else return dynamic_cast<T*>(c);
    }
    // The first component of kind T on an object.
    template <class T>
    static T* Get(const GameObject& obj) {
        for (auto& c : obj.Components())
            if (T* t = As<T>(c.get())) return t;
        return nullptr;
    }
};

template <> constexpr uint32_t UiKind::BitOf<RectTransform>() { return kRectTransform; }
template <> constexpr uint32_t UiKind::BitOf<Canvas>() { return kCanvas; }
template <> constexpr uint32_t UiKind::BitOf<CanvasGroup>() { return kCanvasGroup; }
template <> constexpr uint32_t UiKind::BitOf<Graphic>() { return kGraphic; }
template <> constexpr uint32_t UiKind::BitOf<RectMask>() { return kRectMask; }
template <> constexpr uint32_t UiKind::BitOf<Selectable>() { return kSelectable; }
template <> constexpr uint32_t UiKind::BitOf<PointerDownHandler>() { return kPointerDown; }
template <> constexpr uint32_t UiKind::BitOf<PointerUpHandler>() { return kPointerUp; }
template <> constexpr uint32_t UiKind::BitOf<PointerClickHandler>() { return kPointerClick; }
template <> constexpr uint32_t UiKind::BitOf<BeginDragHandler>() { return kBeginDrag; }
template <> constexpr uint32_t UiKind::BitOf<DragHandler>() { return kDrag; }
template <> constexpr uint32_t UiKind::BitOf<EndDragHandler>() { return kEndDrag; }
