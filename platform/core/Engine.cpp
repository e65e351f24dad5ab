/*
 * Runs trees of game objects frame by frame. Step moves the clocks on, then goes through a fixed
 * order: input, scene swap, Start, Update, timed calls, routines, tweens, physics, navigation,
 * LateUpdate and the destroy queue. Activation walks call Awake and OnEnable, and fill the start
 * queue and update lists that Step reads. Hooks may destroy or create objects in the middle of
 * such work, so destruction is queued during a frame, and batches hold handles that are looked up
 * again before use.
 */
#include "platform/core/Engine.h"

#include <algorithm>
#include <cassert>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "platform/core/FieldsJsonImpl.h"
#include "platform/core/Log.h"
#include "platform/core/Routine.h"

namespace {
// The engine that static calls act on. The constructor, the destructor and Step set it, so one
// engine can run inside another's frame.
Engine* currentEngine = nullptr;
constexpr uint8_t kStartedBit = 1;  // Start has run
constexpr uint8_t kEnabledBit = 2;  // OnEnable ran without a matching OnDisable
// Update and LateUpdate need both bits, so a component enabled in mid-frame gets neither before
// its Start.
constexpr uint8_t kRunBits = kStartedBit | kEnabledBit;
// Lets a timer fire when summed frame times fall a rounding error short: due at 1.0, it still
// fires at 0.9999999995.
constexpr double kTimeEpsilon = 1e-9;

// Keeping a plain pointer to the type is enough, since type_info objects last as long as the
// program.
struct TypeEntry {
    const std::type_info* type;
    ComponentTypes::Factory factory;
};
// Built on first use, so a registration made during static initialization finds it ready whatever
// the order of the source files. The transparent comparison lets a string_view be looked up
// without making a string.
std::map<std::string, TypeEntry, std::less<>>& TypeTable() {
    static std::map<std::string, TypeEntry, std::less<>> table;
    return table;
}

// Empty parts are dropped, so "/a//b/" gives "a" and "b". The parts are views into `path`, whose
// text must outlive them.
void SplitPath(std::string_view path, std::vector<std::string_view>& out) {
    size_t start = 0;
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        if (slash == std::string_view::npos) slash = path.size();
        if (slash > start) out.push_back(path.substr(start, slash - start));
        start = slash + 1;
    }
}
}  // namespace

// Delayed calls, routines and delayed destruction: the engine's timers.
struct Engine::Internals {
    // Cancelling only sets the flag; RunInvokes erases the record at the end of its run, so
    // positions hold while it works. `seq` names a record even after the vector has moved, and
    // orders calls due at the same time.
    struct PendingInvoke {
        Handle<Component> target;
        std::string method;
        const MethodTable::Method* fn;
        double due;
        double rate;  // < 0: once
        uint64_t seq;
        bool cancelled = false;
    };
    // An owner that is reset means the routine is stopped; RunRoutines sweeps such entries after
    // its walk.
    struct RunningRoutine {
        Handle<Component> owner;
        uint64_t id;
        Routine routine;
    };
    // Kept by id because the target may be an object or a component, and may be gone before the
    // time comes.
    struct DelayedDestroy {
        ObjectId target;
        double due;
    };
    std::vector<PendingInvoke> invokes;
    std::vector<size_t> dueScratch;    // RunInvokes' lists, kept so that a frame does not allocate
    std::vector<uint64_t> seqScratch;
    std::vector<RunningRoutine> routines;
    std::vector<DelayedDestroy> delayedDestroys;
    uint64_t nextSeq = 1;
    // Starts at 1 because StartRoutine returns 0 when it starts nothing.
    uint64_t nextRoutineId = 1;

    void RunInvokes(double now);
    void RunRoutines(Engine& e);
    // Entries are emptied, not erased: a routine may call this from inside RunRoutines, which
    // walks the vector by index.
    void StopRoutinesOf(const Component& c) {
        for (auto& r : routines)
            if (r.owner.Id() == c.Id()) r.owner.Reset();
    }
    void CancelInvokesOf(const Component& c) {
        for (auto& i : invokes)
            if (i.target.Id() == c.Id()) i.cancelled = true;
    }
};

void Engine::Internals::RunInvokes(double now) {
    // Only calls that exist when the phase begins may fire; a call scheduled by one of them waits a frame.
    std::vector<size_t>& due = dueScratch;
    due.clear();
    for (size_t i = 0; i < invokes.size(); ++i)
        if (!invokes[i].cancelled && invokes[i].due <= now + kTimeEpsilon) due.push_back(i);
    // `seq` settles equal times, since std::sort alone gives ties no fixed order.
    std::sort(due.begin(), due.end(), [&](size_t a, size_t b) {
        return invokes[a].due != invokes[b].due ? invokes[a].due < invokes[b].due : invokes[a].seq < invokes[b].seq;
    });
    std::vector<uint64_t>& seqs = seqScratch;
    seqs.clear();
    // The called methods may add records and move the vector, so the run goes by `seq` and finds
    // each record afresh. That also lets one call cancel a later one of the same frame.
    for (size_t i : due) seqs.push_back(invokes[i].seq);
    for (uint64_t seq : seqs) {
        auto it = std::find_if(invokes.begin(), invokes.end(), [&](auto& p) { return p.seq == seq; });
        if (it == invokes.end() || it->cancelled) continue;
        Component* c = it->target.Get();
        // Being inactive or disabled does not stop a delayed call; only destruction or a cancel
        // does.
        if (!c || c->gameObject().IsDestroyQueued()) { it->cancelled = true; continue; }
        // Copied, and the record brought up to date, before the call: the method may add records,
        // after which `it` no longer points anywhere valid. It may also cancel its own repetition,
        // which a later update must not undo.
        const MethodTable::Method* fn = it->fn;
        if (it->rate >= 0) {
            // A repeating call fires at most once a frame. With rate 0.1 and due 1.0, a frame at
            // 1.25 fires it once and moves it to 1.1, to fire again next frame. The minimum step
            // keeps a rate of 0 moving.
            it->due += std::max(it->rate, 1e-6);
        } else {
            it->cancelled = true;
        }
        (*fn)(*c);
    }
    std::erase_if(invokes, [](auto& p) { return p.cancelled; });
}

void Engine::Internals::RunRoutines(Engine& e) {
    // Routines added during the walk lie past `n` and get their first Tick next frame.
    size_t n = routines.size();
    for (size_t i = 0; i < n && i < routines.size(); ++i) {
        RunningRoutine& r = routines[i];
        Component* c = r.owner.Get();
        // A routine needs its object to be active, not its component to be enabled. An inactive
        // object ends the routine for good; activating it again does not resume it.
        if (!c || !c->gameObject().ActiveInHierarchy() || c->gameObject().IsDestroyQueued()) {
            r.owner.Reset();
            continue;
        }
        // Tick may start more routines, which may move the vector; take what we need first.
        Routine running = std::move(r.routine);
        bool ended = running.Tick(e.Time(), e.UnscaledTime(), e.FrameCount());
        // Fetched again by index, since `r` may be dangling after Tick. The index still holds
        // because the walk erases nothing.
        RunningRoutine& again = routines[i];
        if (ended) again.owner.Reset();
        else again.routine = std::move(running);
    }
    // A routine that stopped itself inside Tick was put back above, but its owner is empty, so it
    // goes here.
    std::erase_if(routines, [](auto& r) { return !r.owner.IsAlive() || r.routine.Done(); });
}

