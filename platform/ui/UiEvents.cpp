/*
 * Turns queued pointer input into handler calls, finds what a pointer is over, and keeps the UI
 * laid out. Step refreshes the layout before it dispatches, because routing casts rays against the
 * rectangles. A press picks the objects for its click and drag, and the pointer's state holds them
 * until the release. Drawing and ray casts share CollectBatches: the draw list runs back to front
 * and the ray cast reads the same order backwards, so what is drawn on top is hit first.
 */
#include "platform/ui/UiEvents.h"

#include <algorithm>

#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiKind.h"

namespace {
// Disabled handlers do not count, so the search upward passes an object whose handlers of this
// kind are all disabled and goes on to its parents.
template <class H>
bool HasHandler(const GameObject& obj) {
    for (auto& c : obj.Components())
        if (UiKind::As<H>(c.get()) && c->IsActiveAndEnabled()) return true;
    return false;
}

// The first object from `start` upward with an enabled handler of kind H.
template <class H>
GameObject* FindHandlerObject(GameObject* start) {
    for (GameObject* o = start; o; o = o->Parent())
        if (HasHandler<H>(*o)) return o;
    return nullptr;
}

// Calls f on every enabled handler of kind H on `obj`; a handler that an earlier one disabled or destroyed
// is skipped.
template <class H, class F>
void Execute(GameObject* obj, F&& f) {
    if (!obj) return;
    // Handles are gathered before the first call, since a handler may add or remove components and
    // so change the list being walked.
    std::vector<Handle<Component>> targets;
    for (auto& c : obj->Components())
        if (UiKind::As<H>(c.get())) targets.emplace_back(c.get());
    for (auto& h : targets) {
        Component* c = h.Get();
        if (!c || !c->IsActiveAndEnabled()) continue;
        f(*UiKind::As<H>(c));
    }
}

// Sibling indices from the scene down, so that comparing keys compares hierarchy order.
std::vector<int> HierarchyKey(const GameObject& obj) {
    // An object with sibling index 1 under a root with index 3 gets the key 0, 3, 1 outside the
    // persistent scene. Its parent's key 0, 3 is a prefix and compares less, so a child sorts
    // above its parent.
    std::vector<int> key;
    for (const GameObject* o = &obj; o; o = o->Parent()) key.push_back(o->transform.GetSiblingIndex());
    const GameObject* root = &obj;
    while (root->Parent()) root = root->Parent();
    // This flag ends up first in the key, so it outweighs every sibling index: persistent objects
    // sort above the rest at equal tier and order.
    bool persistent = Engine::HasCurrent() && root->GetScene() == &Engine::Current().PersistentScene();
    key.push_back(persistent ? 1 : 0);
    std::reverse(key.begin(), key.end());
    return key;
}

// Overlay canvases (and camera canvases without a camera, which draw as overlays) above the rest.
int Tier(const Canvas& root) {
    if (root.renderMode == Canvas::RenderMode::ScreenSpaceOverlay) return 2;
    if (root.renderMode == Canvas::RenderMode::ScreenSpaceCamera && !root.worldCamera) return 2;
    return 1;
}

bool InsideRect(const RectTransform& rt, const Ray& ray, bool bothWays, Vec2& local) {
    return rt.RayToLocalPoint(ray, local, bothWays) && rt.Rect().Contains(local);
}

// Lays out the active objects below `obj`, whose rectangle is `rect`.
void LayoutBelow(GameObject& obj, const UiRect& rect) {
    for (auto& child : obj.Children()) {
        if (!child->ActiveSelf()) continue;
        if (auto* rt = UiKind::Get<RectTransform>(*child)) {
            rt->ApplySelf(rect);
            LayoutBelow(*child, rt->RectIn(rect));
        } else {
            // Children of an object without a rectangle get a default one as their parent, not the
            // nearest rectangle further up.
            LayoutBelow(*child, UiRect{});
        }
    }
}

// Puts `item` last in `list` and notes its slot; the slot field is the item's own.
template <class T>
void AddSlotted(std::vector<T*>& list, T& item, int& slot) {
    // A slot of 0 or more means the item is already listed, so adding it twice has no effect.
    if (slot >= 0) return;
    slot = static_cast<int>(list.size());
    list.push_back(&item);
}
}  // namespace

