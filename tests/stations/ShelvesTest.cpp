// Shelves and fridges on a mart floor built from the station templates: carriers fill the stock, customers
// take from it and share places, workers read the demand, the stock comes back after a restart without
// overfilling, the first-time arrow shows once, and fridge doors keep their timing.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/mart/EventManager.h"
#include "game/people/PlayerWorkerAgentController.h"
#include "platform/navigation/Navigation.h"
#include "game/stations/ShelfFridgeController.h"
#include "game/stations/ShelfLevelDoubleDoorFridge.h"
#include "game/stations/SlotShelfQueueController.h"
#include "tests/stations/MartFixture.h"

using namespace martfixture;

namespace {

// Builds the JSON for one placed template. ShelfNode("Milk", "Fridge", "Milk", 5) gives a node at
// pos [5.000000, 0, 0] whose "#ShelfFridgeController.shelfObjectType" is "Milk". The arguments go
// in unescaped, so a quote or backslash in a name would break the text.
std::string ShelfNode(const std::string& name, const std::string& tpl = "Shelf", const std::string& good = "Tomato",
                      float x = 0) {
    // The component key must match the template: exactly "Fridge" selects the fridge controller,
    // and other template names fall back to ShelfController. The parentheses around the choice are
    // needed because + binds tighter than ?:.
    return R"({"name": ")" + name + R"(", "template": ")" + tpl + R"(", "pos": [)" + std::to_string(x) +
           R"(, 0, 0], "set": {"#)" + (tpl == "Fridge" ? std::string("ShelfFridgeController") : std::string("ShelfController")) +
           R"(.shelfObjectType": ")" + good + R"("}})";
}

class ShelvesTest : public MartFloor {
protected:
    // Opens a floor with one tomato shelf, named "Shelf" whatever its template. A failed EXPECT
    // does not stop the test, so the result may be null and callers assert on it first. With
    // unlock false the shelf is returned locked and no time has passed.
    ShelfController* OpenShelf(const std::string& tpl = "Shelf", bool unlock = true) {
        EXPECT_TRUE(Open(MartText("Store2", ShelfNode("Shelf", tpl))));
        auto* shelf = Get<ShelfController>("Shelf");
        if (shelf && unlock) {
            Unlock(*shelf);
            StepSeconds(0.3);  // the model pops in, then the stock mat is shown
        }
        return shelf;
    }
    // Dereferences the shelf's mat without a check, so the shelf must come from a template that
    // has one.
    MatShelfController& Stock(ShelfController& shelf) { return *shelf.matShelfInstance; }
};

// Counts an event.
class EventCounter : public Component {
    PLUMBURY_COMPONENT(EventCounter, Component)
public:
    int heard = 0;
    void Heard() { ++heard; }
};

TEST_F(ShelvesTest, ACarrierFillsTheStockUpToItsPlacesAndACustomerTakesOneFromThePlaceItIsGiven) {
    // Stock counted wrong either hides goods from customers or sends workers to a full shelf.
    ShelfController* shelf = OpenShelf();
    ASSERT_NE(shelf, nullptr);
    EXPECT_TRUE(Stock(*shelf).gameObject().ActiveSelf());
    // The capacity of 6 is the base for the other numbers here and in the demand and refill cases;
    // a template with another capacity would need new ones.
    EXPECT_EQ(shelf->shelfMaxAmount, 6);
    EXPECT_EQ(Deliver(Stock(*shelf), MyObjectType::Wheat, 1), 0);  // another kind: not taken
    // Deliver returns how many goods were taken: of 8 offered, 6 find a place and 2 are refused.
    EXPECT_EQ(Deliver(Stock(*shelf), MyObjectType::Tomato, 8), 6);
    EXPECT_EQ(shelf->shelfAmount, 6);
    EXPECT_TRUE(shelf->WorkerShouldSkip());
    EXPECT_TRUE(Pm().IsShelfFull(MyObjectType::Tomato));

    // Claiming a place marks it occupied and raises the shelf's customer count, but leaves the
    // stock at 6. That is why the worker's answer changes below although the shelf is still full.
    SlotShelfQueueController* place = shelf->GetSlotTransformCanOverlap();
    ASSERT_NE(place, nullptr);
    EXPECT_TRUE(place->isSlotOccupied);
    EXPECT_EQ(shelf->numberOfCustomersInShelf, 1);
    EXPECT_FALSE(shelf->WorkerShouldSkip());  // someone waits
    // Taking from the mat must also reach the shelf's own count: 6 becomes 5, which leaves 6 - 5 =
    // 1 free spot.
    MyObjectController* taken = Stock(*shelf).ReduceInputObject();
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(taken->myObjectType, MyObjectType::Tomato);
    EXPECT_EQ(shelf->shelfAmount, 5);
    EXPECT_EQ(shelf->GetShelfRemainingSpot(), 1);
    // Leaving goes through the place, which frees itself and lowers the shelf's count from 1 to 0.
    place->ReduceQueueSlot();
    EXPECT_EQ(shelf->numberOfCustomersInShelf, 0);
    EXPECT_FALSE(place->isSlotOccupied);
    // With 5 in stock, one of the two goods offered fits.
    EXPECT_EQ(Deliver(Stock(*shelf), MyObjectType::Tomato, 2), 1);
}

