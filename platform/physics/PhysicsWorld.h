#pragma once
// The physics world of one engine (engine.GetSystem<PhysicsWorld>(), made when the first collider or
// rigid body is enabled): moves rigid bodies, finds contacts once per frame at the physics phase and tells
// both objects about them, and answers ray casts.
//
// Contact rules, written down once:
// - A pair of colliders can touch unless they are on one object, move with one rigid body, or their
//   layers ignore each other (IgnoreLayerCollision; by default every layer meets every layer).
// - Trigger contacts: any trigger overlapping any other collider, trigger or solid, with or without rigid
//   bodies. Enter on the first step they overlap, Stay on every later step, Exit on the first step they
//   no longer do. Overlap is tested where things are at each step, so a teleport gives Enter/Exit from
//   the positions before and after, with no sweep in between.
// - Solid contacts: two solid colliders of which at least one moves with a dynamic (non-kinematic) body;
//   they are pushed apart and report OnCollisionEnter/Exit while within a small skin of each other.
// - Every event goes to every component of the collider's object, enabled or not, and, when the collider
//   moves with a rigid body on a parent, of the body's object too; side A (the collider registered first)
//   hears first. Give a carrier a (kinematic) Rigidbody so that the colliders of what it carries count as
//   part of it and never touch it.
//   Order over a step: all exits, then all enters, then all stays, each in the order of the pairs'
//   registration numbers, so the same inputs give the same calls.
// - A collider that is disabled or whose object is deactivated ends its contacts: both objects get Exit
//   at the next physics step (or before the end of the frame), never from inside the SetActive call.
// - A collider that is destroyed (or whose object is) ends its contacts too, but only the survivors hear
//   Exit; nothing is sent to a destroyed or destroy-queued object. Pairs hold no pointers past that.
// - A handler may end contacts while others are being told (deactivate, destroy): a pair that neither side
//   has heard of yet is dropped without a word; one that a side has heard of ends with its Exit.
// - The world's ground (Ground(), layer 0) meets the solid colliders of dynamic bodies and ray casts only.
// - Nothing moves and no new contact starts while the time scale is 0.

#include <memory>
#include <vector>

#include "platform/visuals/Camera.h"
#include "platform/physics/Collider.h"
#include "platform/core/Engine.h"

class Rigidbody;

// Bodies, contacts and queries of one engine; stepped at Phase::Physics with scaled time.
class PhysicsWorld final : public EngineSystem {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    uint32_t Phases() const override { return PhaseBit(Phase::Physics) | PhaseBit(Phase::BeforeDestroy); }
    void Step(Phase phase, double scaledDt, double unscaledDt) override;

    // Settings
    Vec3 Gravity() const { return gravity_; }
    void SetGravity(Vec3 g) { gravity_ = g; }
    // Coulomb friction of every solid contact; 0 lets bodies slide forever.
    float Friction() const { return friction_; }
    void SetFriction(float mu) { friction_ = mu < 0 ? 0 : mu; }
    // Layers 0-31; other numbers are logged and ignored.
    void IgnoreLayerCollision(int a, int b, bool ignore = true);
    bool GetIgnoreLayerCollision(int a, int b) const;

    // The ground: an endless plane facing up on layer 0, at y = 0 unless moved; on by default.
    GroundCollider& Ground() { return *ground_; }
    bool GroundEnabled() const { return ground_->Enabled(); }
    void SetGroundEnabled(bool enabled) { ground_->SetEnabled(enabled); }
    float GroundHeight() const { return ground_->transform().Position().y; }
    void SetGroundHeight(float y) { ground_->transform().SetPosition({0, y, 0}); }

    // Queries against the enabled colliders where their transforms are now (not where the last step left
    // them). `layerMask` has bit n set for layer n; triggers count only when includeTriggers.
    bool Raycast(const Ray& ray, float maxDistance, int layerMask, bool includeTriggers, RaycastHit& hit) const;
    // Every hit, nearest first.
    std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance, int layerMask, bool includeTriggers) const;

    // Inspection
    size_t ColliderCount() const { return colliders_.size(); }
    size_t BodyCount() const { return bodies_.size(); }
    // Pairs touching after the last step, triggers and solids.
    size_t ContactCount() const { return contacts_.size(); }
    bool AreTouching(const Collider& a, const Collider& b) const;

