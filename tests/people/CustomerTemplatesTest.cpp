// The shipped customer and desk templates: a mart whose pool hands out the customer template and whose
// desks are the desk template sells as the hand-built fixture does. Guards against a template whose
// references miss their parts (a basket without places or bubble, a desk without its pile or queue).

#include "game/people/CustomerUI.h"
#include "game/stations/BoxController.h"
#include "game/stations/MatCashOutputController.h"
#include "platform/scenes/TemplateStore.h"
#include "tests/people/CharacterTest.h"
#include "tests/people/CustomerMart.h"

namespace {

// Members are destroyed in reverse order, so `cm`, which keeps a reference to `engine`, goes
// before it, and `templates` outlives both.
class CustomerTemplatesTest : public ::testing::Test {
protected:
    // The save store is opened on the test's own directory before the mart is built, and the fixed
    // seed makes the random draws repeat from run to run.
    void SetUp() override {
        Log::SetQuiet(true);
        SaveStore::Open(env.Data());
        Random::Seed(9);
        cm = std::make_unique<CustomerMart>(engine);
    }
    void TearDown() override {
        // The mart goes first, while the store it was built on is still open.
        cm.reset();
        SaveStore::Open({});
        Log::SetQuiet(false);
    }
    // A gtest ASSERT cannot be used in a function that returns a value, so a failed load is
    // recorded here and null is returned; callers must stop on null themselves.
    GameObject* Template(const char* name) {
        std::string error;
        GameObject* root = templates.Root(name, error);
        EXPECT_NE(root, nullptr) << name << ": " << error;
        return root;
    }