// ---------------------------------------------------------------- Transform

Transform* Transform::Parent() const { return owner_.parent_ ? &owner_.parent_->transform : nullptr; }

namespace {
// Goes up each time SetParent moves an object to another parent; comparing two readings shows
// whether that happened in between.
uint32_t parentingVersion = 0;
}  // namespace

uint32_t Transform::ParentingVersion() { return parentingVersion; }

// A child that is already invalid is skipped with everything below it: UpdateWorld validates
// parents first, so nothing under an invalid pose can be valid. Its version therefore does not go
// up again until its pose has been read.
void Transform::MovedSubtree() {
    worldValid_ = false;
    ++worldVersion_;
    for (auto& c : owner_.children_)
        if (c->transform.worldValid_) c->transform.MovedSubtree();
}

// Once per move, the parent first, so that a valid pose always has valid poses above it. A child of a plain
// pose takes one step from it; under a shearing parent only the walk up the chain is right.
void Transform::UpdateWorld() const {
    if (!owner_.parent_) {
        worldPosition_ = localPosition_;
        worldRotation_ = localRotation_;
        worldScale_ = localScale_;
        worldPlain_ = true;
    } else {
        const Transform& p = owner_.parent_->transform;
        if (!p.worldValid_) p.UpdateWorld();
        if (p.worldPlain_) {
            Vec3 offset = Vec3::Scale(p.worldScale_, localPosition_);
            worldPosition_ = p.worldPosition_ + (p.worldRotation_.IsIdentity() ? offset : p.worldRotation_ * offset);
        } else {
            worldPosition_ = p.TransformPoint(localPosition_);
        }
        Quat r = p.worldRotation_ * localRotation_;
        // Normalized at each level so that rounding errors do not build up down a deep chain.
        worldRotation_ = r.IsIdentity() ? r : r.Normalized();
        worldScale_ = Vec3::Scale(p.worldScale_, localScale_);
        // An even parent scale commutes with this turn, and no turn leaves an uneven one as it is.
        const Vec3& ps = p.worldScale_;
        // Below a parent scaled (2, 2, 2) a turned child stays plain; below one scaled (2, 1, 1)
        // it does not. Once lost, plainness is lost for the whole subtree, whose positions then
        // come from TransformPoint.
        worldPlain_ = p.worldPlain_ && ((ps.x == ps.y && ps.y == ps.z) || localRotation_.IsIdentity());
    }
    worldValid_ = true;
}

void Transform::SetPosition(Vec3 p) {
    if (!owner_.parent_) localPosition_ = p;
    else localPosition_ = owner_.parent_->transform.InverseTransformPoint(p);
    Moved();
}

// World rotation is parent times local, so the local one is the parent's inverse times the wanted
// rotation. The order of the product matters.
void Transform::SetRotation(Quat q) {
    if (!owner_.parent_) localRotation_ = q.Normalized();
    else localRotation_ = (owner_.parent_->transform.Rotation().Inverse() * q).Normalized();
    Moved();
}

// Applies scale, turn and offset level by level up to the root. It does not read the cached world
// pose, which is why UpdateWorld can call it under a shearing parent.
Vec3 Transform::TransformPoint(Vec3 local) const {
    Vec3 p = localPosition_ + localRotation_ * Vec3::Scale(localScale_, local);
    return owner_.parent_ ? owner_.parent_->transform.TransformPoint(p) : p;
}

// Undoes TransformPoint in reverse: the ancestors first, then this level's offset, turn and scale.
Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    Vec3 p = owner_.parent_ ? owner_.parent_->transform.InverseTransformPoint(world) : world;
    Vec3 d = localRotation_.Inverse() * (p - localPosition_);
    // An axis with scale 0 has no inverse; its coordinate comes out as 0 instead of infinity.
    auto inv = [](float s) { return std::fabs(s) > 1e-12f ? 1.0f / s : 0.0f; };
    return {d.x * inv(localScale_.x), d.y * inv(localScale_.y), d.z * inv(localScale_.z)};
}

void Transform::LookAt(Vec3 worldPoint, Vec3 up) {
    Vec3 dir = worldPoint - Position();
    // A point closer than about 1e-6 units gives no usable direction, so the rotation is left
    // alone.
    if (dir.SqrLength() < 1e-12f) return;
    SetRotation(Quat::LookRotation(dir, up));
}

// Moves the owning pointer from the old list to the new one and passes the new parent's scene down
// the subtree. The pointer to this object stays valid throughout.
void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    GameObject* newParent = parent ? &parent->owner_ : nullptr;
    if (newParent == owner_.parent_) return;
    // IsChildOf counts the object itself, so making it its own parent is refused here too.
    if (newParent && newParent->transform.IsChildOf(*this)) {
        Log::Error("SetParent: \"" + owner_.name_ + "\" cannot become a child of its own descendant");
        return;
    }
    // Read while the old parent is still in place, because these values are derived from it.
    Vec3 wp = Position();
    Quat wr = Rotation();
    Vec3 ws = LossyScale();
    bool wasActive = owner_.ActiveInHierarchy();

    // Between leaving one list and joining the next, this is the object's only owner.
    std::unique_ptr<GameObject> self;
    if (owner_.parent_) {
        auto& siblings = owner_.parent_->children_;
        auto it = std::find_if(siblings.begin(), siblings.end(), [&](auto& c) { return c.get() == &owner_; });
        self = std::move(*it);
        siblings.erase(it);
    } else if (owner_.scene_) {
        self = owner_.scene_->TakeRoot(&owner_);
    }
    if (!self) {
        Log::Error("SetParent: \"" + owner_.name_ + "\" is not owned by a scene");
        return;
    }
    // With no new parent the object becomes a root of the scene it is already in.
    Scene* newScene = newParent ? newParent->scene_ : owner_.scene_;
    owner_.parent_ = newParent;
    ++parentingVersion;
    Moved();
    if (newParent) newParent->children_.push_back(std::move(self));
    else if (newScene) newScene->roots_.push_back(std::move(self));

    // Scene membership follows the parent.
    std::function<void(GameObject&)> setScene = [&](GameObject& o) {
        o.scene_ = newScene;
        for (auto& c : o.children_) setScene(*c);
    };
    setScene(owner_);

    if (worldPositionStays) {
        // The setters convert to local values, so they must run after parent_ has changed.
        SetPosition(wp);
        SetRotation(wr);
        Vec3 ps = newParent ? newParent->transform.LossyScale() : Vec3::One();
        auto div = [](float a, float b) { return std::fabs(b) > 1e-12f ? a / b : a; };
        // Divided axis by axis: a world scale of 2 under a parent of scale 4 becomes 0.5 locally.
        // Where the parent's scale is 0, the world scale is kept as the local one.
        localScale_ = {div(ws.x, ps.x), div(ws.y, ps.y), div(ws.z, ps.z)};
        Moved();
    }

    bool nowActive = owner_.ActiveInHierarchy();
    if (Engine::HasCurrent() && owner_.scene_ && owner_.scene_->IsLoaded()) {
        Engine& e = Engine::Current();
        if (!wasActive && nowActive) e.OnHierarchyActivated(owner_);
        else if (wasActive && !nowActive) e.OnHierarchyDeactivated(owner_);
    }
}