UiEvents& UiEvents::Current() { return Engine::Current().GetSystem<UiEvents>(); }

// ---------------------------------------------------------------- input entry

void UiEvents::PointerDown(Vec2 screen, int pointerId) { queue_.push_back({InputKind::Down, screen, pointerId}); }
void UiEvents::PointerMove(Vec2 screen, int pointerId) { queue_.push_back({InputKind::Move, screen, pointerId}); }
void UiEvents::PointerUp(Vec2 screen, int pointerId) { queue_.push_back({InputKind::Up, screen, pointerId}); }

void UiEvents::Tap(Vec2 screen, int pointerId) {
    // Both edges land in one batch, so after that Input phase PointerWentDown and PointerWentUp
    // are both true and PointerHeld is false.
    PointerDown(screen, pointerId);
    PointerUp(screen, pointerId);
}

// Queued like the rest, so presses made before it are dispatched first and then ended. The id is
// not read, as a cancel ends every held pointer.
void UiEvents::CancelPointers() { queue_.push_back({InputKind::Cancel, {}, 0}); }

void UiEvents::Step(Phase phase, double scaledDt, double unscaledDt) {
    if (phase == Phase::Input) {
        // The edge flags are cleared here and not after the batch, so they stay readable for the
        // rest of the frame.
        for (PointerState& p : pointers_) p.wentDown = p.wentUp = false;
        RefreshLayout();
        // Input queued by handlers waits for the next frame.
        std::vector<QueuedInput> batch;
        batch.swap(queue_);
        for (const QueuedInput& in : batch) Dispatch(in);
    } else if (phase == Phase::AfterLateUpdate) {
        RefreshLayout();
    }
}

// ---------------------------------------------------------------- pointer state

UiEvents::PointerState* UiEvents::FindPointer(int id) {
    for (PointerState& p : pointers_)
        if (p.id == id) return &p;
    return nullptr;
}

const UiEvents::PointerState* UiEvents::FindPointer(int id) const {
    for (const PointerState& p : pointers_)
        if (p.id == id) return &p;
    return nullptr;
}

bool UiEvents::PointerHeld(int pointerId) const {
    const PointerState* p = FindPointer(pointerId);
    return p && p->held;
}

bool UiEvents::PointerWentDown(int pointerId) const {
    const PointerState* p = FindPointer(pointerId);
    return p && p->wentDown;
}

bool UiEvents::PointerWentUp(int pointerId) const {
    const PointerState* p = FindPointer(pointerId);
    return p && p->wentUp;
}

// An id that has sent no input yet has no entry and gives a default position.
Vec2 UiEvents::PointerPosition(int pointerId) const {
    const PointerState* p = FindPointer(pointerId);
    return p ? p->position : Vec2{};
}

bool UiEvents::IsPointerOverUi(int pointerId) {
    const PointerState* p = FindPointer(pointerId);
    // The frame of the release still counts, so code that reacts to wentUp can ask what the
    // pointer was over.
    if (!p || (!p->held && !p->wentUp)) return false;
    return IsPointOverUi(p->position);
}

bool UiEvents::IsPointOverUi(Vec2 screen) { return Raycast(screen).Hit(); }

// ---------------------------------------------------------------- routing

