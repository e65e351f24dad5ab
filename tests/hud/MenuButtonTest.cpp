// Badges and pulses of the HUD buttons, and the main-menu button that mirrors them.

#include <gtest/gtest.h>

#include "game/hud/MainMenuButton.h"
#include "game/hud/MainMenuController.h"
#include "game/hud/MyMenuButton.h"
#include "platform/core/Log.h"
#include "tests/hud/HudMart.h"

namespace {

class MenuButtonTest : public ::testing::Test {
protected:
    MyMenuButton* Button(const char* name, bool withBadge) {
        auto* b = engine.CreateObject(name)->AddComponent<MyMenuButton>();
        if (withBadge) {
            GameObject* badge = engine.CreateObject("Badge", &b->gameObject());
            badge->SetActive(false);
            b->notifTransform = Handle<GameObject>(badge);
        }
        return b;
    }
    void StepSeconds(double s) {
        for (int i = 0, n = static_cast<int>(s * 60 + 0.5); i < n; ++i) engine.Step();
    }

    Engine engine;
};

TEST_F(MenuButtonTest, TurningTheBadgeOnTwicePopsItInOnce) {
    // Guards against a second call restarting the pop (the badge blinking back to nothing).
    MyMenuButton* b = Button("Upgrade", true);
    GameObject& badge = *b->notifTransform;
    b->TurnOnNotif();
    EXPECT_TRUE(badge.ActiveSelf());
    EXPECT_EQ(badge.transform.LocalScale(), Vec3::Zero());
    StepSeconds(0.15);
    const Vec3 midway = badge.transform.LocalScale();
    ASSERT_GT(midway.x, 0);
    b->TurnOnNotif();
    EXPECT_EQ(badge.transform.LocalScale(), midway) << "a shown badge must stay as it is";
    StepSeconds(0.3);
    EXPECT_NEAR(badge.transform.LocalScale().x, 1, 1e-4);
    EXPECT_TRUE(b->notifOn());
    b->TurnOffNotif();
    EXPECT_FALSE(badge.ActiveSelf());
    EXPECT_FALSE(b->notifOn());
}

TEST_F(MenuButtonTest, WithoutABadgeObjectOnlyTheFlagChanges) {
    // Guards against a button without a badge object failing its badge calls or losing the state.
    MyMenuButton* b = Button("Shop", false);
    b->TurnOnNotif();
    EXPECT_TRUE(b->notifOn());
    b->TurnOffNotif();
    EXPECT_FALSE(b->notifOn());
    EXPECT_TRUE(b->gameObject().Children().empty());
}

TEST_F(MenuButtonTest, ThePulseRunsUntilItIsTurnedOffAndThenComesBackToOne) {
    // Guards against a pulse that never stops, or stops mid-swell and leaves the button large.
    MyMenuButton* b = Button("Phone", false);
    b->TurnOnAnimation();
    StepSeconds(0.5);
    EXPECT_NEAR(b->transform().LocalScale().x, 1.2f, 1e-3);
    StepSeconds(0.25);
    EXPECT_GT(b->transform().LocalScale().x, 1.05f) << "the pulse goes on";
    b->TurnOffAnimation();
    StepSeconds(0.15);
    EXPECT_NEAR(b->transform().LocalScale().x, 1, 1e-4);
}

TEST_F(MenuButtonTest, TheMainMenuButtonMirrorsOnlyTheBadgedButton) {
    // Guards against the main menu keeping a stale badge on an inner button that no longer has one.
    MyMenuButton* manage = Button("Manage", true);
    MyMenuButton* upgrade = Button("Upgrade", true);
    MyMenuButton* innerManage = Button("InnerManage", true);
    MyMenuButton* innerUpgrade = Button("InnerUpgrade", true);
    auto* main = engine.CreateObject("MainMenu")->AddComponent<MainMenuButton>();
    GameObject* badge = engine.CreateObject("Badge", &main->gameObject());
    badge->SetActive(false);
    main->notifTransform = Handle<GameObject>(badge);
    main->manageMenuButton = Handle<MyMenuButton>(manage);
    main->upgradeMenuButton = Handle<MyMenuButton>(upgrade);
    main->internalManageMenuButton = Handle<MyMenuButton>(innerManage);
    main->internalUpgradeMenuButton = Handle<MyMenuButton>(innerUpgrade);
    innerManage->TurnOnNotif();
    upgrade->TurnOnNotif();
    main->UpdateNotification();
    EXPECT_TRUE(main->notifOn());
    EXPECT_TRUE(innerUpgrade->notifOn());
    EXPECT_FALSE(innerManage->notifOn());
    upgrade->TurnOffNotif();
    main->UpdateNotification();
    EXPECT_FALSE(main->notifOn());
    EXPECT_FALSE(innerUpgrade->notifOn());
}

TEST_F(MenuButtonTest, TheMainMenuButtonOpensAndClosesItsPanel) {
    // Guards against the open and closed icons disagreeing with the panel.
    auto* main = engine.CreateObject("MainMenu")->AddComponent<MainMenuButton>();
    GameObject* panel = engine.CreateObject("Panel", &main->gameObject());
    GameObject* on = engine.CreateObject("On", &main->gameObject());
    GameObject* off = engine.CreateObject("Off", &main->gameObject());
    panel->SetActive(false);
    on->SetActive(false);
    main->internalButtonHolderObj = Handle<GameObject>(panel);
    main->menuOnObj = Handle<GameObject>(on);
    main->menuOffObj = Handle<GameObject>(off);
    main->OnPressMenuButton();
    EXPECT_TRUE(main->isMenuOn);
    EXPECT_TRUE(panel->ActiveSelf() && on->ActiveSelf() && !off->ActiveSelf());
    main->OnPressMenuButton();
    EXPECT_FALSE(panel->ActiveSelf() || on->ActiveSelf());
    EXPECT_TRUE(off->ActiveSelf());
}

TEST(MainMenuControllerTest, ShownItCopiesTheHubsBadgesAndItsButtonsGoThroughTheRouter) {
    // Guards against the main menu showing badges the HUD buttons no longer have, and against its buttons
    // opening menus past the hub's router.
    AppTestEnv env;
    Engine engine;
    Log::SetQuiet(true);
    HudMart mart(engine);
    mart.Open();
    GameObject* obj = engine.CreateObject("MainMenu");
    obj->SetActive(false);
    auto* menu = obj->AddComponent<MainMenuController>();
    auto* upgrade = engine.CreateObject("Upgrade", obj)->AddComponent<MyMenuButton>();
    auto* manage = engine.CreateObject("Manage", obj)->AddComponent<MyMenuButton>();
    menu->upgradeMenuButton = Handle<MyMenuButton>(upgrade);
    menu->manageMenuButton = Handle<MyMenuButton>(manage);
    manage->TurnOnNotif();
    mart.hub->upgradeMenuButton->TurnOnNotif();
    obj->SetActive(true);
    EXPECT_TRUE(upgrade->notifOn());
    EXPECT_FALSE(manage->notifOn());
    Log::ClearKept();
    menu->OnPressSettingButton();
    EXPECT_TRUE(mart.hub->settingMenuInstance.loading) << "the settings menu is asked of the router";
    menu->OnPressCloseButton();
    EXPECT_FALSE(obj->ActiveSelf());
    Log::SetQuiet(false);
}

}  // namespace
