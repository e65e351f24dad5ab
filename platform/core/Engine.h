#pragma once
// The scene engine: game objects with transforms in a hierarchy, components with a fixed lifecycle, and the
// frame that drives them. One Engine runs at a time (Engine::Current()); tests make their own.
//
// Lifecycle of a component, written down once:
//   Awake      once, when its object is first active in the hierarchy (scene activation, AddComponent on an
//              active object, or the first SetActive(true)); in creation-priority order within one batch.
//   OnEnable   each time it becomes enabled and active in the hierarchy (right after Awake the first time).
//   Start      once, before its first Update, at the start of the next frame's update phase; components
//              made during a frame start in the next one; in start-priority order within one frame.
//   Update, LateUpdate   every frame while enabled and active.
//   OnDisable  when it stops being enabled and active.
//   OnDestroy  when destroyed, if it had awoken; destruction is queued and flushed at the end of the frame,
//              children before parents.

#include <coroutine>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "platform/core/Fields.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"

class Component;
class Engine;
class GameObject;
class Scene;
class Collider;
struct Collision;
class MethodTable;
class Routine;

// Position, rotation and scale of a GameObject relative to its parent, plus the hierarchy.
class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return owner_; }

    // Local pose
    Vec3 LocalPosition() const { return localPosition_; }
    void SetLocalPosition(Vec3 p) { localPosition_ = p; Moved(); }
    Quat LocalRotation() const { return localRotation_; }
    void SetLocalRotation(Quat q) { localRotation_ = q.Normalized(); Moved(); }
    Vec3 LocalScale() const { return localScale_; }
    void SetLocalScale(Vec3 s) { localScale_ = s; Moved(); }
    Vec3 LocalEulerAngles() const { return localRotation_.EulerAngles(); }
    void SetLocalEulerAngles(Vec3 deg) { localRotation_ = Quat::Euler(deg); Moved(); }

    // World pose, kept until this transform or one above it moves.
    Vec3 Position() const { if (!worldValid_) UpdateWorld(); return worldPosition_; }
    void SetPosition(Vec3 p);
    Quat Rotation() const { if (!worldValid_) UpdateWorld(); return worldRotation_; }
    void SetRotation(Quat q);
    Vec3 EulerAngles() const { return Rotation().EulerAngles(); }
    void SetEulerAngles(Vec3 deg) { SetRotation(Quat::Euler(deg)); }
    Vec3 LossyScale() const { if (!worldValid_) UpdateWorld(); return worldScale_; }
    // Changes whenever the world pose may have changed (this transform or a parent moved, or it was
    // reparented), so a cache of anything derived from the world pose knows when to refresh. Reading it
    // brings the pose up to date, which is what lets the next move change it.
    uint32_t WorldVersion() const { if (!worldValid_) UpdateWorld(); return worldVersion_; }
    // Whether the world pose is still the one WorldVersion() answered `version` for, without bringing it up
    // to date: a cache that holds many poses can skip the ones that have not moved for the price of a compare.
    bool WorldUnchangedSince(uint32_t version) const { return worldVersion_ == version; }
    // Changes whenever any object in any scene gets a new parent.
    static uint32_t ParentingVersion();
    void SetPositionAndRotation(Vec3 p, Quat q) { SetPosition(p); SetRotation(q); }

    Vec3 Forward() const { return Rotation() * Vec3::Forward(); }
    Vec3 Right() const { return Rotation() * Vec3::Right(); }
    Vec3 Up() const { return Rotation() * Vec3::Up(); }

    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;
    Vec3 TransformDirection(Vec3 local) const { return Rotation() * local; }
    Vec3 InverseTransformDirection(Vec3 world) const { return Rotation().Inverse() * world; }

    void LookAt(Vec3 worldPoint, Vec3 up = Vec3::Up());
    void LookAt(const Transform& target, Vec3 up = Vec3::Up()) { LookAt(target.Position(), up); }
    void Translate(Vec3 worldDelta) { SetPosition(Position() + worldDelta); }
    void Rotate(Vec3 eulerDeg) { SetLocalRotation(localRotation_ * Quat::Euler(eulerDeg)); }

    // Hierarchy
    Transform* Parent() const;
    // With worldPositionStays the world pose is kept; otherwise the local pose is.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int ChildCount() const;
    Transform* GetChild(int index) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    Transform& Root();
    bool IsChildOf(const Transform& other) const;  // true for itself too
    // A descendant by slash path of child names ("Body/Hand"); null when any step is missing.
    Transform* Find(std::string_view path) const;
    // The first descendant with this name, depth first in hierarchy order.
    Transform* FindDeep(std::string_view name) const;

