// Shopping end to end: customers take exactly their demand from the shelves, queue, are served while a
// carrier keeps the desk, pay the exact price of their demand onto the cash pile, are replaced before they
// leave, and what the director books matches what was paid.

#include <map>

#include "tests/people/CharacterTest.h"
#include "tests/people/CustomerMart.h"

namespace {

constexpr int kTomatoCents = 150;
constexpr int kEggCents = 40;
constexpr Vec3 kExit{0, 0, -30};

class CustomersTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetQuiet(true);
        SaveStore::Open(env.Data());
        Random::Seed(7);
        cm = std::make_unique<CustomerMart>(engine);
    }
    void TearDown() override {
        cm.reset();
        SaveStore::Open({});
        Log::SetQuiet(false);
    }
    // The price a demand must pay: each entry rounded up on its own.
    static int PriceOf(const CustomerDemand& d) {
        int total = 0;
        for (int i = 0; i < d.EntryCount(); ++i) {
            const int cents = d.objectTypeList[static_cast<size_t>(i)] == MyObjectType::Tomato ? kTomatoCents : kEggCents;
            total += (cents * d.objectTypeReqList[static_cast<size_t>(i)] + 99) / 100;
        }
        return total;
    }
    // Two shelves, two desks (the first kept by the player, the second by a hired hand), one exit.
    void BuildShop(int customers) {
        cm->AddShelf("ShelfTomato", MyObjectType::Tomato, {-10, 0, 15});
        cm->AddShelf("ShelfEgg", MyObjectType::Egg, {10, 0, 15});
        cm->AddDesk("Desk1", {-8, 0, -6});
        cm->AddDesk("Desk2", {8, 0, -6});
        cm->AddScriptedDemand({MyObjectType::Tomato}, {2});
        cm->AddScriptedDemand({MyObjectType::Tomato, MyObjectType::Egg}, {1, 2});
        cm->AddScriptedDemand({MyObjectType::Egg}, {3});
        cm->AddScriptedDemand({MyObjectType::Egg, MyObjectType::Tomato}, {4, 1});
        cm->director->startProceduralFromIndex = 4;
        cm->AddSpawnPoint({0, 0, 30});
        cm->AddExitPoint(kExit);
        cm->PlaceCustomers(customers);
        cm->Open();
        cm->catalogue->GetEntry(MyObjectType::Tomato)->SetRewardCents(kTomatoCents);
        cm->catalogue->GetEntry(MyObjectType::Egg)->SetRewardCents(kEggCents);
        ASSERT_TRUE(cm->mart.WalkTo(cm->desks[0]->transform().Position()));
        cm->desks[1]->SteppedOn();  // served as if by someone standing there
    }

    AppTestEnv env;
    Engine engine;
    std::unique_ptr<CustomerMart> cm;
};

TEST_F(CustomersTest, CustomersShopTheirDemandPayItsExactPriceAndAreReplaced) {
    // Guards against customers taking more than they ask, paying a price other than their demand's, the
    // number of shoppers dropping when one leaves, and bookings that drift from what was paid.
    BuildShop(2);
    // Prices come from the catalogue at every reset, so the placed customers price their first demand again.
    for (CustomerAgentController* c : cm->ActiveCustomers()) c->matCustomer->CalculateRewardAmount();

    std::map<CustomerAgentController*, bool> recorded;
    int expectedPaid = 0, expectedItems = 0, payments = 0, left = 0;
    bool overTaken = false, shoppersDropped = false, leftElsewhere = false;
    auto watch = [&] {
        int shoppers = 0;
        for (CustomerAgentController* c : cm->ActiveCustomers()) {
            MatCustomer& b = *c->matCustomer;
            const CustomerDemand& d = *b.customerDemand;
            for (int i = 0; i < d.EntryCount(); ++i)
                if (b.currentObjectProgressList[static_cast<size_t>(i)] > d.objectTypeReqList[static_cast<size_t>(i)]) overTaken = true;
            if (b.NumberOfObjectItCarries > d.TotalCount()) overTaken = true;
            if (c->IsGoingHome()) {
                if (!recorded[c]) {
                    recorded[c] = true;
                    expectedPaid += PriceOf(d);
                    expectedItems += d.TotalCount();
                    ++payments;
                }
            } else {
                recorded[c] = false;
                if (c->customerState != CustomerState::ReachedHome) ++shoppers;
            }
        }
        if (shoppers != 2) shoppersDropped = true;
        // A paid customer is put back in the pool only once it reached the exit.
        for (auto& [c, paid] : recorded)
            if (paid && !c->gameObject().ActiveSelf()) {
                paid = false;
                ++left;
                if (Vec3::Distance(c->transform().Position(), kExit) > 1.5f) leftElsewhere = true;
            }
        return payments >= 8 && left >= 4;
    };
    ASSERT_TRUE(cm->StepUntil(watch, 60 * 240)) << "served " << payments;
    EXPECT_FALSE(overTaken);
    EXPECT_FALSE(shoppersDropped);
    EXPECT_FALSE(leftElsewhere);

    CustomerManager& d = *cm->director;
    EXPECT_EQ(d.numberOfCustomerServed, payments);
    EXPECT_EQ(d.storeSales, expectedPaid);
    EXPECT_EQ(d.numberOfItemsSold, expectedItems);
    EXPECT_EQ(cm->desks[0]->cashAmountOnDesk + cm->desks[1]->cashAmountOnDesk, expectedPaid);
    EXPECT_GT(cm->desks[0]->cashAmountOnDesk, 0);
    EXPECT_GT(cm->desks[1]->cashAmountOnDesk, 0);
    // One "CustomerServed" at the first start with "0", then one per payment with the count.
    std::vector<std::vector<std::string>> served;
    for (const auto& r : PublisherSdk::Instance().Records())
        if (r.value("event", "") == "design" && r.value("name", "") == "CustomerServed")
            served.push_back(r["fields"].get<std::vector<std::string>>());
    ASSERT_EQ(served.size(), static_cast<size_t>(payments) + 1);
    EXPECT_EQ(served.front()[0], "0");
    EXPECT_EQ(served.back()[0], std::to_string(payments));

    // Everything on the piles reaches the wallet, note by note.
    cm->restock = false;
    const int before = cm->mart.player->Wallet().cashAmount;
    const int onDesks = cm->desks[0]->cashAmountOnDesk + cm->desks[1]->cashAmountOnDesk;
    for (MatCashOutputController* pile : cm->piles) {
        ASSERT_TRUE(cm->mart.WalkTo(pile->transform().Position()));
        cm->mart.StepSeconds(3);
    }
    EXPECT_EQ(cm->mart.player->Wallet().cashAmount - before, onDesks);
}

}  // namespace