int Transform::ChildCount() const { return static_cast<int>(owner_.children_.size()); }

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= ChildCount()) return nullptr;
    return &owner_.children_[static_cast<size_t>(index)]->transform;
}

int Transform::GetSiblingIndex() const {
    // The siblings of a root are the other roots of its scene; an object with neither parent nor
    // scene has no list.
    const auto* list = owner_.parent_ ? &owner_.parent_->children_ : owner_.scene_ ? &owner_.scene_->roots_ : nullptr;
    if (!list) return 0;
    for (size_t i = 0; i < list->size(); ++i)
        if ((*list)[i].get() == &owner_) return static_cast<int>(i);
    return 0;
}

void Transform::SetSiblingIndex(int index) {
    auto* list = owner_.parent_ ? &owner_.parent_->children_ : owner_.scene_ ? &owner_.scene_->roots_ : nullptr;
    if (!list) return;
    int from = GetSiblingIndex();
    // `to` is the index the object ends up at. Moving A to 2 in A, B, C, D first leaves B, C, D,
    // then gives B, C, A, D.
    int to = std::clamp(index, 0, static_cast<int>(list->size()) - 1);
    if (from == to) return;
    auto item = std::move((*list)[static_cast<size_t>(from)]);
    list->erase(list->begin() + from);
    list->insert(list->begin() + to, std::move(item));
}

// Any index past the end is clamped to the last place.
void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

Transform& Transform::Root() {
    GameObject* o = &owner_;
    while (o->parent_) o = o->parent_;
    return o->transform;
}

// An object counts as a child of itself; SetParent relies on this.
bool Transform::IsChildOf(const Transform& other) const {
    for (const GameObject* o = &owner_; o; o = o->parent_)
        if (o == &other.owner_) return true;
    return false;
}

// Each part names a direct child, and the first match is followed without trying a later sibling
// of the same name. An empty path gives this transform.
Transform* Transform::Find(std::string_view path) const {
    std::vector<std::string_view> parts;
    SplitPath(path, parts);
    const GameObject* o = &owner_;
    for (auto part : parts) {
        const GameObject* next = nullptr;
        for (auto& c : o->children_)
            if (c->name_ == part) { next = c.get(); break; }
        if (!next) return nullptr;
        o = next;
    }
    return const_cast<Transform*>(&o->transform);
}

// Searches depth first: a child's whole subtree comes before the next sibling, so a deep match can
// win over a shallow one further on. The object itself is not tested.
Transform* Transform::FindDeep(std::string_view name) const {
    for (auto& c : owner_.children_) {
        if (c->name_ == name) return &c->transform;
        if (Transform* t = c->transform.FindDeep(name)) return t;
    }
    return nullptr;
}

// ---------------------------------------------------------------- MethodTable, ComponentTypes

const MethodTable::Method* MethodTable::Find(std::string_view name) const {
    // Pending invokes keep the returned pointer, so the table must outlive them and must not move
    // its entries.
    auto it = methods_.find(name);
    return it == methods_.end() ? nullptr : &it->second;
}

bool ComponentTypes::Register(std::string_view name, const std::type_info& type, Factory factory) {
    // A name registered twice keeps the later type and factory.
    TypeTable()[std::string(name)] = {&type, std::move(factory)};
    return true;
}

// Returns null for an unknown name, which callers must check; AddComponentByName and CloneTree log
// it.
std::unique_ptr<Component> ComponentTypes::Create(std::string_view name) {
    auto it = TypeTable().find(name);
    if (it == TypeTable().end()) return nullptr;
    return it->second.factory();
}

bool ComponentTypes::Has(std::string_view name) { return TypeTable().count(name) > 0; }

// The names come out sorted, as the table is an ordered map.
std::vector<std::string> ComponentTypes::Names() {
    std::vector<std::string> out;
    for (auto& [n, e] : TypeTable()) out.push_back(n);
    return out;
}

// ---------------------------------------------------------------- Component

Component::Component() = default;
Component::~Component() = default;

const std::string& Component::Name() const { return gameObject_->Name(); }

void Component::ReportMissingReference(std::string_view field) const {
    Log::MissingReference(*this, std::string(TypeName()) + " on " + Name(), field);
}

const MethodTable& Component::Methods() const { return MethodTable::Of<Component>(); }

// The default hooks take the component off the frame's lists, so the loop pays only for real work.
void Component::Update() {
    // The flag outlasts the slot: RegisterUpdate reads it, so enabling the component again does
    // not list it again. An override that calls this base version therefore takes itself off the
    // list for good.
    noUpdate_ = true;
    if (Engine::HasCurrent()) Engine::Current().DropFromUpdate(*this);
}
void Component::LateUpdate() {
    noLateUpdate_ = true;
    if (Engine::HasCurrent()) Engine::Current().DropFromLateUpdate(*this);
}

// Tells whether OnEnable is in force, which differs from the enabled_ setting under an inactive
// object. The bit is already set when OnEnable runs, so AudioSource can call Play from there.
bool Component::IsActiveAndEnabled() const { return (runBits_ & kEnabledBit) != 0; }

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Before Awake only the setting is stored; AwakeBatch reads it when the component's turn
    // comes.
    if (!gameObject_ || !awoken_ || !Engine::HasCurrent()) return;
    Engine& e = Engine::Current();
    if (enabled && gameObject_->ActiveInHierarchy() && !destroyQueued_) e.EnableComponent(*this);
    else if (!enabled) e.DisableComponent(*this);
}

// A negative rate marks a call that fires once.
void Component::Invoke(std::string_view method, float delay) { InvokeRepeating(method, delay, -1); }

void Component::InvokeRepeating(std::string_view method, float delay, float rate) {
    const MethodTable::Method* fn = Methods().Find(method);
    if (!fn) {
        Log::Error("Invoke: " + std::string(TypeName()) + " has no callable method \"" + std::string(method) + "\"");
        return;
    }
    Engine& e = Engine::Current();
    auto& in = e.Inner();
    // A negative delay counts as 0. Such a call made in Update still fires this frame, since timed
    // calls run after the updates; one made by another timed call waits for the next.
    in.invokes.push_back({Handle<Component>(this), std::string(method), fn, e.Time() + std::max(0.0f, delay),
                          rate, in.nextSeq++});
}

void Component::CancelInvoke(std::string_view method) {
    if (!Engine::HasCurrent()) return;
    for (auto& i : Engine::Current().Inner().invokes)
        if (i.target.Id() == Id() && i.method == method) i.cancelled = true;
}