private:
    friend class Engine;
    friend class Scene;
    // The world pose is out of date for this transform and everything below it.
    void Moved() { if (worldValid_) MovedSubtree(); }
    void MovedSubtree();
    void UpdateWorld() const;

    GameObject& owner_;
    Vec3 localPosition_{};
    Quat localRotation_{};
    Vec3 localScale_{1, 1, 1};
    // A valid world pose implies valid world poses all the way up, so marking a subtree stops at the first
    // transform already out of date.
    mutable bool worldValid_ = false;
    uint32_t worldVersion_ = 0;
    mutable Vec3 worldPosition_{};
    mutable Quat worldRotation_{};
    mutable Vec3 worldScale_{1, 1, 1};
    // The world pose as a whole is its rotation after its scale (no shear from a turn under an uneven scale),
    // so a child's pose follows from it in one step instead of a walk up the chain.
    mutable bool worldPlain_ = true;
};

// Lets components of a class be called by method name (delayed calls). Each class lists its callable
// methods once in `static void RegisterMethods(MethodTable&)`; base-class names are inherited.
class MethodTable {
public:
    using Method = std::function<void(Component&)>;

    template <class C>
    void Bind(std::string_view name, void (C::*method)()) {
        methods_[std::string(name)] = [method](Component& c) { (static_cast<C&>(c).*method)(); };
    }
    const Method* Find(std::string_view name) const;
    bool Has(std::string_view name) const { return Find(name) != nullptr; }

    // The table of class C, built on first use from its base class's table plus its own names.
    template <class C>
    static const MethodTable& Of();

private:
    std::map<std::string, Method, std::less<>> methods_;
};

// Base of every component: stations, agents, managers, menus and the engine's own parts.
class Component : public Object {
public:
    static constexpr const char* kTypeName = "Component";
    Component();
    ~Component() override;

    GameObject& gameObject() const { return *gameObject_; }
    inline Transform& transform() const;  // inline: the most asked-for thing in a frame
    const std::string& Name() const;
    // A reference the scene must supply is missing where it is used: one logged error per component and
    // field, naming both ("GameManager on Managers: playerHumanInstance is not set").
    void ReportMissingReference(std::string_view field) const;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;
    bool HasAwoken() const { return awoken_; }
    // Destroy() was called on it or its object; it goes at the end of the frame.
    bool IsDestroyQueued() const { return destroyQueued_; }
    bool HasStarted() const { return (runBits_ & 1) != 0; }

    // Editor-set values; the scene loader, Instantiate and the save store walk them.
    virtual void Fields(FieldVisitor& v) {}
    // Whether the class overrides OnBecameVisible or OnBecameInvisible (PLUMBURY_COMPONENT answers it);
    // renderers are tested against the camera only on objects that have such a component.
    virtual bool ListensForVisibility() const { return false; }
    // Callable method names of this component's class.
    virtual const MethodTable& Methods() const;
    static void RegisterMethods(MethodTable&) {}

    // Delayed calls by name, on scaled time. Scheduling a name the class did not register is an error
    // (logged, nothing scheduled). They keep running while the object is inactive, as a timer would.
    void Invoke(std::string_view method, float delay);
    void InvokeRepeating(std::string_view method, float delay, float rate);
    void CancelInvoke(std::string_view method);
    void CancelInvoke();
    bool IsInvoking(std::string_view method) const;
    bool IsInvoking() const;

