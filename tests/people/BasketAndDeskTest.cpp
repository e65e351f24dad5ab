// The basket and the desk on their own: where carried goods sit, when an entry advances, what a demand
// costs; the desk's load, its cash restore and limit, its packing speed and its one guide arrow.

#include "game/mart/EventManager.h"
#include "game/people/CustomerUI.h"
#include "game/stations/BoxController.h"
#include "tests/people/CharacterTest.h"
#include "tests/people/CustomerMart.h"

namespace {

class BasketAndDeskTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetQuiet(true);
        SaveStore::Open(env.Data());
        Random::Seed(5);
        cm = std::make_unique<CustomerMart>(engine);
        cm->AddScriptedDemand({MyObjectType::Tomato}, {1});
        cm->AddSpawnPoint({0, 0, 20});
        cm->AddExitPoint({0, 0, -20});
    }
    void TearDown() override {
        cm.reset();
        SaveStore::Open({});
        Log::SetQuiet(false);
    }
    // A customer from the pool with the given demand; its basket uses hand or trolley places by its size.
    CustomerAgentController* CustomerWith(const std::vector<MyObjectType>& kinds, const std::vector<int>& counts) {
        CustomerAgentController* c = cm->director->GetPooledCustomer();
        c->ResetForNewUse();
        MatCustomer& b = *c->matCustomer;
        b.customerDemand->objectTypeList = kinds;
        b.customerDemand->objectTypeReqList = counts;
        b.CalculateRewardAmount();
        b.InitiateCurrentObjectProgressList();
        b.InitialiseMatUIForFirstUse();
        if (b.numberOfObjects > c->limitToCarryByHand) b.EnableTrolleySlot();
        else b.EnableHandSlot();
        return c;
    }
    MyObjectController* Good(MyObjectType kind) {
        MyObjectController* g = cm->mart.gm->GetPooledObject(kind);
        g->transform().SetPosition({0, -500, 0});  // no camera sees it: placed at once
        return g;
    }

    AppTestEnv env;
    Engine engine;
    std::unique_ptr<CustomerMart> cm;
};

// ---------------------------------------------------------------- Basket places

struct PlaceCase {
    const char* name;
    int goods;
    bool byHand;
};

class BasketPlaceTest : public BasketAndDeskTest, public ::testing::WithParamInterface<PlaceCase> {};

