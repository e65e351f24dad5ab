#pragma once
// Pointer input for the UI: the events widgets receive, the ray cast that finds what a pointer is over,
// and the engine system that routes presses, drags and releases.
//
// Input enters through UiEvents::PointerDown/Move/Up (the window, tests and the autoplayer call them) in
// screen pixels from the bottom-left, the convention of Camera's screen points. Calls are queued and
// dispatched in order at the Input phase of the next Engine::Step, so handlers run inside a frame like any
// other game code and a test presses, steps, and then looks.
//
// Routing: a press goes to the topmost raycast target under the pointer (canvas order, then hierarchy
// order with later siblings on top; inactive objects, disabled graphics, raycastTarget off, canvas groups
// that do not block raycasts and areas outside a RectMask let it through). From that object upward, the
// first object with an enabled PointerDownHandler takes the press (every such handler on it is called);
// the first with a DragHandler takes the drag and the first with a PointerClickHandler the click. A drag
// starts once the pointer has moved dragThreshold pixels (at once for handlers that ask so); when the
// drag goes to another object than the press (a button inside a scroll view), the press gets its
// pointer-up then and no click follows. The release sends pointer-up to the press, a click when it ends
// over the same click handler, and end-drag to the drag.

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/services/OnScreenKeyboard.h"

class Camera;
class Canvas;
class Graphic;
class RectMask;
class RectTransform;
class Selectable;

// What a handler learns about a pointer.
struct PointerEvent {
    int pointerId = 0;
    Vec2 position;       // now, screen pixels from the bottom-left
    Vec2 delta;          // since this pointer's previous event
    Vec2 pressPosition;  // where it went down
    bool dragging = false;
    GameObject* pressObject = nullptr;  // the object that took the press; null once a drag took it over
    GameObject* hitObject = nullptr;    // the raycast target under the pointer (presses and releases only)
    // The event camera of the canvas pressed (Canvas::EventCamera): null on overlay canvases.
    Camera* pressCamera = nullptr;
};

// Handler interfaces: a UI component derives from the ones it answers and overrides their hooks.
class PointerDownHandler {
public:
    virtual ~PointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEvent& e) = 0;
};

class PointerUpHandler {
public:
    virtual ~PointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEvent& e) = 0;
};

class PointerClickHandler {
public:
    virtual ~PointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEvent& e) = 0;
};

class BeginDragHandler {
public:
    virtual ~BeginDragHandler() = default;
    virtual void OnBeginDrag(const PointerEvent& e) = 0;
};

class DragHandler {
public:
    virtual ~DragHandler() = default;
    virtual void OnDrag(const PointerEvent& e) = 0;
    // Called at the press for the object that would take the drag (a scroll view stops gliding).
    virtual void OnInitializePotentialDrag(const PointerEvent& e) {}
    // False starts the drag at the first move (a slider follows the finger at once).
    virtual bool UseDragThreshold() const { return true; }
};

class EndDragHandler {
public:
    virtual ~EndDragHandler() = default;
    virtual void OnEndDrag(const PointerEvent& e) = 0;
};

// The topmost raycast target under a screen point.
struct UiRaycastHit {
    GameObject* object = nullptr;
    Graphic* graphic = nullptr;
    Canvas* canvas = nullptr;  // the canvas that sorts it (its root, or a nested one overriding sorting)
    Vec2 localPoint;           // the point in the graphic's rectangle
    bool Hit() const { return object != nullptr; }
};

// A clip rectangle of the draw list; masks nest through parent indices (-1 ends the chain).
struct UiMaskNode {
    RectMask* mask = nullptr;
    int parent = -1;
};

// One graphic in draw order with the canvas that sorts it and the innermost mask that clips it.
struct UiDrawItem {
    Graphic* graphic = nullptr;
    Canvas* canvas = nullptr;
    int mask = -1;  // index into UiDrawList::masks
};

// Everything visible on every canvas, back to front. Pointers stay valid until objects are destroyed.
struct UiDrawList {
    std::vector<UiDrawItem> items;
    std::vector<UiMaskNode> masks;
};

class UiEvents : public EngineSystem {
public:
    // The running engine's UI system, made on first use.
    static UiEvents& Current();

    // Pointer input (queued; dispatched at the next frame's Input phase). Screen pixels from the
    // bottom-left; pointerId tells fingers apart (0 for the mouse or the first finger).
    void PointerDown(Vec2 screen, int pointerId = 0);
    void PointerMove(Vec2 screen, int pointerId = 0);
    void PointerUp(Vec2 screen, int pointerId = 0);
    // Down and up at one point in the same frame.
    void Tap(Vec2 screen, int pointerId = 0);
    // Ends every press without a click (the app lost focus).
    void CancelPointers();
    // Pixels a pointer must move before a drag starts.
    float dragThreshold = 10;