    // Resumable routines; they end when this object is deactivated or destroyed.
    uint64_t StartRoutine(Routine routine);
    void StopRoutine(uint64_t routineId);
    void StopAllRoutines();

    // Components on this object and around it.
    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponents() const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

protected:
    friend class Engine;
    friend class GameObject;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update();
    virtual void LateUpdate();
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    // Contacts (dispatched by the physics world to every component of both objects).
    virtual void OnTriggerEnter(Collider& other) {}
    virtual void OnTriggerStay(Collider& other) {}
    virtual void OnTriggerExit(Collider& other) {}
    virtual void OnCollisionEnter(const Collision& collision) {}
    virtual void OnCollisionExit(const Collision& collision) {}
    // Renderer visibility to the active camera.
    virtual void OnBecameVisible() {}
    virtual void OnBecameInvisible() {}
    // The app went to the background (true) or came back (false); focus lost (false) or regained (true).
    virtual void OnApplicationPause(bool paused) {}
    virtual void OnApplicationFocus(bool focused) {}

public:
    // Engine-side dispatch of the contact and app hooks (called by physics, camera and app layers).
    void SendTriggerEnter(Collider& other) { OnTriggerEnter(other); }
    void SendTriggerStay(Collider& other) { OnTriggerStay(other); }
    void SendTriggerExit(Collider& other) { OnTriggerExit(other); }
    void SendCollisionEnter(const Collision& c) { OnCollisionEnter(c); }
    void SendCollisionExit(const Collision& c) { OnCollisionExit(c); }
    void SendBecameVisible() { OnBecameVisible(); }
    void SendBecameInvisible() { OnBecameInvisible(); }
    void SendApplicationPause(bool paused) { OnApplicationPause(paused); }
    void SendApplicationFocus(bool focused) { OnApplicationFocus(focused); }

private:
    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool startQueued_ = false;
    uint8_t runBits_ = 0;            // started, enabled-and-active: tested together by the frame loop
    bool noUpdate_ = false;          // the class does not override Update
    bool noLateUpdate_ = false;      // nor LateUpdate
    bool destroyQueued_ = false;
    int updateSlot_ = -1;            // index in the engine's update list
    int lateUpdateSlot_ = -1;        // and in its late-update list
};

// Declares a component class: its type name, its base and its method table. Put it first in the class body.
// The visibility hooks must be overridden as protected or public (the test for them names them).
#define PLUMBURY_COMPONENT(Type, Base)                                                          \
public:                                                                                         \
    using Super = Base;                                                                         \
    static constexpr const char* kTypeName = #Type;                                             \
    const char* TypeName() const override { return kTypeName; }                                 \
    const MethodTable& Methods() const override { return MethodTable::Of<Type>(); }             \
    bool ListensForVisibility() const override {                                                \
        return !std::is_same_v<decltype(&Type::OnBecameVisible), void (Component::*)()> ||      \
               !std::is_same_v<decltype(&Type::OnBecameInvisible), void (Component::*)()>;      \
    }                                                                                           \
                                                                                                \
private:

// Makes a component class creatable by name from content. Put it in the class's .cpp file.
#define PLUMBURY_REGISTER_COMPONENT(Type)                                                          \
    namespace {                                                                                    \
    const bool registered_##Type = ComponentTypes::Register(Type::kTypeName, typeid(Type),         \
                                                            [] { return std::make_unique<Type>(); }); \
    }

// Component classes creatable by name (scene files, AddComponentByName, Instantiate).
class ComponentTypes {
public:
    using Factory = std::function<std::unique_ptr<Component>()>;
    static bool Register(std::string_view name, const std::type_info& type, Factory factory);
    static std::unique_ptr<Component> Create(std::string_view name);
    static bool Has(std::string_view name);
    static std::vector<std::string> Names();
};

// An object in a scene: a name, an active flag, a layer and a tag, a transform and its components.
class GameObject final : public Object {
public:
    static constexpr const char* kTypeName = "GameObject";
    explicit GameObject(std::string name = "GameObject");
    ~GameObject() override;
    const char* TypeName() const override { return kTypeName; }

