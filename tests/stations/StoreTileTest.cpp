// Store tiles: hidden until unlocked, models popping in one after another, obstacles refreshed after
// them, the upgrade menu once per installation, and a saved tile shown at once after a restart.

#include <gtest/gtest.h>

#include <string>

#include "game/stations/StoreTileController.h"
#include "platform/storage/Prefs.h"
#include "tests/stations/MartFixture.h"

using namespace martfixture;

namespace {

// A tile of five models with three effects and one obstacle on its wall, and a second tile of none.
const std::string kTiles = R"(
  {"name": "StoreTile_1", "pos": [10, 0, 0], "components": [{"type": "StoreTileController", "fields": {
      "modelTransformList": ["@./M0", "@./M1", "@./M2", "@./M3", "@./Wall"],
      "particleTypeList": ["Small", "Big", "Small"],
      "navMeshObstacles": ["@./Wall#NavMeshObstacle"]}}],
   "children": [{"name": "M0"}, {"name": "M1"}, {"name": "M2"}, {"name": "M3"},
                {"name": "Wall", "components": [{"type": "NavMeshObstacle"}]}]},
  {"name": "StoreTile_2", "pos": [-10, 0, 0], "components": [{"type": "StoreTileController"}]})";

// A floor at the origin and a tile beside it whose model is the floor piece it opens.
const std::string kFloorAndTile = R"(
  {"name": "Floor", "components": [{"type": "NavMeshSurface", "fields": {"size": [40, 0, 40]}}]},
  {"name": "StoreTile_East", "components": [{"type": "StoreTileController", "fields": {
      "modelTransformList": ["@./EastFloor"]}}],
   "children": [{"name": "EastFloor", "pos": [40, 0, 0],
                 "components": [{"type": "NavMeshSurface", "fields": {"size": [40, 0, 40]}}]}]})";

class StoreTileTest : public MartFloor {
protected:
    bool OpenTiles() { return Open(MartText("Store2", kTiles)); }
    StoreTileController* Tile(const char* name) { return Get<StoreTileController>(name); }
    static float Scale(StoreTileController& tile, size_t i) {
        return tile.modelTransformList[i]->transform.LocalScale().x;
    }
};

TEST_F(StoreTileTest, ALockedTileHidesItsModels) {
    // Guards against a tile showing the floor it has not been paid for.
    ASSERT_TRUE(OpenTiles());
    StoreTileController* tile = Tile("StoreTile_1");
    ASSERT_NE(tile, nullptr);
    EXPECT_FALSE(tile->isUnlocked);
    for (const auto& h : tile->modelTransformList) EXPECT_FALSE(h->ActiveSelf()) << h->Name();
}

TEST_F(StoreTileTest, ModelsPopInEveryThreeTenthsAndObstaclesAreRefreshedAfterTheLast) {
    // Guards against models all popping at once, and agents walking through the new walls because the
    // obstacles were refreshed before the models were there.
    ASSERT_TRUE(OpenTiles());
    StoreTileController* tile = Tile("StoreTile_1");
    Unlock(*tile);
    EXPECT_TRUE(tile->isUnlocked);
    for (const auto& h : tile->modelTransformList) EXPECT_TRUE(h->ActiveSelf()) << h->Name();
    for (size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        // Just before its time the model has not begun; just after, it grows.
        const double at = static_cast<double>(i) * StoreTileController::kModelPopInterval;
        if (i > 0) {
            StepSeconds(at - Now() - 1.0 / 60);
            EXPECT_EQ(Scale(*tile, i), 0);
        }
        StepSeconds(at + 0.1 - Now());
        EXPECT_GT(Scale(*tile, i), 0);
    }
    EXPECT_TRUE(tile->IsInvoking("ActivateNavMeshObstacles"));
    StepSeconds(1.5 - Now() + 1.0 / 60);
    EXPECT_FALSE(tile->IsInvoking("ActivateNavMeshObstacles")) << "refreshed at 1.5 s";
    StepSeconds(0.3);
    for (size_t i = 0; i < 5; ++i) EXPECT_FLOAT_EQ(Scale(*tile, i), 1) << i;
}

TEST_F(StoreTileTest, AnAgentWalksOntoTheFloorATileOpens) {
    // Guards against a tile whose floor shows but stays closed to customers and workers.
    ASSERT_TRUE(Open(MartText("Store2", kFloorAndTile)));
    StoreTileController* tile = Tile("StoreTile_East");
    ASSERT_NE(tile, nullptr);
    GameObject* walker = engine->CreateObject("Walker");
    walker->SetActive(false);
    walker->transform.SetPosition({-10, 0, 3});
    auto* agent = walker->AddComponent<NavMeshAgent>();
    walker->SetActive(true);
    StepSeconds(0.2);
    agent->SetDestination({45, 0, -6});
    StepSeconds(8);
    EXPECT_LT(agent->transform().Position().x, 20.5f) << "the locked floor is closed";
    Unlock(*tile);
    StepSeconds(0.5);
    agent->SetDestination({45, 0, -6});
    StepSeconds(12);
    EXPECT_GT(agent->transform().Position().x, 40.0f) << "it reached the new floor";
}

TEST_F(StoreTileTest, OnlyTheFirstTileEverOpensTheUpgradeMenu) {
    // Guards against the upgrade menu opening at every tile, or again in another mart.
    ASSERT_TRUE(OpenTiles());
    StoreTileController* first = Tile("StoreTile_1");
    StoreTileController* second = Tile("StoreTile_2");
    Unlock(*first);
    EXPECT_TRUE(Prefs::Instance().GetFlag(StoreTileController::kSeenUpgradeMenuPref, false));
    EXPECT_TRUE(first->IsInvoking("ShowUpgradeMenu"));
    Unlock(*second);
    EXPECT_FALSE(second->IsInvoking("ShowUpgradeMenu"));
    EXPECT_FALSE(second->IsInvoking("ActivateNavMeshObstacles")) << "a tile without models has nothing to refresh";
    StepSeconds(5.1);
    EXPECT_FALSE(first->IsInvoking("ShowUpgradeMenu"));
}

TEST_F(StoreTileTest, ASavedTileIsShownAtOnceAfterARestart) {
    // Guards against an unlocked tile lost with a restart or popping in again.
    ASSERT_TRUE(OpenTiles());
    Unlock(*Tile("StoreTile_1"));
    Pm().SaveSceneGame();
    ASSERT_TRUE(Restart(MartText("Store2", kTiles)));
    StoreTileController* tile = Tile("StoreTile_1");
    EXPECT_TRUE(tile->isUnlocked);
    EXPECT_TRUE(tile->masterIsUnlocked);
    for (size_t i = 0; i < 5; ++i) EXPECT_FLOAT_EQ(Scale(*tile, i), 1) << i;
    EXPECT_FALSE(Tile("StoreTile_2")->isUnlocked);
}

}  // namespace
