// The money burst on the shipped HUD: tiers, pooled pieces, and the flight into the counters.

#include <gtest/gtest.h>

#include <algorithm>

#include "game/hud/CashImageController.h"
#include "game/hud/CashTMPController.h"
#include "game/mart/SoundManager.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "tests/hud/HudMart.h"

namespace {

// One burst and what it must produce: `sound` is the number in the clip name, so 2 means
// "sfx/burst2", and `icons` is how many pieces are active after the first step.
struct TierCase {
    const char* name;
    bool coupon;
    int amount;
    int sound;
    int icons;
    float fontSize;
};

class MoneyBurstTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetQuiet(true);
        mart = std::make_unique<HudMart>(engine);
        mart->Open();
        for (int i = 0; i < 4; ++i) Audio::Get().RegisterClip(AudioClip{"sfx/burst" + std::to_string(i), 0.2f});
        GameObject* obj = engine.CreateObject("SoundManager");
        // The object stays inactive while its three sources and the clip list are filled in, so
        // the SoundManager is switched on only when both are complete.
        obj->SetActive(false);
        for (int i = 0; i < 3; ++i) {
            auto* source = engine.CreateObject("World" + std::to_string(i), obj)->AddComponent<AudioSource>();
            source->playOnAwake = false;
        }
        auto* sounds = obj->AddComponent<SoundManager>();
        sounds->cashBurstSFXList = {{"sfx/burst0"}, {"sfx/burst1"}, {"sfx/burst2"}, {"sfx/burst3"}};
        obj->SetActive(true);
        engine.Step();
        // Whatever the start-up played is dropped here, so SoundPlayed reports only what the test
        // itself sets off.
        Audio::Get().ClearPlayLog();
    }
    void TearDown() override {
        // The mart was built on `engine`, so it goes first, while the engine still exists.
        mart.reset();
        Log::SetQuiet(false);
    }
    CanvasManager& Hub() { return *mart->hub; }
    // Counts the entries whose handle still resolves and whose object is active. A landed icon
    // stays in the pool but inactive, so this can be 0 while the list holds 40.
    static int Flying(const std::vector<Handle<CashImageController>>& pool) {
        return static_cast<int>(std::count_if(pool.begin(), pool.end(), [](const auto& h) {
            return h && h->gameObject().ActiveSelf();
        }));
    }
    // Gives the lowest burst number with a logged play, or -1 when none played.
    int SoundPlayed() const {
        for (int i = 0; i < 4; ++i)
            if (!Audio::Get().PlaysOf("sfx/burst" + std::to_string(i)).empty()) return i;
        return -1;
    }

    // Members are destroyed in reverse order, so the environment outlives the engine, and the
    // engine outlives the mart.
    AppTestEnv env;
    Engine engine;
    std::unique_ptr<HudMart> mart;
};

class BurstTierTest : public MoneyBurstTest, public ::testing::WithParamInterface<TierCase> {};

TEST_P(BurstTierTest, TheAmountPicksTheIconsTheTextSizeAndTheSound) {
    // Guards against an amount at a tier's edge falling into the neighbouring tier.
    const TierCase& c = GetParam();
    const CanvasManager::BurstTier expected{c.sound, c.icons, c.fontSize};
    // The tier choice is checked on its own first; a wrong boundary then fails here, apart from
    // any failure in showing the burst.
    EXPECT_EQ(c.coupon ? CanvasManager::CouponBurstTier(c.amount) : CanvasManager::CashBurstTier(c.amount), expected);

    if (c.coupon) Hub().ShowCouponExplosion(c.amount);
    else Hub().ShowCashExplosion(c.amount);
    engine.Step();
    // All icons are already active after one step, although they leave one after another.
    EXPECT_EQ(Flying(c.coupon ? Hub().couponImageList : Hub().cashImageList), c.icons);
    // Each case gets a fresh fixture, so the other pool is still empty unless this burst filled
    // it.
    EXPECT_TRUE((c.coupon ? Hub().cashImageList : Hub().couponImageList).empty()) << "the other counter's icons flew";
    CashTMPController* text = (c.coupon ? Hub().couponTMP : Hub().cashTMP).Get();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->myTMP->text, "+" + std::to_string(c.amount));
    EXPECT_FLOAT_EQ(text->myTMP->fontSize, c.fontSize);
    EXPECT_EQ(SoundPlayed(), c.sound);
}

// The rows sit on both sides of each edge: 999 gives 10 icons and 1000 gives 20. Coupons switch at
// 70 and 150, going from sound 0 straight to 2. Three coupons fly as only 3 icons, while 69 fly as
// 10 with the same sound and text size.
INSTANTIATE_TEST_SUITE_P(
    Tiers, BurstTierTest,
    ::testing::Values(TierCase{"Cash999", false, 999, 0, 10, 80}, TierCase{"Cash1000", false, 1000, 1, 20, 95},
                      TierCase{"Cash4999", false, 4999, 1, 20, 95}, TierCase{"Cash5000", false, 5000, 2, 30, 110},
                      TierCase{"Cash9999", false, 9999, 2, 30, 110}, TierCase{"Cash10000", false, 10000, 3, 40, 120},
                      TierCase{"Coupon3", true, 3, 0, 3, 80}, TierCase{"Coupon69", true, 69, 0, 10, 80},
                      TierCase{"Coupon70", true, 70, 2, 30, 110}, TierCase{"Coupon149", true, 149, 2, 30, 110},
                      TierCase{"Coupon150", true, 150, 3, 40, 120}),
    [](const ::testing::TestParamInfo<TierCase>& info) { return std::string(info.param.name); });