TEST_P(BasketPlaceTest, GoodsStackOnTheHandPlaceOrFillTheTrolleyFourToALayer) {
    // Guards against goods landing on the wrong place or height, or a trolley running past its places.
    const PlaceCase& c = GetParam();
    cm->Open();
    CustomerAgentController* customer = CustomerWith({MyObjectType::Tomato}, {c.goods});
    MatCustomer& b = *customer->matCustomer;
    EXPECT_EQ(b._usingHand, c.byHand);
    for (int i = 0; i < c.goods; ++i) {
        MyObjectController* g = Good(MyObjectType::Tomato);
        b.ReceiveInput(*g);
        const Transform* expectedPlace = c.byHand ? &b.slotCustomerHandList[0]->transform()
                                                  : &b.slotTrolleyList[static_cast<size_t>(i % 4)]->transform();
        EXPECT_EQ(g->transform().Parent(), expectedPlace) << "good " << i;
        const float height = c.byHand ? static_cast<float>(i) * 1.5f : static_cast<float>(i / 4) * 1.5f;
        EXPECT_FLOAT_EQ(g->transform().LocalPosition().y, height) << "good " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Baskets, BasketPlaceTest,
                         ::testing::Values(PlaceCase{"ThreeByHand", 3, true}, PlaceCase{"SixByHandLimitIsThree", 6, false},
                                           PlaceCase{"OneByHand", 1, true}),
                         [](const ::testing::TestParamInfo<PlaceCase>& info) { return std::string(info.param.name); });

TEST_F(BasketAndDeskTest, AHandLimitDemandIsCarriedByHandAndOneMoreTakesTheTrolley) {
    // Guards against the trolley threshold being off by one.
    cm->Open();
    CustomerAgentController* c = cm->director->GetPooledCustomer();
    c->limitToCarryByHand = 3;
    c->ResetForNewUse();
    MatCustomer& b = *c->matCustomer;
    b.customerDemand->objectTypeList = {MyObjectType::Tomato};
    for (int goods : {3, 4}) {
        cm->director->customerDemands.front()->objectTypeReqList = {goods};
        cm->director->currentDemandIndex = 0;
        cm->director->temporaryDemandIndex = 0;
        c->ResetForNewUse();
        EXPECT_EQ(c->byHand, goods == 3) << goods;
        EXPECT_EQ(c->trolleyObj->ActiveSelf(), goods == 4) << goods;
    }
}

TEST_F(BasketAndDeskTest, AnEntryAdvancesWhenItsGoodsHaveLandedAndTheLastOneCallsTheCashier) {
    // Guards against an entry advancing before its goods landed, and the bubble missing the cashier face.
    cm->Open();
    CustomerAgentController* customer = CustomerWith({MyObjectType::Tomato, MyObjectType::Egg}, {2, 1});
    MatCustomer& b = *customer->matCustomer;
    CustomerUI& bubble = *b._customerUIInstance;
    EXPECT_TRUE(bubble.demandHolderList[0]->gameObject().ActiveSelf());
    b.ShowSingleRequirement();
    EXPECT_FALSE(bubble.demandHolderList[1]->gameObject().ActiveSelf());
    b.ReceiveInput(*Good(MyObjectType::Tomato));
    b.ReceiveInput(*Good(MyObjectType::Tomato));
    EXPECT_FALSE(b.NeedsMoreOfCurrentEntry());  // both taken: no third is taken while they fly
    EXPECT_EQ(b._demandIndex, 0);
    cm->mart.StepSeconds(0.6);
    EXPECT_EQ(b._demandIndex, 1);
    EXPECT_TRUE(bubble.demandHolderList[1]->gameObject().ActiveSelf());
    EXPECT_FALSE(bubble.demandHolderList[0]->gameObject().ActiveSelf());  // nothing left to land there
    b.ReceiveInput(*Good(MyObjectType::Egg));
    cm->mart.StepSeconds(0.6);
    EXPECT_TRUE(b._isInputSlotFull);
    EXPECT_TRUE(customer->demandMet);
    EXPECT_TRUE(bubble.customerCommHolder->ActiveSelf());
    EXPECT_EQ(bubble.customerCommunicationIcon->sprite, bubble.cashierIcon);
}

TEST_F(BasketAndDeskTest, AReusedBubbleShowsOnlyTheCellsOfItsNewDemand) {
    // Guards against the cells of a longer earlier demand staying on show over a shorter one.
    cm->Open();
    CustomerAgentController* customer = CustomerWith({MyObjectType::Tomato, MyObjectType::Egg, MyObjectType::Corn}, {1, 1, 1});
    MatCustomer& b = *customer->matCustomer;
    CustomerUI& bubble = *b._customerUIInstance;
    ASSERT_EQ(bubble.demandHolderList.size(), 3u);
    for (const auto& cell : bubble.demandHolderList) EXPECT_TRUE(cell->gameObject().ActiveSelf());
    b.customerDemand->objectTypeList = {MyObjectType::Egg};
    b.customerDemand->objectTypeReqList = {2};
    b.InitiateCurrentObjectProgressList();
    b.InitialiseMatUIForFirstUse();
    b.ShowSingleRequirement();
    EXPECT_TRUE(bubble.demandHolderList[0]->gameObject().ActiveSelf());
    EXPECT_FALSE(bubble.demandHolderList[1]->gameObject().ActiveSelf());
    EXPECT_FALSE(bubble.demandHolderList[2]->gameObject().ActiveSelf());
}

struct PriceCase {
    const char* name;
    std::vector<std::pair<int, int>> entries;  // price in hundredths, count
    int expected;
};

class BasketPriceTest : public BasketAndDeskTest, public ::testing::WithParamInterface<PriceCase> {};

TEST_P(BasketPriceTest, ADemandCostsTheSumOfEachEntryRoundedUp) {
    // Guards against rounding per good instead of per entry, or float rounding (ceil(100 x 1.2) is 120).
    const PriceCase& c = GetParam();
    cm->Open();
    const MyObjectType kinds[] = {MyObjectType::Tomato, MyObjectType::Egg, MyObjectType::Corn};
    std::vector<MyObjectType> types;
    std::vector<int> counts;
    for (size_t i = 0; i < c.entries.size(); ++i) {
        cm->catalogue->GetEntry(kinds[i])->SetRewardCents(c.entries[i].first);
        types.push_back(kinds[i]);
        counts.push_back(c.entries[i].second);
    }
    CustomerAgentController* customer = CustomerWith(types, counts);
    EXPECT_EQ(customer->matCustomer->calculatedRewardAmount, c.expected);
}

INSTANTIATE_TEST_SUITE_P(Prices, BasketPriceTest,
                         ::testing::Values(PriceCase{"FourTenthsTimesThree", {{40, 3}}, 2},
                                           PriceCase{"OneAndAHalfTimesThree", {{150, 3}}, 5},
                                           PriceCase{"OnePointTwoTimesAHundred", {{120, 100}}, 120},
                                           PriceCase{"OnePointTwoTimesFifty", {{120, 50}}, 60},
                                           PriceCase{"EachEntryRoundedAlone", {{150, 1}, {40, 1}, {100, 2}}, 5}),
                         [](const ::testing::TestParamInfo<PriceCase>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- The desk

struct RestoreCase {
    const char* name;
    int saved;
    int notesShown;
    int toPlayer;
};

class DeskRestoreTest : public BasketAndDeskTest, public ::testing::WithParamInterface<RestoreCase> {};

TEST_P(DeskRestoreTest, TheDeskShowsAtMostEightyNotesAndPaysTheRestAtOnce) {
    // Guards against a restored pile drawing hundreds of notes, or the excess being lost.
    const RestoreCase& c = GetParam();
    CashierController* desk = cm->AddDesk("Desk", {0, 0, -6});
    cm->mart.pm->cashierDeskAmountList = {c.saved};
    cm->Open();
    EXPECT_EQ(desk->cashAmountOnDesk, c.notesShown);
    EXPECT_EQ(static_cast<int>(cm->piles[0]->myObjectList.size()), c.notesShown);
    EXPECT_EQ(cm->mart.player->Wallet().cashAmount, c.toPlayer);
}

INSTANTIATE_TEST_SUITE_P(Restores, DeskRestoreTest,
                         ::testing::Values(RestoreCase{"TwoHundred", 200, 80, 120}, RestoreCase{"Eighty", 80, 80, 0},
                                           RestoreCase{"Seven", 7, 7, 0}, RestoreCase{"None", 0, 0, 0}),
                         [](const ::testing::TestParamInfo<RestoreCase>& info) { return std::string(info.param.name); });

TEST_F(BasketAndDeskTest, CashOverTheDeskLimitGoesToThePlayerWithTheFirstNoteTaken) {
    // Guards against cash above the pile's limit being lost, or the desk count going below zero.
    CashierController* desk = cm->AddDesk("Desk", {0, 0, -6});
    cm->Open();
    desk->cashAmountOnDesk = 250;
    const int before = cm->mart.player->Wallet().cashAmount;
    desk->ReduceCashOnDesk();
    EXPECT_EQ(cm->mart.player->Wallet().cashAmount - before, 10);
    EXPECT_EQ(desk->cashAmountOnDesk, 239);
    desk->cashAmountOnDesk = 0;
    desk->ReduceCashOnDesk();
    EXPECT_EQ(desk->cashAmountOnDesk, 0);
}

TEST_F(BasketAndDeskTest, ADeskLoadIsItsListedCustomersOverItsPlaces) {
    // Guards against a three-quarters-full desk still being chosen.
    CashierController* desk = cm->AddDesk("Desk", {0, 0, -6}, 4);
    cm->Open();
    desk->customerAgentList.resize(2);
    EXPECT_FLOAT_EQ(desk->GetCashierCapacity(), 0.5f);
    EXPECT_EQ(cm->shelfManager->GetCashier({50, 0, 0}), desk);
    desk->customerAgentList.resize(3);
    EXPECT_FLOAT_EQ(desk->GetCashierCapacity(), 0.75f);
    CashierController* other = nullptr;
    for (const auto& h : cm->shelfManager->cashierList)
        if (h.Get() != desk) other = h.Get();
    EXPECT_EQ(other, nullptr);
    EXPECT_EQ(cm->shelfManager->GetCashier({50, 0, 0}), desk);  // full, but the only one: the first desk
}

TEST_F(BasketAndDeskTest, TheWorkerBoosterTriplesThePackingSpeed) {
    // Guards against the booster speeding only part of the packing.
    CashierController* desk = cm->AddDesk("Desk", {0, 0, -6});
    cm->Open();
    CustomerAgentController* customer = CustomerWith({MyObjectType::Tomato}, {1});
    desk->BoostProcessFor(30);
    desk->StartPackingToPaymentProcess(*customer->matCustomer);
    BoxController& box = *customer->matCustomer->box;
    cm->mart.StepSeconds(0.12);
    EXPECT_FLOAT_EQ(box.transform().LocalScale().x, 1.0f);  // grown in 0.25 s / 3, half of that at speed 1
    EXPECT_FLOAT_EQ(box.modifiedPackingRate, 0.02f / 3);
    desk->ResumeToNormal();
    EXPECT_FLOAT_EQ(desk->currentSpeedMultiplier, 1.0f);
}

TEST_F(BasketAndDeskTest, TheFirstTimeArrowIsOneArrowAndASavedDeskWithoutItNeverShowsIt) {
    // Guards against every request making a new arrow (strays left on screen) and an arrow on a desk whose
    // saved flag says it was shown already.
    GameObject* arrowTemplate = cm->mart.Add("ArrowTemplate");
    arrowTemplate->SetActive(false);
    cm->mart.gm->tutorialArrowPrefab = Handle<GameObject>(arrowTemplate);
    CashierController* fresh = cm->AddDesk("DeskFresh", {-10, 0, -6});
    fresh->showArrowOnce = true;
    CashierController* shown = cm->AddDesk("DeskShown", {10, 0, -6});
    cm->Open();
    EventManager::TriggerEvent("FirstCashierRequest");
    ASSERT_NE(fresh->arrowTransform.Get(), nullptr);
    EXPECT_EQ(shown->arrowTransform.Get(), nullptr);
    GameObject* arrow = fresh->arrowTransform.Get();
    fresh->SetTriggerWhenCheckingOutCustomer("Checkout");
    EXPECT_EQ(fresh->arrowTransform.Get(), arrow);
    fresh->DeactivateTrigger(TaskAction::CheckoutCustomer);
    EXPECT_FALSE(arrow->ActiveSelf());
    EXPECT_FALSE(fresh->showArrowOnce);
}

}  // namespace