// One row: the stock delivered, the customers set on the shelf, and the ratio expected from them.
struct DemandCase {
    const char* name;
    int stock;
    int customers;
    float ratio;
};

class DemandTest : public ShelvesTest, public ::testing::WithParamInterface<DemandCase> {};

TEST_P(DemandTest, TheDemandRatioSendsWorkersWhereCustomersWaitForLittleStock) {
    // A wrong ratio sends stockers to full shelves while customers wait at empty ones.
    const DemandCase& c = GetParam();
    ShelfController* shelf = OpenShelf();
    ASSERT_NE(shelf, nullptr);
    Deliver(Stock(*shelf), MyObjectType::Tomato, c.stock);
    // The count is written directly, so a row can name a number of customers without claiming
    // places for them.
    shelf->numberOfCustomersInShelf = c.customers;
    EXPECT_FLOAT_EQ(shelf->GetDemandRatio(), c.ratio);
}

// The expected ratios fit max(customers, 1) / max(stock, 1), with a full shelf giving 0 whoever
// waits. So 4 goods for 2 customers give 2 / 4 = 0.5, 4 goods for nobody 1 / 4 = 0.25, and an
// empty shelf with 3 waiting 3 / 1 = 3.
INSTANTIATE_TEST_SUITE_P(Cases, DemandTest,
                         ::testing::Values(DemandCase{"FullWithCustomers", 6, 4, 0}, DemandCase{"EmptyNobody", 0, 0, 1},
                                           DemandCase{"EmptyThreeWaiting", 0, 3, 3}, DemandCase{"FourForTwo", 4, 2, 0.5f},
                                           DemandCase{"FourForNobody", 4, 0, 0.25f}),
                         [](const ::testing::TestParamInfo<DemandCase>& info) { return std::string(info.param.name); });

TEST_F(ShelvesTest, AFourthCustomerSharesAPlaceAndAnEmptyShelfCallsItsWorker) {
    // Customers beyond the places must still get one, and an empty shelf must not wait unnoticed.
    ShelfController* shelf = OpenShelf();
    ASSERT_NE(shelf, nullptr);
    auto* stocker = HiredWorker<PlayerWorkerAgentController>(*engine, "Stocker");
    // The shelf calls its assigned worker by adding its kind to that worker's helpObjectTypeList,
    // so the list shows whether a call was made.
    shelf->assignedWorkerAgent = Handle<PlayerWorkerAgentController>(stocker);
    std::vector<SlotShelfQueueController*> given;
    for (int i = 0; i < 3; ++i) given.push_back(shelf->GetSlotTransformCanOverlap());
    EXPECT_NE(given[0], given[1]);
    EXPECT_NE(given[1], given[2]);
    // The shelf is empty from the start, yet the first three customers cause no call; it comes
    // with the fourth, who has to share.
    EXPECT_TRUE(stocker->helpObjectTypeList.empty());
    SlotShelfQueueController* shared = shelf->GetSlotTransformCanOverlap();
    ASSERT_NE(shared, nullptr);
    EXPECT_NE(std::find(given.begin(), given.end(), shared), given.end());
    // Sharing counts on both levels: the shared place holds 2 customers while the shelf holds all
    // 4.
    EXPECT_EQ(shared->numberOfCustomersInSlot, 2);
    EXPECT_EQ(shelf->numberOfCustomersInShelf, 4);
    EXPECT_EQ(stocker->helpObjectTypeList, (std::vector<MyObjectType>{MyObjectType::Tomato}));

    Deliver(Stock(*shelf), MyObjectType::Tomato, 1);
    shelf->GetSlotTransformCanOverlap();  // stock left: no call
    EXPECT_EQ(stocker->helpObjectTypeList.size(), 1u);
}

// ---------------------------------------------------------------- Restoring the stock

