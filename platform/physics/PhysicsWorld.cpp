#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/physics/Rigidbody.h"

namespace {
// Solids within this gap still count as touching, so a body resting on the ground does not flicker
// between Enter and Exit as gravity pulls it in and the solver pushes it out.
constexpr float kSkin = 0.01f;
// Long frames are integrated in pieces of at most this length, up to kMaxSubsteps pieces.
constexpr float kMaxSubstep = 1.0f / 60.0f;
constexpr int kMaxSubsteps = 8;
constexpr int kSolverIterations = 4;
constexpr int kGridRefreshSteps = 30;
// A box covering more grid cells than this is tested against every other box instead.
constexpr int kMaxCellsPerBox = 16;
// Grid coordinates stay well inside int range however far out a collider is.
constexpr float kCellLimit = 1 << 24;

uint64_t PairKey(uint32_t a, uint32_t b) { return static_cast<uint64_t>(a) << 32 | b; }

bool ValidLayer(int layer) { return layer >= 0 && layer < 32; }

// Rounds down; for values well inside int range.
int Floor(float x) {
    int i = static_cast<int>(x);
    return static_cast<float>(i) > x ? i - 1 : i;
}

float Axis(Vec3 v, int i) { return i == 0 ? v.x : (i == 1 ? v.y : v.z); }

Vec3 FreezeMask(int constraints) {
    return {(constraints & RigidbodyConstraints::FreezePositionX) ? 0.0f : 1.0f,
            (constraints & RigidbodyConstraints::FreezePositionY) ? 0.0f : 1.0f,
            (constraints & RigidbodyConstraints::FreezePositionZ) ? 0.0f : 1.0f};
}
}  // namespace

PhysicsWorld::PhysicsWorld() : groundObject_(std::make_unique<GameObject>("Ground")) {
    // Added outside any scene, so it never awakes: the world tests it directly instead of registering it.
    ground_ = static_cast<GroundCollider*>(groundObject_->AddComponent(std::unique_ptr<Component>(new GroundCollider())));
    ground_->serial_ = nextSerial_++;
}

PhysicsWorld::~PhysicsWorld() {
    // Scenes go before systems, so nothing should be registered; if something is, it must not call back.
    for (Collider* c : colliders_) {
        c->world_ = nullptr;
        c->worldIndex_ = -1;
    }
    for (Rigidbody* b : bodies_) {
        b->world_ = nullptr;
        b->worldIndex_ = -1;
    }
}

// ---------------------------------------------------------------- settings

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (!ValidLayer(a) || !ValidLayer(b)) {
        Log::Error("IgnoreLayerCollision: layers are 0-31, got " + std::to_string(a) + " and " + std::to_string(b));
        return;
    }
    if (ignore) {
        ignore_[a] |= 1u << b;
        ignore_[b] |= 1u << a;
    } else {
        ignore_[a] &= ~(1u << b);
        ignore_[b] &= ~(1u << a);
    }
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
    if (!ValidLayer(a) || !ValidLayer(b)) return false;
    return (ignore_[a] >> b) & 1u;
}

bool PhysicsWorld::LayersMeet(int a, int b) const {
    if (!ValidLayer(a) || !ValidLayer(b)) return true;
    return !((ignore_[a] >> b) & 1u);
}

// ---------------------------------------------------------------- registration

void PhysicsWorld::Register(Collider& c) {
    if (c.worldIndex_ >= 0) return;
    if (c.serial_ == 0) c.serial_ = nextSerial_++;
    c.worldIndex_ = static_cast<int>(colliders_.size());
    colliders_.push_back(&c);
    gridValid_ = false;
}

void PhysicsWorld::Unregister(Collider& c) {
    if (c.worldIndex_ >= 0) {
        size_t i = static_cast<size_t>(c.worldIndex_);
        colliders_[i] = colliders_.back();
        colliders_[i]->worldIndex_ = static_cast<int>(i);
        colliders_.pop_back();
        c.worldIndex_ = -1;
        gridValid_ = false;
    }
    // Its contacts end; the exits wait for a safe point in the frame (both objects still exist).
    for (auto it = contacts_.begin(); it != contacts_.end();) {
        if (it->a == &c || it->b == &c) {
            pendingExits_.push_back(ExitOf(*it));
            it = contacts_.erase(it);
        } else {
            ++it;
        }
    }
}