void Component::CancelInvoke() {
    if (Engine::HasCurrent()) Engine::Current().Inner().CancelInvokesOf(*this);
}

bool Component::IsInvoking(std::string_view method) const {
    if (!Engine::HasCurrent()) return false;
    for (auto& i : Engine::Current().Inner().invokes)
        if (!i.cancelled && i.target.Id() == Id() && i.method == method) return true;
    return false;
}

bool Component::IsInvoking() const {
    if (!Engine::HasCurrent()) return false;
    for (auto& i : Engine::Current().Inner().invokes)
        if (!i.cancelled && i.target.Id() == Id()) return true;
    return false;
}

uint64_t Component::StartRoutine(Routine routine) {
    if (!routine.Valid()) return 0;
    if (!gameObject_ || !gameObject_->ActiveInHierarchy()) {
        Log::Error("StartRoutine: \"" + Name() + "\" is inactive, the routine does not run");
        return 0;
    }
    Engine& e = Engine::Current();
    auto& in = e.Inner();
    uint64_t id = in.nextRoutineId++;
    routine.Begin(e.FrameCount());
    // Begin may already finish the routine. Then nothing is stored, yet the caller still gets an
    // id, which later stops nothing.
    if (!routine.Done()) in.routines.push_back({Handle<Component>(this), id, std::move(routine)});
    return id;
}

void Component::StopRoutine(uint64_t routineId) {
    if (!Engine::HasCurrent()) return;
    // The owner is compared as well, so a component cannot stop another's routine by its id.
    for (auto& r : Engine::Current().Inner().routines)
        if (r.id == routineId && r.owner.Id() == Id()) r.owner.Reset();
}

void Component::StopAllRoutines() {
    if (Engine::HasCurrent()) Engine::Current().Inner().StopRoutinesOf(*this);
}

// ---------------------------------------------------------------- GameObject

GameObject::GameObject(std::string name) : name_(std::move(name)) {}
GameObject::~GameObject() {
    // Children first, then own components, matching the destruction order of the engine.
    children_.clear();
    components_.clear();
}

bool GameObject::ActiveInHierarchy() const {
    // In a loaded scene the activation walks keep this flag up to date. Elsewhere the answer is
    // worked out from activeSelf_ up the chain, since no walk has run.
    if (scene_ && scene_->IsLoaded()) return activeInHierarchy_;
    for (const GameObject* o = this; o; o = o->parent_)
        if (!o->activeSelf_) return false;
    return true;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    if (!scene_ || !scene_->IsLoaded() || !Engine::HasCurrent()) return;
    bool parentActive = parent_ ? parent_->activeInHierarchy_ : true;
    // Under an inactive parent only the setting changes; the walk that later activates the parent
    // reads it.
    if (!parentActive) return;
    if (active) Engine::Current().OnHierarchyActivated(*this);
    else Engine::Current().OnHierarchyDeactivated(*this);
}

// On an active object in a loaded scene, Awake and OnEnable run before this returns, and the
// result is null if they destroyed the component. Otherwise the hooks wait until the object is
// activated.
Component* GameObject::AddComponent(std::unique_ptr<Component> component) {
    if (!component) return nullptr;
    Component* c = component.get();
    c->gameObject_ = this;
    // DestroyComponentNow takes this count back, so both must ask the same question.
    if (c->ListensForVisibility()) ++visibilityListeners_;
    components_.push_back(std::move(component));
    if (scene_ && scene_->IsLoaded() && activeInHierarchy_ && !destroyQueued_ && Engine::HasCurrent()) {
        // Awake may destroy the component (a duplicate singleton); outside a frame that frees it at once.
        Handle<Component> alive(c);
        std::vector<Component*> batch{c};
        Engine::Current().AwakeBatch(batch);
        return alive.Get();
    }
    return c;
}

Component* GameObject::AddComponentByName(std::string_view typeName) {
    auto c = ComponentTypes::Create(typeName);
    if (!c) {
        Log::Error("AddComponent: unknown component type \"" + std::string(typeName) + "\"");
        return nullptr;
    }
    return AddComponent(std::move(c));
}

// Compares the exact type name, so a base class name does not find a derived component. The first
// match wins.
Component* GameObject::GetComponentByName(std::string_view typeName) const {
    for (auto& c : components_)
        if (typeName == c->TypeName()) return c.get();
    return nullptr;
}

// ---------------------------------------------------------------- Scene

Scene::Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}
Scene::~Scene() { roots_.clear(); }

GameObject* Scene::AddRoot(std::unique_ptr<GameObject> obj) {
    GameObject* raw = obj.get();
    std::function<void(GameObject&)> setScene = [&](GameObject& o) {
        o.scene_ = this;
        for (auto& c : o.children_) setScene(*c);
    };
    // The caller must already have taken the object out of its parent's list. Losing the parent
    // changes its world pose, hence Moved.
    if (raw->parent_) {
        raw->parent_ = nullptr;
        raw->transform.Moved();
    }
    setScene(*raw);
    roots_.push_back(std::move(obj));
    return raw;
}

// Hands ownership to the caller, or returns null if the object is not a root here. Its scene_
// still names this scene until the caller sets another.
std::unique_ptr<GameObject> Scene::TakeRoot(GameObject* obj) {
    auto it = std::find_if(roots_.begin(), roots_.end(), [&](auto& r) { return r.get() == obj; });
    if (it == roots_.end()) return nullptr;
    auto out = std::move(*it);
    roots_.erase(it);
    return out;
}

GameObject* Scene::Find(std::string_view path) const {
    std::vector<std::string_view> parts;
    SplitPath(path, parts);
    if (parts.empty()) return nullptr;
    for (auto& r : roots_) {
        // Roots may share a name: if the rest of the path fails under one, the next is tried.
        // Below the root the first match at each level is final. Inactive objects are found too.
        if (r->Name() != parts[0]) continue;
        const GameObject* o = r.get();
        for (size_t i = 1; o && i < parts.size(); ++i) {
            const GameObject* next = nullptr;
            for (auto& c : o->Children())
                if (c->Name() == parts[i]) { next = c.get(); break; }
            o = next;
        }
        if (o) return const_cast<GameObject*>(o);
    }
    return nullptr;
}

// ---------------------------------------------------------------- Engine

Engine::Engine(EngineOptions options)
    : options_(options),
      activeScene_(std::make_unique<Scene>("Untitled", -1)),
      persistentScene_(std::make_unique<Scene>("DontDestroyOnLoad", -1)),
      inner_(std::make_unique<Internals>()) {
    // Both scenes count as loaded from the start, so objects created in them wake at once.
    activeScene_->loaded_ = true;
    persistentScene_->loaded_ = true;
    previous_ = currentEngine;
    currentEngine = this;
    Reseed(options.seed);
}