void UiEvents::Dispatch(const QueuedInput& in) {
    // Handled before the lookup below, which would otherwise make an entry for a pointer that may
    // not exist.
    if (in.kind == InputKind::Cancel) {
        for (PointerState& p : pointers_)
            if (p.held) HandleUp(p, p.position, true);
        return;
    }
    PointerState* p = FindPointer(in.pointerId);
    if (!p) {
        pointers_.push_back({});
        p = &pointers_.back();
        p->id = in.pointerId;
        // Starting at the event's own position gives a pointer whose first input is a move a zero
        // delta instead of a jump.
        p->position = in.position;
    }
    switch (in.kind) {
        case InputKind::Down:
            // A second press without a release (a lost release event) ends the first without a click.
            if (p->held) HandleUp(*p, p->position, true);
            HandleDown(*p, in.position);
            break;
        case InputKind::Move: HandleMove(*p, in.position); break;
        case InputKind::Up:
            // A release without a press only records the position: no handler runs and wentUp
            // stays false.
            if (p->held) HandleUp(*p, in.position, false);
            else p->position = in.position;
            break;
        case InputKind::Cancel: break;
    }
}

// The handles are resolved as the event is made, so an object destroyed since the press shows up
// as null.
PointerEvent UiEvents::MakeEvent(const PointerState& p, Vec2 delta, GameObject* hit) const {
    PointerEvent e;
    e.pointerId = p.id;
    e.position = p.position;
    e.delta = delta;
    e.pressPosition = p.pressPosition;
    e.dragging = p.dragging;
    e.pressObject = p.press.Get();
    e.hitObject = hit;
    e.pressCamera = p.pressCamera.Get();
    return e;
}

void UiEvents::HandleDown(PointerState& p, Vec2 position) {
    p.held = true;
    p.wentDown = true;
    p.position = p.pressPosition = position;
    p.dragging = false;
    p.eligibleForClick = true;
    p.useDragThreshold = true;

    UiRaycastHit raycast = Raycast(position);
    GameObject* hit = raycast.object;
    p.pressCamera = raycast.canvas ? raycast.canvas->EventCamera() : nullptr;
    GameObject* down = FindHandlerObject<PointerDownHandler>(hit);
    // With no down handler the click handler's object stands in as the press, so its pointer-up
    // handlers still run at the release. The down call below uses `down` and so skips it.
    p.press = down ? down : FindHandlerObject<PointerClickHandler>(hit);
    // Press, click and drag are searched separately and may end on different objects: a press on a
    // button inside a scroll view can give the click to the button and the drag to the scroll
    // view.
    p.click = FindHandlerObject<PointerClickHandler>(hit);
    p.drag = FindHandlerObject<DragHandler>(hit);

    PointerEvent e = MakeEvent(p, {}, hit);
    Execute<PointerDownHandler>(down, [&](PointerDownHandler& h) { h.OnPointerDown(e); });
    Execute<DragHandler>(p.drag.Get(), [&](DragHandler& h) {
        h.OnInitializePotentialDrag(e);
        // One handler that declines the threshold is enough to drop it for the whole drag.
        if (!h.UseDragThreshold()) p.useDragThreshold = false;
    });
}

void UiEvents::HandleMove(PointerState& p, Vec2 position) {
    Vec2 delta = position - p.position;
    p.position = position;
    // The position is stored before this return, so PointerPosition also follows a pointer that is
    // not held. A move of zero length does not start a drag, even without a threshold.
    if (!p.held || (delta.x == 0 && delta.y == 0)) return;
    GameObject* drag = p.drag.Get();
    if (!drag) return;
    if (!p.dragging) {
        // Distance is measured from the press, not the last move. With a threshold of 10 and a
        // press at x = 100, a move to 106 waits and a move to 112 starts the drag, whose first
        // delta is 6, the part since the previous event.
        if (p.useDragThreshold && (position - p.pressPosition).Length() < dragThreshold) return;
        p.dragging = true;
        PointerEvent begin = MakeEvent(p, delta, nullptr);
        Execute<BeginDragHandler>(drag, [&](BeginDragHandler& h) { h.OnBeginDrag(begin); });
        // The drag takes the pointer over from a press elsewhere (a button inside a scroll view).
        if (p.press.Get() != drag) {
            if (GameObject* press = p.press.Get()) {
                PointerEvent up = MakeEvent(p, delta, nullptr);
                Execute<PointerUpHandler>(press, [&](PointerUpHandler& h) { h.OnPointerUp(up); });
            }
            p.press.Reset();
            p.eligibleForClick = false;
        }
    }
    PointerEvent e = MakeEvent(p, delta, nullptr);
    // The drag object is read again because a begin handler may have destroyed it; Execute does
    // nothing for null. The move that starts a drag thus sends both begin and drag.
    Execute<DragHandler>(p.drag.Get(), [&](DragHandler& h) { h.OnDrag(e); });
}