void PhysicsWorld::Forget(Collider& c) {
    Unregister(c);
    // Tell the survivors now, while this collider can still be named as the other side. Its own object
    // hears too when only the component goes; an object that is itself going away (destroy-queued, or
    // already deactivated by the engine's teardown) hears nothing.
    const GameObject* silent = c.gameObject().ActiveInHierarchy() ? nullptr : &c.gameObject();
    std::vector<Pending> mine;
    ObjectId id = c.Id();
    for (auto it = pendingExits_.begin(); it != pendingExits_.end();) {
        if (it->a.Id() == id || it->b.Id() == id) {
            mine.push_back(*it);
            it = pendingExits_.erase(it);
        } else {
            ++it;
        }
    }
    for (const Pending& e : mine) Deliver(e, silent);
}

void PhysicsWorld::Drop(Collider& c) noexcept {
    if (c.worldIndex_ >= 0) {
        size_t i = static_cast<size_t>(c.worldIndex_);
        colliders_[i] = colliders_.back();
        colliders_[i]->worldIndex_ = static_cast<int>(i);
        colliders_.pop_back();
        c.worldIndex_ = -1;
        gridValid_ = false;
    }
    std::erase_if(contacts_, [&](const Contact& k) { return k.a == &c || k.b == &c; });
    ObjectId id = c.Id();
    std::erase_if(pendingExits_, [&](const Pending& e) { return e.a.Id() == id || e.b.Id() == id; });
}

void PhysicsWorld::Register(Rigidbody& b) {
    if (b.worldIndex_ >= 0) return;
    b.worldIndex_ = static_cast<int>(bodies_.size());
    bodies_.push_back(&b);
    ++bodyVersion_;
}

void PhysicsWorld::Unregister(Rigidbody& b) {
    if (b.worldIndex_ < 0) return;
    size_t i = static_cast<size_t>(b.worldIndex_);
    bodies_[i] = bodies_.back();
    bodies_[i]->worldIndex_ = static_cast<int>(i);
    bodies_.pop_back();
    b.worldIndex_ = -1;
    ++bodyVersion_;
}

namespace {
template <class T>
void ReserveAtLeast(std::vector<T>& list, size_t n) {
    if (list.capacity() < n) list.reserve(n);
}
}  // namespace

// ---------------------------------------------------------------- frame

void PhysicsWorld::Step(Phase phase, double scaledDt, double) {
    if (phase == Phase::BeforeDestroy) {
        // Objects destroyed late in the frame: their survivors hear Exit before the flush frees them.
        DeliverPendingExits();
        EndContactsOfDestroyed();
        return;
    }
    if (phase != Phase::Physics) return;
    DeliverPendingExits();
    EndContactsOfDestroyed();
    if (scaledDt > 0) Simulate(static_cast<float>(scaledDt));
}

PhysicsWorld::Pending PhysicsWorld::ExitOf(const Contact& c) {
    Event e = c.kind == Kind::Trigger ? Event::TriggerExit : Event::CollisionExit;
    return {e, c.key, c.kind, Handle<Collider>(c.a), Handle<Collider>(c.b), c.normal, c.point};
}

void PhysicsWorld::DeliverPendingExits() {
    // Exits that handlers add meanwhile land in pendingExits_ and go in the next round.
    while (!pendingExits_.empty()) {
        pendingBatch_.clear();
        pendingBatch_.swap(pendingExits_);
        for (const Pending& e : pendingBatch_) Deliver(e);
    }
    pendingBatch_.clear();
}

void PhysicsWorld::EndContactsOfDestroyed() {
    std::vector<Pending>& ended = ended_;
    ended.clear();
    for (auto it = contacts_.begin(); it != contacts_.end();) {
        if (it->a->gameObject().IsDestroyQueued() || it->b->gameObject().IsDestroyQueued()) {
            ended.push_back(ExitOf(*it));
            it = contacts_.erase(it);
        } else {
            ++it;
        }
    }
    for (const Pending& e : ended) Deliver(e);
    ended.clear();
}

bool PhysicsWorld::IsCurrent(uint64_t key, Kind kind) const {
    auto it = std::lower_bound(contacts_.begin(), contacts_.end(), key,
                               [](const Contact& c, uint64_t k) { return c.key < k; });
    return it != contacts_.end() && it->key == key && it->kind == kind;
}

