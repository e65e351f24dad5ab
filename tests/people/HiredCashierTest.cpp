// Hired cashiers from the shipped template beside template desks and customers: a hired cashier walks to its
// desk and serves its queue with no player near, arrives only after its walk block, and takes the worker
// boost without stacking it or losing it to the cash booster's end.

#include "game/mart/GameManager.h"
#include "game/people/WorkerCashierController.h"
#include "platform/navigation/Navigation.h"
#include "platform/scenes/TemplateStore.h"
#include "tests/people/CharacterTest.h"
#include "tests/people/CustomerMart.h"

namespace {

class HiredCashierTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetQuiet(true);
        SaveStore::Open(env.Data());
        Random::Seed(5);
        cm = std::make_unique<CustomerMart>(engine);
    }
    void TearDown() override {
        cm.reset();
        SaveStore::Open({});
        Log::SetQuiet(false);
    }
    GameObject* Template(const char* name) {
        std::string error;
        GameObject* root = templates.Root(name, error);
        EXPECT_NE(root, nullptr) << name << ": " << error;
        return root;
    }
    // A shop far from the player: one tomato shelf, one template desk and a template hired cashier placed at
    // `cashierAt`, not hired; customers who buy tomatoes.
    void BuildShop(Vec3 cashierAt, bool relativeToSlot = false) {
        GameObject* customerObj = Template("Customer");
        GameObject* deskObj = Template("CashierDesk");
        GameObject* cashierObj = Template("WorkerCashier");
        ASSERT_TRUE(customerObj && deskObj && cashierObj);
        cm->customerTemplate = customerObj;
        cm->pool->prefab = Handle<GameObject>(customerObj);
        cm->AddShelf("ShelfTomato", MyObjectType::Tomato, {-10, 0, 15});
        desk = cm->AddDeskFrom(*deskObj, "Desk1", {20, 0, -6});
        GameObject* obj = Instantiate(*cashierObj, &cm->mart.pmObject->transform);
        obj->SetName("HiredCashier_1");
        obj->transform.SetPosition(relativeToSlot ? desk->cashierSlot->transform.Position() + cashierAt : cashierAt);
        cashier = obj->GetComponent<WorkerCashierController>();
        cashier->cashierInstance = Handle<CashierController>(desk);
        cm->AddScriptedDemand({MyObjectType::Tomato}, {2});
        cm->director->startProceduralFromIndex = 0;
        cm->AddSpawnPoint({0, 0, 30});
        cm->AddExitPoint({0, 0, -30});
        cm->PlaceCustomers(3);
        cm->Open();
    }
    void Hire() {
        GameObject* mat = engine.CreateObject("HireMat");
        MasterController::ActivateTarget(cashier->gameObject(), *mat, 200, 0);
    }
    float PlayerDistance() const { return Vec3::Distance(cm->mart.player->transform().Position(), desk->transform().Position()); }

    AppTestEnv env;
    TemplateStore templates;
    Engine engine;
    std::unique_ptr<CustomerMart> cm;
    CashierController* desk = nullptr;
    WorkerCashierController* cashier = nullptr;
};

TEST_F(HiredCashierTest, AHiredCashierWalksToItsDeskAndServesTheQueueWithNoPlayerNear) {
    // A desk that only the player can serve stops selling the moment the player walks off.
    ASSERT_NO_FATAL_FAILURE(BuildShop({34, 0, -20}));
    ASSERT_NE(cashier, nullptr);
    EXPECT_FALSE(cashier->gameObject().ActiveSelf()) << "not hired yet";
    ASSERT_TRUE(cm->StepUntil([&] { return !desk->customerAgentList.empty(); }, 60 * 40));
    cm->mart.StepSeconds(5);
    EXPECT_EQ(cm->director->numberOfCustomerServed, 0) << "nobody serves the desk";

    Hire();
    EXPECT_TRUE(cashier->gameObject().ActiveSelf());
    EXPECT_TRUE(cashier->isUnlocked);
    EXPECT_EQ(cm->mart.pm->currentNumberOfWorkerCashier, 1);
    ASSERT_TRUE(cm->StepUntil([&] { return cashier->IsAtCashier(); }, 60 * 15));
    EXPECT_TRUE(desk->isCashierWorkerExisted);
    EXPECT_LT(Vec3::Distance(cashier->transform().Position(), desk->cashierSlot->transform.Position()), 1.0f);
    ASSERT_TRUE(cm->StepUntil([&] { return cm->director->numberOfCustomerServed >= 4; }, 60 * 120))
        << "served " << cm->director->numberOfCustomerServed;
    EXPECT_GT(PlayerDistance(), 15);
    EXPECT_FALSE(desk->isCashierExisted && !desk->isCashierWorkerExisted);
    EXPECT_EQ(desk->cashAmountOnDesk, cm->director->storeSales);
}

