// Navigation at mart scale: a floor switched on after the build rebuilds only its tiles (and gives the same
// mesh a full build would), and the crowd holds as many agents as the scene brings.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/navigation/Navigation.h"

namespace {

class NavigationSurfaceTest : public ::testing::Test {
protected:
    NavigationWorld& World() { return engine.GetSystem<NavigationWorld>(); }

    NavMeshSurface* Surface(Vec3 position, Vec3 size, bool enabled) {
        GameObject* o = engine.CreateObject("Floor");
        o->transform.SetPosition(position);
        auto* s = o->AddComponent<NavMeshSurface>();
        s->size = size;
        s->SetEnabled(enabled);
        return s;
    }

    NavMeshAgent* Agent(Vec3 position) {
        GameObject* o = engine.CreateObject("Agent");
        o->SetActive(false);
        o->transform.SetPosition(position);
        auto* a = o->AddComponent<NavMeshAgent>();
        o->SetActive(true);
        return a;
    }

    Engine engine{EngineOptions{3, 1.0 / 60.0}};
};

// Where an agent is after walking into the second floor, which is switched on at `enableFrame` (-1: on from
// the start); and the builds it took.
struct WalkResult {
    Vec3 end;
    int builds = 0;
    int tiles = 0;
};

WalkResult WalkOntoSecondFloor(int enableFrame) {
    Engine engine{EngineOptions{3, 1.0 / 60.0}};
    auto surface = [&](Vec3 p, bool on) {
        GameObject* o = engine.CreateObject("Floor");
        o->transform.SetPosition(p);
        auto* s = o->AddComponent<NavMeshSurface>();
        s->size = {40, 0, 40};
        s->SetEnabled(on);
        return s;
    };
    surface({0, 0, 0}, true);
    NavMeshSurface* second = surface({40, 0, 0}, enableFrame < 0);
    GameObject* o = engine.CreateObject("Agent");
    o->transform.SetPosition({-10, 0, 3});
    auto* agent = o->AddComponent<NavMeshAgent>();
    for (int f = 0; f < 1200; ++f) {
        if (f == enableFrame) second->SetEnabled(true);
        if (f == 20) agent->SetDestination({45, 0, -6});
        engine.Step();
    }
    auto& world = engine.GetSystem<NavigationWorld>();
    return {agent->transform().Position(), world.MeshBuilds(), world.TileRebuilds()};
}

TEST(NavigationSurfaceSwitchTest, AFloorSwitchedOnLaterRebuildsOnlyItsTilesAndMatchesAFullBuild) {
    // Guards against a store floor unlocked in play that rebuilds the whole mesh in one frame, or that gives
    // agents a different mesh from the one a build with it switched on would.
    WalkResult fromStart = WalkOntoSecondFloor(-1);
    WalkResult later = WalkOntoSecondFloor(10);
    EXPECT_EQ(fromStart.builds, 1);
    EXPECT_EQ(fromStart.tiles, 0);
    EXPECT_EQ(later.builds, 1);
    // The second floor spans 5 x 5 tiles of 8 units; with the borders they share, at most 7 x 7 are built
    // again, out of the 11 x 6 of the whole grid.
    EXPECT_GT(later.tiles, 0);
    EXPECT_LE(later.tiles, 7 * 7);
    EXPECT_GT(later.end.x, 40.0f);  // it reached the second floor
    EXPECT_EQ(later.end, fromStart.end);
}

TEST_F(NavigationSurfaceTest, AFloorOffTheGridStillGetsAFullBuild) {
    // Guards against a surface made after the build, outside the grid, being ignored.
    Surface({0, 0, 0}, {20, 0, 20}, true);
    NavMeshAgent* agent = Agent({0, 0, 0});
    engine.Step();
    ASSERT_EQ(World().MeshBuilds(), 1);
    Surface({60, 0, 0}, {20, 0, 20}, true);
    engine.Step();
    EXPECT_EQ(World().MeshBuilds(), 2);
    Vec3 onMesh;
    EXPECT_TRUE(World().ClosestPoint({60, 0, 0}, onMesh, {1, 1, 1}));
    EXPECT_TRUE(agent->isOnNavMesh());
}

struct CrowdCase {
    const char* name;
    int maxAgents;       // the setting
    int atStart;         // agents in the scene when the mesh is built
    int added;           // agents added after that
    int onMesh;          // agents that get onto the mesh
};

class CrowdSizeTest : public NavigationSurfaceTest, public ::testing::WithParamInterface<CrowdCase> {};

TEST_P(CrowdSizeTest, TheCrowdHoldsWhatTheSceneBrings) {
    // Guards against a fixed crowd cap that leaves a big mart's customers standing, and a fixed setting
    // that is not kept.
    const CrowdCase& c = GetParam();
    World().SetMaxAgents(c.maxAgents);
    Surface({0, 0, 0}, {80, 0, 80}, true);
    auto place = [&](int i) { return Agent({-38 + 2.0f * static_cast<float>(i % 39), 0, -38 + 2.0f * (i / 39)}); };
    for (int i = 0; i < c.atStart; ++i) place(i);
    engine.Step();
    for (int i = 0; i < c.added; ++i) place(c.atStart + i);
    engine.Step();
    EXPECT_EQ(World().AgentsOnMesh(), c.onMesh);
    EXPECT_EQ(World().MeshBuilds(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Navigation, CrowdSizeTest,
    ::testing::Values(CrowdCase{"SizedFromTheScene", 0, 600, 0, 600}, CrowdCase{"GrowsWhenFull", 0, 10, 500, 510},
                      CrowdCase{"FixedCapIsKept", 12, 10, 5, 12}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
