// A customer's waits and the cash booster at the till, in a one-desk shop: a good without a shelf keeps
// its customer where it stands, an unserved desk keeps the first in its queue waiting, and a customer
// paying while the cash booster runs lays down twice its price.

#include "game/stations/BoxController.h"
#include "tests/people/CharacterTest.h"
#include "tests/people/CustomerMart.h"

namespace {

class CustomerWaitsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetQuiet(true);
        SaveStore::Open(env.Data());
        Random::Seed(13);
        cm = std::make_unique<CustomerMart>(engine);
    }
    void TearDown() override {
        cm.reset();
        SaveStore::Open({});
        Log::SetQuiet(false);
    }
    // One tomato shelf, one desk, one customer wanting `kind` x `count`.
    CashierController* BuildShop(MyObjectType kind, int count) {
        cm->AddShelf("ShelfTomato", MyObjectType::Tomato, {0, 0, 12});
        CashierController* desk = cm->AddDesk("Desk", {0, 0, -6});
        cm->AddScriptedDemand({kind}, {count});
        cm->director->startProceduralFromIndex = 0;
        cm->AddSpawnPoint({0, 0, 25});
        cm->AddExitPoint({0, 0, -30});
        cm->PlaceCustomers(1);
        cm->Open();
        cm->catalogue->GetEntry(MyObjectType::Tomato)->SetRewardCents(150);
        for (CustomerAgentController* c : cm->ActiveCustomers()) c->matCustomer->CalculateRewardAmount();
        return desk;
    }
    CustomerAgentController* Only() {
        std::vector<CustomerAgentController*> all = cm->ActiveCustomers();
        return all.size() == 1 ? all.front() : nullptr;
    }

    AppTestEnv env;
    Engine engine;
    std::unique_ptr<CustomerMart> cm;
};

TEST_F(CustomerWaitsTest, ACustomerWhoseGoodHasNoShelfStaysWhereItStands) {
    // Guards against a customer wandering off, or crashing the round, for a good no shelf sells yet.
    CashierController* desk = BuildShop(MyObjectType::Corn, 2);
    CustomerAgentController* c = Only();
    ASSERT_NE(c, nullptr);
    const Vec3 start = c->transform().Position();
    cm->mart.StepSeconds(30);
    EXPECT_EQ(c->customerState, CustomerState::PickingOrder);
    EXPECT_EQ(c->currentShelfInstance.Get(), nullptr);
    EXPECT_LT(Vec3::Distance(c->transform().Position(), start), 0.01f);
    EXPECT_EQ(c->matCustomer->NumberOfObjectItCarries, 0);
    EXPECT_TRUE(desk->customerAgentList.empty());
}

TEST_F(CustomerWaitsTest, TheFirstInTheQueueWaitsUntilTheDeskIsServed) {
    // Guards against packing starting at a desk nobody keeps, and against the waiting customer never
    // noticing the player arriving.
    CashierController* desk = BuildShop(MyObjectType::Tomato, 2);
    CustomerAgentController* c = Only();
    ASSERT_NE(c, nullptr);
    ASSERT_TRUE(cm->StepUntil([&] { return c->customerState == CustomerState::InCashierReadyToPay; }, 60 * 60));
    cm->mart.StepSeconds(20);
    EXPECT_EQ(c->customerState, CustomerState::InCashierReadyToPay);
    EXPECT_FALSE(c->matCustomer->box->gameObject().ActiveSelf());
    EXPECT_EQ(c->matCustomer->NumberOfObjectItCarries, 2);
    EXPECT_EQ(cm->director->numberOfCustomerServed, 0);

    ASSERT_TRUE(cm->mart.WalkTo(desk->transform().Position()));
    ASSERT_TRUE(cm->StepUntil([&] { return cm->director->numberOfCustomerServed == 1; }, 60 * 10));
    EXPECT_EQ(desk->cashAmountOnDesk, 3);  // 1.5 x 2
}

TEST_F(CustomerWaitsTest, WhileTheCashBoosterRunsACustomerPaysTwiceItsPrice) {
    // Guards against the booster doubling only the count on the desk, only the notes, or only the books.
    CashierController* desk = BuildShop(MyObjectType::Tomato, 3);
    ASSERT_EQ(Only()->matCustomer->calculatedRewardAmount, 5);  // ceil(1.5 x 3)
    desk->SteppedOn();
    GameManager::BoostCash(600);
    ASSERT_TRUE(cm->StepUntil([&] { return cm->director->numberOfCustomerServed == 2; }, 60 * 120));
    cm->mart.StepSeconds(2);  // the last notes land
    EXPECT_EQ(cm->director->storeSales, 20);
    EXPECT_EQ(desk->cashAmountOnDesk, 20);
    EXPECT_EQ(static_cast<int>(cm->piles[0]->myObjectList.size()), 20);
}

}  // namespace