Engine::~Engine() {
    // Tear down while this engine is still current, so OnDestroy hooks see it.
    Engine* saved = currentEngine;
    currentEngine = this;
    // Objects go before the systems, so their last hooks can still reach a system, as
    // AudioSource::OnDisable does.
    for (Scene* s : {activeScene_.get(), persistentScene_.get()}) {
        std::vector<Handle<GameObject>> roots;
        for (auto& r : s->roots_) {
            MarkDestroyQueued(*r);
            roots.emplace_back(r.get());
        }
        // Keeps a Destroy call made by a hook from starting a flush inside this walk.
        flushing_ = true;
        for (auto& h : roots)
            if (GameObject* r = h.Get()) DestroyNow(r);
        flushing_ = false;
    }
    queuedScene_.reset();
    inner_->routines.clear();
    // These lists point at systems owned by systems_, so they are emptied first.
    for (auto& list : phaseSystems_) list.clear();
    systems_.clear();
    activeScene_.reset();
    persistentScene_.reset();
    // Hands over to the engine that was current before this one, unless another is current by now.
    currentEngine = saved == this ? previous_ : saved;
}

Engine& Engine::Current() {
    // The check is gone when asserts are compiled out, so code that may run without an engine must
    // ask HasCurrent first.
    assert(currentEngine && "no engine is running");
    return *currentEngine;
}

bool Engine::HasCurrent() { return currentEngine != nullptr; }

void Engine::Step(double dt) {
    Engine* saved = currentEngine;
    currentEngine = this;
    // While this is set, Destroy only queues, so pointers stay good until the flush at the end of
    // the frame.
    inFrame_ = true;
    ++frameCount_;
    unscaledDeltaTime_ = dt;
    // Only time_ follows the time scale. Invokes and delayed destruction use it and stand still at
    // scale 0.
    deltaTime_ = dt * timeScale_;
    unscaledTime_ += unscaledDeltaTime_;
    time_ += deltaTime_;

    StepSystems(EngineSystem::Phase::Input);
    if (sceneLoadHook_) sceneLoadHook_();
    // Swapped before the start phase, so the new scene's components get Start and their first
    // Update in this same frame.
    if (queuedScene_) ActivateScene(std::move(queuedScene_));
    // A component first enabled during Update has missed this phase, so its Start and first Update
    // come next frame.
    RunStartPhase();
    RunUpdatePhase();
    StepSystems(EngineSystem::Phase::AfterUpdate);
    inner_->RunInvokes(time_);
    inner_->RunRoutines(*this);
    StepSystems(EngineSystem::Phase::Tweens);
    StepSystems(EngineSystem::Phase::Physics);
    StepSystems(EngineSystem::Phase::Navigation);
    RunLateUpdatePhase();
    StepSystems(EngineSystem::Phase::AfterLateUpdate);

    // Timed destruction joins the queue when due.
    auto& dd = inner_->delayedDestroys;
    for (size_t i = 0; i < dd.size();) {
        if (dd[i].due <= time_ + kTimeEpsilon) {
            Object* o = Object::Find(dd[i].target);
            // The next entry slides into this index, so `i` moves on only when nothing was erased.
            dd.erase(dd.begin() + static_cast<long>(i));
            if (auto* go = dynamic_cast<GameObject*>(o)) Destroy(go);
            else if (auto* c = dynamic_cast<Component*>(o)) Destroy(c);
        } else {
            ++i;
        }
    }
    // The last phase in which systems still see the objects that are about to go.
    StepSystems(EngineSystem::Phase::BeforeDestroy);
    FlushDestroyed();
    inFrame_ = false;
    currentEngine = saved;
}

// The test runs before each step and once after the last, so with maxSteps 0 it is still asked
// once.
bool Engine::StepUntil(const std::function<bool()>& pred, int maxSteps) {
    for (int i = 0; i < maxSteps; ++i) {
        if (pred()) return true;
        Step();
    }
    return pred();
}

void Engine::StepSeconds(double seconds) {
    // Rounds up to whole steps: 0.05 s at a step of 0.02 is 2.5, so 3 steps. The 1e-9 keeps a
    // quotient like 3.0000000000000004 from costing a fourth.
    int steps = static_cast<int>(std::ceil(seconds / options_.fixedStep - 1e-9));
    for (int i = 0; i < steps; ++i) Step();
}

void Engine::StepSystems(EngineSystem::Phase phase) {
    // By index: a system may make another, which joins this phase's list at once.
    auto& list = phaseSystems_[static_cast<int>(phase)];
    for (size_t i = 0; i < list.size(); ++i) list[i]->Step(phase, deltaTime_, unscaledDeltaTime_);
}

// A system joins one list for each phase it asks for. Within a phase, systems run in the order
// they were added.
void Engine::AddSystemToPhases(EngineSystem& system) {
    uint32_t phases = system.Phases();
    for (int p = 0; p < EngineSystem::kPhaseCount; ++p)
        if (phases & EngineSystem::PhaseBit(static_cast<EngineSystem::Phase>(p))) phaseSystems_[p].push_back(&system);
}

// Types without an entry have priority 0 and lower numbers go first, so a negative one runs ahead
// of the unlisted.
int Engine::PriorityOf(const std::map<std::string, int, std::less<>>& table, const Component& c) const {
    auto it = table.find(c.TypeName());
    return it == table.end() ? 0 : it->second;
}

void Engine::SetCreationPriority(std::string_view typeName, int priority) {
    creationPriority_[std::string(typeName)] = priority;
}
void Engine::SetStartPriority(std::string_view typeName, int priority) {
    startPriority_[std::string(typeName)] = priority;
}

void Engine::RunStartPhase() {
    if (startQueue_.empty()) return;
    std::vector<Handle<Component>> batch;
    // Swapped out first, so components enabled by a Start hook queue for the next frame instead of
    // growing this batch.
    batch.swap(startQueue_);
    std::vector<std::pair<int, Component*>> order;
    for (auto& h : batch)
        if (Component* c = h.Get()) order.emplace_back(PriorityOf(startPriority_, *c), c);
    // Stable, so equal priorities start in the order they were enabled.
    std::stable_sort(order.begin(), order.end(), [](auto& a, auto& b) { return a.first < b.first; });
    std::vector<Handle<Component>> handles;
    for (auto& [p, c] : order) handles.emplace_back(c);
    for (auto& h : handles) {
        Component* c = h.Get();
        if (!c) continue;
        // Cleared even if Start is skipped below; otherwise EnableComponent would never queue the
        // component again.
        c->startQueued_ = false;
        if ((c->runBits_ & kStartedBit) || c->destroyQueued_) continue;
        // A component disabled before its turn starts when it is next enabled.
        if (!(c->runBits_ & kEnabledBit)) continue;
        c->runBits_ |= kStartedBit;
        c->Start();
    }
}

void Engine::RunUpdatePhase() {
    // A component enabled again during the walk gets a new slot at the end, past `n`, and waits
    // for the next frame.
    size_t n = updateList_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = updateList_[i];
        // Null entries are holes left by DropFromUpdate. They keep the other slots in place until
        // CompactUpdateList runs, which must not happen during this walk.
        if (!c || (c->runBits_ & kRunBits) != kRunBits) continue;
        c->Update();
    }
}

