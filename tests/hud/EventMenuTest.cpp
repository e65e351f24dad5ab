// Seasonal events: the button's unlock, badge and last-week countdown, the goal rows, and prizes that are
// paid once whether the game restarts or is killed between the claim and the payment.

#include <gtest/gtest.h>

#include "game/goods/MyObjectManager.h"
#include "game/hud/EventMenuButton.h"
#include "game/hud/EventMenuController.h"
#include "game/hud/HatManager.h"
#include "game/hud/PrizeHolderController.h"
#include "game/mart/SaveFiles.h"
#include "platform/scenes/SceneLoader.h"
#include "platform/scenes/Scenes.h"
#include "platform/storage/Prefs.h"
#include "platform/storage/SaveStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "tests/hud/RewardsMart.h"

namespace {

// Three rows: 100 tomatoes for cash 500 then 5 coupons; 50 cookies for the menu's own hat; a goal of 0.
const char* const kMenu = R"({"name": "ValMenu", "active": false, "components": [
    {"type": "EventMenuController", "fields": {"eventSceneType": "ValScene", "saveKeyName": "ValTest",
      "prizeHolderList": ["@./Row0#PrizeHolderController", "@./Row1#PrizeHolderController", "@./Row2#PrizeHolderController"],
      "objectTypeList": ["Tomato", "Cookie", "Bread"], "goalList": [100, 50, 0],
      "prizeTypes": ["Cash", "Hat_1", "Cash"], "cashPrize": [0, 0, 900]}}],
   "children": [
    {"name": "Row0", "components": [{"type": "PrizeHolderController", "fields": {
       "prizeTypes": ["Cash", "Coupon"], "prizeAmount": [500, 5],
       "claimButton": "@./Claim#Button", "claimedHolderObj": "@./Claimed", "progressTMP": "@./Progress#Label"}}],
     "children": [{"name": "Claim", "components": [{"type": "Button"}]}, {"name": "Claimed", "active": false},
                  {"name": "Progress", "components": [{"type": "Label"}]}]},
    {"name": "Row1", "components": [{"type": "PrizeHolderController", "fields": {
       "claimButton": "@./Claim#Button", "claimedHolderObj": "@./Claimed"}}],
     "children": [{"name": "Claim", "components": [{"type": "Button"}]}, {"name": "Claimed", "active": false}]},
    {"name": "Row2", "components": [{"type": "PrizeHolderController", "fields": {
       "claimButton": "@./Claim#Button", "progressTMP": "@./Progress#Label"}}],
     "children": [{"name": "Claim", "components": [{"type": "Button"}]}, {"name": "Progress", "components": [{"type": "Label"}]}]}]})";

// Each test sells goods, builds the three-row menu and presses its claim buttons, then compares
// the wallet. `mart.Restart()` stands for closing and starting the game, after which a new menu
// must be built.
class EventMenuTest : public ::testing::Test {
protected:
    void SetUp() override { Log::SetQuiet(true); mart.Open(); }
    void TearDown() override { Log::SetQuiet(false); }
    void Sell(MyObjectType type, int count) { MyObjectManager::instance->AddSoldObject(type, count); }
    // Builds a new menu from the text at each call, so after a restart its claims can come only
    // from what was stored. The load is checked with EXPECT because ASSERT cannot be used in a
    // method that returns a value.
    EventMenuController& Menu() {
        std::vector<std::string> errors;
        auto tpl = SceneLoader::LoadSceneText("Menu", 1, std::string(R"({"roots": [)") + kMenu + "]}", Scenes::Templates(), &errors);
        EXPECT_TRUE(tpl) << (errors.empty() ? "" : errors.front());
        GameObject* root = Instantiate(*tpl->Roots().front());
        // The text creates the menu switched off, so it has to be activated before `ShowMenu` is
        // called.
        root->SetActive(true);
        auto* menu = root->GetComponent<EventMenuController>();
        menu->ShowMenu();
        return *menu;
    }
    PrizeHolderController& Row(EventMenuController& m, int i) { return *m.prizeHolderList[static_cast<size_t>(i)]; }
    // Both helpers go through `mart.player` at each call and keep no pointer, so they can be used
    // before and after a restart alike.
    int Cash() const { return mart.player->GetCashAmount(); }
    int Coupons() const { return mart.player->GetCouponAmount(); }

    RewardsMart mart;
};