    // Pointer state of the current frame (after the Input phase): for game code that reads raw touches,
    // such as the map's pan.
    bool PointerHeld(int pointerId = 0) const;
    bool PointerWentDown(int pointerId = 0) const;
    bool PointerWentUp(int pointerId = 0) const;
    Vec2 PointerPosition(int pointerId = 0) const;
    // Whether a pointer that is down (or went up this frame) is over a UI raycast target; the joystick and
    // the map ignore touches that land on UI.
    bool IsPointerOverUi(int pointerId = 0);
    bool IsPointOverUi(Vec2 screen);

    // Ray cast and drawing
    UiRaycastHit Raycast(Vec2 screen);
    UiDrawList DrawList();
    // Runs before input and after LateUpdate: refreshes transition tints, and lays out what needs it. Every
    // active canvas is laid out in full only after a change the rectangles' own setters cannot see (a
    // rectangle awoke, was enabled or got a new parent, a canvas came or went, the screen or a root
    // canvas's mode or scale changed); otherwise only rectangles moved through their Transform since the
    // last layout take the move in.
    void RefreshLayout();

    // The on-screen keyboard stand-in; the window forwards typed text to it.
    OnScreenKeyboard& Keyboard() { return keyboard_; }

    // Canvases register while enabled, rectangles from Awake to OnDestroy, widgets with tints while enabled.
    void AddCanvas(Canvas& canvas);
    void RemoveCanvas(Canvas& canvas);
    void AddRect(RectTransform& rect);
    void RemoveRect(RectTransform& rect);
    void AddSelectable(Selectable& selectable);
    void RemoveSelectable(Selectable& selectable);
    // The next layout pass lays out every active canvas in full.
    void MarkLayoutDirty() { layoutDirty_ = true; }

    uint32_t Phases() const override { return PhaseBit(Phase::Input) | PhaseBit(Phase::AfterLateUpdate); }
    void Step(Phase phase, double scaledDt, double unscaledDt) override;

private:
    enum class InputKind { Down, Move, Up, Cancel };
    struct QueuedInput {
        InputKind kind;
        Vec2 position;
        int pointerId;
    };
    struct PointerState {
        int id = 0;
        bool held = false;
        bool wentDown = false;
        bool wentUp = false;
        Vec2 position;
        Vec2 pressPosition;
        bool dragging = false;
        bool eligibleForClick = false;
        bool useDragThreshold = true;
        Handle<GameObject> press;  // took the pointer-down (or would take the click)
        Handle<GameObject> click;  // click handler under the press
        Handle<GameObject> drag;   // drag handler under the press
        Handle<Camera> pressCamera;
    };
    // One canvas's share of the draw list, sorted against the others.
    struct CanvasBatch {
        Canvas* canvas = nullptr;
        int tier = 0;  // overlay canvases above the rest
        int order = 0;
        std::vector<int> hierarchyKey;
        bool raycast = true;
        std::vector<UiDrawItem> items;
    };

    PointerState* FindPointer(int id);
    const PointerState* FindPointer(int id) const;
    void Dispatch(const QueuedInput& in);
    void HandleDown(PointerState& p, Vec2 position);
    void HandleMove(PointerState& p, Vec2 position);
    void HandleUp(PointerState& p, Vec2 position, bool cancelled);
    PointerEvent MakeEvent(const PointerState& p, Vec2 delta, GameObject* hit) const;

    // Enabled root canvases in the order they registered; the list is kept to spare an allocation each call.
    const std::vector<Canvas*>& RootCanvases();
    bool LayoutInputsChanged();
    void CollectBatches(std::vector<CanvasBatch>& batches, std::vector<UiMaskNode>& masks);
    void CollectObject(GameObject& obj, size_t batch, int mask, std::vector<CanvasBatch>& batches,
                       std::vector<UiMaskNode>& masks);

    std::vector<Handle<Canvas>> canvases_;
    std::vector<Canvas*> roots_;
    std::vector<RectTransform*> rects_;      // unordered; each knows its slot
    std::vector<Selectable*> selectables_;  // likewise
    bool layoutDirty_ = true;
    std::vector<QueuedInput> queue_;
    std::vector<PointerState> pointers_;
    OnScreenKeyboard keyboard_;
};
