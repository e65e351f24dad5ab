// The test menu, its per-object A/B switches and the frame-rate display, driven without a window: what
// each button changes, and that its cheats exist only in builds made for testing.

#include <gtest/gtest.h>

#include "game/mart/ABMenuController.h"
#include "game/mart/ABSwitches.h"
#include "game/mart/FPSDisplay.h"
#include "game/mart/MyVantor.h"
#include "game/offers/RollingOfferManager.h"
#include "game/offers/ShopMenuController.h"
#include "game/people/PlayerRecord.h"
#include "platform/core/Log.h"
#include "platform/ui/Label.h"
#include "tests/offers/OffersMart.h"

namespace {

class TestMenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetQuiet(true);
        mart = std::make_unique<OffersMart>(engine, false);
        GameObject* obj = engine.CreateObject("TestMenu", &mart->hub->transform().gameObject());
        menu = obj->AddComponent<ABMenuController>();
        menu->saveName = "AB3DMap";
        for (Handle<Label>* h : {&mart->hub->abTMP, &mart->hub->ab2TMP}) {
            GameObject* line = engine.CreateObject("Status", &mart->hub->transform().gameObject());
            *h = Handle<Label>(line->AddComponent<Label>());
        }
        engine.Step();
    }
    void TearDown() override {
        mart.reset();
        Log::SetQuiet(false);
    }

    AppTestEnv env;
    Engine engine;
    std::unique_ptr<OffersMart> mart;
    ABMenuController* menu = nullptr;
};

TEST_F(TestMenuTest, AnABButtonStoresTheValueForTheNextStartOnly) {
    // Guards against a forced A/B value changing the running game, or being lost before the restart.
    menu->OnPressABButton(2);
    EXPECT_EQ(Prefs::Instance().GetInt("AB3DMap", 0), 2);
    EXPECT_EQ(MyVantor::AB3DMapType, AB3DMap::Control3DMap);
    EXPECT_EQ(mart->hub->abTMP->text, ABMenuController::kRelaunchText);
    EXPECT_EQ(mart->hub->ab2TMP->text, ABMenuController::kRelaunchText);
}

TEST_F(TestMenuTest, TheCheatsWorkOnlyInBuildsMadeForTesting) {
    // Guards against the test password handing out cash and every mart in the shipped game.
    menu->OnPressCashButton();
    menu->OnPressUnlockAllMarts();
    const PlayerRecord& record = mart->player->Record();
    if (ABMenuController::CheatsAllowed()) {
        EXPECT_EQ(mart->player->GetCashAmount(), ABMenuController::kCheatCash);
        EXPECT_TRUE(record.hasUnlockedVanMart2);
    } else {
        EXPECT_EQ(mart->player->GetCashAmount(), 0);
        EXPECT_FALSE(record.hasUnlockedVanMart2);
    }
}

TEST_F(TestMenuTest, TheResetsAndTheExtraDayReachTheFeaturesThatReadThemInTestBuildsOnly) {
    // Guards against an extra day that the shop's daily reset does not see, resets that miss their
    // preference, and any of them handing out gifts again in the shipped game.
    const bool cheats = ABMenuController::CheatsAllowed();
    mart->SetExtraCashBase(1000);
    Prefs::Instance().SetInt(RollingOfferManager::kIndexPref, 7);
    menu->OnPressResetRollingOffer();
    menu->OnPressResetDailySpins();
    EXPECT_EQ(Prefs::Instance().GetInt(RollingOfferManager::kIndexPref, -1), cheats ? 0 : 7);
    EXPECT_EQ(Prefs::Instance().GetFlag("ResetDailySpin", false), cheats);

    mart->hub->OnPressShopMenuButton();
    engine.StepUntil([&] { return mart->hub->shopMenuInstance.instance.Get() != nullptr; }, 30);
    auto* shop = mart->hub->shopMenuInstance.instance->GetComponent<ShopMenuController>();
    engine.Step();
    shop->OnPressFreeGiftButton();
    ASSERT_TRUE(shop->hasClaimedFreeGift);
    menu->OnPressAddDay();
    EXPECT_EQ(mart->gm->extraDay, cheats ? 1 : 0);
    shop->UpdatePrice();
    EXPECT_EQ(shop->hasClaimedFreeGift, !cheats);
}