void Engine::RunLateUpdatePhase() {
    size_t n = lateUpdateList_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = lateUpdateList_[i];
        if (!c || (c->runBits_ & kRunBits) != kRunBits) continue;
        c->LateUpdate();
    }
}

// Classes that do not override Update or LateUpdate leave the lists after their first default call, so a
// frame walks only components with work to do.
void Engine::RegisterUpdate(Component& c) {
    // The slot is the component's index in the list, and negative means it is not listed. The test
    // keeps it from being listed twice.
    if (c.updateSlot_ < 0 && !c.noUpdate_) {
        c.updateSlot_ = static_cast<int>(updateList_.size());
        updateList_.push_back(&c);
    }
    if (c.lateUpdateSlot_ < 0 && !c.noLateUpdate_) {
        c.lateUpdateSlot_ = static_cast<int>(lateUpdateList_.size());
        lateUpdateList_.push_back(&c);
    }
}

void Engine::UnregisterUpdate(Component& c) {
    DropFromUpdate(c);
    DropFromLateUpdate(c);
}

// Leaves a hole instead of erasing, since the list may be in the middle of a walk. updateHoles_
// counts the holes of both lists.
void Engine::DropFromUpdate(Component& c) {
    if (c.updateSlot_ < 0) return;
    updateList_[static_cast<size_t>(c.updateSlot_)] = nullptr;
    c.updateSlot_ = -1;
    ++updateHoles_;
}

void Engine::DropFromLateUpdate(Component& c) {
    if (c.lateUpdateSlot_ < 0) return;
    lateUpdateList_[static_cast<size_t>(c.lateUpdateSlot_)] = nullptr;
    c.lateUpdateSlot_ = -1;
    ++updateHoles_;
}

// The bit, the lists and the start queue are settled before OnEnable, so a hook that disables its
// own component finds a complete state to undo.
void Engine::EnableComponent(Component& c) {
    if (c.runBits_ & kEnabledBit) return;
    c.runBits_ |= kEnabledBit;
    RegisterUpdate(c);
    // startQueued_ stops a component that is switched off and on before its Start from being
    // queued twice.
    if (!(c.runBits_ & kStartedBit) && !c.startQueued_) {
        c.startQueued_ = true;
        startQueue_.emplace_back(&c);
    }
    c.OnEnable();
}

void Engine::DisableComponent(Component& c) {
    if (!(c.runBits_ & kEnabledBit)) return;
    // Cleared before the hook, so a second disable from inside OnDisable returns at once.
    c.runBits_ &= static_cast<uint8_t>(~kEnabledBit);
    UnregisterUpdate(c);
    c.OnDisable();
}

// Takes components in priority order, giving each its Awake and OnEnable together before the next
// one. An early OnEnable can thus run before a later component's Awake. The raw pointers are read
// only until the first hook runs.
void Engine::AwakeBatch(std::vector<Component*>& batch) {
    std::vector<std::pair<int, Component*>> order;
    for (Component* c : batch) order.emplace_back(PriorityOf(creationPriority_, *c), c);
    std::stable_sort(order.begin(), order.end(), [](auto& a, auto& b) { return a.first < b.first; });
    std::vector<Handle<Component>> handles;
    for (auto& [p, c] : order) handles.emplace_back(c);
    for (auto& h : handles) {
        Component* c = h.Get();
        // Earlier hooks of the batch may have destroyed or deactivated this one.
        if (!c || c->destroyQueued_ || !c->gameObject_->ActiveInHierarchy()) continue;
        // Awake runs once in a component's life; activating its object again only enables it.
        if (!c->awoken_) {
            c->awoken_ = true;
            c->Awake();
            c = h.Get();
            if (!c || c->destroyQueued_ || !c->gameObject_->ActiveInHierarchy()) continue;
        }
        // A component that is switched off still gets Awake, but OnEnable waits for SetEnabled.
        if (c->enabled_) EnableComponent(*c);
    }
}

// Sets the active flags of the whole subtree before any hook runs, so that Awake sees its children
// as active. A child that is itself switched off stops the walk there.
void Engine::OnHierarchyActivated(GameObject& root) {
    std::vector<Component*> batch;
    std::function<void(GameObject&)> walk = [&](GameObject& o) {
        if (!o.activeSelf_ || o.activeInHierarchy_) return;
        o.activeInHierarchy_ = true;
        for (auto& c : o.components_) batch.push_back(c.get());
        for (auto& ch : o.children_) walk(*ch);
    };
    walk(root);
    AwakeBatch(batch);
}

void Engine::OnHierarchyDeactivated(GameObject& root) {
    std::vector<GameObject*> objects;
    std::function<void(GameObject&)> walk = [&](GameObject& o) {
        if (!o.activeInHierarchy_) return;
        // Parents are listed before their children, and their OnDisable hooks run in that order.
        objects.push_back(&o);
        for (auto& ch : o.children_) walk(*ch);
    };
    walk(root);
    for (GameObject* o : objects) {
        o->activeInHierarchy_ = false;
        for (auto& c : o->components_) {
            // Routines end here, but delayed calls are kept and still fire on an inactive object.
            inner_->StopRoutinesOf(*c);
            DisableComponent(*c);
        }
    }
    // Systems hear of the removal only after the OnDisable hooks of the whole subtree.
    for (size_t i = 0; i < systems_.size(); ++i)
        for (GameObject* o : objects) systems_[i].second->OnObjectRemoved(*o);
}

void Engine::NotifyRemoved(GameObject& obj) {
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i].second->OnObjectRemoved(obj);
}

GameObject* Engine::CreateObject(std::string name, GameObject* parent) {
    auto obj = std::make_unique<GameObject>(std::move(name));
    GameObject* raw = obj.get();
    if (parent) {
        raw->parent_ = parent;
        raw->transform.Moved();
        raw->scene_ = parent->scene_;
        parent->children_.push_back(std::move(obj));
    } else {
        activeScene_->AddRoot(std::move(obj));
    }
    Handle<GameObject> alive(raw);
    // Under an inactive parent the new object stays inactive until the parent is activated.
    if (raw->scene_ && raw->scene_->IsLoaded() && (!parent || parent->activeInHierarchy_)) OnHierarchyActivated(*raw);
    return alive.Get();
}

namespace {
// Maps references that point inside the copied tree to the copy; others stay as they are.
class CloneResolver : public RefResolver {
public:
    // Holds the map by reference, so the map must outlive the resolver.
    explicit CloneResolver(const std::unordered_map<uint32_t, ObjectId>& map) : map_(map) {}
    bool Resolve(const nlohmann::json& v, const FieldRef& f, ObjectId& out, std::string& error) override {
        if (!v.is_object() || !v.contains("$id")) { error = "bad reference"; return false; }
        ObjectId id{v["$id"][0].get<uint32_t>(), v["$id"][1].get<uint32_t>()};
        auto it = map_.find(id.index);
        // The map is keyed by index alone. Looking up the full id confirms that the target still
        // exists, so a stale reference is not taken for whatever now has its index.
        out = (it != map_.end() && Object::Find(id)) ? it->second : id;
        return true;
    }

private:
    const std::unordered_map<uint32_t, ObjectId>& map_;
};

}  // namespace

