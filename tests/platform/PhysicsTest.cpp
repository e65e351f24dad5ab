// Colliders, contacts, rigid bodies and ray casts: contacts that start and end exactly once however the
// objects come and go, the layer matrix, bodies that come to rest, and rays that find the nearest collider.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/physics/Physics.h"

namespace {
// Every contact call any probe hears, as "listener:Event:other".
struct ContactJournal {
    std::vector<std::string> lines;
    int Count(const std::string& line) const {
        int n = 0;
        for (auto& l : lines) n += l == line;
        return n;
    }
    int CountPrefix(const std::string& prefix) const {
        int n = 0;
        for (auto& l : lines) n += l.rfind(prefix, 0) == 0;
        return n;
    }
};

class PhysicsProbe : public Component {
    PLUMBURY_COMPONENT(PhysicsProbe, Component)
public:
    ContactJournal* journal = nullptr;
    std::vector<int> enteredLayers;  // layer of the other object at each trigger enter
    std::function<void(const Collision&)> onCollisionEnter;
    std::function<void(Collider&)> onTriggerEnter;

protected:
    void Note(const char* what, Collider& other) {
        if (journal) journal->lines.push_back(Name() + ":" + what + ":" + other.Name());
    }
    void OnTriggerEnter(Collider& other) override {
        Note("TriggerEnter", other);
        enteredLayers.push_back(other.gameObject().Layer());
        if (onTriggerEnter) onTriggerEnter(other);
    }
    void OnTriggerStay(Collider& other) override { Note("TriggerStay", other); }
    void OnTriggerExit(Collider& other) override { Note("TriggerExit", other); }
    void OnCollisionEnter(const Collision& c) override {
        Note("CollisionEnter", *c.collider);
        if (onCollisionEnter) onCollisionEnter(c);
    }
    void OnCollisionExit(const Collision& c) override { Note("CollisionExit", *c.collider); }
};

// Destroys a target from its own update, so the destruction is queued inside a frame.
class DelayedKiller : public Component {
    PLUMBURY_COMPONENT(DelayedKiller, Component)
public:
    GameObject* target = nullptr;
    bool armed = false;

protected:
    void Update() override {
        if (armed && target) {
            Destroy(target);
            armed = false;
        }
    }
};

// ---------------------------------------------------------------- trigger lifecycle

// A trigger mat (layer 10, 2 x 2 x 2 at the origin) and a solid player capsule (layer 8) outside it.
struct MatScene {
    ContactJournal journal;  // outlives the engine, whose teardown still reports exits to survivors
    Engine engine;
    GameObject* mat = nullptr;
    GameObject* player = nullptr;
    GameObject* holder = nullptr;  // the player's parent
    BoxCollider* matBox = nullptr;
    CapsuleCollider* playerCapsule = nullptr;