TEST_F(TestMenuTest, TheCloseButtonRemovesTheMenu) {
    // Guards against a test menu that stays in the HUD after closing.
    Handle<GameObject> obj(&menu->gameObject());
    menu->OnPressCloseButton();
    engine.Step();
    EXPECT_FALSE(obj.Get());
}

TEST_F(TestMenuTest, TheHudsButtonOpensTheMenuWhoseGroupsWriteTheirOwnValue) {
    // Guards against a group's buttons writing another group's preference, and a menu that opens twice.
    Log::ClearKept();
    mart->hub->OnPressABMenuButton();
    mart->hub->OnPressABMenuButton();
    engine.StepUntil([&] { return mart->hub->abMenu.instance.Get() != nullptr; }, 30);
    GameObject* opened = mart->hub->abMenu.instance.Get();
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(mart->hub->belowCashHUDTransform->GetComponentsInChildren<ABValueButton>(true).size(),
              opened->GetComponentsInChildren<ABValueButton>(true).size());
    Transform* value = opened->transform.Find("Groups/ABNoTouch/Value1");
    ASSERT_NE(value, nullptr);
    value->gameObject().GetComponent<ABValueButton>()->OnPress();
    EXPECT_EQ(Prefs::Instance().GetInt("ABNoTouch", 0), 1);
    EXPECT_EQ(Prefs::Instance().GetInt("AB3DMap", 0), 0);
    opened->GetComponent<ABMenuController>()->OnPressCloseButton();
    engine.Step();
    EXPECT_FALSE(mart->hub->abMenu.instance.Get());
    EXPECT_TRUE(Log::ErrorLines().empty()) << Log::ErrorLines().front();
}

struct CheaperCase {
    const char* name;
    AB3DMap map;
    AB3DMapNew mapNew;
    int newPriceNew;
    int price;
};

void PrintTo(const CheaperCase& c, std::ostream* os) { *os << c.name; }

class ABCheaperTest : public ::testing::TestWithParam<CheaperCase> {
protected:
    void TearDown() override { MyVantor::ResetABValues(); }
};

TEST_P(ABCheaperTest, TheCheaperVariantsPriceTheMat) {
    // Guards against a variant without a new price making its mat free.
    const CheaperCase& c = GetParam();
    MyVantor::AB3DMapType = c.map;
    MyVantor::AB3DMapNewType = c.mapNew;
    Engine engine;
    ABCheaper* cheaper = engine.CreateObject("Tile")->AddComponent<ABCheaper>();
    cheaper->newPrice = 300;
    cheaper->newPriceNew = c.newPriceNew;
    EXPECT_EQ(cheaper->PriceFor(500), c.price);
}

INSTANTIATE_TEST_SUITE_P(
    Variants, ABCheaperTest,
    ::testing::Values(CheaperCase{"Control", AB3DMap::Control3DMap, AB3DMapNew::Control3DMapNew, 200, 500},
                      CheaperCase{"CheaperStoreTile2", AB3DMap::CheaperStoreTile2, AB3DMapNew::Control3DMapNew, 200, 300},
                      CheaperCase{"CheaperStoreTile2New", AB3DMap::Map3D, AB3DMapNew::CheaperStoreTile2New, 200, 200},
                      CheaperCase{"NewWithoutPrice", AB3DMap::Map3D, AB3DMapNew::CheaperStoreTile2New, 0, 500}),
    [](const ::testing::TestParamInfo<CheaperCase>& info) { return info.param.name; });

TEST(FPSDisplayTest, ShowsOneFramesRateEveryThreeSecondsAndSurvivesAFrameOfNoTime) {
    // Guards against a division by zero on a frame of no time, and an average shown instead of a frame.
    EXPECT_EQ(FPSDisplay::FrameRate(0), 0);
    EXPECT_EQ(FPSDisplay::FrameRate(1.0 / 60.0), 60);
    EXPECT_EQ(FPSDisplay::FrameRate(0.3), 3);
    AppTestEnv env;
    Engine engine;
    GameObject* obj = engine.CreateObject("Fps");
    Label* label = obj->AddComponent<Label>();
    FPSDisplay* fps = obj->AddComponent<FPSDisplay>();
    fps->display_Text = Handle<Label>(label);
    engine.Step(0);
    for (int i = 0; i < 179; ++i) engine.Step(1.0 / 60.0);
    EXPECT_EQ(label->text, "");
    engine.Step(0.25);
    EXPECT_EQ(label->text, "4");
}

}  // namespace