bool PhysicsWorld::AreTouching(const Collider& a, const Collider& b) const {
    if (a.serial_ == 0 || b.serial_ == 0 || &a == &b) return false;
    uint64_t key = a.serial_ < b.serial_ ? PairKey(a.serial_, b.serial_) : PairKey(b.serial_, a.serial_);
    auto it = std::lower_bound(contacts_.begin(), contacts_.end(), key,
                               [](const Contact& c, uint64_t k) { return c.key < k; });
    return it != contacts_.end() && it->key == key;
}

// ---------------------------------------------------------------- simulation

void PhysicsWorld::Simulate(float dt) {
    // Room for a floor's usual crowding, so that a busier step than any before it does not allocate: pairs
    // and contacts come to a few per collider.
    size_t n = colliders_.size() + 1;
    for (auto* list : {&contacts_, &current_}) ReserveAtLeast(*list, 2 * n);
    for (auto* list : {&exits_, &enters_, &stays_}) ReserveAtLeast(*list, 2 * n);
    ReserveAtLeast(candidates_, 4 * n);
    ReserveAtLeast(boxes_, n);
    for (auto* list : {&entries_, &filed_}) ReserveAtLeast(*list, 4 * n);
    ReserveAtLeast(bucketEnd_, 8 * n + 16);
    BuildProxies(dt);
    FindCandidates();

    int steps = std::clamp(static_cast<int>(std::ceil(dt / kMaxSubstep - 1e-4f)), 1, kMaxSubsteps);
    float h = dt / static_cast<float>(steps);
    bool anyDynamic = !dynamic_.empty();
    for (int s = 0; s < steps && anyDynamic; ++s) {
        for (size_t d = 0; d < dynamic_.size(); ++d) Integrate(static_cast<int>(d), h);
        for (int it = 0; it < kSolverIterations; ++it)
            for (const Candidate& c : candidates_)
                if (c.kind == Kind::Solid) Resolve(c);
        for (DynamicBody& d : dynamic_) d.body->transform().SetPosition(d.position);
    }
    for (DynamicBody& d : dynamic_) d.body->pendingAcceleration_ = Vec3::Zero();

    // What touches now.
    current_.clear();
    for (const Candidate& c : candidates_) {
        const Proxy& a = proxies_[static_cast<size_t>(c.a)];
        const Proxy& b = proxies_[static_cast<size_t>(c.b)];
        ShapeContact sc = ColliderShape::Contact(a.shape, b.shape);
        bool touching = c.kind == Kind::Trigger ? sc.depth > 0 : sc.depth > -kSkin;
        if (touching) current_.push_back({c.key, c.kind, a.collider, b.collider, sc.normal, sc.point});
    }
    std::sort(current_.begin(), current_.end(), [](const Contact& x, const Contact& y) { return x.key < y.key; });

    // Compare with the last step: exits, then enters, then stays.
    std::vector<Pending>& exits = exits_;
    std::vector<Pending>& enters = enters_;
    std::vector<Pending>& stays = stays_;
    exits.clear();
    enters.clear();
    stays.clear();
    size_t i = 0, j = 0;
    while (i < contacts_.size() || j < current_.size()) {
        if (j == current_.size() || (i < contacts_.size() && contacts_[i].key < current_[j].key)) {
            exits.push_back(ExitOf(contacts_[i++]));
            continue;
        }
        const Contact& now = current_[j];
        Event enter = now.kind == Kind::Trigger ? Event::TriggerEnter : Event::CollisionEnter;
        Pending p{enter, now.key, now.kind, Handle<Collider>(now.a), Handle<Collider>(now.b), now.normal, now.point};
        if (i == contacts_.size() || current_[j].key < contacts_[i].key) {
            enters.push_back(p);
        } else {
            // Same pair: a trigger flag that changed ends one kind of contact and starts the other.
            if (contacts_[i].kind != now.kind) {
                exits.push_back(ExitOf(contacts_[i]));
                enters.push_back(p);
            } else if (now.kind == Kind::Trigger) {
                p.event = Event::TriggerStay;
                stays.push_back(p);
            }
            ++i;
        }
        ++j;
    }
    contacts_.swap(current_);

    for (const Pending& e : exits) Deliver(e);
    for (const Pending& e : enters) {
        // A handler earlier in this step may have ended the pair already; then neither side hears of it,
        // not even its exit.
        if (!IsCurrent(e.key, e.kind)) {
            std::erase_if(pendingExits_, [&](const Pending& p) { return p.key == e.key && p.kind == e.kind; });
            continue;
        }
        // Likewise when a handler has destroyed one side before either heard of the contact.
        Collider* a = e.a.Get();
        Collider* b = e.b.Get();
        if (!a || !b || a->gameObject().IsDestroyQueued() || b->gameObject().IsDestroyQueued()) {
            std::erase_if(contacts_, [&](const Contact& c) { return c.key == e.key; });
            continue;
        }
        Deliver(e);
    }
    for (const Pending& e : stays)
        if (IsCurrent(e.key, e.kind)) Deliver(e);
}