// Copies the shape of the tree: objects, settings and components of the same types, with their
// fields still at defaults. The fields follow in CloneAttached once `map` is complete, so a
// reference may point at something copied later.
std::unique_ptr<GameObject> Engine::CloneTree(const GameObject& src, std::unordered_map<uint32_t, ObjectId>& map,
                                              std::vector<std::pair<const Component*, Component*>>& pairs) {
    auto copy = std::make_unique<GameObject>(src.Name());
    copy->SetLayer(src.Layer());
    copy->SetTag(src.Tag());
    copy->SetActive(src.ActiveSelf());
    copy->transform.SetLocalPosition(src.transform.LocalPosition());
    copy->transform.SetLocalRotation(src.transform.LocalRotation());
    copy->transform.SetLocalScale(src.transform.LocalScale());
    map[src.Id().index] = copy->Id();
    for (auto& c : src.Components()) {
        auto nc = ComponentTypes::Create(c->TypeName());
        if (!nc) {
            Log::Error(std::string("Instantiate: component type \"") + c->TypeName() + "\" is not registered");
            // A component of an unregistered type is left out, and the rest of the tree is still
            // copied.
            continue;
        }
        // With no object yet, this only stores the setting and calls no hook.
        nc->SetEnabled(c->Enabled());
        map[c->Id().index] = nc->Id();
        pairs.emplace_back(c.get(), nc.get());
        copy->AddComponent(std::move(nc));
    }
    // Children join without engine side effects: the copy is not in a scene yet.
    for (auto& ch : src.Children()) {
        auto cc = CloneTree(*ch, map, pairs);
        cc->parent_ = copy.get();
        cc->transform.Moved();
        copy->children_.push_back(std::move(cc));
    }
    return copy;
}

GameObject* Engine::CloneAttached(const GameObject& original, Transform* parent) {
    std::unordered_map<uint32_t, ObjectId> map;
    std::vector<std::pair<const Component*, Component*>> pairs;
    auto copy = CloneTree(original, map, pairs);
    CloneResolver resolver(map);
    for (auto& [src, dst] : pairs) {
        // Copies just what Fields visits. Other state starts fresh: a cloned AudioSource keeps its
        // clip but not the voices being played.
        auto json = FieldsToJson(const_cast<Component&>(*src));
        // A field that fails is logged, and the clone is kept.
        for (auto& err : FieldsFromJson(json, *dst, &resolver))
            Log::Error("Instantiate \"" + original.Name() + "\": " + err);
    }
    GameObject* raw = copy.get();
    if (parent) {
        raw->parent_ = &parent->gameObject();
        raw->transform.Moved();
        std::function<void(GameObject&)> setScene = [&](GameObject& o) {
            o.scene_ = parent->gameObject().scene_;
            for (auto& c : o.children_) setScene(*c);
        };
        setScene(*raw);
        parent->gameObject().children_.push_back(std::move(copy));
    } else {
        activeScene_->AddRoot(std::move(copy));
    }
    return raw;
}

GameObject* Engine::ActivateClone(GameObject* raw) {
    Handle<GameObject> alive(raw);
    if (raw->scene_ && raw->scene_->IsLoaded() && (!raw->parent_ || raw->parent_->activeInHierarchy_))
        OnHierarchyActivated(*raw);
    // Null if an Awake or OnEnable hook destroyed the copy at once.
    return alive.Get();
}

// The copy keeps the original's local pose, which now counts from `parent`.
GameObject* Engine::Instantiate(const GameObject& original, Transform* parent) {
    return ActivateClone(CloneAttached(original, parent));
}

GameObject* Engine::Instantiate(const GameObject& original, Transform* parent, Vec3 position, Quat rotation) {
    // Placed before activation, so that Awake sees the final pose.
    GameObject* copy = CloneAttached(original, parent);
    copy->transform.SetPosition(position);
    copy->transform.SetRotation(rotation);
    return ActivateClone(copy);
}

void Engine::Destroy(GameObject* obj, float delay) {
    if (!obj) return;
    if (delay > 0) {
        // Until the delay has passed the object is not marked and runs as usual; Step then passes
        // it back here without a delay.
        inner_->delayedDestroys.push_back({obj->Id(), time_ + delay});
        return;
    }
    // A second call is ignored, as is one for a child of an object already marked.
    if (obj->destroyQueued_) return;
    MarkDestroyQueued(*obj);
    destroyQueue_.push_back(obj);
    // Outside a frame the object is freed before this returns, so the caller's pointer is dead.
    if (!inFrame_ && !flushing_) FlushDestroyed();
}

void Engine::Destroy(Component* component, float delay) {
    if (!component) return;
    if (delay > 0) {
        inner_->delayedDestroys.push_back({component->Id(), time_ + delay});
        return;
    }
    if (component->destroyQueued_) return;
    component->destroyQueued_ = true;
    destroyComponentQueue_.push_back(component);
    if (!inFrame_ && !flushing_) FlushDestroyed();
}

void Engine::DontDestroyOnLoad(GameObject* obj) {
    if (!obj) return;
    // The whole tree moves, not just `obj`, because only roots can change scene here.
    // ActivateScene clears the active scene alone, so the tree outlives a scene change.
    GameObject* root = &obj->transform.Root().gameObject();
    if (root->scene_ == persistentScene_.get()) return;
    if (!root->scene_) return;
    auto owned = root->scene_->TakeRoot(root);
    if (!owned) return;
    persistentScene_->AddRoot(std::move(owned));
}

// Marks the whole subtree at once, so that code running before the flush can already tell what is
// going.
void Engine::MarkDestroyQueued(GameObject& o) {
    o.destroyQueued_ = true;
    for (auto& c : o.components_) c->destroyQueued_ = true;
    for (auto& ch : o.children_) MarkDestroyQueued(*ch);
}

void Engine::DestroyComponentNow(Component* c) {
    inner_->StopRoutinesOf(*c);
    inner_->CancelInvokesOf(*c);
    // OnDisable comes before OnDestroy, and OnDestroy is called only if Awake has run.
    DisableComponent(*c);
    if (c->awoken_) c->OnDestroy();
    UnregisterUpdate(*c);
    GameObject* o = c->gameObject_;
    // Searched for after the hooks, since they may have added components and shifted the list.
    auto it = std::find_if(o->components_.begin(), o->components_.end(), [&](auto& p) { return p.get() == c; });
    if (it != o->components_.end()) {
        if (c->ListensForVisibility()) --o->visibilityListeners_;
        o->components_.erase(it);
    }
}