// Row 0 needs 100 tomatoes: 37 leaves it locked, and another 63 reaches the goal exactly, which
// already counts.
TEST_F(EventMenuTest, ARowShowsItsProgressAndIsClaimableOnlyOnceReached) {
    // Guards against an unreached goal paying, and a goal of 0 dividing by zero or paying for nothing.
    Sell(MyObjectType::Tomato, 37);
    EventMenuController& m = Menu();
    EXPECT_EQ(Row(m, 0).progressTMP->text, "37/100");
    EXPECT_FALSE(Row(m, 0).claimButton->interactable);
    const int cash = Cash();
    // The handler is called directly, past the disabled button, so the refusal must come from the
    // claim code and not only from the button's state.
    Row(m, 0).OnPressClaimButton();
    EXPECT_EQ(Cash(), cash);
    EXPECT_FALSE(m.claimed[0]);
    EXPECT_FALSE(Row(m, 2).claimButton->interactable) << "a goal of 0 is never reached";
    // The menu lists 900 cash for this row, so an unchanged wallet shows that the goal of 0
    // blocked the payment.
    Row(m, 2).OnPressClaimButton();
    EXPECT_EQ(Cash(), cash);
    Sell(MyObjectType::Tomato, 63);
    // The menu is already open, so the new sales are brought into the rows by this call.
    m.UpdateProgress();
    EXPECT_EQ(Row(m, 0).progressTMP->text, "Completed");
    EXPECT_TRUE(Row(m, 0).claimButton->interactable);
}

TEST_F(EventMenuTest, AClaimPaysAllItsPrizesOnceAndSurvivesARestart) {
    // Guards against a second press or a restart paying the row again, or the claim being forgotten.
    Sell(MyObjectType::Tomato, 100);
    EventMenuController& m = Menu();
    // Taken after the menu is open and just before the first press, so the differences below are
    // the claim's alone.
    const int cash = Cash(), coupons = Coupons();
    Row(m, 0).OnPressClaimButton();
    // The second press calls the handler again although the row is claimed, and must add nothing
    // to the 500 cash and 5 coupons.
    Row(m, 0).OnPressClaimButton();
    EXPECT_EQ(Cash(), cash + 500);
    EXPECT_EQ(Coupons(), coupons + 5);
    EXPECT_TRUE(Row(m, 0).claimedHolderObj->ActiveSelf());
    EXPECT_FALSE(Row(m, 0).claimButton->gameObject().ActiveSelf());
    mart.Restart();
    // Selling 100 more means the goal is reached after the restart whatever was kept of the old
    // sales. Only the stored claim can then stop a second payment.
    Sell(MyObjectType::Tomato, 100);
    EventMenuController& again = Menu();
    EXPECT_EQ(Cash(), cash + 500);
    EXPECT_EQ(Coupons(), coupons + 5);
    EXPECT_TRUE(again.claimed[0]);
    EXPECT_TRUE(Row(again, 0).claimedHolderObj->ActiveSelf());
    // `m` and its rows belong to the game before the restart, so the last press goes to the new
    // menu's row.
    Row(again, 0).OnPressClaimButton();
    EXPECT_EQ(Cash(), cash + 500);
}

TEST_F(EventMenuTest, AClaimKilledBeforeItsPrizesWerePaidIsPaidOnceAtTheNextStart) {
    // Guards against a kill between the claim's write and the payment losing the prize for good.
    const int cash = Cash(), coupons = Coupons();
    // The claim reached storage; the game died before the wallet was paid.
    struct Claimed {
        // Copies the shape of the menu's own record: one number per row, with 1 for claimed. The
        // field name and the key `ValTest`, which is the menu's `saveKeyName`, must match what the
        // menu reads, or it would find no claim at all.
        std::vector<int> claimed{1, 0, 0};
        void Fields(FieldVisitor& v) { v("claimed", claimed); }
    } record;
    // An ASSERT, because without the stored record the rest of the test would check nothing.
    ASSERT_TRUE(SaveStore::Instance().Save("Event.es3", "ValTest", record, SaveLocation::Storage));
    mart.Restart();
    // Nothing was sold and no button is pressed here, so building and showing the menu must itself
    // find the unpaid claim and pay row 0's 500 cash and 5 coupons.
    Menu();
    EXPECT_EQ(Cash(), cash + 500);
    EXPECT_EQ(Coupons(), coupons + 5);
    // The claim is still on storage at the second restart, so the payment must have left its own
    // mark for the menu not to pay again.
    mart.Restart();
    Menu();
    EXPECT_EQ(Cash(), cash + 500) << "paid once";
    EXPECT_EQ(Coupons(), coupons + 5);
}

// Row 1 carries no prize list of its own, so its prize comes from the menu's `prizeTypes` at the
// same index, here the hat.
TEST_F(EventMenuTest, TheMenusOwnHatPrizeUnlocksCountsAndDressesThePlayerOnce) {
    // Guards against a hat prize counted again when the menu is made again after the claim.
    Sell(MyObjectType::Cookie, 50);
    EventMenuController& m = Menu();
    Row(m, 1).OnPressClaimButton();
    EXPECT_TRUE(mart.hats->valentineHat->isUnlocked);
    EXPECT_EQ(Prefs::Instance().GetInt(HatManager::kHatsUnlockedPref, 0), 1);
    // The default of -1 makes sure the hat was really written as the one to wear and is not just a
    // missing value.
    EXPECT_EQ(Prefs::Instance().GetInt(HatManager::kHatPreferencePref, -1), static_cast<int>(HatName::HatHeart));
    mart.Restart();
    // The new menu goes through its claimed rows again. The count must stay at 1, not become 2.
    Menu();
    EXPECT_EQ(Prefs::Instance().GetInt(HatManager::kHatsUnlockedPref, 0), 1);
    EXPECT_TRUE(mart.hats->valentineHat->isUnlocked) << "kept in the hat file";
}