    MatScene() {
        mat = engine.CreateObject("mat");
        mat->SetLayer(10);
        matBox = mat->AddComponent<BoxCollider>();
        matBox->isTrigger = true;
        matBox->size = {2, 2, 2};
        mat->AddComponent<PhysicsProbe>()->journal = &journal;
        holder = engine.CreateObject("holder");
        player = engine.CreateObject("player", holder);
        player->SetLayer(8);
        player->transform.SetPosition({5, 0, 0});
        playerCapsule = player->AddComponent<CapsuleCollider>();
        playerCapsule->radius = 0.4f;
        playerCapsule->height = 1.8f;
        player->AddComponent<PhysicsProbe>()->journal = &journal;
        engine.Step();
    }
    void MoveTo(float x) { player->transform.SetPosition({x, 0, 0}); }
};

struct LifecycleCase {
    const char* name;
    std::function<void(MatScene&)> run;
    int matEnter, matExit, playerEnter, playerExit;
};

void PrintTo(const LifecycleCase& c, std::ostream* os) { *os << c.name; }

class TriggerLifecycleTest : public ::testing::TestWithParam<LifecycleCase> {};

TEST_P(TriggerLifecycleTest, EnterAndExitCounts) {
    // A contact that starts or ends twice, or never ends, breaks every count the game keeps (fridge doors,
    // mats under a carrier): each way of arriving and leaving must give exactly the expected calls, and none
    // to an object that is gone.
    const LifecycleCase& k = GetParam();
    MatScene s;
    k.run(s);
    EXPECT_EQ(s.journal.Count("mat:TriggerEnter:player"), k.matEnter);
    EXPECT_EQ(s.journal.Count("mat:TriggerExit:player"), k.matExit);
    EXPECT_EQ(s.journal.Count("player:TriggerEnter:mat"), k.playerEnter);
    EXPECT_EQ(s.journal.Count("player:TriggerExit:mat"), k.playerExit);
    // Nothing but trigger calls between these two.
    EXPECT_EQ(s.journal.CountPrefix("mat:Collision") + s.journal.CountPrefix("player:Collision"), 0);
}

INSTANTIATE_TEST_SUITE_P(
    TriggerCases, TriggerLifecycleTest,
    ::testing::Values(
        LifecycleCase{"WalksThrough",
                      [](MatScene& s) {
                          for (float x = 5; x >= -5; x -= 0.25f) {
                              s.MoveTo(x);
                              s.engine.Step();
                          }
                      },
                      1, 1, 1, 1},
        LifecycleCase{"TeleportsInAndOut",
                      [](MatScene& s) {
                          s.MoveTo(0);
                          s.engine.Step();
                          s.engine.Step();
                          s.MoveTo(-40);
                          s.engine.Step();
                      },
                      1, 1, 1, 1},
        LifecycleCase{"TeleportsAcrossWithoutStopping",
                      [](MatScene& s) {
                          s.MoveTo(-5);
                          s.engine.Step();
                      },
                      0, 0, 0, 0},
        LifecycleCase{"ActivatedInside",
                      [](MatScene& s) {
                          s.player->SetActive(false);
                          s.MoveTo(0);
                          s.engine.Step();
                          s.player->SetActive(true);
                          s.engine.Step();
                          s.engine.Step();
                      },
                      1, 0, 1, 0},
        LifecycleCase{"DeactivatedInside",
                      [](MatScene& s) {
                          s.MoveTo(0);
                          s.engine.Step();
                          s.player->SetActive(false);
                          s.engine.Step();
                          s.engine.Step();
                      },
                      1, 1, 1, 1},
        LifecycleCase{"ParentDeactivatedThenReactivated",
                      [](MatScene& s) {
                          s.MoveTo(0);
                          s.engine.Step();
                          s.holder->SetActive(false);
                          s.engine.Step();
                          s.holder->SetActive(true);
                          s.engine.Step();
                      },
                      2, 1, 2, 1},
        LifecycleCase{"ColliderDisabled",
                      [](MatScene& s) {
                          s.MoveTo(0);
                          s.engine.Step();
                          s.playerCapsule->SetEnabled(false);
                          s.engine.Step();
                      },
                      1, 1, 1, 1},
        LifecycleCase{"DestroyedOutsideAFrame",
                      [](MatScene& s) {
                          s.MoveTo(0);
                          s.engine.Step();
                          Destroy(s.player);
                          s.engine.Step();
                      },
                      1, 1, 1, 0},
        LifecycleCase{"DestroyedDuringAFrame",
                      [](MatScene& s) {
                          s.MoveTo(0);
                          s.engine.Step();
                          auto* killer = s.engine.CreateObject("killer")->AddComponent<DelayedKiller>();
                          killer->target = s.player;
                          s.engine.Step();  // the killer starts
                          killer->armed = true;
                          s.engine.Step();
                          s.engine.Step();
                      },
                      1, 1, 1, 0},
        LifecycleCase{"DeactivatedThenDestroyedBeforeTheNextStep",
                      [](MatScene& s) {
                          s.MoveTo(0);
                          s.engine.Step();
                          s.player->SetActive(false);
                          Destroy(s.player);
                          s.engine.Step();
                      },
                      1, 1, 1, 0},
        LifecycleCase{"TriggerDestroyedUnderThePlayer",
                      [](MatScene& s) {
                          s.MoveTo(0);
                          s.engine.Step();
                          Destroy(s.mat);
                          s.engine.Step();
                      },
                      1, 0, 1, 1},
        LifecycleCase{"ColliderComponentDestroyed",
                      [](MatScene& s) {
                          s.MoveTo(0);
                          s.engine.Step();
                          Destroy(s.playerCapsule);
                          s.engine.Step();
                      },
                      1, 1, 1, 1},
        LifecycleCase{"SceneReplacedUnderAPersistentPlayer",
                      [](MatScene& s) {
                          s.MoveTo(0);
                          s.engine.Step();
                          DontDestroyOnLoad(s.holder);
                          s.engine.ActivateScene(std::make_unique<Scene>("next", 1));
                          s.engine.Step();
                      },
                      1, 0, 1, 1},
        LifecycleCase{"TriggerGrowsToReach",
                      [](MatScene& s) {
                          s.MoveTo(3);
                          s.engine.Step();
                          s.matBox->size = {8, 2, 8};
                          s.engine.Step();
                          s.matBox->size = {2, 2, 2};
                          s.engine.Step();
                      },
                      1, 1, 1, 1},
        LifecycleCase{"TimeStoppedHoldsOffContacts",
                      [](MatScene& s) {
                          s.engine.SetTimeScale(0);
                          s.MoveTo(0);
                          s.engine.Step();
                          s.engine.Step();
                      },
                      0, 0, 0, 0}),
    [](const ::testing::TestParamInfo<LifecycleCase>& info) { return std::string(info.param.name); });

TEST(TriggerTest, BothSidesHearEveryStayAndTheOtherLayer) {
    // The carrier's dispatch reads the other collider's layer; the trigger's own object must hear the
    // contact too, and stays must come every step while they overlap.
    MatScene s;
    s.MoveTo(0);
    for (int i = 0; i < 4; ++i) s.engine.Step();
    EXPECT_EQ(s.journal.Count("mat:TriggerStay:player"), 3);
    EXPECT_EQ(s.journal.Count("player:TriggerStay:mat"), 3);
    EXPECT_EQ(s.player->GetComponent<PhysicsProbe>()->enteredLayers, std::vector<int>{10});
    EXPECT_EQ(s.mat->GetComponent<PhysicsProbe>()->enteredLayers, std::vector<int>{8});
    // Side order: the collider registered first (the mat) hears first.
    ASSERT_GE(s.journal.lines.size(), 2u);
    EXPECT_EQ(s.journal.lines[0], "mat:TriggerEnter:player");
    EXPECT_EQ(s.journal.lines[1], "player:TriggerEnter:mat");
}

TEST(TriggerTest, HandlersMayDeactivateOrDestroyDuringDispatch) {
    // The net deactivates itself inside its enter handler and a carrier destroys the good it touches:
    // neither may crash the dispatch, skip the other side's enter, or leave a contact without its exit.
    ContactJournal journal;
    Engine engine;
    GameObject* net = engine.CreateObject("net");
    net->AddComponent<SphereCollider>()->isTrigger = true;
    auto* netProbe = net->AddComponent<PhysicsProbe>();
    netProbe->journal = &journal;
    netProbe->onTriggerEnter = [net](Collider&) { net->SetActive(false); };
    GameObject* thief = engine.CreateObject("thief");
    thief->SetLayer(15);
    thief->transform.SetPosition({10, 0, 0});
    thief->AddComponent<CapsuleCollider>();
    thief->AddComponent<PhysicsProbe>()->journal = &journal;

    GameObject* good = engine.CreateObject("good");
    good->transform.SetPosition({20, 0, 0});
    good->AddComponent<BoxCollider>()->isTrigger = true;
    good->AddComponent<PhysicsProbe>()->journal = &journal;
    GameObject* carrier = engine.CreateObject("carrier");
    carrier->transform.SetPosition({30, 0, 0});
    carrier->AddComponent<SphereCollider>();
    auto* carrierProbe = carrier->AddComponent<PhysicsProbe>();
    carrierProbe->journal = &journal;
    carrierProbe->onTriggerEnter = [](Collider& other) { Destroy(&other.gameObject()); };
    engine.Step();

    thief->transform.SetPosition({0, 0, 0});
    carrier->transform.SetPosition({20, 0, 0});
    engine.Step();
    engine.Step();
    EXPECT_FALSE(net->ActiveSelf());
    EXPECT_EQ(journal.Count("net:TriggerEnter:thief"), 1);
    EXPECT_EQ(journal.Count("thief:TriggerEnter:net"), 1);
    EXPECT_EQ(journal.Count("net:TriggerExit:thief"), 1);
    EXPECT_EQ(journal.Count("thief:TriggerExit:net"), 1);
    EXPECT_EQ(journal.Count("good:TriggerEnter:carrier"), 1);
    EXPECT_EQ(journal.Count("carrier:TriggerEnter:good"), 1);
    EXPECT_EQ(journal.Count("carrier:TriggerExit:good"), 1);
    EXPECT_EQ(journal.CountPrefix("good:TriggerExit"), 0);
    EXPECT_EQ(journal.CountPrefix("thief:TriggerStay") + journal.CountPrefix("carrier:TriggerStay"), 0);
    EXPECT_EQ(Physics::World().ContactCount(), 0u);

    // A contact whose other side was destroyed by an earlier handler of the same step is never told at
    // all: the second good is gone before the carrier hears of it.
    GameObject* first = engine.CreateObject("first");
    first->transform.SetPosition({40, 0, 0});
    first->AddComponent<BoxCollider>()->isTrigger = true;
    auto* firstProbe = first->AddComponent<PhysicsProbe>();
    firstProbe->journal = &journal;
    GameObject* second = engine.CreateObject("second");
    second->transform.SetPosition({40, 0, 0.2f});
    second->AddComponent<BoxCollider>()->isTrigger = true;
    second->AddComponent<PhysicsProbe>()->journal = &journal;
    firstProbe->onTriggerEnter = [second](Collider&) { Destroy(second); };
    carrierProbe->onTriggerEnter = nullptr;
    carrier->transform.SetPosition({40, 0, 0});
    engine.Step();
    engine.Step();
    EXPECT_EQ(journal.Count("carrier:TriggerEnter:first"), 1);
    EXPECT_EQ(journal.CountPrefix("carrier:TriggerEnter:second") + journal.CountPrefix("carrier:TriggerExit:second"), 0);
    EXPECT_EQ(journal.CountPrefix("second:"), 0);
}

TEST(TriggerTest, BodyOnAParentHearsContactsOfChildColliders) {
    // A carrier with a kinematic body and its collider on a child must still hear its mats, and what it
    // carries (colliders under the same body) must not touch it.
    ContactJournal journal;
    Engine engine;
    GameObject* mat = engine.CreateObject("mat");
    auto* matBox = mat->AddComponent<BoxCollider>();
    matBox->isTrigger = true;
    GameObject* carrier = engine.CreateObject("carrier");
    carrier->AddComponent<Rigidbody>()->isKinematic = true;
    carrier->AddComponent<PhysicsProbe>()->journal = &journal;
    GameObject* feet = engine.CreateObject("feet", carrier);
    feet->AddComponent<SphereCollider>();
    GameObject* good = engine.CreateObject("good", carrier);
    good->AddComponent<BoxCollider>()->isTrigger = true;
    carrier->transform.SetPosition({10, 0, 0});
    engine.Step();
    EXPECT_TRUE(journal.lines.empty());
    carrier->transform.SetPosition({0, 0, 0});
    engine.Step();
    // Both the feet and the carried good overlap the mat; each is a contact of its own.
    EXPECT_EQ(journal.Count("carrier:TriggerEnter:mat"), 2);
    EXPECT_EQ(journal.CountPrefix("carrier:TriggerEnter:good"), 0);
    EXPECT_EQ(journal.CountPrefix("carrier:TriggerEnter:feet"), 0);
}

TEST(PhysicsLayerTest, MatrixFiltersContacts) {
    // An ignored layer pair must give no contact at all, and lifting the ignore must start it at once.
    MatScene s;
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(8, 10));
    Physics::IgnoreLayerCollision(10, 8);
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(8, 10));
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(10, 8));
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(8, 8));
    s.MoveTo(0);
    s.engine.Step();
    s.engine.Step();
    EXPECT_TRUE(s.journal.lines.empty());

    // Ignoring a pair that touches ends it like leaving.
    Physics::IgnoreLayerCollision(8, 10, false);
    s.engine.Step();
    EXPECT_EQ(s.journal.Count("mat:TriggerEnter:player"), 1);
    Physics::IgnoreLayerCollision(8, 10, true);
    s.engine.Step();
    EXPECT_EQ(s.journal.Count("mat:TriggerExit:player"), 1);

    // Layer changes at run time count: on layer 9 the player meets the mat again.
    s.player->SetLayer(9);
    s.engine.Step();
    EXPECT_EQ(s.journal.Count("mat:TriggerEnter:player"), 2);
}