    Transform transform{*this};

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    int Layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }

    // Activation
    bool ActiveSelf() const { return activeSelf_; }
    // Active itself and every parent active. Objects outside a running scene (templates) count their chain.
    bool ActiveInHierarchy() const;
    void SetActive(bool active);

    Scene* GetScene() const { return scene_; }
    bool IsDestroyQueued() const { return destroyQueued_; }

    // Components. Adding returns null when the component's own Awake destroyed it.
    template <class T> T* AddComponent();
    Component* AddComponentByName(std::string_view typeName);
    Component* AddComponent(std::unique_ptr<Component> component);
    template <class T> T* GetComponent() const;
    template <class T> std::vector<T*> GetComponents() const;
    // This object and its descendants in hierarchy order (depth first, children in order).
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    // This object, then its parents upward.
    template <class T> T* GetComponentInParent(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInParent(bool includeInactive = false) const;
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }
    Component* GetComponentByName(std::string_view typeName) const;
    // Some component here overrides OnBecameVisible or OnBecameInvisible.
    bool HasVisibilityListener() const { return visibilityListeners_ > 0; }

    // Children in order (owned by this object).
    const std::vector<std::unique_ptr<GameObject>>& Children() const { return children_; }
    GameObject* Parent() const { return parent_; }

private:
    friend class Transform;
    friend class Engine;
    friend class Scene;
    friend class Component;

    template <class T, class F>
    bool WalkDown(bool includeInactive, F&& f) const;  // f returns false to stop; so does WalkDown

    std::string name_;
    int layer_ = 0;
    std::string tag_ = "Untagged";
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;  // set when the object joins a running scene
    bool destroyQueued_ = false;
    int visibilityListeners_ = 0;
    GameObject* parent_ = nullptr;
    Scene* scene_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

// A set of root objects: the loaded mart, or the persistent objects that survive loads.
class Scene {
public:
    Scene(std::string name, int buildIndex);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return name_; }
    int BuildIndex() const { return buildIndex_; }
    const std::vector<std::unique_ptr<GameObject>>& Roots() const { return roots_; }
    // Root object by name, or a slash path from the roots ("Managers/ProgressManager").
    GameObject* Find(std::string_view path) const;
    bool IsLoaded() const { return loaded_; }

    // Adds a root that this scene owns; used by loaders before the scene runs.
    GameObject* AddRoot(std::unique_ptr<GameObject> obj);

private:
    friend class Engine;
    friend class Transform;
    std::unique_ptr<GameObject> TakeRoot(GameObject* obj);

    std::string name_;
    int buildIndex_;
    bool loaded_ = false;  // true once it is the running scene (or the persistent one)
    std::vector<std::unique_ptr<GameObject>> roots_;
};

// A piece of the engine stepped at a fixed point of each frame (tweens, physics, navigation, camera...).
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    enum class Phase { Input, AfterUpdate, Tweens, Physics, Navigation, AfterLateUpdate, BeforeDestroy };
    static constexpr int kPhaseCount = 7;
    static constexpr uint32_t PhaseBit(Phase p) { return 1u << static_cast<int>(p); }
    static constexpr uint32_t kAllPhases = (1u << kPhaseCount) - 1;
    // The phases this system has work in, read once when the engine makes it: the frame calls Step only for
    // those.
    virtual uint32_t Phases() const { return kAllPhases; }
    virtual void Step(Phase phase, double scaledDt, double unscaledDt) = 0;
    // An object is about to be destroyed or deactivated; drop what refers to it.
    virtual void OnObjectRemoved(GameObject& obj) {}
    virtual void OnSceneActivated(Scene& scene) {}
};

struct EngineOptions {
    uint64_t seed = 1;
    double fixedStep = 1.0 / 60.0;
};

