// The customise screen from the shipped templates: its grids follow the catalogues, cash purchases are
// charged first and kept across a kill, video unlocks count coupons and videos, and closing dresses the
// player. Also: the shipped event menus and wheel open from the HUD and are wired.

#include <gtest/gtest.h>

#include <functional>

#include "game/hud/CosmeticHolderController.h"
#include "game/hud/CustomiseScreenController.h"
#include "game/hud/DailySpin.h"
#include "game/hud/DailySpinMenuController.h"
#include "game/hud/EventMenuButton.h"
#include "game/hud/EventMenuController.h"
#include "game/mart/SaveFiles.h"
#include "platform/services/AdsSdk.h"
#include "platform/storage/Prefs.h"
#include "platform/storage/SaveStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/visuals/MeshRenderer.h"
#include "tests/hud/RewardsMart.h"

namespace {

class CustomiseScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetQuiet(true);
        mart.Open();
    }
    void TearDown() override { Log::SetQuiet(false); }
    CustomiseScreenController& Screen() {
        mart.hub->OnPressHatButton();
        mart.engine().Step();
        GameObject* obj = mart.hub->hatShopObj.instance.Get();
        EXPECT_NE(obj, nullptr);
        return *obj->GetComponent<CustomiseScreenController>();
    }
    int IndexOf(HatName name) const {
        for (const auto& h : mart.hats->hatList())
            if (h->hatNameForPreference == name) return h->hatIndex();
        return -1;
    }
    CosmeticHolderController& HatCell(CustomiseScreenController& s, HatName name) {
        return *s.hatHolderControllers[static_cast<size_t>(IndexOf(name))];
    }

    RewardsMart mart;
};

TEST_F(CustomiseScreenTest, TheGridsHoldEveryItemAndMarkTheWornOnes) {
    // Guards against a cell missing from a grid, or a worn marker on a hat the player does not wear.
    CustomiseScreenController& s = Screen();
    EXPECT_FALSE(mart.hub->gameObject().ActiveSelf()) << "the HUD hides behind the screen";
    ASSERT_EQ(s.hatHolderControllers.size(), mart.hats->hatList().size());
    ASSERT_EQ(s.skinHolderControllers.size(), mart.skins->skinList().size());
    for (const auto& c : s.hatHolderControllers) EXPECT_EQ(c->isPreferred, c->index == IndexOf(HatName::HatClerk)) << c->index;
    EXPECT_FALSE(HatCell(s, HatName::HatBeanie).isUnlocked);
    EXPECT_TRUE(HatCell(s, HatName::HatBeanie).priceHolderObj->ActiveSelf());
    EXPECT_EQ(HatCell(s, HatName::HatBeanie).priceTMP->text, "300");
}

TEST_F(CustomiseScreenTest, BuyingWithExactlyThePriceLeavesNothingAndWearsTheHat) {
    // Guards against a purchase that is not charged, leaves cash below zero, or is not worn.
    mart.player->GiveExtraCashNoAnim(300 - mart.player->GetCashAmount());
    CustomiseScreenController& s = Screen();
    HatCell(s, HatName::HatBeanie).OnPressedButton();
    EXPECT_EQ(mart.player->GetCashAmount(), 0);
    EXPECT_TRUE(HatCell(s, HatName::HatBeanie).isUnlocked);
    EXPECT_TRUE(HatCell(s, HatName::HatBeanie).selectedObj->ActiveSelf());
    EXPECT_EQ(Prefs::Instance().GetInt(HatManager::kHatPreferencePref, -1), static_cast<int>(HatName::HatBeanie));
    HatCell(s, HatName::HatCapReverse).OnPressedButton();
    EXPECT_FALSE(HatCell(s, HatName::HatCapReverse).isUnlocked) << "no cash, nothing bought";
    EXPECT_EQ(mart.player->GetCashAmount(), 0);
}

TEST_F(CustomiseScreenTest, APurchaseKilledBeforeTheHatFileWasWrittenIsStillOwned) {
    // Guards against a charged purchase lost because the item's own file did not reach storage.
    mart.player->GiveExtraCashNoAnim(1000);
    const int before = mart.player->GetCashAmount();
    CustomiseScreenController& s = Screen();
    ASSERT_TRUE(s.TryingToBuyHat(IndexOf(HatName::HatBeanie)));
    // The game died before the hat's own record reached storage; the charge had.
    ASSERT_TRUE(SaveStore::Instance().Delete(HatController::kSaveFile).Ok());
    mart.Restart();
    EXPECT_EQ(mart.player->GetCashAmount(), before - 300);
    EXPECT_FALSE(mart.hats->Hat(IndexOf(HatName::HatBeanie))->isUnlocked) << "the hat file lost it";
    EXPECT_TRUE(mart.hats->Hat(IndexOf(HatName::HatBeanie))->IsOwned()) << "the receipt holds";
}