TEST(PhysicsLayerTest, MatrixStopsBodiesToo) {
    // A dynamic body whose layer ignores the ground's must fall through it.
    Engine engine;
    GameObject* ball = engine.CreateObject("ball");
    ball->SetLayer(9);
    ball->AddComponent<SphereCollider>();
    ball->AddComponent<Rigidbody>();
    ball->transform.SetPosition({0, 2, 0});
    Physics::IgnoreLayerCollision(9, 0);
    engine.StepSeconds(1.5);
    EXPECT_LT(ball->transform.Position().y, -1.0f);
}

// ---------------------------------------------------------------- broad phase and determinism

uint32_t NextRand(uint32_t& state) {
    state = state * 1664525u + 1013904223u;
    return state >> 8;
}
float RandRange(uint32_t& state, float lo, float hi) { return lo + (hi - lo) * static_cast<float>(NextRand(state) % 10000) / 10000.0f; }

TEST(PhysicsBroadPhaseTest, FindsExactlyThePairsThatOverlap) {
    // The broad phase must not lose a pair (nor invent one): compare every pair it reports with a test of all
    // pairs, over mixed, turned and scaled shapes.
    Engine engine;
    uint32_t seed = 7;
    std::vector<Collider*> all;
    for (int i = 0; i < 150; ++i) {
        GameObject* o = engine.CreateObject("c" + std::to_string(i));
        o->transform.SetPosition({RandRange(seed, -12, 12), RandRange(seed, -2, 2), RandRange(seed, -12, 12)});
        o->transform.SetEulerAngles({RandRange(seed, 0, 360), RandRange(seed, 0, 360), RandRange(seed, 0, 360)});
        o->transform.SetLocalScale({RandRange(seed, 0.5f, 2), RandRange(seed, 0.5f, 2), RandRange(seed, 0.5f, 2)});
        Collider* c = nullptr;
        switch (i % 3) {
            case 0: {
                auto* b = o->AddComponent<BoxCollider>();
                b->size = {RandRange(seed, 0.2f, 3), RandRange(seed, 0.2f, 3), RandRange(seed, 0.2f, 3)};
                c = b;
                break;
            }
            case 1: {
                auto* sp = o->AddComponent<SphereCollider>();
                sp->radius = RandRange(seed, 0.2f, 1.5f);
                c = sp;
                break;
            }
            default: {
                auto* cap = o->AddComponent<CapsuleCollider>();
                cap->radius = RandRange(seed, 0.2f, 0.8f);
                cap->height = RandRange(seed, 0.5f, 4);
                cap->direction = static_cast<CapsuleDirection>((i / 3) % 3);
                c = cap;
                break;
            }
        }
        c->isTrigger = true;
        all.push_back(c);
    }
    engine.Step();
    PhysicsWorld& world = Physics::World();
    int touching = 0;
    for (size_t i = 0; i < all.size(); ++i)
        for (size_t j = i + 1; j < all.size(); ++j) {
            bool expected = ColliderShape::Contact(all[i]->WorldShape(), all[j]->WorldShape()).depth > 0;
            touching += expected;
            EXPECT_EQ(world.AreTouching(*all[i], *all[j]), expected) << all[i]->Name() << " / " << all[j]->Name();
        }
    EXPECT_GT(touching, 20);  // the scene is dense enough to mean something
    EXPECT_EQ(world.ContactCount(), static_cast<size_t>(touching));
}