void PhysicsWorld::BuildProxies(float dt) {
    proxies_.clear();
    // The bodies' proxy lists keep their storage for the next step.
    for (DynamicBody& d : dynamic_) {
        d.proxies.clear();
        spareProxyLists_.push_back(std::move(d.proxies));
    }
    dynamic_.clear();
    bodySlot_.assign(bodies_.size(), -1);
    for (size_t i = 0; i < bodies_.size(); ++i) {
        Rigidbody* b = bodies_[i];
        if (b->isKinematic || b->gameObject().IsDestroyQueued()) continue;
        bodySlot_[i] = static_cast<int>(dynamic_.size());
        std::vector<int> list;
        if (!spareProxyLists_.empty()) {
            list = std::move(spareProxyLists_.back());
            spareProxyLists_.pop_back();
        }
        dynamic_.push_back({b, b->transform().Position(), std::move(list)});
    }
    // One proxy per registered collider, at the same index, so the sweep order can be kept across steps.
    for (Collider* c : colliders_) {
        GameObject& go = c->gameObject();
        Proxy p{c, c->serial_, go.Layer(), c->isTrigger, -1, nullptr, {}, {}, go.IsDestroyQueued()};
        if (p.skip) {
            proxies_.push_back(p);
            continue;
        }
        p.body = c->AttachedRigidbody();
        p.shape = c->StepShape(p.bounds);
        p.bounds = p.bounds.Expanded(kSkin);
        if (p.body && p.body->worldIndex_ >= 0) p.dynamic = bodySlot_[static_cast<size_t>(p.body->worldIndex_)];
        if (p.dynamic >= 0) {
            DynamicBody& d = dynamic_[static_cast<size_t>(p.dynamic)];
            // Grow the bounds by how far the body may travel this step, so one broad phase serves every
            // sub-step.
            Rigidbody& b = *d.body;
            Vec3 a = b.pendingAcceleration_ + (b.useGravity ? gravity_ : Vec3::Zero());
            float reach = (b.velocity.Length() + a.Length() * dt) * dt;
            p.bounds = p.bounds.Expanded(reach);
            d.proxies.push_back(static_cast<int>(proxies_.size()));
        }
        proxies_.push_back(p);
    }
}

void PhysicsWorld::ChooseGrid() {
    // The grid lies along the two axes on which the colliders' centres spread most, by median absolute
    // deviation, so that a few far-off bodies (a note thrown high, a marker across the map) cannot lay it
    // on edge. Its cells are twice as wide as the median collider, so most cover one to four cells.
    std::vector<float>& v = axisScratch_;
    float spread[3] = {0, 0, 0};
    for (int a = 0; a < 3; ++a) {
        v.clear();
        for (const Proxy& p : proxies_)
            if (!p.skip) v.push_back(Axis(p.bounds.Center(), a));
        if (v.size() < 8) break;
        size_t mid = v.size() / 2;
        std::nth_element(v.begin(), v.begin() + static_cast<long>(mid), v.end());
        float median = v[mid];
        for (float& x : v) x = std::fabs(x - median);
        std::nth_element(v.begin(), v.begin() + static_cast<long>(mid), v.end());
        spread[a] = v[mid] == v[mid] ? v[mid] : 0;
    }
    // The third axis is the one spread least; ties keep the floor's x and z.
    int third = 1;
    if (spread[0] < spread[third]) third = 0;
    if (spread[2] < spread[third]) third = 2;
    gridAxes_[0] = third == 0 ? 1 : 0;
    gridAxes_[1] = third == 2 ? 1 : 2;
    gridAxes_[2] = third;

    v.clear();
    for (const Proxy& p : proxies_) {
        if (p.skip) continue;
        float w = std::max(Axis(p.bounds.max, gridAxes_[0]) - Axis(p.bounds.min, gridAxes_[0]),
                           Axis(p.bounds.max, gridAxes_[1]) - Axis(p.bounds.min, gridAxes_[1]));
        if (std::isfinite(w)) v.push_back(w);
    }
    cellSize_ = 1;
    if (!v.empty()) {
        size_t mid = v.size() / 2;
        std::nth_element(v.begin(), v.begin() + static_cast<long>(mid), v.end());
        if (v[mid] > 1e-4f) cellSize_ = 2 * v[mid];
    }
}