private:
    friend class Collider;
    friend class Rigidbody;

    enum class Kind : uint8_t { Trigger, Solid };
    enum class Event : uint8_t { TriggerEnter, TriggerStay, TriggerExit, CollisionEnter, CollisionExit };

    // Two colliders touching; `a` has the lower registration number.
    struct Contact {
        uint64_t key = 0;  // serial of a << 32 | serial of b
        Kind kind = Kind::Trigger;
        Collider* a = nullptr;
        Collider* b = nullptr;
        Vec3 normal{0, 1, 0};  // from b toward a
        Vec3 point;
    };
    // A contact event on its way out; handles, because handlers may destroy either side.
    struct Pending {
        Event event;
        uint64_t key;
        Kind kind;
        Handle<Collider> a, b;
        Vec3 normal, point;
    };
    // One enabled collider during a step.
    struct Proxy {
        Collider* collider;
        uint32_t serial;
        int layer;
        bool trigger;
        int dynamic;  // index into dynamic_, or -1
        Rigidbody* body;
        ColliderShape shape;
        Aabb bounds;  // grown by the distance the collider may move this step
        bool skip;    // its object is destroy-queued: takes no part
    };
    // A proxy's bounds in the broad phase, along the grid's two axes and then the third.
    struct GridBox {
        float lo[3], hi[3];
        int cell[2];  // its first cell on each grid axis
        int proxy;
        bool active;  // a trigger or on a dynamic body; two inactive boxes never pair
        bool big;     // off the grid
    };
    // One cell a box covers, filed under the hash bucket of that cell.
    struct GridEntry {
        uint32_t bucket;
        int box;
        int cell[2];
    };
    struct Candidate {
        int a, b;  // proxies, a with the lower serial
        Kind kind;
        uint64_t key;
    };
    struct DynamicBody {
        Rigidbody* body;
        Vec3 position;
        std::vector<int> proxies;  // its colliders
    };

    // Called by colliders and bodies.
    void Register(Collider& c);
    void Unregister(Collider& c);   // disabled: its contacts end at the next delivery
    void Forget(Collider& c);       // destroyed: its ended contacts are told to the survivors now
    void Drop(Collider& c) noexcept;  // memory going away: remove without telling anyone
    void Register(Rigidbody& b);
    void Unregister(Rigidbody& b);
    uint64_t BodyVersion() const { return bodyVersion_; }

    bool LayersMeet(int a, int b) const;
    void EndContactsOfDestroyed();
    void DeliverPendingExits();
    void Simulate(float dt);
    void BuildProxies(float dt);
    void FindCandidates();
    void ChooseGrid();
    void TryPair(int p, int q);
    void Integrate(int dynamicIndex, float h);
    void Resolve(const Candidate& c);
    void MoveBody(int dynamicIndex, Vec3 delta);
    void Deliver(const Pending& e, const GameObject* silent = nullptr);
    void SendToObject(GameObject& obj, Event e, Collider& other, const Collision* info);
    bool IsCurrent(uint64_t key, Kind kind) const;
    static Pending ExitOf(const Contact& c);
    void CollectHits(const Ray& ray, float maxDistance, int layerMask, bool includeTriggers,
                     std::vector<RaycastHit>& out, bool nearestOnly) const;

    Vec3 gravity_{0, -9.81f, 0};
    float friction_ = 0.6f;
    uint32_t ignore_[32] = {};  // bit b of ignore_[a]: layers a and b do not meet
    std::unique_ptr<GameObject> groundObject_;  // outside every scene; owns ground_
    GroundCollider* ground_ = nullptr;

    std::vector<Collider*> colliders_;  // registered: enabled and active
    std::vector<Rigidbody*> bodies_;
    std::vector<Contact> contacts_;     // after the last step, sorted by key
    std::vector<Pending> pendingExits_; // contacts of disabled colliders, not yet told
    uint32_t nextSerial_ = 1;
    uint64_t bodyVersion_ = 1;

    // Per-step scratch, kept to avoid allocating every frame.
    std::vector<Proxy> proxies_;
    // The broad phase's grid: its axes and cell size follow the colliders' spread, chosen again every few
    // steps or when the set of colliders changes.
    bool gridValid_ = false;
    int gridAxes_[3] = {0, 2, 1};  // the two grid axes, then the third
    float cellSize_ = 1;
    int stepsOnGrid_ = 0;
    std::vector<float> axisScratch_;
    std::vector<GridBox> boxes_;
    std::vector<int> bigBoxes_;  // too large or too far out for the grid: tested against every box
    std::vector<GridEntry> entries_, filed_;
    std::vector<int> bucketEnd_;
    std::vector<Candidate> candidates_;
    std::vector<DynamicBody> dynamic_;
    std::vector<int> bodySlot_;  // bodies_ index -> dynamic_ index or -1
    std::vector<Contact> current_;
    std::vector<Pending> exits_, enters_, stays_, ended_, pendingBatch_;
    std::vector<std::vector<int>> spareProxyLists_;
};