std::vector<std::string> RunCrowd() {
    ContactJournal journal;
    Engine engine;
    std::vector<GameObject*> movers;
    for (int i = 0; i < 30; ++i) {
        GameObject* o = engine.CreateObject("m" + std::to_string(i));
        o->transform.SetPosition({static_cast<float>(i % 6) * 1.5f, 0, static_cast<float>(i / 6) * 1.5f});
        o->AddComponent<SphereCollider>()->isTrigger = (i % 2) == 0;
        o->AddComponent<PhysicsProbe>()->journal = &journal;
        movers.push_back(o);
    }
    for (int f = 0; f < 60; ++f) {
        for (size_t i = 0; i < movers.size(); i += 3) {
            Vec3 p = movers[i]->transform.Position();
            movers[i]->transform.SetPosition(p + Vec3{std::sin(f * 0.2f + i) * 0.3f, 0, std::cos(f * 0.1f) * 0.3f});
        }
        engine.Step();
    }
    return journal.lines;
}

TEST(PhysicsDeterminismTest, SameInputsSameCallsInTheSameOrder) {
    // Replays and tests rely on contacts arriving in one order; two identical runs must agree call by call.
    std::vector<std::string> first = RunCrowd();
    std::vector<std::string> second = RunCrowd();
    EXPECT_GT(first.size(), 100u);
    EXPECT_EQ(first, second);
}

// ---------------------------------------------------------------- ray casts

struct ShapeRayCase {
    const char* name;
    std::function<Collider*(GameObject*)> make;
    float expectedDistance;
};

void PrintTo(const ShapeRayCase& c, std::ostream* os) { *os << c.name; }

class RaycastShapeTest : public ::testing::TestWithParam<ShapeRayCase> {};