void Engine::DestroyNow(GameObject* obj) {
    // Switches the whole subtree off first, so its OnDisable hooks run before the first OnDestroy.
    if (obj->activeInHierarchy_) OnHierarchyDeactivated(*obj);
    // Children first, then this object's components.
    std::function<void(GameObject&)> destroyHooks = [&](GameObject& o) {
        for (auto& ch : o.children_) destroyHooks(*ch);
        NotifyRemoved(o);
        for (auto& c : o.components_) {
            inner_->StopRoutinesOf(*c);
            inner_->CancelInvokesOf(*c);
            UnregisterUpdate(*c);
            if (c->awoken_) c->OnDestroy();
        }
    };
    destroyHooks(*obj);
    // The object is detached only after its hooks, which therefore still see their parent and
    // children.
    std::unique_ptr<GameObject> owned;
    if (obj->parent_) {
        auto& siblings = obj->parent_->children_;
        auto it = std::find_if(siblings.begin(), siblings.end(), [&](auto& c) { return c.get() == obj; });
        if (it != siblings.end()) {
            owned = std::move(*it);
            siblings.erase(it);
        }
    } else if (obj->scene_) {
        owned = obj->scene_->TakeRoot(obj);
    }
    // `owned` frees the subtree here; an object owned by nobody was never in a scene.
}

void Engine::FlushDestroyed() {
    // Hooks that destroy more while a flush runs only queue; this loop takes them.
    flushing_ = true;
    while (!destroyQueue_.empty() || !destroyComponentQueue_.empty()) {
        std::vector<Component*> comps;
        comps.swap(destroyComponentQueue_);
        for (Component* c : comps) {
            // Skip components whose object went in the same flush.
            bool alive = false;
            for (auto& h : {Handle<Component>(c)}) alive = h.IsAlive();
            if (alive && !c->gameObject_->destroyQueued_) DestroyComponentNow(c);
        }
        std::vector<Handle<GameObject>> objs;
        // Handles, because destroying one object can free another in the queue: a child added to a
        // doomed object and then destroyed itself goes with its parent.
        for (GameObject* o : destroyQueue_) objs.emplace_back(o);
        destroyQueue_.clear();
        for (auto& h : objs)
            if (GameObject* o = h.Get()) DestroyNow(o);
    }
    flushing_ = false;
    // Slots may be renumbered here because the frame's update walks are over.
    CompactUpdateList();
}

void Engine::CompactUpdateList() {
    if (updateHoles_ == 0) return;
    std::erase(updateList_, nullptr);
    // Slots are renumbered to match: in A, null, B the slot of B goes from 2 to 1.
    for (size_t i = 0; i < updateList_.size(); ++i) updateList_[i]->updateSlot_ = static_cast<int>(i);
    std::erase(lateUpdateList_, nullptr);
    for (size_t i = 0; i < lateUpdateList_.size(); ++i) lateUpdateList_[i]->lateUpdateSlot_ = static_cast<int>(i);
    updateHoles_ = 0;
}

void Engine::ActivateScene(std::unique_ptr<Scene> scene) {
    // The old scene's objects go first (persistent ones live in their own scene). All of them are marked
    // before any goes, so no hook sees a half-torn scene as alive.
    std::vector<Handle<GameObject>> roots;
    for (auto& r : activeScene_->roots_) {
        MarkDestroyQueued(*r);
        roots.emplace_back(r.get());
    }
    bool wasInFrame = inFrame_;
    // Makes Destroy calls from the hooks queue up instead of flushing while the old scene is being
    // torn down.
    inFrame_ = true;
    for (auto& h : roots)
        if (GameObject* r = h.Get()) DestroyNow(r);
    inFrame_ = wasInFrame;
    CompactUpdateList();

    activeScene_ = std::move(scene);
    activeScene_->loaded_ = true;
    std::vector<Component*> batch;
    // Active flags are set for the whole scene, then systems are told, and only then do hooks run,
    // so the first Awake sees the finished scene.
    std::function<void(GameObject&, bool)> walk = [&](GameObject& o, bool parentActive) {
        o.activeInHierarchy_ = parentActive && o.activeSelf_;
        if (o.activeInHierarchy_)
            for (auto& c : o.components_) batch.push_back(c.get());
        for (auto& ch : o.children_) walk(*ch, o.activeInHierarchy_);
    };
    for (auto& r : activeScene_->roots_) walk(*r, true);
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i].second->OnSceneActivated(*activeScene_);
    AwakeBatch(batch);
}

// Takes effect in the next Step. Queueing another scene before then replaces the waiting one,
// which is freed.
void Engine::QueueSceneActivation(std::unique_ptr<Scene> scene) { queuedScene_ = std::move(scene); }

void Engine::SendApplicationPause(bool paused) {
    for (Component* c : FindObjectsOfType<Component>(false)) c->OnApplicationPause(paused);
}

void Engine::SendApplicationFocus(bool focused) {
    for (Component* c : FindObjectsOfType<Component>(false)) c->OnApplicationFocus(focused);
}

// xoshiro256** with a splitmix64 seed: fast, and the same sequence on every machine.
void Engine::Reseed(uint64_t seed) {
    uint64_t x = seed;
    for (auto& s : rngState_) {
        // Adding before mixing keeps a seed of 0 from giving an all-zero state, which the
        // generator could never leave.
        x += 0x9E3779B97F4A7C15ull;
        uint64_t z = x;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        s = z ^ (z >> 31);
    }
}

uint64_t Engine::NextRandom() {
    auto rotl = [](uint64_t v, int k) { return (v << k) | (v >> (64 - k)); };
    uint64_t* s = rngState_;
    // Taken from the state before it moves on. The steps below build on one another, so changing
    // their order changes the sequence.
    uint64_t result = rotl(s[1] * 5, 7) * 9;
    uint64_t t = s[1] << 17;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = rotl(s[3], 45);
    return result;
}

int Random::Range(int a, int b) {
    // An empty range gives `a` without a draw, so the random sequence does not move on.
    if (b <= a) return a;
    // Widened before subtracting, since the distance between two ints may not fit in an int.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(b) - a);
    // Rejection keeps the draw unbiased.
    uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    uint64_t r;
    // `limit` is a multiple of `span`, so below it each remainder is equally likely.
    do r = Engine::Current().NextRandom(); while (r >= limit);
    // `b` is left out: Range(1, 7) gives 1 to 6, and a draw of 20 has remainder 2 and gives 3.
    return static_cast<int>(a + static_cast<int64_t>(r % span));
}

float Random::Value() {
    // 24 random bits over 2^24 - 1 so both 0 and 1 can come out.
    uint64_t r = Engine::Current().NextRandom() >> 40;
    return static_cast<float>(static_cast<double>(r) / 16777215.0);
}

float Random::Range(float a, float b) {
    // Unlike the int version, the upper end belongs to the range, because Value can return 1.
    if (b <= a) return a;
    return a + (b - a) * Value();
}

// These free functions act on the current engine, so one must be running.
GameObject* Instantiate(const GameObject& original, Transform* parent) {
    return Engine::Current().Instantiate(original, parent);
}
GameObject* Instantiate(const GameObject& original, Transform* parent, Vec3 position, Quat rotation) {
    return Engine::Current().Instantiate(original, parent, position, rotation);
}
void Destroy(GameObject* obj, float delay) { Engine::Current().Destroy(obj, delay); }
void Destroy(Component* component, float delay) { Engine::Current().Destroy(component, delay); }
void DontDestroyOnLoad(GameObject* obj) { Engine::Current().DontDestroyOnLoad(obj); }