TEST_F(CustomiseScreenTest, ACouponAndTwoVideosUnlockAThreeVideoHatAndWearIt) {
    // Guards against a coupon spent without counting, or the hat not worn once its last video is watched.
    HatController* straw = mart.hats->Hat(IndexOf(HatName::HatStrawHat));
    ASSERT_EQ(straw->adCost, 3);
    mart.player->GiveExtraCoupon(1, 0);
    AdsSdk::Instance().SetAvailable(true);
    CustomiseScreenController& s = Screen();
    CosmeticHolderController& cell = HatCell(s, HatName::HatStrawHat);
    cell.OnPressedButton();
    EXPECT_EQ(mart.player->GetCouponAmount(), 0);
    EXPECT_EQ(cell.adsCostTMP->text, "1/3");
    for (int i = 0; i < 2; ++i) {
        cell.OnPressedButton();
        ASSERT_TRUE(mart.engine().StepUntil([] { return AdsSdk::Instance().IsVideoShowing(); }, 120));
        ASSERT_TRUE(mart.engine().StepUntil([] { return !AdsSdk::Instance().IsVideoShowing(); }, 60 * 60));
        mart.StepSeconds(0.5);
    }
    EXPECT_TRUE(straw->IsOwned());
    EXPECT_TRUE(cell.isUnlocked);
    EXPECT_TRUE(cell.selectedObj->ActiveSelf());
    EXPECT_EQ(Prefs::Instance().GetInt(HatManager::kHatPreferencePref, -1), static_cast<int>(HatName::HatStrawHat));
}

TEST_F(CustomiseScreenTest, ClosingDressesThePlayerAndBringsTheHudBack) {
    // Guards against the player keeping its old hat after the screen closes, or a HUD left hidden.
    CustomiseScreenController& s = Screen();
    s.SetPreferredHat(IndexOf(HatName::HatChef));
    s.OnPressCloseButton();
    mart.StepSeconds(0.1);
    EXPECT_TRUE(mart.hub->gameObject().ActiveSelf());
    EXPECT_FALSE(s.gameObject().ActiveSelf());
    EXPECT_EQ(mart.player->hatMesh->GetComponent<MeshRenderer>()->mesh.address, "mesh/hat/HatChef");
}

TEST_F(CustomiseScreenTest, EveryShippedEventMenuOpensFromTheHudWithReachableGoals) {
    // Guards against an event menu whose rows, goods and goals do not line up, or that cannot open.
    CanvasManager& hub = *mart.hub;
    const std::pair<std::function<void()>, CanvasManager::MenuRoute*> events[] = {
        {[&] { hub.OnPressEventValButton(); }, &hub.valMenuInstance},
        {[&] { hub.OnPressEventEasButton(); }, &hub.easMenuInstance},
        {[&] { hub.OnPressEventHalButton(); }, &hub.halMenuInstance},
        {[&] { hub.OnPressEventChristmasButton(); }, &hub.christMenuInstance},
        {[&] { hub.OnPressEventCNYButton(); }, &hub.cnyMenuInstance},
        {[&] { hub.OnPressEventAnnivButton(); }, &hub.annivMenuInstance},
    };
    for (const auto& [open, route] : events) {
        open();
        mart.StepSeconds(0.1);
        GameObject* menuObj = route->instance.Get();
        ASSERT_NE(menuObj, nullptr);
        auto* menu = menuObj->GetComponent<EventMenuController>();
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->goalList.size(), menu->prizeHolderList.size()) << menuObj->Name();
        EXPECT_EQ(menu->objectTypeList.size(), menu->prizeHolderList.size()) << menuObj->Name();
        for (int g : menu->goalList) EXPECT_GT(g, 0) << menuObj->Name();
        EXPECT_TRUE(menu->eventMenuButton) << menuObj->Name() << " finds its HUD button";
        menu->OnPressCloseButton();
    }
}

TEST_F(CustomiseScreenTest, TheShippedWheelHasSixSegmentsCoveringTheCircleInPickOrder) {
    // Guards against a wheel whose segments overlap or leave a gap the pointer could stop in.
    mart.hub->OnPressDailySpinButton();
    mart.StepSeconds(0.1);
    GameObject* obj = mart.hub->dailySpinInstance.instance.Get();
    ASSERT_NE(obj, nullptr);
    auto* wheel = obj->GetComponent<DailySpinMenuController>();
    ASSERT_EQ(wheel->dailySpinList.size(), 6u);
    float edge = 0;
    for (const auto& s : wheel->dailySpinList) {
        EXPECT_FLOAT_EQ(s->zRotationMin, edge);
        EXPECT_GT(s->zRotationMax, s->zRotationMin);
        edge = s->zRotationMax;
    }
    EXPECT_FLOAT_EQ(edge, 360);
}

}  // namespace