void PhysicsWorld::TryPair(int pi, int qi) {
    const Proxy& p = proxies_[static_cast<size_t>(pi)];
    const Proxy& q = proxies_[static_cast<size_t>(qi)];
    bool trigger = p.trigger || q.trigger;
    if (!trigger && p.dynamic < 0 && q.dynamic < 0) return;
    if (&p.collider->gameObject() == &q.collider->gameObject()) return;
    if (p.body && p.body == q.body) return;
    if (!LayersMeet(p.layer, q.layer)) return;
    bool pFirst = p.serial < q.serial;
    int a = pFirst ? pi : qi, b = pFirst ? qi : pi;
    uint32_t sa = pFirst ? p.serial : q.serial, sb = pFirst ? q.serial : p.serial;
    candidates_.push_back({a, b, trigger ? Kind::Trigger : Kind::Solid, PairKey(sa, sb)});
}

void PhysicsWorld::FindCandidates() {
    candidates_.clear();
    if (!gridValid_ || ++stepsOnGrid_ >= kGridRefreshSteps) {
        ChooseGrid();
        stepsOnGrid_ = 0;
        gridValid_ = true;
    }
    // A uniform grid: every box is filed under each cell it covers, and two boxes are tested only where
    // they share a cell, which keeps the cost linear in the colliders however they lie on the floor. The
    // candidates are sorted by key at the end, so nothing depends on the order they are found in.
    const int g0 = gridAxes_[0], g1 = gridAxes_[1], g2 = gridAxes_[2];
    const float inv = 1.0f / cellSize_;
    boxes_.clear();
    bigBoxes_.clear();
    entries_.clear();
    for (size_t i = 0; i < proxies_.size(); ++i) {
        const Proxy& p = proxies_[i];
        if (p.skip) continue;
        GridBox box{{Axis(p.bounds.min, g0), Axis(p.bounds.min, g1), Axis(p.bounds.min, g2)},
                    {Axis(p.bounds.max, g0), Axis(p.bounds.max, g1), Axis(p.bounds.max, g2)},
                    {0, 0}, static_cast<int>(i), p.trigger || p.dynamic >= 0, false};
        int boxIndex = static_cast<int>(boxes_.size());
        float c0 = box.lo[0] * inv, c1 = box.hi[0] * inv, d0 = box.lo[1] * inv, d1 = box.hi[1] * inv;
        bool inside = c0 >= -kCellLimit && c1 <= kCellLimit && d0 >= -kCellLimit && d1 <= kCellLimit;
        int x0 = 0, x1 = 0, z0 = 0, z1 = 0;
        if (inside) {
            x0 = Floor(c0);
            x1 = Floor(c1);
            z0 = Floor(d0);
            z1 = Floor(d1);
            inside = static_cast<int64_t>(x1 - x0 + 1) * (z1 - z0 + 1) <= kMaxCellsPerBox;
        }
        box.cell[0] = x0;
        box.cell[1] = z0;
        box.big = !inside;
        boxes_.push_back(box);
        if (!inside) {
            bigBoxes_.push_back(boxIndex);
            continue;
        }
        for (int x = x0; x <= x1; ++x)
            for (int z = z0; z <= z1; ++z)
                entries_.push_back({static_cast<uint32_t>(x) * 73856093u ^ static_cast<uint32_t>(z) * 19349663u,
                                    boxIndex, {x, z}});
    }
    // File the entries by bucket (a counting sort into storage kept across steps).
    size_t buckets = 16;
    while (buckets < entries_.size()) buckets *= 2;
    uint32_t mask = static_cast<uint32_t>(buckets - 1);
    bucketEnd_.assign(buckets, 0);
    for (GridEntry& e : entries_) {
        e.bucket &= mask;
        ++bucketEnd_[e.bucket];
    }
    int total = 0;
    for (int& end : bucketEnd_) end = total += end;
    filed_.resize(entries_.size());
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) filed_[static_cast<size_t>(--bucketEnd_[it->bucket])] = *it;
    auto overlap = [](const GridBox& a, const GridBox& b) {
        return a.lo[0] <= b.hi[0] && b.lo[0] <= a.hi[0] && a.lo[1] <= b.hi[1] && b.lo[1] <= a.hi[1] &&
               a.lo[2] <= b.hi[2] && b.lo[2] <= a.hi[2];
    };
    const size_t filed = filed_.size();
    for (size_t i = 0; i < filed; ++i) {
        const GridEntry& ei = filed_[i];
        const GridBox& bi = boxes_[static_cast<size_t>(ei.box)];
        for (size_t j = i + 1; j < filed && filed_[j].bucket == ei.bucket; ++j) {
            const GridEntry& ej = filed_[j];
            if (ej.cell[0] != ei.cell[0] || ej.cell[1] != ei.cell[1]) continue;  // another cell, same bucket
            const GridBox& bj = boxes_[static_cast<size_t>(ej.box)];
            if (!bi.active && !bj.active) continue;  // two static solids never meet
            if (!overlap(bi, bj)) continue;
            // Boxes sharing several cells pair once: in the first cell of their overlap.
            if (std::max(bi.cell[0], bj.cell[0]) != ei.cell[0] || std::max(bi.cell[1], bj.cell[1]) != ei.cell[1])
                continue;
            TryPair(bi.proxy, bj.proxy);
        }
    }
    // Boxes off the grid meet every box, each pair once.
    for (size_t k = 0; k < bigBoxes_.size(); ++k) {
        int big = bigBoxes_[k];
        const GridBox& bb = boxes_[static_cast<size_t>(big)];
        for (size_t o = 0; o < boxes_.size(); ++o) {
            const GridBox& bo = boxes_[o];
            if (static_cast<int>(o) == big) continue;
            if (bo.big && static_cast<int>(o) < big) continue;  // two big boxes pair from the earlier one
            if (!bb.active && !bo.active) continue;
            if (!overlap(bb, bo)) continue;
            TryPair(bb.proxy, bo.proxy);
        }
    }
    // The ground meets the solid colliders of dynamic bodies only.
    if (ground_->Enabled() && !dynamic_.empty()) {
        int g = static_cast<int>(proxies_.size());
        int groundLayer = ground_->gameObject().Layer();
        proxies_.push_back({ground_, ground_->serial_, groundLayer, false, -1, nullptr, ground_->WorldShape(), {}, false});
        for (int i = 0; i < g; ++i) {
            const Proxy& p = proxies_[static_cast<size_t>(i)];
            if (p.skip || p.dynamic < 0 || p.trigger || !LayersMeet(p.layer, groundLayer)) continue;
            // The ground is registered first, so it is always side a.
            candidates_.push_back({g, i, Kind::Solid, PairKey(ground_->serial_, p.serial)});
        }
    }
    std::sort(candidates_.begin(), candidates_.end(),
              [](const Candidate& x, const Candidate& y) { return x.key < y.key; });
}

