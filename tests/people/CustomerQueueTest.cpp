// Queue places under a long stream of customers: shelf and desk places stay where the scene put them,
// every place counts exactly the customers holding it (none released twice), and a desk seats its listed
// customers in order, each at its own place.

#include <map>

#include "tests/people/CharacterTest.h"
#include "tests/people/CustomerMart.h"

namespace {

class CustomerQueueTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetQuiet(true);
        SaveStore::Open(env.Data());
        Random::Seed(3);
        cm = std::make_unique<CustomerMart>(engine);
    }
    void TearDown() override {
        cm.reset();
        SaveStore::Open({});
        Log::SetQuiet(false);
    }
    AppTestEnv env;
    Engine engine;
    std::unique_ptr<CustomerMart> cm;
};

TEST_F(CustomerQueueTest, PlacesStayPutAndCountTheirCustomersOverAHundredCustomers) {
    // Guards against shelf places drifting by the random spread of each customer, a shelf place released
    // again at every move up of the desk queue (its counts going wrong), and two customers seated at one
    // desk place.
    ShelfController* shelf = cm->AddShelf("ShelfTomato", MyObjectType::Tomato, {0, 0, 15}, 2);
    CashierController* desk = cm->AddDesk("Desk", {0, 0, -6}, 3);
    cm->AddScriptedDemand({MyObjectType::Tomato}, {1});
    cm->AddScriptedDemand({MyObjectType::Tomato}, {2});
    cm->director->startProceduralFromIndex = 0;  // every demand drawn from the list
    cm->AddSpawnPoint({0, 0, 30});
    cm->AddExitPoint({20, 0, -30});
    cm->PlaceCustomers(6);
    cm->Open();
    ASSERT_TRUE(cm->mart.WalkTo(desk->transform().Position()));

    std::vector<Vec3> shelfPlaces, deskPlaces;
    for (auto& h : shelf->shelfQueueList) shelfPlaces.push_back(h->transform().Position());
    for (auto& h : desk->cashierQueueList) deskPlaces.push_back(h->transform().Position());

    std::string fault;
    auto check = [&] {
        for (size_t i = 0; i < shelfPlaces.size(); ++i)
            if (shelf->shelfQueueList[i]->transform().Position() != shelfPlaces[i]) fault = "a shelf place moved";
        for (size_t i = 0; i < deskPlaces.size(); ++i)
            if (desk->cashierQueueList[i]->transform().Position() != deskPlaces[i]) fault = "a desk place moved";
        std::map<const SlotShelfQueueController*, int> holding;
        int holders = 0;
        std::map<int, int> seated;
        for (CustomerAgentController* c : cm->ActiveCustomers()) {
            if (SlotShelfQueueController* p = c->tempSlotShelfQueue.Get()) {
                ++holding[p];
                ++holders;
            }
            if (c->slotCashierQueue && !c->IsGoingHome() && c->customerState != CustomerState::WaitingForCashierQueueSlot)
                ++seated[c->queueSlotIndex];
        }
        for (auto& h : shelf->shelfQueueList) {
            const int counted = h->numberOfCustomersInSlot;
            if (counted != holding[h.Get()]) fault = "a shelf place counts " + std::to_string(counted) + " for " +
                                                     std::to_string(holding[h.Get()]) + " customers";
            if (h->isSlotOccupied != (counted > 0)) fault = "a shelf place's flag disagrees with its count";
        }
        if (shelf->numberOfCustomersInShelf != holders) fault = "the shelf counts " + std::to_string(shelf->numberOfCustomersInShelf) +
                                                                " customers for " + std::to_string(holders);
        for (auto& [index, n] : seated)
            if (n > 1) fault = "two customers seated at desk place " + std::to_string(index);
        return !fault.empty() || cm->director->numberOfCustomerServed >= 100;
    };
    ASSERT_TRUE(cm->StepUntil(check, 60 * 900)) << "served " << cm->director->numberOfCustomerServed;
    EXPECT_EQ(fault, "");
    EXPECT_EQ(cm->director->numberOfCustomerServed, 100);
    EXPECT_LE(desk->GetCashierCapacity(), 2.0f);  // 6 customers over 3 places at most
}

TEST_F(CustomerQueueTest, AFullDeskListsTheExtraCustomerAndSeatsItWhenAPlaceFrees) {
    // Guards against a customer beyond the last place being dropped from the queue instead of waiting.
    CashierController* desk = cm->AddDesk("Desk", {0, 0, -6}, 2);
    cm->AddScriptedDemand({MyObjectType::Tomato}, {1});
    cm->AddSpawnPoint({0, 0, 30});
    cm->AddExitPoint({0, 0, -30});
    cm->Open();
    std::vector<CustomerAgentController*> customers;
    for (int i = 0; i < 3; ++i) {
        GameObject* obj = Instantiate(*cm->customerTemplate);
        obj->SetActive(true);
        customers.push_back(obj->GetComponent<CustomerAgentController>());
    }
    cm->mart.StepFrames(1);
    for (CustomerAgentController* c : customers) c->cashierInstance = Handle<CashierController>(desk);
    for (CustomerAgentController* c : customers) c->RequestCashierQueueSlot();
    EXPECT_EQ(customers[0]->queueSlotIndex, 0);
    EXPECT_EQ(customers[1]->queueSlotIndex, 1);
    EXPECT_EQ(customers[2]->customerState, CustomerState::WaitingForCashierQueueSlot);
    EXPECT_FLOAT_EQ(desk->GetCashierCapacity(), 1.5f);
    desk->QueueSlotBecomesAvailable();  // the first one paid
    EXPECT_EQ(desk->customerAgentList.size(), 2u);
    EXPECT_EQ(customers[1]->queueSlotIndex, 0);
    EXPECT_EQ(customers[2]->queueSlotIndex, 1);
    EXPECT_EQ(customers[2]->customerState, CustomerState::GoingToCashier);
    EXPECT_EQ(desk->cashierQueueList[0]->customerAgentInstance.Get(), customers[1]);
}

}  // namespace