    AppTestEnv env;
    TemplateStore templates;
    Engine engine;
    std::unique_ptr<CustomerMart> cm;
};

TEST_F(CustomerTemplatesTest, TheTemplatesHoldEveryPartTheirScriptsNeed) {
    GameObject* customerObj = Template("Customer");
    GameObject* deskObj = Template("CashierDesk");
    ASSERT_TRUE(customerObj && deskObj);

    const auto* customer = customerObj->GetComponent<CustomerAgentController>();
    // ASSERT where the lines below read through the pointer; the plain EXPECT checks let one run
    // report several missing references.
    ASSERT_NE(customer, nullptr);
    EXPECT_NE(customerObj->GetComponent<NavMeshAgent>(), nullptr);
    EXPECT_NE(customer->stickmanParentTransform.Get(), nullptr);
    EXPECT_NE(customer->cashSlotTransform.Get(), nullptr);
    EXPECT_NE(customer->boxTransformSlot.Get(), nullptr);
    EXPECT_NE(customer->trolleyObj.Get(), nullptr);
    const auto* basket = customerObj->GetComponentInChildren<MatCustomer>(true);
    ASSERT_NE(basket, nullptr);
    ASSERT_EQ(basket->slotCustomerHandList.size(), 1u);
    ASSERT_EQ(basket->slotTrolleyList.size(), 4u);
    for (const auto& place : basket->slotTrolleyList) EXPECT_NE(place.Get(), nullptr);
    EXPECT_NE(basket->requirementTextSlot.Get(), nullptr);
    ASSERT_NE(basket->customerUIPrefab.Get(), nullptr);
    ASSERT_NE(basket->boxPrefab.Get(), nullptr);
    // Follows the chain from basket to bubble prefab to demand holder prefab, checking at each end
    // for the component as well as the reference.
    const auto* bubble = basket->customerUIPrefab->GetComponent<CustomerUI>();
    ASSERT_NE(bubble, nullptr);
    ASSERT_NE(bubble->demandHolderPrefab.Get(), nullptr);
    EXPECT_NE(bubble->demandHolderPrefab->GetComponent<DemandHolder>(), nullptr);
    EXPECT_NE(bubble->customerCommunicationIcon.Get(), nullptr);
    const auto* box = basket->boxPrefab->GetComponent<BoxController>();
    ASSERT_NE(box, nullptr);
    EXPECT_NE(box->openBoxObj.Get(), nullptr);
    EXPECT_NE(box->closedBoxObj.Get(), nullptr);

    const auto* desk = deskObj->GetComponent<CashierController>();
    ASSERT_NE(desk, nullptr);
    // Compared with the player's own layer constants, so a template saved on another layer fails
    // here.
    EXPECT_EQ(deskObj->Layer(), PlayerController::kDeskLayer);
    ASSERT_NE(desk->matCashOutputInstance.Get(), nullptr);
    EXPECT_EQ(desk->matCashOutputInstance->gameObject().Layer(), PlayerController::kOutputMatLayer);
    // Counts the queue places found under the desk object, not the entries of its queue list.
    EXPECT_EQ(deskObj->GetComponentsInChildren<SlotCashierQueueController>(true).size(), 6u);
    EXPECT_NE(desk->cashierMat.Get(), nullptr);
    EXPECT_EQ(desk->cashierMat->transform.LocalScale(), (Vec3{1, 1, 1}));  // scaled from the desk's own scale
    EXPECT_NE(desk->boxTransformSlot.Get(), nullptr);
    EXPECT_NE(desk->cashierModelTransform.Get(), nullptr);
    EXPECT_NE(desk->thiefSpawnSlot.Get(), nullptr);
}

TEST_F(CustomerTemplatesTest, CustomersFromTheTemplateShopQueueAndPayAtTemplateDesks) {
    GameObject* customerObj = Template("Customer");
    GameObject* deskObj = Template("CashierDesk");
    ASSERT_TRUE(customerObj && deskObj);
    cm->customerTemplate = customerObj;
    // Set before customers are placed and the mart opens, so that the pool hands out the shipped
    // customer instead of the fixture's.
    cm->pool->prefab = Handle<GameObject>(customerObj);
    cm->AddShelf("ShelfTomato", MyObjectType::Tomato, {-10, 0, 15});
    cm->AddShelf("ShelfEgg", MyObjectType::Egg, {10, 0, 15});
    CashierController* served = cm->AddDeskFrom(*deskObj, "Desk1", {-8, 0, -6});
    // The locked desk is the control: its pile must stay inactive, and it must end with no cash
    // and no queue.
    CashierController* locked = cm->AddDeskFrom(*deskObj, "Desk2", {8, 0, -6}, false);
    cm->AddScriptedDemand({MyObjectType::Tomato}, {2});
    cm->AddScriptedDemand({MyObjectType::Tomato, MyObjectType::Egg}, {1, 3});  // four goods: a trolley
    cm->director->startProceduralFromIndex = 0;
    cm->AddSpawnPoint({0, 0, 30});
    cm->AddExitPoint({0, 0, -30});
    cm->PlaceCustomers(3);
    cm->Open();
    // The player stays at this desk for the rest of the test, which keeps it served.
    ASSERT_TRUE(cm->mart.WalkTo(served->transform().Position()));
    EXPECT_TRUE(served->isCashierExisted);
    EXPECT_FALSE(locked->matCashOutputInstance->gameObject().ActiveSelf());

    bool trolley = false;
    ASSERT_TRUE(cm->StepUntil(
        [&] {
            // Latched, because a customer with a trolley may have left before the sixth one is
            // served.
            for (CustomerAgentController* c : cm->ActiveCustomers()) trolley = trolley || !c->byHand;
            return cm->director->numberOfCustomerServed >= 6;
        },
        60 * 240))
        << "served " << cm->director->numberOfCustomerServed;
    EXPECT_TRUE(trolley);
    // Only one desk sells and its cash is not collected, so its amount must equal everything the
    // director booked.
    EXPECT_EQ(served->cashAmountOnDesk, cm->director->storeSales);
    EXPECT_EQ(locked->cashAmountOnDesk, 0);
    EXPECT_EQ(locked->customerAgentList.size(), 0u);
    int shoppers = 0;
    // Customers who have paid stay active while walking to the exit, so they are left out: with
    // one on its way home, four active customers still make three shoppers.
    for (CustomerAgentController* c : cm->ActiveCustomers()) shoppers += !c->IsGoingHome();
    EXPECT_EQ(shoppers, 3);
}

}  // namespace