class Engine {
public:
    explicit Engine(EngineOptions options = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The running engine; every static facade (Time, Random, Instantiate...) reads it.
    static Engine& Current();
    static bool HasCurrent();

    // One frame of `dt` seconds of unscaled time: input, scene loading, Start, Update, delayed calls,
    // routines, tweens, physics, navigation, LateUpdate, destruction.
    void Step(double dt);
    void Step() { Step(options_.fixedStep); }
    // Steps fixed frames until pred() holds or maxSteps ran; returns whether it held.
    bool StepUntil(const std::function<bool()>& pred, int maxSteps);
    void StepSeconds(double seconds);

    // Scenes
    Scene& ActiveScene() { return *activeScene_; }
    Scene& PersistentScene() { return *persistentScene_; }
    // Replaces the active scene: the old one's objects are destroyed (persistent ones stay), the new one's
    // active objects awake in creation-priority order.
    void ActivateScene(std::unique_ptr<Scene> scene);
    // A queued activation runs at the scene-loading point of the next frame.
    void QueueSceneActivation(std::unique_ptr<Scene> scene);
    using FrameHook = std::function<void()>;
    // Called at the scene-loading point of every frame (the scene list uses it for background loads).
    void SetSceneLoadHook(FrameHook hook) { sceneLoadHook_ = std::move(hook); }

    // Objects
    // Both return null when the new object's Awake destroyed it.
    GameObject* CreateObject(std::string name, GameObject* parent = nullptr);
    // Independent deep copy of `original` and its children: fields are copied through reflection and
    // references inside the copied tree point to the copy.
    GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);
    GameObject* Instantiate(const GameObject& original, Transform* parent, Vec3 position, Quat rotation);
    void Destroy(GameObject* obj, float delay = 0);
    void Destroy(Component* component, float delay = 0);
    void DontDestroyOnLoad(GameObject* obj);
    // First component of T in the active and persistent scenes, hierarchy order (active objects only
    // unless includeInactive).
    template <class T> T* FindFirstObjectOfType(bool includeInactive = false) const;
    template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;

    // Order tables: lower numbers first, 0 for types not listed; equal numbers keep hierarchy order.
    void SetCreationPriority(std::string_view typeName, int priority);
    void SetStartPriority(std::string_view typeName, int priority);

    // Systems stepped each frame, made on first use.
    template <class S> S& GetSystem();
    template <class S> S* FindSystem() const;

    // Time
    double DeltaTime() const { return deltaTime_; }
    double UnscaledDeltaTime() const { return unscaledDeltaTime_; }
    double Time() const { return time_; }
    double UnscaledTime() const { return unscaledTime_; }
    double RealtimeSinceStartup() const { return unscaledTime_; }
    double TimeScale() const { return timeScale_; }
    void SetTimeScale(double s) { timeScale_ = s < 0 ? 0 : s; }
    int64_t FrameCount() const { return frameCount_; }
    int TargetFrameRate() const { return targetFrameRate_; }
    void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }
    double FixedStep() const { return options_.fixedStep; }
    bool InFrame() const { return inFrame_; }

    // The run's one random generator (seeded by --seed).
    uint64_t NextRandom();
    void Reseed(uint64_t seed);

    // The app was paused/resumed or lost/regained focus: tells every component.
    void SendApplicationPause(bool paused);
    void SendApplicationFocus(bool focused);

    // Internal hooks used by Component, GameObject and the routine/invoke machinery.
    struct Internals;
    Internals& Inner() { return *inner_; }