void UiEvents::HandleUp(PointerState& p, Vec2 position, bool cancelled) {
    Vec2 delta = position - p.position;
    p.position = position;
    // Cleared before any handler runs, so PointerHeld is already false inside them.
    p.held = false;
    p.wentUp = true;
    // A cancelled press has no object under it, which also leaves clickUnder null.
    GameObject* hit = cancelled ? nullptr : Raycast(position).object;
    GameObject* clickUnder = FindHandlerObject<PointerClickHandler>(hit);

    PointerEvent e = MakeEvent(p, delta, hit);
    Execute<PointerUpHandler>(p.press.Get(), [&](PointerUpHandler& h) { h.OnPointerUp(e); });
    GameObject* click = p.click.Get();
    // Handler objects are compared, not the graphics hit, so pressing a button's label and
    // releasing on its background still clicks. The click handle is read after the pointer-up
    // handlers, which may have destroyed the object.
    if (!cancelled && p.eligibleForClick && click && click == clickUnder)
        Execute<PointerClickHandler>(click, [&](PointerClickHandler& h) { h.OnPointerClick(e); });
    // End-drag comes last, and its event still says dragging because it was made before the reset
    // below.
    if (p.dragging) Execute<EndDragHandler>(p.drag.Get(), [&](EndDragHandler& h) { h.OnEndDrag(e); });

    p.dragging = false;
    p.eligibleForClick = false;
    p.press.Reset();
    p.click.Reset();
    p.drag.Reset();
}

// ---------------------------------------------------------------- ray cast and draw list

void UiEvents::AddCanvas(Canvas& canvas) {
    for (auto& h : canvases_)
        if (h.Get() == &canvas) return;
    canvases_.emplace_back(&canvas);
}

void UiEvents::RemoveCanvas(Canvas& canvas) {
    std::erase_if(canvases_, [&](const Handle<Canvas>& h) { return !h.Get() || h.Get() == &canvas; });
}

const std::vector<Canvas*>& UiEvents::RootCanvases() {
    std::erase_if(canvases_, [](const Handle<Canvas>& h) { return !h.Get(); });
    // The same vector is refilled on each call, so a caller looping over the result must not cause
    // another call.
    roots_.clear();
    for (auto& h : canvases_)
        if (Canvas* c = h.Get())
            if (c->IsActiveAndEnabled() && c->IsRootCanvas()) roots_.push_back(c);
    return roots_;
}

void UiEvents::AddRect(RectTransform& rect) {
    AddSlotted(rects_, rect, rect.layoutSlot_);
    rect.laidOutParent_ = rect.gameObject().Parent();
    layoutDirty_ = true;
}

void UiEvents::RemoveRect(RectTransform& rect) {
    if (rect.layoutSlot_ < 0) return;
    RectTransform* last = rects_.back();
    // The last entry fills the gap, so removal needs no search: taking out slot 1 of four moves
    // slot 3 into 1.
    rects_[static_cast<size_t>(rect.layoutSlot_)] = last;
    last->layoutSlot_ = rect.layoutSlot_;
    rects_.pop_back();
    // This must come after the move above: when the rectangle is itself the last entry, that step
    // writes its old slot back.
    rect.layoutSlot_ = -1;
}

void UiEvents::AddSelectable(Selectable& selectable) { AddSlotted(selectables_, selectable, selectable.tintSlot_); }