TEST_F(EventMenuTest, UnlockingAnEventShowsItsBadgeOnlyTheFirstTime) {
    // Guards against a second unlock (every mart start) bringing back the badge of a seen menu.
    auto* obj = mart.engine().CreateObject("ValButton");
    // Switched off while it is set up, so the button's enabling code runs with the event type and
    // end date in place.
    obj->SetActive(false);
    auto* button = obj->AddComponent<EventMenuButton>();
    button->eventSceneType = MySceneType::ValScene;
    // An end date this far off keeps the event running under the real device clock, which this
    // test does not replace.
    button->endDateString = "2099/01/01";
    obj->SetActive(true);
    mart.engine().Step();
    button->UnlockEvent();
    EXPECT_TRUE(button->notifOn());
    EXPECT_TRUE(button->IsEventUnlocked());
    // Stands in for the player having opened the menu. The badge goes off only when the button
    // looks at the flag again, and the second `UnlockEvent` must respect it too.
    Prefs::Instance().SetFlag("HasSeenValentineMenu23", true);
    button->UpdateNotifButton();
    EXPECT_FALSE(button->notifOn());
    button->UnlockEvent();
    EXPECT_FALSE(button->notifOn());
}

// `secondsLeft` is the time before the event's end at which the button is switched on. `text` is
// compared only when `shown` is true.
struct CountdownCase {
    const char* name;
    int secondsLeft;
    bool shown;
    const char* text;
};

class EventCountdownTest : public ::testing::TestWithParam<CountdownCase> {};

TEST_P(EventCountdownTest, TheButtonCountsDownOnlyInTheLastWeek) {
    // Guards against the countdown showing a week too early, or the wrong short form.
    const CountdownCase& c = GetParam();
    AppTestEnv env;
    const DateTime end = DateTime::FromCivil(2027, 2, 14);
    // Works back from the end date in milliseconds: 9000 seconds left puts the clock 9,000,000 ms
    // before it.
    const int64_t now = end.millis - static_cast<int64_t>(c.secondsLeft) * 1000;
    // The callback holds a copy of `now`, so time stands still and the label cannot tick to
    // another text before it is checked.
    TimeManager::SetDeviceClock([now] { return now; }, [](int64_t) { return 0; });
    Engine engine;
    GameObject* holder = engine.CreateObject("Holder");
    GameObject* obj = engine.CreateObject("Button", holder);
    obj->SetActive(false);
    auto* timer = engine.CreateObject("Timer", obj)->AddComponent<Label>();
    auto* button = obj->AddComponent<EventMenuButton>();
    button->timerTMP = Handle<Label>(timer);
    button->endDateString = "2027/02/14";
    obj->SetActive(true);
    // Checked with no frame stepped, so switching the button on must already decide whether the
    // timer shows and fill in its text.
    EXPECT_EQ(timer->gameObject().ActiveSelf(), c.shown);
    if (c.shown) {
        EXPECT_EQ(timer->text, c.text);
    }
    // The clock is static and would carry over into the tests that run after this one.
    TimeManager::SetDeviceClock({}, {});
}

// A week is 7 * 86400 = 604800 seconds and is itself inside the limit, while one second more is
// not. The text keeps the two largest units: 9000 seconds is 2 hours and 30 minutes, and below an
// hour it changes to minutes and seconds with two digits each.
INSTANTIATE_TEST_SUITE_P(Edges, EventCountdownTest,
                         ::testing::Values(CountdownCase{"SevenDaysAndASecond", 604801, false, ""},
                                           CountdownCase{"SevenDays", 604800, true, "7d 0h"},
                                           CountdownCase{"Hours", 9000, true, "2h 30m"},
                                           CountdownCase{"Minutes", 59, true, "00m 59s"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EventMenuTest, WhenTheEndPassesTheButtonsHolderGoesWithinAFrame) {
    // Guards against an ended event's button staying on the HUD.
    const DateTime end = DateTime::FromCivil(2027, 2, 14);
    // Half a second before the end, so the event is still running when the button is first
    // refreshed.
    const int64_t now = end.millis - 500;
    TimeManager::SetDeviceClock([now] { return now; }, [](int64_t) { return 0; });
    GameObject* holder = mart.engine().CreateObject("Holder");
    GameObject* obj = mart.engine().CreateObject("Button", holder);
    auto* button = obj->AddComponent<EventMenuButton>();
    button->endDateString = "2027/02/14";
    // This button was added to an active object, before its end date was set, so it needs a
    // refresh to take the date into account.
    button->RefreshShown();
    // The device clock stays fixed at 500 ms before the end, so the end can be passed only through
    // the time the stepped frames add: 1.1 seconds goes 0.6 beyond it. The button then switches
    // off its parent, not just itself.
    mart.StepSeconds(1.1);
    EXPECT_FALSE(holder->ActiveSelf());
    TimeManager::SetDeviceClock({}, {});
}

}  // namespace