TEST_P(RaycastShapeTest, HitsTheSurfaceAtItsDistance) {
    // Each shape must be met at its surface, scale and offset included, with a normal facing the ray.
    const ShapeRayCase& k = GetParam();
    Engine engine;
    GameObject* o = engine.CreateObject("target");
    o->transform.SetPosition({0, 0, 10});
    Collider* c = k.make(o);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray{{0, 0, 0}, {0, 0, 1}}, 100, Physics::kAllLayers, hit));
    EXPECT_EQ(hit.collider, c);
    EXPECT_NEAR(hit.distance, k.expectedDistance, 1e-3f);
    EXPECT_NEAR(hit.point.z, k.expectedDistance, 1e-3f);
    EXPECT_LT(hit.normal.z, -0.99f);
    EXPECT_FALSE(Physics::Raycast(Ray{{0, 0, 0}, {0, 0, 1}}, k.expectedDistance - 0.01f, Physics::kAllLayers, hit));
    // A ray that starts inside the shape does not hit it.
    EXPECT_FALSE(Physics::Raycast(Ray{c->WorldBounds().Center(), {0, 0, 1}}, 100, Physics::kAllLayers, hit));
}

INSTANTIATE_TEST_SUITE_P(
    RaycastShapes, RaycastShapeTest,
    ::testing::Values(
        ShapeRayCase{"Box", [](GameObject* o) -> Collider* { auto* b = o->AddComponent<BoxCollider>(); b->size = {2, 2, 4}; return b; }, 8},
        ShapeRayCase{"ScaledBoxWithCentre",
                     [](GameObject* o) -> Collider* {
                         o->transform.SetLocalScale({2, 2, 2});
                         auto* b = o->AddComponent<BoxCollider>();
                         b->center = {0, 0, 1};
                         return b;
                     },
                     11},
        ShapeRayCase{"TurnedBox",
                     [](GameObject* o) -> Collider* {
                         o->transform.SetEulerAngles({0, 90, 0});
                         auto* b = o->AddComponent<BoxCollider>();
                         b->size = {6, 1, 1};  // its long side now lies along z
                         return b;
                     },
                     7},
        ShapeRayCase{"Sphere", [](GameObject* o) -> Collider* { auto* s = o->AddComponent<SphereCollider>(); s->radius = 1.5f; return s; }, 8.5f},
        ShapeRayCase{"CapsuleAlongTheRay",
                     [](GameObject* o) -> Collider* {
                         auto* c = o->AddComponent<CapsuleCollider>();
                         c->direction = CapsuleDirection::Z;
                         c->radius = 0.5f;
                         c->height = 4;
                         return c;
                     },
                     8},
        ShapeRayCase{"CapsuleAcrossTheRay",
                     [](GameObject* o) -> Collider* {
                         auto* c = o->AddComponent<CapsuleCollider>();
                         c->radius = 0.75f;
                         return c;
                     },
                     9.25f}),
    [](const ::testing::TestParamInfo<ShapeRayCase>& info) { return std::string(info.param.name); });

// A camera 10 up and 10 back looking at the origin, with a marker there and things around it.
struct MapScene {
    Engine engine;
    Camera* camera = nullptr;
    GameObject* marker = nullptr;
    GameObject* wall = nullptr;
    GameObject* floor = nullptr;

    MapScene() {
        GameObject* cam = engine.CreateObject("cam");
        cam->SetTag("MainCamera");
        camera = cam->AddComponent<Camera>();
        cam->transform.SetPosition({0, 10, -10});
        cam->transform.LookAt({0, 0, 0});
        marker = engine.CreateObject("marker");
        marker->SetLayer(20);
        auto* m = marker->AddComponent<SphereCollider>();
        m->isTrigger = true;
        // A wall between the camera and the marker, on the goods layer.
        wall = engine.CreateObject("wall");
        wall->SetLayer(9);
        wall->transform.SetPosition({0, 5, -5});
        wall->AddComponent<BoxCollider>();
        floor = engine.CreateObject("floor");
        floor->transform.SetPosition({0, -0.5f, 0});
        floor->AddComponent<BoxCollider>()->size = {50, 1, 50};
        // Keep the world's own ground plane clear of the floor's top, so that every hit has its own distance.
        Physics::World().SetGroundHeight(-2);
        engine.Step();
    }
    Vec2 ScreenCentre() const { return {Camera::ScreenWidth() * 0.5f, Camera::ScreenHeight() * 0.5f}; }
};

TEST(RaycastTest, ScreenPointHitsTheNearestColliderOnTheMask) {
    // A map tap must select what lies under the finger on the asked layers, not something nearer on another
    // layer, and not something farther behind it.
    MapScene s;
    int markersAndGround = Physics::LayerBit(20) | Physics::LayerBit(0);
    RaycastHit hit;
    ASSERT_TRUE(Physics::RaycastFromScreen(s.ScreenCentre(), markersAndGround, hit));
    EXPECT_EQ(&hit.gameObject(), s.marker);
    EXPECT_EQ(hit.gameObject().Layer(), 20);
    EXPECT_NEAR(hit.distance, std::sqrt(200.0f) - 0.5f - s.camera->nearClip, 1e-2f);

    // With the goods layer in the mask the wall in front wins.
    ASSERT_TRUE(Physics::RaycastFromScreen(s.ScreenCentre(), markersAndGround | Physics::LayerBit(9), hit));
    EXPECT_EQ(&hit.gameObject(), s.wall);

    // Leaving triggers out finds the floor under the marker; RaycastAll lists all three, nearest first.
    ASSERT_TRUE(Physics::RaycastFromScreen(s.ScreenCentre(), markersAndGround, hit, false));
    EXPECT_EQ(&hit.gameObject(), s.floor);
    Ray ray = s.camera->ScreenPointToRay(s.ScreenCentre());
    std::vector<RaycastHit> all = Physics::RaycastAll(ray, 1000);
    ASSERT_EQ(all.size(), 4u);  // wall, marker, floor, then the world's ground plane below the floor
    EXPECT_EQ(&all[0].gameObject(), s.wall);
    EXPECT_EQ(&all[1].gameObject(), s.marker);
    EXPECT_EQ(&all[2].gameObject(), s.floor);
    EXPECT_EQ(all[3].collider, &Physics::World().Ground());

    // A disabled marker is not hit; a tap beside everything meets only the ground.
    s.marker->GetComponent<SphereCollider>()->SetEnabled(false);
    ASSERT_TRUE(Physics::RaycastFromScreen(s.ScreenCentre(), Physics::LayerBit(20) | Physics::LayerBit(0), hit));
    EXPECT_EQ(&hit.gameObject(), s.floor);
    EXPECT_FALSE(Physics::RaycastFromScreen(s.ScreenCentre(), Physics::LayerBit(20), hit));
}

