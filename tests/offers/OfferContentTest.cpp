// The shipped offer content: every mart's spawner, its spawn points and the 3D offer mat and menu templates,
// as the game reads them.

#include <gtest/gtest.h>

#include <algorithm>

#include <nlohmann/json.hpp>

#include "game/hud/CanvasManager.h"
#include "game/mart/GameManager.h"
#include "game/mart/MyVantor.h"
#include "game/mart/ProgressManager.h"
#include "game/mart/StartOrder.h"
#include "game/offers/BoosterAdsController.h"
#include "game/offers/MatAdvertisingExtraCash.h"
#include "game/offers/MatRVController.h"
#include "game/offers/MatRVMenuController.h"
#include "game/offers/MatRVSpawnPoint.h"
#include "game/offers/MatRVSpawnerController.h"
#include "game/offers/MyAdsManager.h"
#include "game/people/PlayerHumanController.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/scenes/ContentDir.h"
#include "platform/scenes/SceneLoader.h"
#include "platform/scenes/Scenes.h"
#include "platform/ui/Label.h"
#include "platform/visuals/Camera.h"
#include "tests/mart/AppTestEnv.h"

namespace {

// The shipped scene with a player and the app's ad manager added, as the app would have them.
bool OpenMart(Engine& engine, int buildIndex) {
    Camera::SetScreenSize(1080, 1920);
    ApplyStartOrder(engine);
    const std::string name = Scenes::NameOf(buildIndex);
    std::string text, error;
    if (!ContentDir::ReadText("scenes/" + name + ".json", text, error)) {
        ADD_FAILURE() << error;
        return false;
    }
    nlohmann::json scene = nlohmann::json::parse(text);
    // A generated mart places its own player.
    const bool hasPlayer = std::any_of(scene["roots"].begin(), scene["roots"].end(),
                                       [](const nlohmann::json& root) { return root.value("name", "") == "Player"; });
    if (!hasPlayer) scene["roots"].push_back({{"name", "Player"}, {"components", {{{"type", "PlayerHumanController"}}}}});
    scene["roots"].push_back({{"name", "MyAdsManager"}, {"components", {{{"type", "MyAdsManager"}}}}});
    std::vector<std::string> errors;
    auto loaded = SceneLoader::LoadSceneText(name, buildIndex, scene.dump(), Scenes::Templates(), &errors);
    if (!loaded) {
        ADD_FAILURE() << name << ": " << (errors.empty() ? "did not load" : errors.front());
        return false;
    }
    engine.ActivateScene(std::move(loaded));
    engine.Step();
    return true;
}

class OfferContent : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        Log::SetQuiet(true);
        Log::ClearKept();
    }
    void TearDown() override {
        GameManager::instance.Reset();
        MyAdsManager::instance.Reset();
        MatRVSpawnerController::instance.Reset();
        Log::SetQuiet(false);
    }
    AppTestEnv env;
    Engine engine;
};

TEST_P(OfferContent, EveryMartHasASpawnerWithFreePointsAndTheHudsBoosters) {
    // Guards against a mart where no offer can ever show: no spawner, no free spawn point, or a spawner that
    // cannot reach the HUD's booster controller.
    ASSERT_TRUE(OpenMart(engine, GetParam()));
    MatRVSpawnerController* spawner = MatRVSpawnerController::instance.Get();
    ASSERT_NE(spawner, nullptr) << Scenes::NameOf(GetParam());
    EXPECT_NE(spawner->boosterAdsButtonManager.Get(), nullptr);
    int free = 0;
    for (const auto& h : spawner->matRVSpawnPointList)
        if (h && h->IsSpawnPointAvailable()) ++free;
    EXPECT_GE(free, 2) << "two 3D mats may stand at once";
    ASSERT_NE(spawner->matExtraCash.Get(), nullptr) << "no fill-up mat";
    EXPECT_FALSE(spawner->matExtraCash->gameObject().ActiveSelf()) << "the fill-up mat shows before its offer";
    EXPECT_EQ(spawner->matExtraCash->gameObject().Layer(), 17);
    EXPECT_TRUE(Log::ErrorLines().empty()) << Log::ErrorLines().front();
}

// Every scene of the build list but the loading scene and the city map, by build index.
INSTANTIATE_TEST_SUITE_P(Marts, OfferContent, ::testing::Range(1, 21),
                         [](const ::testing::TestParamInfo<int>& info) { return "Scene" + std::to_string(info.param); });

class OfferTemplates : public OfferContent {};

TEST_F(OfferTemplates, TheShippedMatsAndMenuOfferAndPayInAMartWithoutAChain) {
    // Guards against mat or menu templates whose references lead nowhere: a mat that cannot be placed, a menu
    // that does not open under the HUD or does not pay.
    MyVantor::ABMiscType = ABMisc::RV3D_150Pctg_ExtraCash;
    // Without an unlock chain the extra cash is the set ceiling, not a share of the next price.
    ASSERT_TRUE(OpenMart(engine, Scenes::IndexOf("Store3")));
    MatRVSpawnerController* spawner = MatRVSpawnerController::instance.Get();
    ASSERT_NE(spawner, nullptr);
    GameManager* gm = GameManager::instance.Get();
    ProgressManager* pm = gm->progressManagerInstance.Get();
    pm->ratioForExtraCash = 1;
    pm->currentMartDoubleMaxIdleIncome = 1000;
    for (int i = 0; i < 2; ++i) {
        spawner->ShowMat3DRV(MatRVType::ExtraCash);
        MatRVExtraCash* mat = i == 0 ? spawner->matRVExtraCashInstance.Get() : spawner->matRVExtraCashSafeInstance.Get();
        ASSERT_NE(mat, nullptr) << i;
        EXPECT_TRUE(mat->IsShown());
        EXPECT_EQ(mat->gameObject().Layer(), 19);
        mat->ShowMenu();
        MatRVMenuController* menu = mat->matRVMenuInstance.Get();
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->transform().Parent(), &gm->canvasManagerInstance->belowCashHUDTransform->transform);
        EXPECT_EQ(menu->infoTMP->text, "1500");
        gm->playerHumanInstance->GiveExtraCoupon(1, 0);
        const int cash = gm->playerHumanInstance->GetCashAmount();
        menu->OnPressWatchAds();
        EXPECT_EQ(gm->playerHumanInstance->GetCashAmount(), cash + 1500);
        for (int f = 0; f < 30; ++f) engine.Step();
        EXPECT_FALSE(mat->gameObject().ActiveSelf());
    }
    // The other floor twin, the fill-up mat, pays the extra cash after 2.5 s of standing.
    spawner->atmVSMatIndex = 1;
    spawner->ShowExtraCash();
    MatAdvertisingExtraCash* fillUp = spawner->matExtraCash.Get();
    ASSERT_TRUE(fillUp->IsShown());
    gm->playerHumanInstance->GiveExtraCoupon(1, 0);
    const int cash = gm->playerHumanInstance->GetCashAmount();
    fillUp->StartCountingUp();
    for (int f = 0; f < 160; ++f) engine.Step();
    EXPECT_EQ(gm->playerHumanInstance->GetCashAmount(), cash + 1000);
    EXPECT_TRUE(Log::ErrorLines().empty()) << Log::ErrorLines().front();
}

}  // namespace