void UiEvents::RemoveSelectable(Selectable& selectable) {
    // Same removal as RemoveRect, with -1 again meaning not listed.
    if (selectable.tintSlot_ < 0) return;
    Selectable* last = selectables_.back();
    selectables_[static_cast<size_t>(selectable.tintSlot_)] = last;
    last->tintSlot_ = selectable.tintSlot_;
    selectables_.pop_back();
    selectable.tintSlot_ = -1;
}

// Asking uses up the answer: the flag is cleared and new parents are recorded, so they are
// reported once. The call also refills roots_, which the full pass in RefreshLayout walks.
bool UiEvents::LayoutInputsChanged() {
    bool changed = layoutDirty_;
    layoutDirty_ = false;
    for (Canvas* root : RootCanvases())
        if (root->TakeLayoutKey()) changed = true;
    // The loop runs to the end even after a change is found, since a parent left unrecorded would
    // force another full layout next time.
    for (RectTransform* rt : rects_) {
        GameObject* parent = rt->gameObject().Parent();
        if (parent != rt->laidOutParent_) {
            rt->laidOutParent_ = parent;
            changed = true;
        }
    }
    return changed;
}

// Goes depth first and adds an object's graphics before its children's, so children draw on top.
// `batch` is an index because the vector may grow and move during the walk. It and `mask` are
// passed by value, so a nested canvas or mask affects this object and those below it but not its
// siblings.
void UiEvents::CollectObject(GameObject& obj, size_t batch, int mask, std::vector<CanvasBatch>& batches,
                             std::vector<UiMaskNode>& masks) {
    if (!obj.ActiveInHierarchy()) return;
    // The canvas that owns the current batch is passed over, or a root with overrideSorting would
    // open a second batch for itself.
    if (&obj != &batches[batch].canvas->gameObject())
        if (Canvas* c = UiKind::Get<Canvas>(obj)) {
            // A disabled nested canvas hides everything below it.
            if (!c->Enabled()) return;
            if (c->overrideSorting) {
                CanvasBatch nested;
                nested.canvas = c;
                // The nested canvas stays in the tier of the one around it, so its sortingOrder
                // cannot lift it over canvases of a higher tier.
                nested.tier = batches[batch].tier;
                nested.order = c->sortingOrder;
                nested.hierarchyKey = HierarchyKey(obj);
                // A nested canvas can turn ray casts off for its part but not back on inside one
                // that has them off.
                nested.raycast = batches[batch].raycast && c->raycastEnabled;
                batches.push_back(std::move(nested));
                batch = batches.size() - 1;
            }
        }
    for (auto& c : obj.Components())
        if (auto* m = UiKind::As<RectMask>(c.get()); m && m->Enabled()) {
            // Masks come before the graphics, so one also clips graphics on its own object. The
            // first mask gets index 0 and parent -1, and one nested in it index 1 and parent 0.
            masks.push_back({m, mask});
            mask = static_cast<int>(masks.size()) - 1;
        }
    for (auto& c : obj.Components())
        if (auto* g = UiKind::As<Graphic>(c.get()); g && g->Enabled())
            batches[batch].items.push_back({g, batches[batch].canvas, mask});
    for (auto& child : obj.Children()) CollectObject(*child, batch, mask, batches, masks);
}

void UiEvents::CollectBatches(std::vector<CanvasBatch>& batches, std::vector<UiMaskNode>& masks) {
    for (Canvas* root : RootCanvases()) {
        CanvasBatch b;
        b.canvas = root;
        b.tier = Tier(*root);
        b.order = root->sortingOrder;
        b.hierarchyKey = HierarchyKey(root->gameObject());
        b.raycast = root->raycastEnabled;
        batches.push_back(std::move(b));
        CollectObject(root->gameObject(), batches.size() - 1, -1, batches, masks);
    }
    // Ascending order puts the back first: tier 1 with order 5 lies behind tier 2 with order 0.
    // Only the batches move, so the mask indices in their items still hold.
    std::stable_sort(batches.begin(), batches.end(), [](const CanvasBatch& a, const CanvasBatch& b) {
        if (a.tier != b.tier) return a.tier < b.tier;
        if (a.order != b.order) return a.order < b.order;
        return a.hierarchyKey < b.hierarchyKey;
    });
}