void PhysicsWorld::Integrate(int index, float h) {
    DynamicBody& d = dynamic_[static_cast<size_t>(index)];
    Rigidbody& b = *d.body;
    Vec3 a = b.pendingAcceleration_ + (b.useGravity ? gravity_ : Vec3::Zero());
    b.velocity += a * h;
    // Damping as 1 / (1 + k h): stable for any step and drag.
    b.velocity *= 1.0f / (1.0f + std::max(0.0f, b.drag) * h);
    b.velocity = Vec3::Scale(b.velocity, FreezeMask(b.constraints));
    Vec3 delta = b.velocity * h;
    if (delta.SqrLength() > 0) MoveBody(index, delta);

    b.angularVelocity *= 1.0f / (1.0f + std::max(0.0f, b.angularDrag) * h);
    if (b.constraints & RigidbodyConstraints::FreezeRotationX) b.angularVelocity.x = 0;
    if (b.constraints & RigidbodyConstraints::FreezeRotationY) b.angularVelocity.y = 0;
    if (b.constraints & RigidbodyConstraints::FreezeRotationZ) b.angularVelocity.z = 0;
    float w = b.angularVelocity.Length();
    if (w > 1e-6f) {
        Transform& t = b.transform();
        t.SetPosition(d.position);
        t.SetRotation(Quat::AngleAxis(w * h * kRad2Deg, b.angularVelocity) * t.Rotation());
        // A turn changes the shapes of its colliders in ways a translation cannot follow.
        for (int pi : d.proxies) {
            Proxy& p = proxies_[static_cast<size_t>(pi)];
            p.shape = p.collider->WorldShape();
        }
    }
}

