// The HUD as every shipped mart holds it: the shared template in each mart scene, and in the first mart
// the counters bound to the player's wallet.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "game/hud/CashImageController.h"
#include "game/mart/SceneTypes.h"
#include "game/people/PlayerHumanController.h"
#include "platform/core/Log.h"
#include "platform/storage/Prefs.h"
#include "platform/storage/SaveStore.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/visuals/Camera.h"
#include "tests/hud/HudMart.h"

namespace {

// Opens one mart scene per parameter and checks its HUD. The parameter is the mart's index, which
// also serves as its MySceneType value.
class MartHudTest : public ::testing::TestWithParam<int> {
protected:
    // Restored here rather than at the end of the test, because a failed ASSERT leaves the body
    // early and would keep the log quiet for later tests.
    void TearDown() override { Log::SetQuiet(false); }
    // Declared before the engine, so it is destroyed after it: members go in reverse order.
    AppTestEnv env;
    Engine engine;
};

TEST_P(MartHudTest, EveryMartSceneStartsTheSharedHud) {
    // Guards against a mart scene without its HUD (no counters, no joystick) or with a HUD of its own that
    // drifts from the others.
    const int index = GetParam();
    Log::SetQuiet(true);
    HudMart mart(engine, EnumName(static_cast<MySceneType>(index)), index, {}, true);
    mart.Open();
    ASSERT_NE(mart.hub, nullptr);
    EXPECT_EQ(mart.hub->sceneType, static_cast<MySceneType>(index));
    // The same 15 entries are expected of each of the twenty marts, so a change in what the hub
    // journals at its start must be matched here.
    EXPECT_EQ(mart.hub->startJournal.size(), 15u);
    EXPECT_TRUE(mart.hub->counterInstance && mart.hub->couponCounterInstance);
    EXPECT_TRUE(mart.hub->dynamicJoystick && mart.hub->fixedJoystick);
    EXPECT_TRUE(mart.hub->pauseHolderObj && mart.hub->mainMenuObjHolder);
    // Each error line becomes its own non-fatal failure, so one run shows them all.
    for (const std::string& line : Log::ErrorLines()) ADD_FAILURE() << line;
}

INSTANTIATE_TEST_SUITE_P(Marts, MartHudTest,
                         ::testing::Values(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20),
                         [](const ::testing::TestParamInfo<int>& info) {
                             // The enum name becomes part of the test's name, so it has to be
                             // unique and made of letters, digits or underscores, as gtest
                             // demands.
                             return std::string(EnumName(static_cast<MySceneType>(info.param)));
                         });

struct ScreenCase {
    const char* name;
    int width;
    int height;
};

class HudLayoutTest : public ::testing::TestWithParam<ScreenCase> {
protected:
    AppTestEnv env;
    Engine engine;
};

TEST_P(HudLayoutTest, EveryWidgetIsOnScreenAndNoneCoversAnother) {
    // Guards against a layout that only fits the phone it was drawn for: widgets off a desktop window's
    // edge, or counters and buttons piled on each other.
    const ScreenCase& c = GetParam();
    Log::SetQuiet(true);
    HudMart mart(engine);
    // Set before the mart opens, so that the HUD starts at the size under test.
    Camera::SetScreenSize(c.width, c.height);
    mart.Open();
    GameManager::PauseGame();
    engine.Step();
    const char* paths[] = {"Counters/CashCounter", "Counters/CouponCounter", "MasterButtons/UpgradeHolder",
                           "MasterButtons/ManageHolder", "MasterButtons/ShopHolder", "PauseHolder", "JoystickHint"};
    std::vector<UiRect> rects;
    for (const char* path : paths) {
        GameObject& w = mart.Hud(path);
        // A hidden widget ends the test here. Past this line every path has pushed one rectangle,
        // which is why rects[i] belongs to paths[i] in the messages below.
        ASSERT_TRUE(w.ActiveInHierarchy()) << path;
        const UiRect r = w.GetComponent<RectTransform>()->ScreenRect();
        EXPECT_GE(r.min.x, 0) << path;
        EXPECT_GE(r.min.y, 0) << path;
        EXPECT_LE(r.max.x, c.width) << path;
        EXPECT_LE(r.max.y, c.height) << path;
        EXPECT_GT(r.Width(), 20) << path << " is too small to press";
        rects.push_back(r);
    }
    for (size_t i = 0; i < rects.size(); ++i)
        for (size_t j = i + 1; j < rects.size(); ++j) {
            // Two boxes are apart if one ends before the other begins on either axis. Spans 0..100
            // and 90..200 overlap in x, yet y spans 0..50 and 60..90 still part them. Shared edges
            // count as apart, hence <=. With j starting at i + 1, the seven widgets give 21 pairs,
            // each tested once.
            const bool apart = rects[i].max.x <= rects[j].min.x || rects[j].max.x <= rects[i].min.x ||
                               rects[i].max.y <= rects[j].min.y || rects[j].max.y <= rects[i].min.y;
            EXPECT_TRUE(apart) << paths[i] << " covers " << paths[j];
        }
    GameManager::ResumeGame();
    Log::SetQuiet(false);
}

INSTANTIATE_TEST_SUITE_P(Screens, HudLayoutTest,
                         ::testing::Values(ScreenCase{"PortraitPhone", 1080, 1920}, ScreenCase{"SmallPhone", 540, 960},
                                           ScreenCase{"DesktopWindow", 1280, 720}, ScreenCase{"FullHdDesktop", 1920, 1080}),
                         [](const ::testing::TestParamInfo<ScreenCase>& info) { return std::string(info.param.name); });

// Runs the first mart with a wallet of 120 cash and 4 coupons. The save and the preferences are
// written before the player exists, and the player joins only after the mart has opened, so the
// counters must pick up a wallet that arrives after them.
class FirstMartWalletTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetQuiet(true);
        SaveStore store(env.Data());
        ASSERT_TRUE(store.SaveJson("Player.es3", "Player", {{"cashAmount", 120}}, SaveLocation::Storage));
        Prefs::Instance().SetInt("hasTransferredCoup", 1);
        Prefs::Instance().SetInt("PCoup", 4);
        mart = std::make_unique<HudMart>(engine, "Store1", 1, std::vector<HudMart::Menu>{}, true);
        mart->Open();
        player = engine.CreateObject("Player")->AddComponent<PlayerHumanController>();
        engine.Step();
    }
    void TearDown() override {
        // Released while the log is still quiet and the engine it was built on is alive.
        mart.reset();
        Log::SetQuiet(false);
    }
    // Reads the label's text and not the wallet, so the tests compare what is shown with what is
    // owned.
    std::string Cash() const { return mart->hub->counterInstance->GetCashText()->text; }
    std::string Coupons() const { return mart->hub->couponCounterInstance->GetCashText()->text; }
    int Flying() const {
        int n = 0;
        // Landed icons stay in the list but inactive, so only active ones count; an empty handle
        // adds 0.
        for (const auto& h : mart->hub->cashImageList) n += h && h->gameObject().ActiveSelf();
        return n;
    }

    AppTestEnv env;
    Engine engine;
    std::unique_ptr<HudMart> mart;
    PlayerHumanController* player = nullptr;
};

