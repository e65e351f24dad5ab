// Navigation over small purpose-built floors: agents reaching destinations around obstacles, obstacles cut
// and lifted at run time, direct moves held at edges, destinations snapped to the mesh, stopping, placement,
// heights and repeatability.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/navigation/Navigation.h"

namespace {

constexpr int kMaxSteps = 60 * 30;  // half a minute of frames: every walk here takes a few seconds

class NavigationTest : public ::testing::Test {
protected:
    NavigationWorld& World() { return engine.GetSystem<NavigationWorld>(); }

    GameObject* Surface(Vec3 position, Vec3 size, bool walkable = true) {
        GameObject* o = engine.CreateObject(walkable ? "Floor" : "Wall");
        o->SetActive(false);
        o->transform.SetPosition(position);
        auto* s = o->AddComponent<NavMeshSurface>();
        s->size = size;
        s->walkable = walkable;
        o->SetActive(true);
        return o;
    }

    NavMeshObstacle* Obstacle(Vec3 position, Vec3 size, bool active = true) {
        GameObject* o = engine.CreateObject("Obstacle");
        o->SetActive(false);
        o->transform.SetPosition(position);
        auto* ob = o->AddComponent<NavMeshObstacle>();
        ob->size = size;
        o->SetActive(active);
        return ob;
    }

    NavMeshAgent* Agent(Vec3 position, float stoppingDistance = 0) {
        GameObject* o = engine.CreateObject("Agent");
        o->SetActive(false);
        o->transform.SetPosition(position);
        auto* a = o->AddComponent<NavMeshAgent>();
        a->stoppingDistance = stoppingDistance;
        o->SetActive(true);
        return a;
    }

    static Vec3 Pos(const NavMeshAgent* a) { return a->transform().Position(); }

    static bool Arrived(const NavMeshAgent* a) {
        return !a->pathPending() && !a->hasPath() && a->velocity() == Vec3{} &&
               a->remainingDistance() <= std::max(a->stoppingDistance, 0.05f);
    }

    // Steps until the agent arrives, calling `each` after every frame; whether it arrived.
    bool WalkUntilArrived(NavMeshAgent* a, const std::function<void()>& each = {}) {
        return engine.StepUntil(
            [&] {
                if (each) each();
                return Arrived(a);
            },
            kMaxSteps);
    }