TEST_F(ShelvesTest, StockAndUnlockSurviveARestartExactly) {
    // Stock that is not put back, or put back twice, loses or makes goods across a restart.
    const std::string text = MartText("Store2", ShelfNode("Tomatoes", "Shelf", "Tomato", -5) + "," +
                                                    ShelfNode("Milk", "Fridge", "Milk", 5) + "," +
                                                    ShelfNode("Bread", "Shelf", "Bread", 15));
    ASSERT_TRUE(Open(text));
    auto* tomatoes = Get<ShelfController>("Tomatoes");
    auto* milk = Get<ShelfController>("Milk");
    ASSERT_TRUE(tomatoes && milk);
    Unlock(*tomatoes);
    Unlock(*milk);
    StepSeconds(0.3);
    Deliver(Stock(*tomatoes), MyObjectType::Tomato, 4);
    Deliver(Stock(*milk), MyObjectType::Milk, 6);
    // Leaves 5 milk, so the restored amount has to follow the take as well as the delivery of 6.
    Stock(*milk).ReduceInputObject();
    // Both saves come after the last stock change, so the record holds 4 tomatoes and 5 milk.
    Pm().SaveGame();
    Pm().SaveSceneGame();

    ASSERT_TRUE(Restart(text));
    // The shelves are looked up again because the pointers from before the restart belong to the
    // earlier floor.
    tomatoes = Get<ShelfController>("Tomatoes");
    milk = Get<ShelfController>("Milk");
    auto* bread = Get<ShelfController>("Bread");
    ASSERT_TRUE(tomatoes && milk && bread);
    EXPECT_TRUE(tomatoes->isUnlocked && milk->isUnlocked);
    EXPECT_FALSE(bread->isUnlocked);
    EXPECT_FALSE(Stock(*bread).gameObject().ActiveSelf());
    EXPECT_EQ(Stock(*tomatoes).currentProgress, 0);  // put back after 0.2 s
    StepSeconds(0.25);
    // Four is below the six places on purpose of the check: a second refill would show as 6 here,
    // whereas a full shelf would hide it behind the capacity limit.
    EXPECT_EQ(Stock(*tomatoes).currentProgress, 4);
    EXPECT_EQ(Stock(*tomatoes).CurrentProgressForAnim, 4);
    EXPECT_EQ(tomatoes->shelfAmount, 4);
    EXPECT_EQ(milk->shelfAmount, 5);
    EXPECT_EQ(Stock(*milk).GetObject()->myObjectType, MyObjectType::Milk);
    // Bread was never unlocked or stocked, so it shows that the refill does not spill over to a
    // shelf with no record of goods.
    EXPECT_EQ(bread->shelfAmount, 0);
    EXPECT_TRUE(Pm().IsShelfUnlocked(MyObjectType::Milk));
}

// The expected stock is min(saved + droppedEarly, 6), six being the shelf's places.
struct RefillCase {
    const char* name;
    int saved;       // stock in the progress record
    int droppedEarly;  // goods dropped before the refill
    int expected;
};

class RefillTest : public ShelvesTest, public ::testing::WithParamInterface<RefillCase> {};

TEST_P(RefillTest, TheRefillNeverPutsMoreOnTheMatThanItHasPlaces) {
    // A record above the capacity, or drop-offs before the refill, must not stack goods past the last place.
    const RefillCase& c = GetParam();
    const std::string text = MartText("Store2", ShelfNode("Shelf"));
    ASSERT_TRUE(Open(text));
    Unlock(*Get<ShelfController>("Shelf"));
    Pm().SaveSceneGame();
    // Written straight into the record and after the scene save, because a delivery to the mat
    // stops at 6 and could not produce the 7 of the first row.
    Pm().ShelfAmount(c.saved, 0);  // as an older save may hold it
    Pm().SaveData();
    Pm().SavePMFile();

    ASSERT_TRUE(Restart(text));
    ShelfController* shelf = Get<ShelfController>("Shelf");
    ASSERT_NE(shelf, nullptr);
    // No time has passed since the restart, so these goods reach the mat ahead of the delayed
    // refill.
    EXPECT_EQ(Deliver(Stock(*shelf), MyObjectType::Tomato, c.droppedEarly), c.droppedEarly);
    // With 3 saved and 2 dropped, the mat holds 2 while the shelf still says 3. Taking over the
    // mat's 2 at this point would lose the saved goods before they are put back.
    EXPECT_EQ(shelf->shelfAmount, c.saved);  // reports before the refill leave the stock alone
    StepSeconds(0.25);
    EXPECT_EQ(Stock(*shelf).currentProgress, c.expected);
    // The objects are counted too, since a capped counter could agree while extra goods lie on the
    // last place.
    EXPECT_EQ(static_cast<int>(Stock(*shelf).ObjectInputList.size()), c.expected);
    EXPECT_EQ(shelf->shelfAmount, c.expected);
}

