// The player's parts (wallet, record, map mode, thief chase): a scene that names them must get them with
// their editor values and no second copy, and a player placed without them must still get each one once.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/mart/GameManager.h"
#include "game/mart/ProgressManager.h"
#include "game/people/PlayerHumanController.h"
#include "platform/scenes/SceneLoader.h"
#include "platform/scenes/TemplateStore.h"
#include "tests/mart/AppTestEnv.h"

namespace {

class PlayerPartsTest : public ::testing::Test {
protected:
    void TearDown() override { GameManager::instance.Reset(); }

    template <class T>
    static size_t CountOf(const GameObject& obj) {
        return obj.GetComponents<T>().size();
    }

    AppTestEnv env;
    Engine engine;
};

TEST_F(PlayerPartsTest, ASceneNamesThePartsOnThePlayerAndTheirFieldsReachThePlayersCalls) {
    // Editor values moved with their class: a scene setting them on the player's old component loses them.
    TemplateStore templates;
    std::vector<std::string> errors;
    auto scene = SceneLoader::LoadSceneText("Store2", 2, R"({"roots": [
        {"name": "GameManager", "components": [{"type": "GameManager"}]},
        {"name": "ProgressManager", "components": [{"type": "ProgressManager"}]},
        {"name": "Player", "components": [
            {"type": "PlayerHumanController", "fields": {"stickmanObj": "@./Body"}},
            {"type": "PlayerWallet"},
            {"type": "PlayerRecord", "fields": {"martMaxIdleIncomeList": [500, 700]}},
            {"type": "PlayerMapMode", "fields": {"vanCarObj": "@./Van"}},
            {"type": "PlayerThiefChase", "fields": {"freezeThiefCaughtDuration": 3, "distanceToThief": 4}}],
         "children": [{"name": "Body"}, {"name": "Van", "active": false}]}]})",
                                            templates, &errors);
    ASSERT_TRUE(scene) << (errors.empty() ? "" : errors.front());
    engine.ActivateScene(std::move(scene));
    engine.Step();

    PlayerHumanController* player = GameManager::instance->playerHumanInstance.Get();
    ASSERT_NE(player, nullptr);
    const GameObject& obj = player->gameObject();
    EXPECT_EQ(CountOf<PlayerWallet>(obj), 1u);
    EXPECT_EQ(CountOf<PlayerRecord>(obj), 1u);
    EXPECT_EQ(CountOf<PlayerMapMode>(obj), 1u);
    EXPECT_EQ(CountOf<PlayerThiefChase>(obj), 1u);

    EXPECT_EQ(player->GetMaxIdleIncome(MySceneType::Store2), 700);
    player->UpdateCompletionRate(40, 10);
    EXPECT_FLOAT_EQ(player->GetCompletionRate(MySceneType::Store2), 0.25f);
    EXPECT_EQ(player->Chase().freezeThiefCaughtDuration, 3);
    EXPECT_EQ(player->Chase().distanceToThief, 4);

    GameObject* van = player->MapMode().vanCarObj.Get();
    ASSERT_NE(van, nullptr);
    player->GoIntoMapMode({10, 0, 0});
    EXPECT_TRUE(van->ActiveSelf());
    EXPECT_TRUE(player->IsInMapMode());
    player->GoIntoPlayMode();
    EXPECT_FALSE(van->ActiveSelf());
    EXPECT_FALSE(player->IsInMapMode());
}

TEST_F(PlayerPartsTest, APlayerPlacedWithoutItsPartsGetsEachOnceWithItsDefaults) {
    // A part missing on the object made every wallet and record call fail.
    engine.CreateObject("GameManager")->AddComponent<GameManager>();
    engine.CreateObject("ProgressManager")->AddComponent<ProgressManager>();
    auto* player = engine.CreateObject("Player")->AddComponent<PlayerHumanController>();
    engine.Step();
    player->GiveExtraCashNoAnim(25);
    player->UnlockVan();
    const GameObject& obj = player->gameObject();
    EXPECT_EQ(CountOf<PlayerWallet>(obj), 1u);
    EXPECT_EQ(CountOf<PlayerRecord>(obj), 1u);
    EXPECT_EQ(CountOf<PlayerMapMode>(obj), 1u);
    EXPECT_EQ(CountOf<PlayerThiefChase>(obj), 1u);
    EXPECT_EQ(player->GetCashAmount(), 25);
    EXPECT_EQ(player->Chase().freezeThiefCaughtDuration, 2);
}

}  // namespace