void PhysicsWorld::MoveBody(int dynamicIndex, Vec3 delta) {
    if (dynamicIndex < 0) return;
    DynamicBody& d = dynamic_[static_cast<size_t>(dynamicIndex)];
    d.position += delta;
    for (int pi : d.proxies) proxies_[static_cast<size_t>(pi)].shape.Translate(delta);
}

void PhysicsWorld::Resolve(const Candidate& c) {
    Proxy& a = proxies_[static_cast<size_t>(c.a)];
    Proxy& b = proxies_[static_cast<size_t>(c.b)];
    ShapeContact sc = ColliderShape::Contact(a.shape, b.shape);
    if (sc.depth <= 0) return;
    Rigidbody* ra = a.dynamic >= 0 ? dynamic_[static_cast<size_t>(a.dynamic)].body : nullptr;
    Rigidbody* rb = b.dynamic >= 0 ? dynamic_[static_cast<size_t>(b.dynamic)].body : nullptr;
    float wa = ra ? ra->InverseMass() : 0.0f, wb = rb ? rb->InverseMass() : 0.0f;
    float w = wa + wb;
    if (w <= 0) return;
    Vec3 n = sc.normal;
    // Push apart in proportion to the inverse masses; a frozen axis keeps its part of the overlap.
    if (ra) MoveBody(a.dynamic, Vec3::Scale(n * (sc.depth * wa / w), FreezeMask(ra->constraints)));
    if (rb) MoveBody(b.dynamic, Vec3::Scale(n * (-sc.depth * wb / w), FreezeMask(rb->constraints)));

    Vec3 va = ra ? ra->velocity : Vec3::Zero(), vb = rb ? rb->velocity : Vec3::Zero();
    float vn = Vec3::Dot(va - vb, n);
    if (vn >= 0) return;  // already separating
    // No bounce: the approach speed is taken away, and friction takes tangential speed up to mu times that.
    float j = -vn / w;
    va += n * (j * wa);
    vb -= n * (j * wb);
    Vec3 rel = va - vb;
    Vec3 vt = rel - n * Vec3::Dot(rel, n);
    float vtLen = vt.Length();
    if (vtLen > 1e-7f) {
        float jt = std::min(vtLen / w, friction_ * j);
        Vec3 dir = vt / vtLen;
        va -= dir * (jt * wa);
        vb += dir * (jt * wb);
    }
    if (ra) ra->velocity = Vec3::Scale(va, FreezeMask(ra->constraints));
    if (rb) rb->velocity = Vec3::Scale(vb, FreezeMask(rb->constraints));
}

// ---------------------------------------------------------------- dispatch