// In DroppedBeforeTheRefill 2 goods already lie on the mat, so the refill adds 4 of the saved 6.
// In RoomLeft all 3 saved goods fit beside the 2, giving 5.
INSTANTIATE_TEST_SUITE_P(Cases, RefillTest,
                         ::testing::Values(RefillCase{"AboveCapacity", 7, 0, 6}, RefillCase{"Exact", 6, 0, 6},
                                           RefillCase{"DroppedBeforeTheRefill", 6, 2, 6},
                                           RefillCase{"RoomLeft", 3, 2, 5}),
                         [](const ::testing::TestParamInfo<RefillCase>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- The first-time arrow

TEST_F(ShelvesTest, TheFirstTimeArrowShowsAfterThePickUpHidesAtTheDropOffAndNeverComesBack) {
    // An arrow that stays, or comes back after a restart, points new players at the wrong thing.
    const std::string text = MartText("Store2", R"({"name": "Shelf", "template": "Shelf", "set": {
        "#ShelfController.shelfObjectType": "Tomato", "#ShelfController.showArrowOnce": true}})");
    ASSERT_TRUE(Open(text));
    ShelfController* shelf = Get<ShelfController>("Shelf");
    GameObject* arrowTemplate = engine->CreateObject("ArrowTemplate");
    // The template is inactive, so the active arrow checked below shows that the pick-up switches
    // its arrow on.
    arrowTemplate->SetActive(false);
    GameManager::instance->tutorialArrowPrefab = Handle<GameObject>(arrowTemplate);
    auto* counter = engine->CreateObject("Desk")->AddComponent<EventCounter>();
    // The first drop-off passes the tutorial on by raising this event; the counter shows that a
    // second drop-off does not raise it again.
    EventManager::StartListening("FirstCashierRequest", counter, &EventCounter::Heard);
    Unlock(*shelf);

    EventManager::TriggerEvent("FirstPickUp");
    GameObject* arrow = shelf->arrowTransform.Get();
    ASSERT_NE(arrow, nullptr);
    EXPECT_TRUE(arrow->ActiveSelf());
    EventManager::TriggerEvent("FirstDropOff");
    EXPECT_FALSE(arrow->ActiveSelf());
    EXPECT_FALSE(shelf->showArrowOnce);
    EXPECT_EQ(counter->heard, 1);
    EventManager::TriggerEvent("FirstDropOff");
    EXPECT_EQ(counter->heard, 1);
    Pm().SaveSceneGame();

    ASSERT_TRUE(Restart(text));
    shelf = Get<ShelfController>("Shelf");
    // The floor text sets showArrowOnce to true again, so false here has to come from the save.
    EXPECT_FALSE(shelf->showArrowOnce);
    EventManager::TriggerEvent("FirstPickUp");
    EXPECT_EQ(shelf->arrowTransform.Get(), nullptr);
}

// ---------------------------------------------------------------- Fridges

Vec3 DoorFacing(const ShelfFridgeController& fridge, bool left) {
    // Reads the local rotation, so the way the fridge itself is turned does not matter. The chosen
    // door must be set.
    const GameObject* door = (left ? fridge.leftDoorTransform : fridge.rightDoorTransform).Get();
    return door->transform.LocalRotation() * Vec3::Right();
}

// Doors are compared by direction rather than by angle, because -135 and 225 degrees are the same
// pose. A distance under 1e-3 between two unit directions means less than about 0.06 degrees.
Vec3 FacingAtYaw(float degrees) { return Quat::Euler({0, degrees, 0}) * Vec3::Right(); }

TEST_F(ShelvesTest, FridgeDoorsOpenedAndClosedAtOnceStartClosingAfterPointEightFiveAndShutAtOnePointSix) {
    // Doors that snap shut, or close before they have opened, are the fault this pins.
    ShelfController* shelf = OpenShelf("Fridge");
    // OpenShelf returns the base type; the cast also proves that the template built a fridge
    // controller.
    auto* fridge = dynamic_cast<ShelfFridgeController*>(shelf);
    ASSERT_NE(fridge, nullptr);
    fridge->OpenDoor();
    // Closing is asked for in the same moment as opening, so the fridge has to hold it back until
    // the doors have opened.
    fridge->CloseDoor();
    // Just before the 0.85 s mark both doors must stand fully open, mirrored at 135 and -135
    // degrees.
    StepSeconds(0.8);
    EXPECT_LT((DoorFacing(*fridge, true) - FacingAtYaw(135)).Length(), 1e-3f);
    EXPECT_LT((DoorFacing(*fridge, false) - FacingAtYaw(-135)).Length(), 1e-3f);
    StepSeconds(0.2);  // 1.0 s: closing
    EXPECT_GT((DoorFacing(*fridge, true) - FacingAtYaw(135)).Length(), 1e-3f);
    // Together with the check above this places the door strictly between open and shut, so it
    // turns gradually instead of snapping.
    EXPECT_GT((DoorFacing(*fridge, true) - FacingAtYaw(0)).Length(), 0.1f);
    // The steps add up to 0.8 + 0.2 + 0.62 = 1.62 s.
    StepSeconds(0.62);  // past 1.6 s
    EXPECT_LT((DoorFacing(*fridge, true) - FacingAtYaw(0)).Length(), 1e-3f);
    EXPECT_LT((DoorFacing(*fridge, false) - FacingAtYaw(0)).Length(), 1e-3f);
}