    Engine engine;
};

// ---------------------------------------------------------------- arrival

class NavArrivalTest : public NavigationTest, public ::testing::WithParamInterface<float> {};

TEST_P(NavArrivalTest, WalksAroundObstacleAndStopsDeadWithinStoppingDistance) {
    // Guards against agents that cut through obstacles, creep forever near the end, or report a non-zero
    // velocity after arriving (characters that wait for an exact zero would never arrive).
    const float stop = GetParam();
    Surface({0, 0, 0}, {24, 0, 16});
    Obstacle({0, 0.5f, 0}, {2, 1, 8});
    NavMeshAgent* a = Agent({-8, 0, 0}, stop);
    const Vec3 target{8, 0, 0};
    ASSERT_TRUE(a->SetDestination(target));
    EXPECT_TRUE(a->pathPending());

    float widest = 0;
    bool crossedObstacle = false;
    ASSERT_TRUE(WalkUntilArrived(a, [&] {
        Vec3 p = Pos(a);
        widest = std::max(widest, std::fabs(p.z));
        // The box spans |x| <= 1, |z| <= 4; an agent centre keeps about its radius (0.5) from it.
        if (std::fabs(p.x) < 1.3f && std::fabs(p.z) < 4.3f) crossedObstacle = true;
    }));
    EXPECT_FALSE(crossedObstacle);
    EXPECT_GE(widest, 4.3f) << "the agent must have gone round the obstacle";
    EXPECT_LE(a->remainingDistance(), std::max(stop, 0.05f));
    EXPECT_LE(Vec3::Distance(Pos(a), target), std::max(stop, 0.05f) + 0.01f);
    EXPECT_EQ(a->velocity(), (Vec3{0, 0, 0}));

    // Arrived agents stay put and keep reading exactly zero.
    Vec3 rest = Pos(a);
    engine.StepSeconds(0.5);
    EXPECT_EQ(a->velocity(), (Vec3{0, 0, 0}));
    EXPECT_EQ(Pos(a), rest);
}

INSTANTIATE_TEST_SUITE_P(Navigation, NavArrivalTest, ::testing::Values(0.0f, 0.5f, 2.0f),
                         [](const auto& info) { return "Stop" + std::to_string(static_cast<int>(info.param * 10)); });

TEST_F(NavigationTest, PathIsPendingUntilPlannedThenRemainingDistanceFollowsThePath) {
    // Guards against a remaining distance read as arrival before any path exists.
    Surface({0, 0, 0}, {24, 0, 16});
    NavMeshAgent* a = Agent({-8, 0, 0});
    ASSERT_TRUE(a->SetDestination({8, 0, 0}));
    EXPECT_TRUE(a->pathPending());
    EXPECT_FALSE(a->hasPath());
    EXPECT_TRUE(std::isinf(a->remainingDistance()));
    ASSERT_TRUE(engine.StepUntil([&] { return !a->pathPending(); }, 10));
    EXPECT_TRUE(a->hasPath());
    EXPECT_NEAR(a->remainingDistance(), 16.0f, 0.3f);
    float before = a->remainingDistance();
    engine.StepSeconds(1.0);
    EXPECT_LT(a->remainingDistance(), before - 1.0f);
}

// ---------------------------------------------------------------- carving at run time

struct CorridorCase {
    const char* name;
    std::function<void(NavigationTest&, NavMeshObstacle* north, NavMeshObstacle* south)> beforeWalk;
    std::function<void(NavMeshAgent*, NavMeshObstacle* north)> duringWalk;  // every frame
    bool expectNorth;
};

void PrintTo(const CorridorCase& c, std::ostream* os) { *os << c.name; }

class NavCorridorTest : public NavigationTest, public ::testing::WithParamInterface<CorridorCase> {
public:
    void Step(int frames) {
        for (int i = 0; i < frames; ++i) engine.Step();
    }
    void MoveObstacle(NavMeshObstacle* o, Vec3 to) { o->transform().SetPosition(to); }
};

TEST_P(NavCorridorTest, TakesTheCorridorThatIsOpen) {
    // Guards against obstacles switched at run time not reaching the mesh: a blocked corridor must send the
    // agent the other way, and a lifted one must let it through again.
    const CorridorCase& c = GetParam();
    // Two corridors, north (z 1..7) and south (z -7..-1), either side of a wall; the start favours north.
    Surface({0, 0, 0}, {24, 0, 14});
    Surface({0, 1, 0}, {14, 2, 2}, false);
    NavMeshObstacle* north = Obstacle({0, 0.5f, 4}, {1, 1, 6.5f}, false);
    NavMeshObstacle* south = Obstacle({0, 0.5f, -4}, {1, 1, 6.5f}, false);
    NavMeshAgent* a = Agent({-10, 0, 1.5f});
    engine.Step();
    if (c.beforeWalk) c.beforeWalk(*this, north, south);
    ASSERT_TRUE(a->SetDestination({10, 0, 1.5f}));

    float zAtMiddle = 0;
    bool passedMiddle = false;
    ASSERT_TRUE(WalkUntilArrived(a, [&] {
        if (c.duringWalk) c.duringWalk(a, north);
        if (!passedMiddle && Pos(a).x >= 0) {
            passedMiddle = true;
            zAtMiddle = Pos(a).z;
        }
    }));
    ASSERT_TRUE(passedMiddle);
    if (c.expectNorth) EXPECT_GT(zAtMiddle, 1.0f);
    else EXPECT_LT(zAtMiddle, -1.0f);
    EXPECT_NEAR(Pos(a).x, 10.0f, 0.1f);
}

const CorridorCase kCorridorCases[] = {
    {"BothOpen", nullptr, nullptr, true},
    {"NorthBlockedBeforeStart",
     [](NavigationTest&, NavMeshObstacle* north, NavMeshObstacle*) { north->gameObject().SetActive(true); },
     nullptr, false},
    {"NorthBlockedWhileWalking", nullptr,
     [](NavMeshAgent* a, NavMeshObstacle* north) {
         if (a->transform().Position().x > -8.5f) north->gameObject().SetActive(true);
     },
     false},
    {"NorthBlockedThenLifted",
     [](NavigationTest& t, NavMeshObstacle* north, NavMeshObstacle*) {
         north->gameObject().SetActive(true);
         static_cast<NavCorridorTest&>(t).Step(1);
         north->SetEnabled(false);
     },
     nullptr, true},
    {"ObstacleMovedFromSouthToNorth",
     [](NavigationTest& t, NavMeshObstacle* north, NavMeshObstacle* south) {
         auto& ct = static_cast<NavCorridorTest&>(t);
         south->gameObject().SetActive(true);
         ct.Step(1);
         // Moved, it is lifted at once and cut again where it stands once still for half a second.
         ct.MoveObstacle(south, north->transform().Position());
         ct.Step(40);
     },
     nullptr, false},
};

INSTANTIATE_TEST_SUITE_P(Navigation, NavCorridorTest, ::testing::ValuesIn(kCorridorCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- direct moves

struct EdgeCase {
    const char* name;
    std::function<void(NavigationTest&)> build;
    Vec3 direction;  // of the moves, unit length
    float edge;      // distance from the start to the face the agent runs into, along `direction`
};

void PrintTo(const EdgeCase& c, std::ostream* os) { *os << c.name; }

class NavMoveTest : public NavigationTest, public ::testing::WithParamInterface<EdgeCase> {
public:
    using NavigationTest::Obstacle;
    using NavigationTest::Surface;
};

TEST_P(NavMoveTest, MoveIntoABlockStopsAtItsEdge) {
    // Guards against direct moves (the player's joystick) walking off the floor or through walls and
    // obstacles.
    const EdgeCase& c = GetParam();
    Surface({0, 0, 0}, {20, 0, 10});
    if (c.build) c.build(*this);
    NavMeshAgent* a = Agent({0, 0, 0});
    engine.Step();
    auto along = [&] { return Vec3::Dot(Pos(a), c.direction); };
    for (int i = 0; i < 200; ++i) {
        ASSERT_TRUE(a->Move(c.direction * 0.1f));
        EXPECT_LT(along(), c.edge - 0.35f) << "frame " << i;
        engine.Step();
    }
    // Held about an agent radius (0.5) off the face, give or take a cell, and not slid along it further than
    // the cells of an oblique face allow.
    EXPECT_GT(along(), c.edge - 0.8f);
    Vec3 p = Pos(a);
    EXPECT_LT((Vec3{p.x, 0, p.z} - c.direction * along()).Length(), 0.25f);
    EXPECT_NEAR(p.y, 0.0f, 0.02f);
}

// A 30-degree turn: the box's local x axis in the world.
const Vec3 kTurned{std::cos(30 * kDeg2Rad), 0, -std::sin(30 * kDeg2Rad)};

const EdgeCase kEdgeCases[] = {
    {"FloorEdge", nullptr, {1, 0, 0}, 10.0f},
    {"Wall", [](NavigationTest& t) { static_cast<NavMoveTest&>(t).Surface({4.5f, 1, 0}, {1, 2, 10}, false); },
     {1, 0, 0}, 4.0f},
    {"CarvedObstacle", [](NavigationTest& t) { static_cast<NavMoveTest&>(t).Obstacle({4.5f, 0.5f, 0}, {1, 1, 12}); },
     {1, 0, 0}, 4.0f},
    {"QuarterTurnedObstacle",
     [](NavigationTest& t) {
         // A long box turned a quarter round lies across the floor, its face at x = 4.
         NavMeshObstacle* o = static_cast<NavMoveTest&>(t).Obstacle({4.5f, 0.5f, 0}, {12, 1, 1});
         o->transform().SetEulerAngles({0, 90, 0});
     },
     {1, 0, 0}, 4.0f},
    {"ObliqueObstacle",
     [](NavigationTest& t) {
         // Turned 30 degrees and met face on along its own x axis.
         NavMeshObstacle* o = static_cast<NavMoveTest&>(t).Obstacle(kTurned * 4.5f + Vec3{0, 0.5f, 0}, {1, 1, 14});
         o->transform().SetEulerAngles({0, 30, 0});
     },
     kTurned, 4.0f},
};

INSTANTIATE_TEST_SUITE_P(Navigation, NavMoveTest, ::testing::ValuesIn(kEdgeCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(NavigationTest, StandingAgentStillMovesAfterItsTileIsRebuilt) {
    // Guards against an idle agent (the player) left on polygons that an obstacle switched nearby replaced.
    Surface({0, 0, 0}, {20, 0, 10});
    NavMeshObstacle* o = Obstacle({3, 0.5f, 0}, {1, 1, 1});
    NavMeshAgent* a = Agent({0, 0, 0});
    engine.Step();
    o->SetEnabled(false);
    ASSERT_TRUE(a->Move({-0.5f, 0, 0}));
    engine.Step();
    o->SetEnabled(true);
    engine.Step();
    for (int i = 0; i < 30; ++i) {
        ASSERT_TRUE(a->Move({0.1f, 0, 0}));
        engine.Step();
    }
    // From -0.5, three units toward the re-cut box: held where its face, grown by the radius, lies (x = 2).
    EXPECT_NEAR(Pos(a).x, 2.0f, 0.01f);
    ASSERT_TRUE(a->SetDestination({-5, 0, 0}));
    ASSERT_TRUE(WalkUntilArrived(a));
}

TEST_F(NavigationTest, MoveNeedsAnAgentOnTheMesh) {
    // Guards against direct moves of a switched-off agent silently teleporting it.
    Surface({0, 0, 0}, {20, 0, 10});
    NavMeshAgent* a = Agent({0, 0, 0});
    a->SetEnabled(false);
    EXPECT_FALSE(a->Move({1, 0, 0}));
    EXPECT_EQ(Pos(a), (Vec3{0, Pos(a).y, 0}));
}

// ---------------------------------------------------------------- destinations off the mesh

struct SnapCase {
    const char* name;
    Vec3 target;
    bool accepted;
};

void PrintTo(const SnapCase& c, std::ostream* os) { *os << c.name; }

class NavSnapTest : public NavigationTest, public ::testing::WithParamInterface<SnapCase> {};

TEST_P(NavSnapTest, DestinationOffTheMeshIsSnappedOrRefused) {
    // Guards against destinations inside walls or past the floor leaving agents walking forever, and against
    // far-off destinations being accepted.
    const SnapCase& c = GetParam();
    Surface({0, 0, 0}, {20, 0, 10});
    Surface({5, 1, 0}, {2, 2, 10}, false);  // a wall across the floor, x 4..6
    NavMeshAgent* a = Agent({0, 0, 0});
    engine.Step();
    Vec3 start = Pos(a);
    ASSERT_EQ(a->SetDestination(c.target), c.accepted);
    if (!c.accepted) {
        EXPECT_FALSE(a->pathPending());
        EXPECT_FALSE(a->hasPath());
        EXPECT_EQ(a->remainingDistance(), 0.0f);
        engine.StepSeconds(1.0);
        EXPECT_EQ(Pos(a), start);
        EXPECT_EQ(a->velocity(), (Vec3{0, 0, 0}));
        return;
    }
    Vec3 d = a->destination();
    Vec3 onMesh;
    ASSERT_TRUE(World().ClosestPoint(d, onMesh, {0.01f, 0.5f, 0.01f}));
    EXPECT_LT(Vec3::Distance(d, onMesh), 0.01f) << "the destination must lie on the mesh";
    EXPECT_LT(Vec3::Distance(d, c.target), 4.0f);
    ASSERT_TRUE(WalkUntilArrived(a));
    EXPECT_LE(Vec3::Distance(Pos(a), d), 0.06f);
}

const SnapCase kSnapCases[] = {
    {"PastTheFloorEdge", {-2, 0, 7}, true},
    {"InsideAWall", {4.6f, 0, 1}, true},
    {"AboveTheFloor", {-3, 1.5f, 2}, true},
    {"FarPastTheFloor", {-2, 0, 30}, false},
    {"FarAboveTheFloor", {-2, 12, 0}, false},
};

INSTANTIATE_TEST_SUITE_P(Navigation, NavSnapTest, ::testing::ValuesIn(kSnapCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- stopping, switching off, placing

TEST_F(NavigationTest, StoppedAgentHoldsStillWithZeroVelocityAndResumes) {
    // Guards against isStopped leaving the agent drifting or forgetting where it was going.
    Surface({0, 0, 0}, {24, 0, 16});
    NavMeshAgent* a = Agent({-8, 0, 0});
    ASSERT_TRUE(a->SetDestination({8, 0, 0}));
    engine.StepSeconds(1.0);
    ASSERT_GT(a->velocity().SqrLength(), 1.0f);
    a->isStopped = true;
    EXPECT_EQ(a->velocity(), (Vec3{0, 0, 0}));
    engine.Step();
    Vec3 held = Pos(a);
    engine.StepSeconds(1.0);
    EXPECT_EQ(Pos(a), held);
    EXPECT_EQ(a->velocity(), (Vec3{0, 0, 0}));
    EXPECT_TRUE(a->hasPath());
    EXPECT_GT(a->remainingDistance(), 1.0f);
    a->isStopped = false;
    ASSERT_TRUE(WalkUntilArrived(a));
    EXPECT_NEAR(Pos(a).x, 8.0f, 0.06f);
}

TEST_F(NavigationTest, SettingVelocityToZeroHaltsThenTheAgentWalksOn) {
    // Guards against a zeroed velocity being ignored (a caught thief must halt at once).
    Surface({0, 0, 0}, {24, 0, 16});
    NavMeshAgent* a = Agent({-8, 0, 0});
    ASSERT_TRUE(a->SetDestination({8, 0, 0}));
    engine.StepSeconds(1.0);
    a->SetVelocity({});
    EXPECT_EQ(a->velocity(), (Vec3{0, 0, 0}));
    Vec3 before = Pos(a);
    engine.Step();
    // One frame of acceleration from rest: at most 8 units/s^2 over 1/60 s.
    EXPECT_LT(Vec3::Distance(Pos(a), before), 8.0f / 60.0f / 60.0f * 2.0f);
    ASSERT_TRUE(WalkUntilArrived(a));
}

TEST_F(NavigationTest, DisabledAgentLeavesTheCrowdAndForgetsItsDestination) {
    // Guards against a switched-off agent still moving, blocking others or walking on when switched back on.
    Surface({0, 0, 0}, {24, 0, 16});
    NavMeshAgent* a = Agent({-8, 0, 0});
    NavMeshAgent* other = Agent({0, 0, 5});
    ASSERT_TRUE(a->SetDestination({8, 0, 0}));
    engine.StepSeconds(0.5);
    EXPECT_EQ(World().AgentsOnMesh(), 2);
    a->SetEnabled(false);
    EXPECT_EQ(World().AgentsOnMesh(), 1);
    EXPECT_FALSE(a->isOnNavMesh());
    EXPECT_EQ(a->velocity(), (Vec3{0, 0, 0}));
    EXPECT_FALSE(a->SetDestination({8, 0, 0}));
    Vec3 held = Pos(a);
    engine.StepSeconds(1.0);
    EXPECT_EQ(Pos(a), held);

    // Placed by hand while off, it joins the crowd there when switched on, with no destination.
    a->transform().SetPosition({-4, 0, -4});
    a->SetEnabled(true);
    EXPECT_TRUE(a->isOnNavMesh());
    EXPECT_FALSE(a->hasPath());
    engine.StepSeconds(0.5);
    EXPECT_NEAR(Pos(a).x, -4.0f, 0.01f);
    EXPECT_NEAR(Pos(a).z, -4.0f, 0.01f);
    a->gameObject().SetActive(false);
    EXPECT_EQ(World().AgentsOnMesh(), 1);
    EXPECT_TRUE(other->isOnNavMesh());
}

TEST_F(NavigationTest, WarpAndHandPlacementMoveTheAgentAndKeepItsDestination) {
    // Guards against placements (spawn points, pooled characters) that the agent ignores or that drop its
    // destination.
    Surface({0, 0, 0}, {24, 0, 16});
    NavMeshAgent* a = Agent({-8, 0, 0});
    ASSERT_TRUE(a->SetDestination({8, 0, 0}));
    engine.StepSeconds(0.5);
    ASSERT_TRUE(a->Warp({2, 1.5f, 5}));  // above the floor: put down on it
    EXPECT_NEAR(Pos(a).x, 2.0f, 0.01f);
    EXPECT_NEAR(Pos(a).y, 0.0f, 0.02f);
    EXPECT_NEAR(Pos(a).z, 5.0f, 0.01f);
    EXPECT_FALSE(a->Warp({40, 0, 0}));
    EXPECT_NEAR(Pos(a).x, 2.0f, 0.01f);

    a->transform().SetPosition({-6, 0, -6});
    engine.Step();
    EXPECT_LT(Vec3::Distance(Pos(a), {-6, 0, -6}), 0.2f);
    ASSERT_TRUE(WalkUntilArrived(a));
    EXPECT_NEAR(Pos(a).x, 8.0f, 0.06f);
}

// ---------------------------------------------------------------- heights, turning, scenes

struct HeightCase {
    const char* name;
    Vec3 floorPosition;
    Vec3 floorSize;
    float top;
};

void PrintTo(const HeightCase& c, std::ostream* os) { *os << c.name; }

class NavHeightTest : public NavigationTest, public ::testing::WithParamInterface<HeightCase> {};

TEST_P(NavHeightTest, TransformHeightFollowsTheFloor) {
    // Guards against characters floating above or sinking into the floor they walk on.
    const HeightCase& c = GetParam();
    Surface(c.floorPosition, c.floorSize);
    NavMeshAgent* a = Agent({-3, c.top + 1.2f, 0});
    EXPECT_NEAR(Pos(a).y, c.top, 0.02f);
    ASSERT_TRUE(a->SetDestination({3, c.top, 1}));
    ASSERT_TRUE(WalkUntilArrived(a, [&] { EXPECT_NEAR(Pos(a).y, c.top, 0.02f); }));
}

const HeightCase kHeightCases[] = {
    {"PlaneAtZero", {0, 0, 0}, {12, 0, 8}, 0.0f},
    {"BoxTopAtOne", {0, 0.5f, 0}, {12, 1, 8}, 1.0f},
    {"PlaneBelowZero", {0, -3, 0}, {12, 0, 8}, -3.0f},
};

INSTANTIATE_TEST_SUITE_P(Navigation, NavHeightTest, ::testing::ValuesIn(kHeightCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(NavigationTest, ObjectTurnsTowardItsMovementOnlyWhenAsked) {
    // Guards against characters walking sideways, and against turning that overrides scripted facing.
    Surface({0, 0, 0}, {24, 0, 16});
    NavMeshAgent* turning = Agent({-8, 0, -3});
    NavMeshAgent* fixed = Agent({-8, 0, 3});
    fixed->updateRotation = false;
    ASSERT_TRUE(turning->SetDestination({8, 0, -3}));
    ASSERT_TRUE(fixed->SetDestination({8, 0, 3}));
    engine.StepSeconds(2.0);
    EXPECT_GT(turning->transform().Forward().x, 0.95f);
    EXPECT_NEAR(fixed->transform().Forward().z, 1.0f, 1e-5f);
}

TEST_F(NavigationTest, NewSceneGetsItsOwnMesh) {
    // Guards against a mesh left over from the previous scene.
    Surface({0, 0, 0}, {10, 0, 10});
    NavMeshAgent* first = Agent({0, 0, 0});
    EXPECT_TRUE(first->isOnNavMesh());

    auto scene = std::make_unique<Scene>("Elsewhere", 1);
    auto floor = std::make_unique<GameObject>("Floor");
    floor->transform.SetPosition({100, 0, 0});
    floor->AddComponent<NavMeshSurface>()->size = {10, 0, 10};
    scene->AddRoot(std::move(floor));
    auto walker = std::make_unique<GameObject>("Walker");
    walker->transform.SetPosition({97, 0, 0});
    auto* a = walker->AddComponent<NavMeshAgent>();
    scene->AddRoot(std::move(walker));
    engine.ActivateScene(std::move(scene));

    ASSERT_TRUE(a->isOnNavMesh());
    EXPECT_FALSE(a->SetDestination({0, 0, 0})) << "the old floor is gone";
    ASSERT_TRUE(a->SetDestination({103, 0, 2}));
    ASSERT_TRUE(WalkUntilArrived(a));
    EXPECT_NEAR(Pos(a).x, 103.0f, 0.06f);
}

// ---------------------------------------------------------------- repeatability

std::vector<Vec3> RunCrossing() {
    Engine engine;
    auto add = [&](const char* name, Vec3 p) {
        GameObject* o = engine.CreateObject(name);
        o->transform.SetPosition(p);
        return o;
    };
    add("Floor", {0, 0, 0})->AddComponent<NavMeshSurface>()->size = {30, 0, 20};
    auto* ob = add("Crate", {0, 0.5f, 0})->AddComponent<NavMeshObstacle>();
    ob->size = {3, 1, 3};
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < 12; ++i) {
        float z = -7.0f + static_cast<float>(i) * 1.3f;
        agents.push_back(add("Agent", {i % 2 ? 12.0f : -12.0f, 0, z})->AddComponent<NavMeshAgent>());
    }
    for (int i = 0; i < 12; ++i) agents[static_cast<size_t>(i)]->SetDestination({i % 2 ? -12.0f : 12.0f, 0, -agents[static_cast<size_t>(i)]->transform().Position().z});
    for (int f = 0; f < 400; ++f) engine.Step();
    std::vector<Vec3> out;
    for (auto* a : agents) out.push_back(a->transform().Position());
    return out;
}

TEST(NavigationRepeatTest, SameSceneGivesTheSamePositions) {
    // Guards against hidden state (timers, pointers, hash order) making crowd runs differ.
    std::vector<Vec3> first = RunCrossing();
    std::vector<Vec3> second = RunCrossing();
    ASSERT_EQ(first.size(), second.size());
    for (size_t i = 0; i < first.size(); ++i) EXPECT_EQ(first[i], second[i]) << "agent " << i;
}

}  // namespace