private:
    friend class GameObject;
    friend class Component;
    friend class Transform;

    void RunStartPhase();
    void RunUpdatePhase();
    void RunLateUpdatePhase();
    void FlushDestroyed();
    void CompactUpdateList();
    void StepSystems(EngineSystem::Phase phase);
    void AddSystemToPhases(EngineSystem& system);

    // Activation bookkeeping
    void OnHierarchyActivated(GameObject& obj);           // obj (and subtree) became active in hierarchy
    void OnHierarchyDeactivated(GameObject& obj);
    void AwakeBatch(std::vector<Component*>& batch);
    void EnableComponent(Component& c);
    void DisableComponent(Component& c);
    void RegisterUpdate(Component& c);
    void UnregisterUpdate(Component& c);
    void DropFromUpdate(Component& c);
    void DropFromLateUpdate(Component& c);
    void DestroyNow(GameObject* obj);
    static void MarkDestroyQueued(GameObject& obj);
    // Instantiate in two steps: the copy joins its parent inactive-in-effect, then activates.
    GameObject* CloneAttached(const GameObject& original, Transform* parent);
    // The copied tree, unattached; `map` takes old slot index -> new id, `pairs` the copied components.
    static std::unique_ptr<GameObject> CloneTree(const GameObject& src, std::unordered_map<uint32_t, ObjectId>& map,
                                                 std::vector<std::pair<const Component*, Component*>>& pairs);
    GameObject* ActivateClone(GameObject* copy);
    void DestroyComponentNow(Component* c);
    void NotifyRemoved(GameObject& obj);
    int PriorityOf(const std::map<std::string, int, std::less<>>& table, const Component& c) const;
    void ForEachScene(const std::function<void(Scene&)>& f) const;

    EngineOptions options_;
    std::unique_ptr<Scene> activeScene_;
    std::unique_ptr<Scene> persistentScene_;
    std::unique_ptr<Scene> queuedScene_;
    FrameHook sceneLoadHook_;
    std::map<std::string, int, std::less<>> creationPriority_;
    std::map<std::string, int, std::less<>> startPriority_;
    std::vector<std::pair<const std::type_info*, std::unique_ptr<EngineSystem>>> systems_;
    std::vector<EngineSystem*> phaseSystems_[EngineSystem::kPhaseCount];  // per phase, the systems with work in it

    std::vector<Component*> updateList_;       // null holes are compacted at flush
    std::vector<Component*> lateUpdateList_;
    size_t updateHoles_ = 0;
    std::vector<Handle<Component>> startQueue_;
    std::vector<GameObject*> destroyQueue_;
    std::vector<Component*> destroyComponentQueue_;

    double deltaTime_ = 0, unscaledDeltaTime_ = 0, time_ = 0, unscaledTime_ = 0, timeScale_ = 1;
    int64_t frameCount_ = 0;
    int targetFrameRate_ = -1;
    bool inFrame_ = false;
    bool flushing_ = false;
    uint64_t rngState_[4]{};
    std::unique_ptr<Internals> inner_;
    Engine* previous_ = nullptr;
};

// Scaled and unscaled time of the running engine.
class Time {
public:
    static float DeltaTime() { return static_cast<float>(Engine::Current().DeltaTime()); }
    static float UnscaledDeltaTime() { return static_cast<float>(Engine::Current().UnscaledDeltaTime()); }
    static double TimeSinceStart() { return Engine::Current().Time(); }
    static double UnscaledTime() { return Engine::Current().UnscaledTime(); }
    static double RealtimeSinceStartup() { return Engine::Current().RealtimeSinceStartup(); }
    static float TimeScale() { return static_cast<float>(Engine::Current().TimeScale()); }
    static void SetTimeScale(float s) { Engine::Current().SetTimeScale(s); }
    static int64_t FrameCount() { return Engine::Current().FrameCount(); }
    static void SetTargetFrameRate(int fps) { Engine::Current().SetTargetFrameRate(fps); }
    static int TargetFrameRate() { return Engine::Current().TargetFrameRate(); }
};

// The run's seeded random numbers.
class Random {
public:
    // Integer in [a, b); a when the range is empty (b <= a).
    static int Range(int a, int b);
    // Float in [a, b]; a when b <= a.
    static float Range(float a, float b);
    // Float in [0, 1].
    static float Value();
    static void Seed(uint64_t seed) { Engine::Current().Reseed(seed); }
};

// Free functions in the engine's words, acting on the running engine.
GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);
GameObject* Instantiate(const GameObject& original, Transform* parent, Vec3 position, Quat rotation);
void Destroy(GameObject* obj, float delay = 0);
void Destroy(Component* component, float delay = 0);
void DontDestroyOnLoad(GameObject* obj);
template <class T> T* FindFirstObjectOfType(bool includeInactive = false) {
    return Engine::Current().FindFirstObjectOfType<T>(includeInactive);
}

#include "platform/core/EngineImpl.h"