class ShelfLevelDoorTest : public ShelvesTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ShelfLevelDoorTest, AFridgeLevelTurnsItsDoorsByTheValuesPassedAndBackAfterTheDelay) {
    // A single-door level that turns a door it does not have, or doors that never shut, are the faults.
    const bool twoDoors = GetParam();
    ASSERT_TRUE(Open(MartText("Store2", "")));
    GameObject* level = engine->CreateObject("Level");
    // The level stays inactive until its door handles are set, so it does not become active
    // without them.
    level->SetActive(false);
    // Both door objects exist in both cases, so the left one can be checked to stay still on a
    // single-door level.
    GameObject* left = engine->CreateObject("LeftDoor", level);
    GameObject* right = engine->CreateObject("RightDoor", level);
    ShelfLevelSingleDoorFridge* fridge = nullptr;
    if (twoDoors) {
        // The double-door type extends the single-door one: it adds the left door and inherits the
        // right, which is set for both below.
        auto* both = level->AddComponent<ShelfLevelDoubleDoorFridge>();
        both->leftDoorTransform = Handle<GameObject>(left);
        fridge = both;
    } else {
        fridge = level->AddComponent<ShelfLevelSingleDoorFridge>();
    }
    fridge->rightDoorTransform = Handle<GameObject>(right);
    level->SetActive(true);
    fridge->OpenFridgeDoor(90, 0.5f);
    fridge->CloseFridgeDoor(0.1f, 0.5f, 0.5f);
    // 0.55 s lies after the 0.5 s opening and before closing starts at 0.1 + 0.5 = 0.6 s, so the
    // doors are caught fully open.
    StepSeconds(0.55);
    auto facing = [](GameObject* door) { return door->transform.LocalRotation() * Vec3::Right(); };
    EXPECT_LT((facing(right) - FacingAtYaw(-90)).Length(), 1e-3f);
    // The left door mirrors the right at +90 degrees, or stays at 0 when the level has one door.
    EXPECT_LT((facing(left) - FacingAtYaw(twoDoors ? 90 : 0)).Length(), 1e-3f);
    // Now at 1.15 s, beyond the 1.1 s at which the doors are shut.
    StepSeconds(0.6);  // past 0.1 + 0.5 + 0.5 s
    EXPECT_LT((facing(right) - FacingAtYaw(0)).Length(), 1e-3f);
    EXPECT_LT((facing(left) - FacingAtYaw(0)).Length(), 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Doors, ShelfLevelDoorTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Double" : "Single"; });

TEST_F(ShelvesTest, ALockedShelfIsHiddenAndItsUnlockPopsTheModelBeforeTheStockMat) {
    // A stock mat shown before its shelf takes goods onto nothing.
    ShelfController* shelf = OpenShelf("Shelf", false);
    ASSERT_NE(shelf, nullptr);
    EXPECT_FALSE(shelf->shelfModelTransform->ActiveSelf());
    EXPECT_FALSE(Stock(*shelf).gameObject().ActiveSelf());
    // The model becomes active within this call, while the mat needs time to pass; checking before
    // any step pins that order.
    Unlock(*shelf);
    EXPECT_TRUE(shelf->shelfModelTransform->ActiveSelf());
    EXPECT_FALSE(Stock(*shelf).gameObject().ActiveSelf());
    StepSeconds(0.3);
    EXPECT_TRUE(Stock(*shelf).gameObject().ActiveSelf());
    // The pop-in has to end at full size, not at an overshoot or a partial scale.
    EXPECT_NEAR(shelf->shelfModelTransform->transform.LocalScale().x, 1, 1e-4f);
    EXPECT_EQ(Pm().currentNumberOfShelves, 1);
    EXPECT_TRUE(shelf->masterIsUnlocked);
}

}  // namespace