TEST(RaycastTest, UsesWherePositionsAreNowAndNeedsACamera) {
    // A ray cast right after code moved something must see the new place, not the last step's.
    MapScene s;
    s.marker->transform.SetPosition({30, 0, 0});
    RaycastHit hit;
    EXPECT_FALSE(Physics::RaycastFromScreen(s.ScreenCentre(), Physics::LayerBit(20), hit));
    s.marker->transform.SetPosition({0, 0, 0});
    EXPECT_TRUE(Physics::RaycastFromScreen(s.ScreenCentre(), Physics::LayerBit(20), hit));
    s.camera->SetEnabled(false);
    EXPECT_FALSE(Physics::RaycastFromScreen(s.ScreenCentre(), Physics::kAllLayers, hit));
}

// ---------------------------------------------------------------- rigid bodies

struct RestCase {
    const char* name;
    bool onBox;  // on a static box whose top is at y = 2, or on the ground
    std::function<Collider*(GameObject*)> make;
    float restY;  // the body's resting height
};

void PrintTo(const RestCase& c, std::ostream* os) { *os << c.name; }

class RigidbodyRestTest : public ::testing::TestWithParam<RestCase> {};

TEST_P(RigidbodyRestTest, FallsAndComesToRest) {
    // A dropped body must land on what is under it, stay there without sinking or jittering, and report
    // the landing once with the other's layer.
    const RestCase& k = GetParam();
    int landedOn = -1;  // declared before the engine, which its handler must not outlive
    ContactJournal journal;
    Engine engine;
    if (k.onBox) {
        GameObject* table = engine.CreateObject("table");
        table->SetLayer(16);
        table->transform.SetPosition({0, 1, 0});
        table->AddComponent<BoxCollider>()->size = {4, 2, 4};
    }
    GameObject* body = engine.CreateObject("body");
    body->transform.SetPosition({0, 6, 0});
    Collider* c = k.make(body);
    auto* rb = body->AddComponent<Rigidbody>();
    auto* probe = body->AddComponent<PhysicsProbe>();
    probe->journal = &journal;

    probe->onCollisionEnter = [&](const Collision& col) { landedOn = col.gameObject().Layer(); };
    (void)c;
    engine.StepSeconds(0.5);
    EXPECT_GT(body->transform.Position().y, k.restY + 1);  // still falling
    engine.StepSeconds(2.5);
    EXPECT_NEAR(body->transform.Position().y, k.restY, 0.02f);
    EXPECT_NEAR(rb->velocity.Length(), 0, 0.2f);
    float settled = body->transform.Position().y;
    engine.StepSeconds(2);
    EXPECT_NEAR(body->transform.Position().y, settled, 0.005f);
    std::string other = k.onBox ? "table" : "Ground";
    EXPECT_EQ(journal.Count("body:CollisionEnter:" + other), 1);
    EXPECT_EQ(journal.CountPrefix("body:CollisionExit"), 0);
    EXPECT_EQ(landedOn, k.onBox ? 16 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    RigidRest, RigidbodyRestTest,
    ::testing::Values(
        RestCase{"SphereOnGround", false, [](GameObject* o) -> Collider* { return o->AddComponent<SphereCollider>(); }, 0.5f},
        RestCase{"BoxOnGround", false,
                 [](GameObject* o) -> Collider* { auto* b = o->AddComponent<BoxCollider>(); b->size = {2, 1, 1}; return b; }, 0.5f},
        RestCase{"CapsuleOnGround", false, [](GameObject* o) -> Collider* { return o->AddComponent<CapsuleCollider>(); }, 1.0f},
        RestCase{"BoxOnStaticBox", true, [](GameObject* o) -> Collider* { return o->AddComponent<BoxCollider>(); }, 2.5f},
        RestCase{"SphereOnStaticBox", true, [](GameObject* o) -> Collider* { return o->AddComponent<SphereCollider>(); }, 2.5f},
        RestCase{"LyingCapsuleOnStaticBox", true,
                 [](GameObject* o) -> Collider* {
                     auto* c = o->AddComponent<CapsuleCollider>();
                     c->direction = CapsuleDirection::X;
                     return c;
                 },
                 2.5f}),
    [](const ::testing::TestParamInfo<RestCase>& info) { return std::string(info.param.name); });

struct ForceCase {
    const char* name;
    ForceMode mode;
    Vec3 push;
    Vec3 expectedVelocity;  // right after the push and one step, mass 2, no gravity
};

void PrintTo(const ForceCase& c, std::ostream* os) { *os << c.name; }

class RigidbodyForceTest : public ::testing::TestWithParam<ForceCase> {};

TEST_P(RigidbodyForceTest, ForceModesChangeVelocityByTheirRule) {
    // Each force mode must scale by mass and by time exactly as documented, or thrown cash flies wrong.
    const ForceCase& k = GetParam();
    Engine engine;
    GameObject* o = engine.CreateObject("note");
    o->transform.SetPosition({0, 5, 0});
    auto* rb = o->AddComponent<Rigidbody>();
    rb->mass = 2;
    rb->useGravity = false;
    rb->AddForce(k.push, k.mode);
    engine.Step(0.5);
    EXPECT_NEAR(rb->velocity.x, k.expectedVelocity.x, 1e-4f);
    EXPECT_NEAR(rb->velocity.y, k.expectedVelocity.y, 1e-4f);
    // Forces last one step; the speed then stays.
    engine.Step(0.5);
    EXPECT_NEAR(rb->velocity.x, k.expectedVelocity.x, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(RigidForces, RigidbodyForceTest,
                         ::testing::Values(ForceCase{"Force", ForceMode::Force, {8, 0, 0}, {2, 0, 0}},
                                           ForceCase{"Acceleration", ForceMode::Acceleration, {8, 0, 0}, {4, 0, 0}},
                                           ForceCase{"Impulse", ForceMode::Impulse, {8, 0, 0}, {4, 0, 0}},
                                           ForceCase{"VelocityChange", ForceMode::VelocityChange, {8, 2, 0}, {8, 2, 0}}),
                         [](const ::testing::TestParamInfo<ForceCase>& info) { return std::string(info.param.name); });

TEST(RigidbodyTest, ImpulseMovesABodyThatFrictionStops) {
    // A note kicked along the floor must travel the kick's way and come to a stop, not slide forever.
    Engine engine;
    GameObject* o = engine.CreateObject("note");
    o->transform.SetPosition({0, 0.5f, 0});
    o->AddComponent<BoxCollider>();
    auto* rb = o->AddComponent<Rigidbody>();
    engine.Step();
    rb->AddForce({0, 0, 3}, ForceMode::Impulse);
    engine.Step();
    EXPECT_GT(o->transform.Position().z, 0.04f);
    engine.StepSeconds(3);
    float z = o->transform.Position().z;
    // Friction 0.6 x g decelerates 3 m/s to rest in about 0.5 s over about 0.76 m.
    EXPECT_NEAR(z, 3.0f * 3.0f / (2 * 0.6f * 9.81f), 0.1f);
    EXPECT_NEAR(o->transform.Position().x, 0, 1e-4f);
    EXPECT_NEAR(rb->velocity.Length(), 0, 1e-3f);
}

TEST(RigidbodyTest, KinematicSwitchAndConstraints) {
    // A kinematic body must ignore gravity and forces until switched back; frozen axes must not move.
    Engine engine;
    GameObject* o = engine.CreateObject("note");
    o->transform.SetPosition({0, 5, 0});
    o->AddComponent<SphereCollider>();
    auto* rb = o->AddComponent<Rigidbody>();
    rb->isKinematic = true;
    rb->AddForce({100, 0, 0}, ForceMode::Impulse);
    engine.StepSeconds(1);
    EXPECT_EQ(o->transform.Position(), (Vec3{0, 5, 0}));
    rb->isKinematic = false;
    rb->constraints = RigidbodyConstraints::FreezePositionY;
    rb->AddForce({1, 0, 0}, ForceMode::VelocityChange);
    engine.StepSeconds(1);
    EXPECT_NEAR(o->transform.Position().y, 5, 1e-5f);
    EXPECT_NEAR(o->transform.Position().x, 1, 0.02f);
    rb->constraints = RigidbodyConstraints::None;
    engine.StepSeconds(2);
    EXPECT_NEAR(o->transform.Position().y, 0.5f, 0.02f);
}

TEST(RigidbodyTest, KinematicBodyPushesDynamicOnes) {
    // A kinematic pusher moved by code (a tween) must shove a resting dynamic body out of its way.
    Engine engine;
    GameObject* ball = engine.CreateObject("ball");
    ball->transform.SetPosition({0, 0.5f, 0});
    ball->AddComponent<SphereCollider>();
    ball->AddComponent<Rigidbody>();
    GameObject* pusher = engine.CreateObject("pusher");
    pusher->transform.SetPosition({-2, 0.5f, 0});
    pusher->AddComponent<BoxCollider>();
    pusher->AddComponent<Rigidbody>()->isKinematic = true;
    for (int i = 0; i < 60; ++i) {
        pusher->transform.SetPosition({-2 + i * 0.05f, 0.5f, 0});
        engine.Step();
    }
    // The pusher's front is at x = 1.45; the ball's centre must be at least a radius ahead of it.
    EXPECT_GE(ball->transform.Position().x, 1.45f + 0.5f - 0.02f);
}

TEST(RigidbodyTest, DroppedCashCollectsItselfOnLanding) {
    // The thief's scattered notes: solid dynamic boxes thrown by an impulse, which on touching the ground
    // turn into kinematic triggers of a bigger size that the player then walks into.
    ContactJournal journal;
    Engine engine;
    GameObject* player = engine.CreateObject("player");
    player->SetLayer(8);
    player->transform.SetPosition({3, 1, 0});
    player->AddComponent<CapsuleCollider>();
    player->AddComponent<PhysicsProbe>()->journal = &journal;

    GameObject* note = engine.CreateObject("note");
    note->transform.SetPosition({0, 2, 0});
    auto* probe = note->AddComponent<PhysicsProbe>();
    probe->journal = &journal;
    // Added at run time, as the note does on its first drop.
    auto* box = note->AddComponent<BoxCollider>();
    box->size = {2, 1, 1};
    note->SetLayer(9);
    auto* rb = note->AddComponent<Rigidbody>();
    rb->velocity = Vec3::Zero();
    rb->AddForce({-2, 1, 0}, ForceMode::Impulse);
    probe->onCollisionEnter = [&](const Collision& c) {
        if (c.gameObject().Layer() != 0 && c.gameObject().Layer() != 16) return;
        box->size = {4, 2, 4};
        box->isTrigger = true;
        rb->useGravity = false;
        rb->isKinematic = true;
    };
    ASSERT_TRUE(engine.StepUntil([&] { return rb->isKinematic; }, 120));
    EXPECT_EQ(journal.Count("note:CollisionEnter:Ground"), 1);
    EXPECT_LT(note->transform.Position().x, 0);
    // The switch to trigger ends the solid contact with the ground: Exit once, no more landings.
    engine.StepSeconds(0.5);
    EXPECT_EQ(journal.Count("note:CollisionExit:Ground"), 1);
    EXPECT_EQ(journal.Count("note:CollisionEnter:Ground"), 1);
    float restX = note->transform.Position().x;
    player->transform.SetPosition({restX + 1.5f, 1, 0});
    engine.Step();
    EXPECT_EQ(journal.Count("player:TriggerEnter:note"), 1);
    EXPECT_EQ(player->GetComponent<PhysicsProbe>()->enteredLayers, std::vector<int>{9});
}

TEST(RigidbodyTest, DynamicBodiesStackAndShareTheirMass) {
    // Two dropped boxes must end up stacked, not sunk into each other, with the lighter one on top.
    Engine engine;
    GameObject* lower = engine.CreateObject("lower");
    lower->transform.SetPosition({0, 0.5f, 0});
    lower->AddComponent<BoxCollider>();
    lower->AddComponent<Rigidbody>()->mass = 5;
    GameObject* upper = engine.CreateObject("upper");
    upper->transform.SetPosition({0.2f, 3, 0});
    upper->AddComponent<BoxCollider>();
    upper->AddComponent<Rigidbody>();
    engine.StepSeconds(3);
    EXPECT_NEAR(lower->transform.Position().y, 0.5f, 0.03f);
    EXPECT_NEAR(upper->transform.Position().y, 1.5f, 0.05f);
}
}  // namespace
namespace {

// ---------------------------------------------------------------- broad phase

struct LayoutCase {
    const char* name;
    // Places trigger boxes (centre, full size) into the list.
    std::function<void(std::vector<std::pair<Vec3, Vec3>>&)> place;
};

void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

class BroadPhaseTest : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(BroadPhaseTest, FindsEveryOverlapOnce) {
    // However colliders lie (a floor grid, a tower, one zone over everything, one far off),
    // every overlapping pair must touch after a step and no other: a missed pair is a mat that never
    // fires, a doubled one an enter counted twice.
    std::vector<std::pair<Vec3, Vec3>> boxes;
    GetParam().place(boxes);
    Engine engine;
    std::vector<BoxCollider*> colliders;
    ContactJournal journal;
    for (size_t i = 0; i < boxes.size(); ++i) {
        GameObject* o = engine.CreateObject("b" + std::to_string(i));
        o->transform.SetPosition(boxes[i].first);
        auto* box = o->AddComponent<BoxCollider>();
        box->isTrigger = true;
        box->size = boxes[i].second;
        o->AddComponent<PhysicsProbe>()->journal = &journal;
        colliders.push_back(box);
    }
    engine.Step();
    engine.Step();
    auto& world = engine.GetSystem<PhysicsWorld>();
    size_t expected = 0;
    for (size_t i = 0; i < colliders.size(); ++i) {
        for (size_t j = i + 1; j < colliders.size(); ++j) {
            bool overlap = ColliderShape::Contact(colliders[i]->WorldShape(), colliders[j]->WorldShape()).depth > 0;
            expected += overlap;
            ASSERT_EQ(world.AreTouching(*colliders[i], *colliders[j]), overlap) << i << " and " << j;
        }
    }
    EXPECT_EQ(world.ContactCount(), expected);
    // Two steps: each pair entered once and stayed once on each side.
    EXPECT_EQ(static_cast<size_t>(journal.CountPrefix("b")), 4 * expected);
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, BroadPhaseTest,
    ::testing::Values(
        LayoutCase{"FloorGridWithCarriers",
                   [](std::vector<std::pair<Vec3, Vec3>>& out) {
                       for (int x = 0; x < 12; ++x)
                           for (int z = 0; z < 12; ++z) out.push_back({{2.0f * x, 0, 2.0f * z}, {1.2f, 1, 1.2f}});
                       for (int i = 0; i < 20; ++i) out.push_back({{1.3f * i, 0.2f, 0.9f * i}, {0.8f, 0.8f, 0.8f}});
                   }},
        LayoutCase{"TowerAlongY",
                   [](std::vector<std::pair<Vec3, Vec3>>& out) {
                       for (int i = 0; i < 60; ++i) out.push_back({{0.1f * (i % 3), 0.7f * i, 0}, {1, 1, 1}});
                   }},
        LayoutCase{"ZoneOverEverythingAndOneFarOff",
                   [](std::vector<std::pair<Vec3, Vec3>>& out) {
                       for (int i = 0; i < 50; ++i) out.push_back({{1.5f * (i % 10), 0, 1.5f * (i / 10)}, {1, 1, 1}});
                       out.push_back({{7, 0, 3}, {40, 4, 40}});
                       out.push_back({{7, 0, 3}, {30, 2, 30}});
                       out.push_back({{1e9f, 0, 0}, {1, 1, 1}});
                       out.push_back({{1e9f, 0, 0.5f}, {1, 1, 1}});
                   }}));
}  // namespace