UiDrawList UiEvents::DrawList() {
    std::vector<CanvasBatch> batches;
    UiDrawList out;
    CollectBatches(batches, out.masks);
    for (auto& b : batches) out.items.insert(out.items.end(), b.items.begin(), b.items.end());
    return out;
}

UiRaycastHit UiEvents::Raycast(Vec2 screen) {
    std::vector<CanvasBatch> batches;
    std::vector<UiMaskNode> masks;
    CollectBatches(batches, masks);
    // Looked up once per ray cast, and only when a world-space canvas needs it: it walks the scene.
    Camera* mainCamera = nullptr;
    // A separate flag is needed because the lookup may find no camera, and that answer must not be
    // looked up again.
    bool mainLooked = false;
    // The test comes before the decrement, so index 0 is visited and the unsigned counter does not
    // wrap inside the loop.
    for (size_t bi = batches.size(); bi-- > 0;) {
        const CanvasBatch& b = batches[bi];
        if (!b.raycast) continue;
        bool anyTarget = false;
        for (const UiDrawItem& item : b.items) anyTarget = anyTarget || item.graphic->raycastTarget;
        // Leaving here spares canvases with nothing to hit the camera lookup and the ray.
        if (!anyTarget) continue;
        if (!b.canvas->IsScreenSpace() && !b.canvas->RootCanvas().worldCamera) {
            if (!mainLooked) mainCamera = Camera::Main();
            mainLooked = true;
            if (!mainCamera) continue;  // nothing looks at this canvas
        }
        Ray ray;
        bool bothWays = false;
        if (!b.canvas->ScreenRay(screen, ray, bothWays, mainCamera)) continue;
        for (size_t i = b.items.size(); i-- > 0;) {
            Graphic* g = b.items[i].graphic;
            if (!g->raycastTarget || !CanvasGroup::AllowsRaycasts(g->gameObject())) continue;
            auto* rt = UiKind::Get<RectTransform>(g->gameObject());
            Vec2 local;
            if (!rt || !InsideRect(*rt, ray, bothWays, local)) continue;
            bool clipped = false;
            // The point must lie inside every mask up the chain, not just the innermost. A mask
            // without a rectangle clips everything.
            for (int m = b.items[i].mask; m >= 0 && !clipped; m = masks[static_cast<size_t>(m)].parent) {
                auto* mrt = UiKind::Get<RectTransform>(masks[static_cast<size_t>(m)].mask->gameObject());
                Vec2 inMask;
                clipped = !mrt || !InsideRect(*mrt, ray, bothWays, inMask);
            }
            if (clipped) continue;
            return {&g->gameObject(), g, b.canvas, local};
        }
    }
    return {};
}

void UiEvents::RefreshLayout() {
    if (LayoutInputsChanged()) {
        for (Canvas* root : roots_) {
            RectTransform& rt = root->rectTransform();
            // The root's own rectangle comes first, because its children are laid out against it.
            rt.ApplyLayout();
            LayoutBelow(root->gameObject(), rt.Rect());
        }
    } else {
        // Nothing the rectangles depend on changed: only moves through the Transform are taken in, on the
        // objects the full pass would have reached.
        for (size_t i = 0; i < rects_.size(); ++i) {
            RectTransform* rt = rects_[i];
            if (!rt->MovedSinceLayout() || !rt->gameObject().ActiveInHierarchy()) continue;
            Canvas* root = rt->RootCanvas();
            // Rectangles outside an enabled root canvas are left alone, as the full pass does not
            // reach them either.
            if (root && root->IsActiveAndEnabled()) rt->ApplySelf(rt->ParentRectForLayout());
        }
    }
    // Tints are refreshed on both paths, whether or not any rectangle changed.
    for (size_t i = 0; i < selectables_.size(); ++i) selectables_[i]->RefreshTint();
}
