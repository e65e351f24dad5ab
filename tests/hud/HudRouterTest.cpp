// The HUD hub's menu router, through real presses on the shipped HUD: made once, then only shown; loads
// under way ignore presses; missing or failing content is refused and the button stays usable.

#include <gtest/gtest.h>

#include "game/mart/SoundManager.h"
#include "platform/core/Log.h"
#include "platform/storage/Prefs.h"
#include "tests/hud/HudMart.h"

namespace {

class HudRouterTest : public ::testing::Test {
protected:
    void Open(std::vector<HudMart::Menu> menus) {
        Log::SetQuiet(true);
        mart = std::make_unique<HudMart>(engine, "Store1", 1, std::move(menus));
        mart->Open();
        Log::ClearKept();
    }
    void TearDown() override {
        mart.reset();
        Log::SetQuiet(false);
    }
    std::vector<TestMenu*> MenusUnder(const Handle<GameObject>& layer) const {
        std::vector<TestMenu*> out;
        if (GameObject* l = layer.Get())
            for (const auto& child : l->Children())
                if (auto* m = child->GetComponent<TestMenu>()) out.push_back(m);
        return out;
    }

    AppTestEnv env;
    Engine engine;
    std::unique_ptr<HudMart> mart;
};

TEST_F(HudRouterTest, ADoublePressOpensOneMenuAndReopeningShowsTheSameOne) {
    // Guards against a second tap during the load making a second menu, and against a reopen making a new
    // menu (losing its state) instead of showing the kept one.
    Open({{"menu/upgrade", "TestMenu"}});
    GameObject& button = mart->Hud("MasterButtons/UpgradeHolder/UpgradeButton");
    mart->Tap(button, 2);
    EXPECT_TRUE(mart->hub->upgradeMenuInstance.loading) << "the load completes on a later frame";
    mart->Tap(button);  // still loading: ignored
    engine.Step();
    std::vector<TestMenu*> menus = MenusUnder(mart->hub->belowCashHUDTransform);
    ASSERT_EQ(menus.size(), 1u) << "one menu for three presses";
    TestMenu* menu = menus[0];
    EXPECT_TRUE(menu->gameObject().ActiveSelf());
    EXPECT_EQ(mart->hub->upgradeMenuInstance.instance.Get(), &menu->gameObject());
    EXPECT_TRUE(Prefs::Instance().GetFlag("HasSeenUpgradeMenu", false));

    menu->HideMenuWithDelay(0.5f);
    EXPECT_FALSE(menu->gameObject().ActiveSelf()) << "hiding ignores its delay";
    mart->Tap(button);
    EXPECT_TRUE(menu->gameObject().ActiveSelf());
    EXPECT_EQ(MenusUnder(mart->hub->belowCashHUDTransform).size(), 1u);
    EXPECT_EQ(HudMart::WarningsWith("menu"), 0);
}

TEST_F(HudRouterTest, TheShopMenuIsToldItIsShownEachTimeItOpens) {
    // Guards against a kept menu opened again without its show step (prices and badges left stale).
    Open({{"menu/shop", "TestMenu"}});
    mart->hub->OnPressShopMenuButton();
    engine.Step();
    ASSERT_TRUE(mart->hub->shopMenuInstance.instance);
    TestMenu* shop = mart->hub->shopMenuInstance.instance->GetComponent<TestMenu>();
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->shown, 1);
    shop->gameObject().SetActive(false);
    mart->hub->OnPressCouponOrCashButton();  // the counters open the shop too
    EXPECT_EQ(shop->shown, 2);
    EXPECT_TRUE(shop->gameObject().ActiveSelf());
}

TEST_F(HudRouterTest, AMenuWithoutContentIsRefusedWithAWarningAndItsButtonKeepsWorking) {
    // Guards against a press on a menu that has no content leaving a dead button (a load handle that never
    // completes) or a half-made screen, and against the game staying in menu mode with no menu open.
    Log::SetQuiet(true);
    mart = std::make_unique<HudMart>(engine, "Store1", 1);
    // A HUD whose upgrade menu has no address.
    mart->Open([](CanvasManager& hub) { hub.upgradeMenuAddressable = AssetAddress{}; });
    Log::ClearKept();
    GameObject& button = mart->Hud("MasterButtons/UpgradeHolder/UpgradeButton");
    mart->Tap(button);
    EXPECT_EQ(HudMart::WarningsWith("the upgrade menu has no content at ''"), 1);
    EXPECT_FALSE(mart->hub->upgradeMenuInstance.loading);
    EXPECT_TRUE(mart->ShownUnder(mart->hub->belowCashHUDTransform).empty());
    EXPECT_FALSE(SoundManager::IsInMenuMode());
    mart->Tap(button);
    EXPECT_EQ(HudMart::WarningsWith("the upgrade menu has no content"), 2) << "the second press was swallowed";
}

TEST_F(HudRouterTest, AFailedLoadIsReportedAndTheNextPressTriesAgain) {
    // Guards against a failed load that keeps its handle, so every later press is ignored for the scene.
    Open({{"menu/credits", "NoSuchMenu"}});
    mart->hub->ShowCreditMenu();
    EXPECT_TRUE(mart->hub->creditMenuInstance.loading);
    engine.Step();
    EXPECT_FALSE(mart->hub->creditMenuInstance.loading);
    EXPECT_EQ(HudMart::WarningsWith("Addressable Credit Menu Failed"), 1);
    mart->hub->ShowCreditMenu();
    EXPECT_TRUE(mart->hub->creditMenuInstance.loading) << "the press after a failure must try again";
    engine.Step();
    EXPECT_EQ(HudMart::WarningsWith("Addressable Credit Menu Failed"), 2);
    EXPECT_FALSE(mart->hub->creditMenuInstance.instance);
}

TEST_F(HudRouterTest, OneShotScreensAreNotDoubledWhileOpen) {
    // Guards against a double tap on a screen made by address without a kept reference making two of it.
    Open({{"menu/booster-info", "TestMenu"}});
    mart->hub->ShowInfoFromInfoButton();
    mart->hub->ShowInfoFromInfoButton();
    engine.Step();
    mart->hub->ShowInfoFromInfoButton();
    engine.Step();
    ASSERT_EQ(MenusUnder(mart->hub->belowCashHUDTransform).size(), 1u);
    // Once the screen is gone (it destroys itself on closing), the button makes a new one.
    Destroy(&MenusUnder(mart->hub->belowCashHUDTransform)[0]->gameObject());
    engine.Step();
    mart->hub->ShowInfoFromInfoButton();
    engine.Step();
    EXPECT_EQ(MenusUnder(mart->hub->belowCashHUDTransform).size(), 1u);
    EXPECT_TRUE(mart->hub->infoFromInfoButton.instance);
}

TEST_F(HudRouterTest, PauseButtonPausesAndResumes) {
    // Guards against the pause button not undoing its own pause (time scale stuck at 0).
    Open({});
    GameObject& pause = mart->Hud("PauseHolder");
    EXPECT_FALSE(pause.ActiveSelf());
    GameManager::PauseGame();
    EXPECT_TRUE(pause.ActiveSelf());
    mart->Tap(pause);
    EXPECT_FLOAT_EQ(Time::TimeScale(), 1);
    EXPECT_FALSE(pause.ActiveSelf());
}

}  // namespace