TEST_F(HiredCashierTest, ArrivalIsTestedOnlyAfterTheWalkBlockEvenWhenItStartsAtTheDesk) {
    // Arriving on the first frame, before the agent has even started, would serve the desk from anywhere.
    ASSERT_NO_FATAL_FAILURE(BuildShop({0, 0, -1}, true));
    Hire();
    cm->mart.StepSeconds(1.9);
    EXPECT_FALSE(cashier->IsAtCashier());
    EXPECT_FALSE(desk->isCashierWorkerExisted);
    cm->mart.StepSeconds(0.6);
    EXPECT_TRUE(cashier->IsAtCashier());
    EXPECT_TRUE(desk->isCashierWorkerExisted);
}

TEST_F(HiredCashierTest, ASecondBoostMovesTheEndWithoutStackingAndTheCashBoosterEndLeavesThePackingBoosted) {
    // Boosts that multiply (x4), end at the earlier end, or are undone by the cash booster's end give the
    // desk a packing speed the booster never promised, or take away one it did.
    ASSERT_NO_FATAL_FAILURE(BuildShop({0, 0, -1}, true));
    Hire();
    ASSERT_TRUE(cm->StepUntil([&] { return cashier->IsAtCashier(); }, 60 * 5));
    NavMeshAgent* agent = cashier->_navMeshAgent.Get();
    ASSERT_NE(agent, nullptr);
    const float walking = agent->speed;
    cashier->BoostWorkingSpeed(10);
    EXPECT_FLOAT_EQ(agent->speed, 2 * walking);
    EXPECT_FLOAT_EQ(desk->currentSpeedMultiplier, 3);
    cm->mart.StepSeconds(4);
    cashier->BoostWorkingSpeed(3);  // shorter: the end stays at 10 s
    cashier->BoostWorkingSpeed(12);  // longer: the end moves to 16 s
    EXPECT_FLOAT_EQ(agent->speed, 2 * walking);
    GameManager::BoostCash(2);
    cm->mart.StepSeconds(3);
    cm->mart.pm->DeactivateCashierBoostParticle();  // the cash booster ends
    EXPECT_FLOAT_EQ(desk->currentSpeedMultiplier, 3);
    cm->mart.StepSeconds(8);
    EXPECT_TRUE(cashier->isBoosterOn) << "15 s in, the later end is at 16 s";
    cm->mart.StepSeconds(1.5);
    EXPECT_FALSE(cashier->isBoosterOn);
    EXPECT_FLOAT_EQ(agent->speed, walking);
    EXPECT_FLOAT_EQ(desk->currentSpeedMultiplier, 1);
}

TEST_F(HiredCashierTest, HiredDuringTheWorkerBoostItIsBoostedForTheTimeLeft) {
    // A cashier hired during the booster that works at the normal pace loses the player part of the reward.
    ASSERT_NO_FATAL_FAILURE(BuildShop({34, 0, -20}));
    cm->mart.pm->SpeedUpAllWorkersBy(10, 20);
    cm->mart.StepSeconds(5);
    Hire();
    EXPECT_TRUE(cashier->isBoosterOn);
    ASSERT_TRUE(cm->StepUntil([&] { return cashier->IsAtCashier(); }, 60 * 14));
    EXPECT_FLOAT_EQ(desk->currentSpeedMultiplier, 3);
    cm->mart.StepSeconds(16);
    EXPECT_FALSE(cashier->isBoosterOn);
    EXPECT_FLOAT_EQ(desk->currentSpeedMultiplier, 1);
}

}  // namespace