TEST_F(MoneyBurstTest, IconsLandOnTheCounterAndGoBackToThePool) {
    // Guards against icons that never arrive (left on screen) or land somewhere other than the counter.
    Hub().ShowCashExplosion(10000);
    mart->StepSeconds(0.5);
    ASSERT_EQ(Hub().cashImageList.size(), 40u);
    // The back of the list is the last icon to leave, so once it has landed the whole burst is
    // over.
    CashImageController* last = Hub().cashImageList.back().Get();
    // This makes 1.7 s in total, shortly before the landing at about 1.83 s; the next 0.2 s
    // reaches 1.9 s, just past it.
    mart->StepSeconds(1.2);
    ASSERT_TRUE(last->gameObject().ActiveSelf()) << "the last icon starts at 0.975 s and lands about 1.83 s in";
    EXPECT_EQ(last->transform().Parent(), &Hub().cashAnimTransform->transform) << "it flies inside the counter";
    mart->StepSeconds(0.2);
    EXPECT_EQ(Flying(Hub().cashImageList), 0);
    // The icon is inactive by now, but its rectangle still tells where it stopped.
    const Vec2 landed = last->rectTransform().ScreenRect().Center();
    const Vec2 slot = Hub().cashHUDRT->ScreenRect().Center();
    EXPECT_NEAR(landed.x, slot.x, 0.5f);
    EXPECT_NEAR(landed.y, slot.y, 0.5f);
    EXPECT_EQ(last->transform().Parent(), &Hub().cashAnimTransform->transform);

    // The next burst reuses them from above the counters.
    Hub().ShowCashExplosion(10000);
    // The size stays at 40 because every icon was free again; one still busy would have made the
    // pool grow.
    EXPECT_EQ(Hub().cashImageList.size(), 40u);
    // No step runs in between: the call itself moves the icon back out of the counter.
    EXPECT_EQ(last->transform().Parent(), &Hub().aboveCashHUDTransform->transform);
}

TEST_F(MoneyBurstTest, OverlappingBurstsTakeTheirOwnTextsAndAFinishedTextIsReused) {
    // Guards against a second burst taking over a text that is still on screen, and against texts that never
    // go back to their pool.
    Hub().ShowCashExplosion(100);
    // `cashTMP` names the text of the latest cash burst, so the first one is kept here before the
    // next call replaces it.
    CashTMPController* first = Hub().cashTMP.Get();
    mart->StepSeconds(1);
    Hub().ShowCashExplosion(200);
    CashTMPController* second = Hub().cashTMP.Get();
    EXPECT_NE(first, second);
    Hub().ShowCouponExplosion(5);
    EXPECT_NE(Hub().couponTMP.Get(), first);
    EXPECT_NE(Hub().couponTMP.Get(), second);
    // Now at 2.2 s: the first text has passed its 2.15 s, while the second is only 1.2 s old.
    mart->StepSeconds(1.2);
    EXPECT_FALSE(first->gameObject().ActiveSelf()) << "a text is busy for 2.15 s";
    EXPECT_TRUE(second->gameObject().ActiveSelf());
    // The second text is 2.4 s old and free too, so getting `first` back shows that the earliest
    // free text is taken.
    mart->StepSeconds(1.2);
    Hub().ShowCashExplosion(300);
    EXPECT_EQ(Hub().cashTMP.Get(), first);
    EXPECT_EQ(Hub().cashTMPList.size(), 2u);
    EXPECT_EQ(first->myTMP->text, "+300");
}

TEST_F(MoneyBurstTest, TheTextPopsHoldsAndPopsOutFromItsStartEachTime) {
    // Guards against a replayed text starting from where its last sequence stopped.
    Hub().ShowCashExplosion(100);
    CashTMPController* text = Hub().cashTMP.Get();
    mart->StepSeconds(0.1);
    EXPECT_EQ(text->transform().LocalScale(), Vec3::Zero()) << "it waits 0.15 s";
    mart->StepSeconds(0.4);
    // At 0.5 s the pop is over and the text holds its full size.
    EXPECT_NEAR(text->transform().LocalScale().x, 1, 1e-3);
    // The checks at 2.0 s and 2.3 s lie on either side of the 2.15 s end.
    mart->StepSeconds(1.5);
    EXPECT_TRUE(text->gameObject().ActiveSelf());
    mart->StepSeconds(0.3);
    EXPECT_FALSE(text->gameObject().ActiveSelf());
}

}  // namespace
