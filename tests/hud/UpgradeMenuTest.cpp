// The upgrade menu: which ways to pay each button offers at each level and price, the rows of the first
// mart's player, machines and pen with their prices from the stations, buying with cash (paid first,
// saved at once), with a coupon at every second level, the coupon listener that does not pile up, and
// the tabs and badges.

#include <gtest/gtest.h>

#include <string>

#include "game/hud/FactoryUpgradeCombine.h"
#include "game/hud/FactoryUpgradeHolder.h"
#include "game/hud/UpgradeMenuController.h"
#include "game/hud/UpgradeOffer.h"
#include "game/hud/WorkerUpgradeCombine.h"
#include "game/hud/WorkerUpgradeHolder.h"
#include "game/mart/EventManager.h"
#include "game/mart/MyVantor.h"
#include "game/mart/ProgressManager.h"
#include "game/offers/MyAdsManager.h"
#include "game/people/PlayerHumanController.h"
#include "game/people/PlayerWorkerAgentController.h"
#include "platform/navigation/Navigation.h"
#include "game/stations/FactoryController.h"
#include "platform/storage/Prefs.h"
#include "platform/storage/SaveStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Label.h"
#include "tests/hud/HudMart.h"

namespace {

// ---------------------------------------------------------------- The rule of one button

struct OfferCase {
    // Also becomes the GoogleTest case name through the lambda passed to INSTANTIATE_TEST_SUITE_P,
    // so it must be unique in the suite and hold only letters, digits and underscores.
    const char* name;
    UpgradeOffer::Input in;
    const char* line;
    // Empty when the station is locked or has no level left to sell; otherwise the plain number
    // without separators, as in "9999999".
    const char* price;
    // cashClickable is compared only when cash is true, so its value in a row without a cash
    // button means nothing. With cash shown but not clickable, the button is the grey one.
    bool cash, cashClickable, video, coupon, fully;
};

// Checks the rule alone, with no mart or menu built: every case is plain input values and the
// offer that must come out of them. How the rows apply the rule is left to the menu tests further
// down.
class UpgradeOfferTest : public ::testing::TestWithParam<OfferCase> {
protected:
    // GoogleTest makes a new fixture for each case, so each one also gets an environment of its
    // own.
    AppTestEnv env;
};

TEST_P(UpgradeOfferTest, OffersTheWaysToPayOfItsKindLevelAndGroup) {
    // Guards against an odd level sold for cash outside the A/B group, a machine's stack offered for a
    // video, a real price taken for the maxed sentinel, and a locked station that can still be upgraded.
    const OfferCase& c = GetParam();
    // Example: a worker's stack at level 1, price 150, with 3 coupons and 999 cash must give the
    // coupon alone, even though the cash would cover the price. With 0 coupons the same input
    // gives the video.
    const UpgradeOffer o = UpgradeOffer::For(c.in);
    EXPECT_EQ(o.line, c.line);
    EXPECT_EQ(o.priceText, c.price);
    EXPECT_EQ(o.cashShown, c.cash);
    // In the moreAds cases the cash decides instead of the odd level: 150 held against a price of
    // 150 is clickable and stands alone, while 149 keeps the cash button grey and adds the coupon
    // beside it.
    if (c.cash) {
        EXPECT_EQ(o.cashClickable, c.cashClickable);
    }
    EXPECT_EQ(o.videoShown, c.video);
    EXPECT_EQ(o.couponShown, c.coupon);
    EXPECT_EQ(o.fullyUpgraded, c.fully);
}

// factory, speed, unlocked, level, price, couponButton, coupons, cash, moreAds
INSTANTIATE_TEST_SUITE_P(
    Upgrades, UpgradeOfferTest,
    ::testing::Values(
        OfferCase{"WorkerStackLevel0CashOnly", {false, false, true, 0, 120, true, 3, 0, false}, "Stack - Lvl.1", "120", true, true, false, false, false},
        OfferCase{"WorkerStackLevel1CouponWhenHeld", {false, false, true, 1, 150, true, 3, 999, false}, "Stack - Lvl.2", "150", false, false, false, true, false},
        OfferCase{"WorkerStackLevel1VideoWithoutCoupon", {false, false, true, 1, 150, true, 0, 999, false}, "Stack - Lvl.2", "150", false, false, true, false, false},
        OfferCase{"WorkerStackLevel1VideoWithoutCouponButton", {false, false, true, 1, 150, false, 3, 999, false}, "Stack - Lvl.2", "150", false, false, true, false, false},
        OfferCase{"WorkerSpeedLevel2CashOnly", {false, true, true, 2, 200, true, 3, 0, false}, "Speed - Lvl.3", "200", true, true, false, false, false},
        OfferCase{"WorkerSpeedLevel3Alternative", {false, true, true, 3, 250, true, 0, 0, false}, "Speed - Lvl.4", "250", false, false, true, false, false},
        OfferCase{"WorkerMaxedAtTheSentinel", {false, false, true, 3, 99999999, true, 3, 0, false}, "Stack - Lvl.4", "", false, false, false, false, true},
        OfferCase{"ARealPriceOfSevenNinesIsOffered", {false, false, true, 0, 9999999, true, 0, 0, false}, "Stack - Lvl.1", "9999999", true, true, false, false, false},
        OfferCase{"LockedWorkerOffersNothing", {false, false, false, 0, 120, true, 3, 999, false}, "???", "", false, false, false, false, false},
        OfferCase{"MachineStackLevel1CashOnly", {true, false, true, 1, 220, true, 3, 0, false}, "Stack - Lvl.2", "220", true, true, false, false, false},
        OfferCase{"MachineSpeedLevel1Alternative", {true, true, true, 1, 210, false, 0, 0, false}, "Speed - Lvl.2", "210", false, false, true, false, false},
        OfferCase{"MachineSpeedMaxed", {true, true, true, 4, 99999999, true, 0, 0, false}, "Speed - Lvl.5", "", false, false, false, false, true},
        OfferCase{"LockedMachineShowsNoLine", {true, true, false, 0, 180, true, 0, 0, false}, "", "", false, false, false, false, false},
        OfferCase{"MoreAdsEnoughCashOnlyCash", {false, false, true, 1, 150, true, 3, 150, true}, "Stack - Lvl.2", "150", true, true, false, false, false},
        OfferCase{"MoreAdsShortGreyCashAndCoupon", {false, false, true, 0, 150, true, 3, 149, true}, "Stack - Lvl.1", "150", true, false, false, true, false},
        OfferCase{"MoreAdsShortGreyCashAndVideo", {true, false, true, 0, 150, true, 0, 0, true}, "Stack - Lvl.1", "150", true, false, true, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- The first mart's menu

class UpgradeMenuTest : public FirstMartHudTest {
protected:
    // Returns void because ASSERT_NE needs that. A failed assertion leaves only this helper, not
    // the test that called it. The mart and the player are set up by OpenFirstMart before the
    // button is pressed.
    void OpenMenu() {
        OpenFirstMart();
        Press();
        ASSERT_NE(menu, nullptr);
    }
    // The HUD's upgrade button, and the frames the menu's load takes.
    void Press() {
        mart->Tap(mart->Hud("MasterButtons/UpgradeHolder/UpgradeButton"));
        // The menu arrives some frames after the tap, so this steps until its handle is filled,
        // ten frames at most. When the instance already exists, no frame is run here.
        for (int i = 0; i < 10 && !mart->hub->upgradeMenuInstance.instance; ++i) engine.Step();
        GameObject* obj = mart->hub->upgradeMenuInstance.instance.Get();
        // Read again at every press, so the pointer follows the instance now showing; it is null
        // if the load did not finish within the ten frames.
        menu = obj ? obj->GetComponent<UpgradeMenuController>() : nullptr;
    }
    // Looks the station up by its object name under the progress manager, and gives null when
    // there is no such child or the child has no FactoryController.
    FactoryController* Station(const char* name) {
        Transform* t = mart->gm->progressManagerInstance->transform().Find(name);
        return t ? t->gameObject().GetComponent<FactoryController>() : nullptr;
    }
    // Unlocks the station as if a mat of this price had been paid. The price matters later: the
    // upgrade prices are derived from it, so a test that unlocks with 500 must also expect prices
    // computed from 500.
    void Unlock(FactoryController& f, int price) {
        GameObject* paid = engine.CreateObject("PaidMat");
        MasterController::ActivateTarget(f.gameObject(), *paid, price, 0);
        mart->StepSeconds(1);
    }
    // Searches the machine rows and the pen rows, since pens are kept in a list of their own, and
    // matches by the station's address. Null means the station has no row.
    FactoryUpgradeCombine* RowOf(const FactoryController& f) {
        // The braces copy both lists, but the pointer returned comes out of the handle and not
        // from the copied list, so it stays usable after the loop.
        for (const auto& list : {menu->_factoryUpgradeHolders, menu->_animalUpgradeHolders})
            for (const auto& h : list)
                if (h && h->factoryInstance.Get() == &f) return h.Get();
        return nullptr;
    }
    // Relies on the player's row being the first of the worker rows, which the test of the first
    // showing checks. Null when no rows have been made.
    WorkerUpgradeHolder* PlayerStack() {
        return menu->_workerHolders.empty() ? nullptr : menu->_workerHolders[0]->stackWorkerUpgradeHolder.Get();
    }
    // Sets the balance outright, so a test knows the exact amount left after a purchase. It does
    // not redraw the rows; call RefreshRows when they must reflect the new amount.
    void SetCash(int cash) { player->Wallet().cashAmount = cash; }

    UpgradeMenuController* menu = nullptr;
};

TEST_F(UpgradeMenuTest, TheFirstShowingMakesOneRowPerMachinePenAndThePlayerAndOpensOnTheWorkerPage) {
    // Guards against plant plots getting rows, a pen on the machine page, and the menu opening on a page
    // with nothing the player can buy yet.
    OpenMenu();
    EXPECT_EQ(menu->_factoryUpgradeHolders.size(), 3u) << "the sauce maker, the mill and the oven";
    EXPECT_EQ(menu->_animalUpgradeHolders.size(), 1u) << "the chicken pen";
    ASSERT_EQ(menu->_workerHolders.size(), 1 + mart->gm->progressManagerInstance->allWorkerList.size())
        << "the player, then every worker of the mart";
    // The type check pins the order that PlayerStack depends on: index 0 is the player, and hired
    // workers come after.
    EXPECT_NE(dynamic_cast<PlayerUpgradeCombine*>(menu->_workerHolders[0].Get()), nullptr);
    EXPECT_TRUE(menu->workerHolderObj->ActiveSelf());
    EXPECT_FALSE(menu->factoryHolderObj->ActiveSelf());
    EXPECT_TRUE(menu->animalTabObj->ActiveSelf());
    for (const auto& row : menu->_factoryUpgradeHolders) {
        ASSERT_TRUE(row);
        EXPECT_EQ(row->machineNameTMP->text, "???") << "machines are still locked";
    }
    EXPECT_FALSE(menu->workerNotifTransform->ActiveSelf()) << "flags never written count as seen";
    EXPECT_FALSE(menu->factoryNotifTransform->ActiveSelf());
    EXPECT_TRUE(menu->arrowSlotPlayerUpgradeButton_1->ActiveSelf()) << "first-time hint at stack level 0";
}

struct RowCase {
    const char* name;
    const char* station;  // empty: the player
    bool speed;
    // The level already reached, counted from zero. It is written straight into the player or
    // station, so nothing is paid to get there.
    int level;
    const char* line;
    bool maxed;
};

// WithParamInterface adds the parameter to a fixture that is already a GoogleTest test, which lets
// these cases reuse the helpers of UpgradeMenuTest.
class UpgradeRowTest : public UpgradeMenuTest, public ::testing::WithParamInterface<RowCase> {};

TEST_P(UpgradeRowTest, ShowsTheStationsPriceForTheNextLevelAndMaxedOnlyAtTheSentinel) {
    // Guards against a row reading another station's or another kind's price, a level line off by one,
    // and a last level that still sells.
    const RowCase& c = GetParam();
    OpenMenu();
    Label* description = nullptr;
    Label* price = nullptr;
    GameObject* fully = nullptr;
    Button* cash = nullptr;
    int expected = 0;
    if (std::string(c.station).empty()) {
        player->currentStackLevel = c.level;
        // The level was changed behind the menu's back, so the rows have to be redrawn before
        // their texts are read.
        menu->RefreshRows();
        WorkerUpgradeHolder* h = PlayerStack();
        ASSERT_NE(h, nullptr);
        description = h->descriptionTMP.Get();
        price = h->priceTMP.Get();
        fully = h->fullyUpgradedObj.Get();
        cash = h->upgradeButton.Get();
        expected = player->GetWorkerStackUpgradePrice();
        // The player's prices are spelled out here, so a change to them fails this test. Level 3
        // expects 1500; level 4 has no entry, and the comparison with 4 keeps the index inside the
        // table.
        const std::vector<int> table = {100, 250, 600, 1500};
        EXPECT_EQ(expected, c.level < 4 ? table[static_cast<size_t>(c.level)] : UpgradeOffer::kNoUpgradeLeft);
    } else {
        FactoryController* f = Station(c.station);
        ASSERT_NE(f, nullptr);
        Unlock(*f, 500);
        (c.speed ? f->currentFactorySpeedLevel : f->currentFactoryLevel) = c.level;
        menu->RefreshRows();
        FactoryUpgradeCombine* row = RowOf(*f);
        ASSERT_NE(row, nullptr);
        EXPECT_NE(row->machineNameTMP->text, "???");
        FactoryUpgradeHolder* h = (c.speed ? row->speedUpgradeHolder : row->stackUpgradeHolder).Get();
        ASSERT_NE(h, nullptr);
        description = h->descriptionTMP.Get();
        price = h->priceTMP.Get();
        fully = h->fullyUpgradedObj.Get();
        cash = h->upgradeButton.Get();
        // The expected price comes from the game's own functions, with the 500 paid above as the
        // base. This therefore checks that the row reads the right station and kind, not the price
        // table itself.
        expected = c.speed ? FactoryController::SpeedUpgradePriceFor(500, c.level)
                           : FactoryController::StackUpgradePriceFor(500, c.level);
    }
    EXPECT_EQ(description->text, c.line);
    EXPECT_EQ(fully->ActiveSelf(), c.maxed);
    // A maxed row has no price worth comparing, so the hidden cash button and the sentinel price
    // are checked instead.
    if (c.maxed) {
        EXPECT_FALSE(cash->gameObject().ActiveSelf());
        EXPECT_EQ(expected, UpgradeOffer::kNoUpgradeLeft);
    } else {
        EXPECT_EQ(price->text, std::to_string(expected));
    }
}

// The last level differs by kind: the player's stack ends at level 4, a machine's stack at 2 and
// its speed at 4. The maxed cases sit exactly on those levels, and PlayerStack3 and MachineSpeed3
// sit one below.
INSTANTIATE_TEST_SUITE_P(
    Upgrades, UpgradeRowTest,
    ::testing::Values(RowCase{"PlayerStack0", "", false, 0, "Stack - Lvl.1", false},
                      RowCase{"PlayerStack1", "", false, 1, "Stack - Lvl.2", false},
                      RowCase{"PlayerStack3", "", false, 3, "Stack - Lvl.4", false},
                      RowCase{"PlayerStackMaxed", "", false, 4, "Stack - Lvl.5", true},
                      RowCase{"MachineStack0", "Machine_Mill", false, 0, "Stack - Lvl.1", false},
                      RowCase{"MachineStack1", "Machine_Mill", false, 1, "Stack - Lvl.2", false},
                      RowCase{"MachineStackMaxed", "Machine_Mill", false, 2, "Stack - Lvl.3", true},
                      RowCase{"MachineSpeed0", "Machine_Oven", true, 0, "Speed - Lvl.1", false},
                      RowCase{"MachineSpeed3", "Machine_Oven", true, 3, "Speed - Lvl.4", false},
                      RowCase{"MachineSpeedMaxed", "Machine_Oven", true, 4, "Speed - Lvl.5", true},
                      RowCase{"PenStack0", "Pen_Chicken", false, 0, "Stack - Lvl.1", false},
                      RowCase{"PenSpeed2", "Pen_Chicken", true, 2, "Speed - Lvl.3", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UpgradeMenuTest, CashBuysTheNextLevelOnceAndTheWalletIsSavedAtOnce) {
    // Guards against an upgrade without payment, a payment without an upgrade, a spend that waits for the
    // autosave, and a press without enough cash that still upgrades.
    OpenMenu();
    WorkerUpgradeHolder* stack = PlayerStack();
    ASSERT_NE(stack, nullptr);
    // One below the first stack price of 100, the largest amount that must still be refused.
    SetCash(99);
    mart->Tap(stack->upgradeButton->gameObject());
    EXPECT_EQ(player->currentStackLevel, 0) << "100 is short of 99";
    EXPECT_EQ(player->GetCashAmount(), 99);

    // Enough for one level with 30 to spare, so the exact charge shows in the balance: 130 - 100 =
    // 30.
    SetCash(130);
    menu->RefreshRows();
    mart->Tap(stack->upgradeButton->gameObject());
    EXPECT_EQ(player->currentStackLevel, 1);
    EXPECT_EQ(player->GetCashAmount(), 30);
    EXPECT_EQ(player->Record().cashSpentOnUpgrades, 100) << "counted with the wallet";
    EXPECT_FALSE(menu->arrowSlotPlayerUpgradeButton_1->ActiveSelf()) << "the hint moves to the close button";
    EXPECT_TRUE(menu->arrowSlotCloseButton_2->ActiveSelf());
    EXPECT_FALSE(menu->myCanvasGroup->blocksRaycasts) << "see-through while the camera shows the upgrade";
    // Long enough for the menu to fade back in. Until then it lets taps through, which is why
    // tests that buy and then tap again wait three seconds in between.
    mart->StepSeconds(3);
    EXPECT_TRUE(menu->myCanvasGroup->blocksRaycasts);
    EXPECT_FLOAT_EQ(menu->myCanvasGroup->alpha, 1);

    // Level 1 is not for cash outside the A/B group.
    EXPECT_FALSE(stack->upgradeButton->gameObject().ActiveSelf());
    // The purchase redrew the row by itself; no RefreshRows is called after it.
    EXPECT_TRUE(stack->adsButton->gameObject().ActiveSelf());
}

TEST_F(UpgradeMenuTest, ACouponBuysAnOddLevelAndTheLastCouponSwitchesTheButtonToTheVideo) {
    // Guards against the coupon path upgrading twice or not at all, and an open button that still offers
    // a coupon the player no longer holds.
    OpenMenu();
    player->currentStackLevel = 1;
    // Two coupons, so that one is left after the first purchase and the last can be taken away
    // while the button is open.
    player->GiveExtraCoupon(2, 0);
    mart->StepSeconds(2);
    menu->RefreshRows();
    WorkerUpgradeHolder* stack = PlayerStack();
    ASSERT_TRUE(stack->couponButtonObj->ActiveSelf());
    EXPECT_FALSE(stack->adsButton->gameObject().ActiveSelf());
    mart->Tap(*stack->couponButtonObj);
    EXPECT_EQ(player->currentStackLevel, 2);
    EXPECT_EQ(player->GetCouponAmount(), 1);
    mart->StepSeconds(3);

    // Moves on to the next odd level, where a coupon is offered again, because the purchase left
    // the stack at the even level 2.
    player->currentStackLevel = 3;
    menu->RefreshRows();
    ASSERT_TRUE(stack->couponButtonObj->ActiveSelf());
    // Takes the count from 1 to 0. RefreshRows is deliberately not called afterwards, so the
    // change of button can come only from the coupon event.
    ASSERT_TRUE(player->ReduceCouponImmediateSave(1, "Test"));
    EXPECT_FALSE(stack->couponButtonObj->ActiveSelf()) << "the coupon event refreshed the open button";
    EXPECT_TRUE(stack->adsButton->gameObject().ActiveSelf());

    // A reward nobody asked for changes nothing.
    stack->RewardPlayerAfterWatchingAds(RVAdRequest{"WorkerUpgrade", MatRVType::WelcomeBack, 0, 1});
    EXPECT_EQ(player->currentStackLevel, 3);
}

TEST_F(UpgradeMenuTest, EveryShowingKeepsOneCouponListenerPerButton) {
    // Guards against coupon listeners piling up with every showing, each coupon change then refreshing a
    // button many times over.
    OpenMenu();
    // An odd level, where the offer depends on the coupons held, so the button has a reason to
    // listen.
    player->currentStackLevel = 1;
    menu->RefreshRows();
    // The baseline is taken after one full showing, so it includes every listener the rows need.
    // Three more showings must leave the count the same, not merely bounded.
    const size_t first = EventManager::Instance()->ScoreListenerCount("PlayerCoupon");
    for (int i = 0; i < 3; ++i) {
        menu->OnPressCloseButton();
        Press();
    }
    EXPECT_EQ(EventManager::Instance()->ScoreListenerCount("PlayerCoupon"), first);
    // The count alone could match with the wrong listeners, so the player's own button is asked as
    // well.
    EXPECT_TRUE(PlayerStack()->IsFollowingCoupons());
}

TEST_F(UpgradeMenuTest, AWorkerHiredLaterShowsItsBadgeUntilItsPageIsOpened) {
    // Guards against a new worker going unnoticed, or a badge that stays after the page was seen.
    OpenMenu();
    // Leaves the menu on the machine page before closing. It opens there next time, so the worker
    // page is not seen, and its badge not cleared, merely by opening the menu.
    menu->OnPressFactoryButton();
    menu->OnPressCloseButton();
    // Stands for a new hire: a stored false means not seen yet, whereas a flag never written
    // counts as seen.
    Prefs::Instance().SetFlag(UpgradeMenuController::kSeenWorkerPref, false);
    mart->hub->UpdateUpgradeButtonNotif();
    EXPECT_TRUE(mart->hub->upgradeMenuButton->notifOn());
    Press();
    EXPECT_TRUE(menu->workerNotifTransform->ActiveSelf()) << "the machine page is showing";
    menu->OnPressWorkerButton();
    mart->StepSeconds(0.5);
    EXPECT_FALSE(menu->workerNotifTransform->ActiveSelf());
    // The fallback is false, so true here proves that opening the page stored the flag.
    EXPECT_TRUE(Prefs::Instance().GetFlag(UpgradeMenuController::kSeenWorkerPref, false));
    menu->OnPressCloseButton();
    // The test does not call UpdateUpgradeButtonNotif again, so the menu itself must have brought
    // the HUD's badge up to date.
    EXPECT_FALSE(mart->hub->upgradeMenuButton->notifOn());
}

TEST_F(UpgradeMenuTest, AHiredWorkersRowSellsItsLevelsAtItsHirePricesAndPausesIt) {
    // Guards against a worker's speed bought at the stack price, a locked worker that can be upgraded, and
    // a pause button that does not pause.
    SaveStore::Open(env.Data());
    // OpenMenu is not used because it would show the menu before the worker exists, and the rows
    // are made at the first showing. The mart is therefore opened first, the worker added, and
    // only then the button pressed.
    mart = std::make_unique<HudMart>(engine, "Store1", 1, std::vector<HudMart::Menu>{}, true);
    mart->Open();
    player = mart->gm->playerHumanInstance.Get();
    GameObject* obj = engine.CreateObject("Shelver", &mart->gm->progressManagerInstance->gameObject());
    // Kept inactive while its components, name and price are filled in, so that it is activated
    // only once complete.
    obj->SetActive(false);
    obj->AddComponent<NavMeshAgent>();
    auto* worker = obj->AddComponent<PlayerWorkerAgentController>();
    worker->workerName = "Shelver";
    worker->workerPriceForUpgrade = 100;
    obj->SetActive(true);
    engine.Step();
    // Appended last, which is why its row is read from the back of the worker rows below.
    mart->gm->progressManagerInstance->allWorkerList.emplace_back(worker);
    Press();
    ASSERT_GE(menu->_workerHolders.size(), 2u);
    WorkerUpgradeCombine* row = menu->_workerHolders.back().Get();
    ASSERT_NE(row, nullptr);
    WorkerUpgradeHolder* speed = row->speedWorkerUpgradeHolder.Get();
    EXPECT_EQ(row->workerNameTMP->text, "???") << "not hired yet";
    EXPECT_FALSE(speed->upgradeButton->gameObject().ActiveSelf());
    EXPECT_FALSE(speed->adsButton->gameObject().ActiveSelf());

    // Hires the worker directly, without a payment, so the wallet sums below contain the upgrade
    // alone.
    worker->isUnlocked = true;
    menu->RefreshRows();
    EXPECT_EQ(row->workerNameTMP->text, "Shelver");
    EXPECT_EQ(speed->descriptionTMP->text, "Speed - Lvl.1");
    EXPECT_EQ(speed->priceTMP->text, std::to_string(PlayerController::WorkerSpeedPrice(100, 0)));
    // Both prices start from the same base of 100 and level 0, so a mix-up between the two buttons
    // shows wherever the speed and stack prices differ.
    EXPECT_EQ(row->stackWorkerUpgradeHolder->priceTMP->text, std::to_string(PlayerController::WorkerStackPrice(100, 0)));
    SetCash(1000);
    mart->Tap(speed->upgradeButton->gameObject());
    EXPECT_EQ(worker->currentSpeedLevel, 1);
    // Checked together with the speed level, to show that the purchase raised only the kind whose
    // button was tapped.
    EXPECT_EQ(worker->currentStackLevel, 0);
    EXPECT_EQ(player->GetCashAmount(), 1000 - PlayerController::WorkerSpeedPrice(100, 0));
    mart->StepSeconds(3);

    // The same button pauses and resumes: the first tap pauses the worker and shows the resume
    // image, the second lets it work again.
    mart->Tap(*row->pauseButtonObj);
    EXPECT_TRUE(worker->IsWorkerPaused());
    EXPECT_TRUE(row->resumeImageObj->ActiveSelf());
    mart->Tap(*row->pauseButtonObj);
    EXPECT_FALSE(worker->IsWorkerPaused());
}

TEST_F(UpgradeMenuTest, AVideoBuysAMachinesOddSpeedLevelOnceWithoutCash) {
    // Guards against a video reward upgrading twice when it arrives twice, or taking cash as well.
    OpenMenu();
    // The test makes the ads manager itself, and the step after it gives the component a frame to
    // start before any video is asked for.
    GameObject* adsObj = engine.CreateObject("Ads");
    adsObj->AddComponent<MyAdsManager>();
    engine.Step();
    FactoryController* oven = Station("Machine_Oven");
    ASSERT_NE(oven, nullptr);
    Unlock(*oven, 500);
    oven->currentFactorySpeedLevel = 1;
    // The machine page has to be the one showing, or the tap on the oven's button would not land
    // on it.
    menu->OnPressFactoryButton();
    menu->RefreshRows();
    FactoryUpgradeHolder* speed = RowOf(*oven)->speedUpgradeHolder.Get();
    FactoryUpgradeHolder* stack = RowOf(*oven)->stackUpgradeHolder.Get();
    ASSERT_TRUE(speed->adsButton->gameObject().ActiveSelf());
    EXPECT_FALSE(speed->upgradeButton->gameObject().ActiveSelf());
    EXPECT_FALSE(stack->adsButton->gameObject().ActiveSelf()) << "a machine's stack is always bought with cash";
    // Plenty of cash, so a charge made alongside the video would go through and show up as less
    // than 5000.
    SetCash(5000);
    mart->Tap(speed->adsButton->gameObject());
    AdsSdk::Instance().RaiseRewarded("FactoryUpgrade");
    // A repeated reward for the same video. Only the first may count, so the level must end at 2,
    // not 3.
    AdsSdk::Instance().RaiseRewarded("FactoryUpgrade");
    AdsSdk::Instance().RaiseClosed();
    mart->StepSeconds(1);
    EXPECT_EQ(oven->currentFactorySpeedLevel, 2);
    EXPECT_EQ(player->GetCashAmount(), 5000);
    // The instance is static and outlives this test, so it is cleared to keep a later test from
    // finding this one's manager.
    MyAdsManager::instance.Reset();
}

struct TabCase {
    // The scene name doubles as the GoogleTest case name, so each scene can appear only once in
    // the list.
    const char* scene;
    int index;
    bool animalTab;
};

class UpgradeTabTest : public UpgradeMenuTest, public ::testing::WithParamInterface<TabCase> {};

TEST_P(UpgradeTabTest, TheAnimalTabShowsOnlyInARegularMartWithPens) {
    // Guards against an empty animal page, and pens shown where this menu never lists them.
    const TabCase& c = GetParam();
    SaveStore::Open(env.Data());
    mart = std::make_unique<HudMart>(engine, c.scene, c.index, std::vector<HudMart::Menu>{}, true);
    mart->Open();
    // The screens a mart opens by itself at its start lie over the HUD's buttons; a player closes them first.
    CanvasManager& hub = *mart->hub;
    // Hides the screens directly instead of closing them, so none of their closing steps run. A
    // screen that was never loaded gives null and is skipped.
    for (CanvasManager::MenuRoute* r : {&hub.welcomeMartScreen, &hub.rollingOfferInstance, &hub.dailySpinInstance,
                                        &hub.couponGiveaway, &hub.socialPopUp})
        if (GameObject* screen = r->instance.Get()) screen->SetActive(false);
    Press();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->animalTabObj->ActiveSelf(), c.animalTab);
    // Holds for every mart in the list: the menu opens on the worker page whether or not there is
    // an animal tab.
    EXPECT_TRUE(menu->workerHolderObj->ActiveSelf());
    EXPECT_TRUE(menu->workerTabObj->ActiveSelf());
}

// Store1 is the only case with the tab. Store2, Store3 and ValScene cover the marts where it must
// stay hidden.
INSTANTIATE_TEST_SUITE_P(Upgrades, UpgradeTabTest,
                         ::testing::Values(TabCase{"Store1", 1, true}, TabCase{"Store2", 2, false},
                                           TabCase{"Store3", 3, false}, TabCase{"ValScene", 4, false}),
                         [](const auto& info) { return std::string(info.param.scene); });

}  // namespace