TEST_F(FirstMartWalletTest, TheCountersShowTheWalletAndFollowEveryGrantAndSpend) {
    // Guards against HUD counters that show something other than the wallet: at start, after a grant once
    // its burst has landed, and at once after a spend.
    ASSERT_EQ(mart->gm->playerHumanInstance.Get(), player);
    EXPECT_EQ(Cash(), "120");
    EXPECT_EQ(Coupons(), "4");

    player->GiveExtraCash(1500, 0);
    // The wallet holds 120 + 1500 before any frame has run; only the counter waits for the icons.
    EXPECT_EQ(player->Wallet().cashAmount, 1620);
    mart->StepSeconds(0.5);
    EXPECT_EQ(Flying(), 20) << "1500 cash flies 20 icons";
    // 1.9 seconds after the grant; the next wait brings it to 2.2, when the count-up must be over.
    mart->StepSeconds(1.4);
    EXPECT_EQ(Flying(), 0) << "the icons have landed";
    mart->StepSeconds(0.3);
    EXPECT_EQ(Cash(), "1620") << "the counter reached the wallet as the count-up ended";

    ASSERT_TRUE(player->ReduceCashImmediateSave(620));
    // No frame is stepped between the spend and this check, so the label has to change within the
    // call: 1620 - 620 = 1000.
    EXPECT_EQ(Cash(), "1000") << "a spend shows at once";
    player->AddCash(1);
    EXPECT_EQ(Cash(), "1001");

    player->GiveExtraCoupon(3, 0);
    mart->StepSeconds(1.5);
    // 4 + 3 = 7 once the burst is over; the spend of 2 below shows 5 without a step.
    EXPECT_EQ(Coupons(), "7");
    ASSERT_TRUE(player->ReduceCouponImmediateSave(2, "Shop"));
    EXPECT_EQ(Coupons(), "5");
}

}  // namespace