void PhysicsWorld::Deliver(const Pending& e, const GameObject* silent) {
    bool collision = e.event == Event::CollisionEnter || e.event == Event::CollisionExit;
    for (int side = 0; side < 2; ++side) {
        Collider* self = side == 0 ? e.a.Get() : e.b.Get();
        Collider* other = side == 0 ? e.b.Get() : e.a.Get();
        if (!self || !other) return;
        // Neither side hears from or about a collider on an object that is going away, except the
        // survivor of a contact that ends because of it.
        bool ending = e.event == Event::TriggerExit || e.event == Event::CollisionExit;
        if (!ending && (self->gameObject().IsDestroyQueued() || other->gameObject().IsDestroyQueued())) return;
        Collision info;
        if (collision) {
            Rigidbody* mine = self->AttachedRigidbody();
            Rigidbody* theirs = other->AttachedRigidbody();
            info.collider = other;
            info.rigidbody = theirs;
            info.point = e.point;
            info.normal = side == 0 ? e.normal : -e.normal;
            info.relativeVelocity = (theirs ? theirs->velocity : Vec3::Zero()) - (mine ? mine->velocity : Vec3::Zero());
        }
        GameObject& own = self->gameObject();
        Rigidbody* body = self->AttachedRigidbody();
        Handle<GameObject> bodyObject(body && &body->gameObject() != &own ? &body->gameObject() : nullptr);
        Handle<Collider> otherHandle(other);
        if (&own != silent) SendToObject(own, e.event, *other, collision ? &info : nullptr);
        if (GameObject* bo = bodyObject.Get(); bo && otherHandle.Get())
            SendToObject(*bo, e.event, *other, collision ? &info : nullptr);
    }
}

void PhysicsWorld::SendToObject(GameObject& obj, Event e, Collider& other, const Collision* info) {
    Handle<GameObject> self(&obj);
    Handle<Collider> otherHandle(&other);
    // Components added by a handler wait for the next event; the walk stops if either side disappears.
    size_t n = obj.Components().size();
    for (size_t i = 0; i < n; ++i) {
        GameObject* o = self.Get();
        if (!o || o->IsDestroyQueued() || !otherHandle.Get() || i >= o->Components().size()) return;
        Component* c = o->Components()[i].get();
        switch (e) {
            case Event::TriggerEnter: c->SendTriggerEnter(other); break;
            case Event::TriggerStay: c->SendTriggerStay(other); break;
            case Event::TriggerExit: c->SendTriggerExit(other); break;
            case Event::CollisionEnter: c->SendCollisionEnter(*info); break;
            case Event::CollisionExit: c->SendCollisionExit(*info); break;
        }
    }
}

// ---------------------------------------------------------------- queries

void PhysicsWorld::CollectHits(const Ray& ray, float maxDistance, int layerMask, bool includeTriggers,
                               std::vector<RaycastHit>& out, bool nearestOnly) const {
    Vec3 dir = ray.direction.Normalized();
    if (dir.SqrLength() == 0 || !(maxDistance >= 0)) return;
    auto inMask = [&](int layer) { return ValidLayer(layer) && ((static_cast<uint32_t>(layerMask) >> layer) & 1u); };
    RaycastHit best;
    uint32_t bestSerial = 0;
    auto consider = [&](Collider* c) {
        float dist;
        Vec3 normal;
        if (!c->WorldShape().Raycast(ray.origin, dir, maxDistance, dist, normal)) return;
        RaycastHit h{c, ray.origin + dir * dist, normal, dist};
        if (!nearestOnly) {
            out.push_back(h);
        } else if (!best.collider || dist < best.distance || (dist == best.distance && c->serial_ < bestSerial)) {
            best = h;
            bestSerial = c->serial_;
        }
    };
    for (Collider* c : colliders_) {
        if ((c->isTrigger && !includeTriggers) || c->gameObject().IsDestroyQueued()) continue;
        if (!inMask(c->gameObject().Layer())) continue;
        consider(c);
    }
    if (ground_->Enabled() && inMask(ground_->gameObject().Layer())) consider(ground_);
    if (nearestOnly) {
        if (best.collider) out.push_back(best);
        return;
    }
    std::sort(out.begin(), out.end(), [](const RaycastHit& x, const RaycastHit& y) {
        return x.distance != y.distance ? x.distance < y.distance : x.collider->serial_ < y.collider->serial_;
    });
}

bool PhysicsWorld::Raycast(const Ray& ray, float maxDistance, int layerMask, bool includeTriggers,
                           RaycastHit& hit) const {
    std::vector<RaycastHit> out;
    CollectHits(ray, maxDistance, layerMask, includeTriggers, out, true);
    if (out.empty()) return false;
    hit = out.front();
    return true;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Ray& ray, float maxDistance, int layerMask,
                                                 bool includeTriggers) const {
    std::vector<RaycastHit> out;
    CollectHits(ray, maxDistance, layerMask, includeTriggers, out, false);
    return out;
}
