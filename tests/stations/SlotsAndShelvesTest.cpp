// Places and the shelf manager: stacks find their places by marker kind in hierarchy order and goods
// beyond the last place pile on it; customers queue at the nearest desk with room (the earlier on a tie,
// the first desk when none has room) and workers find the nearest bin, with an empty mart answering
// "none" instead of reading an empty list; a shared shelf place is freed only when its last customer
// leaves, and a repeated leave never drives its count below zero.

#include <gtest/gtest.h>

#include "platform/physics/Collider.h"
#include "game/stations/ShelfManager.h"
#include "game/stations/SlotCashierQueueController.h"
#include "game/stations/SlotFloat.h"
#include "game/stations/SlotShelfQueueController.h"
#include "game/stations/TrashBinController.h"
#include "tests/stations/StoreTestScene.h"

namespace {

using namespace storetest;

class SlotsTest : public StoreScene {};

TEST_F(SlotsTest, MarkersAreFoundByKindInHierarchyOrder) {
    GameObject* mat = engine.CreateObject("Mat");
    auto* a = AddPlace<SlotInputController>(*mat, {0, 0, 0}, "A");
    AddPlace<SlotOutputController>(*mat, {0, 0, 1}, "Out");
    auto* b = AddPlace<SlotInputShelfController>(*mat, {0, 0, 2}, "B");
    auto* c = AddPlace<SlotFloat>(*mat, {0, 0, 3}, "C");
    GameObject* hidden = engine.CreateObject("Hidden", mat);
    engine.CreateObject("D", hidden)->AddComponent<SlotInputController>();
    hidden->SetActive(false);

    std::vector<SlotInputController*> all = mat->GetComponentsInChildren<SlotInputController>();
    EXPECT_EQ(all, (std::vector<SlotInputController*>{a, b, c}));
    EXPECT_EQ(mat->GetComponentsInChildren<SlotInputController>(true).size(), 4u);
}

TEST_F(SlotsTest, GoodsBeyondTheLastPlacePileOnItAndAMatWithoutPlacesGivesNone) {
    GameObject* obj = engine.CreateObject("Mat");
    auto* mat = obj->AddComponent<MatController>();
    EXPECT_EQ(mat->GetNextTransform(), nullptr);
    std::vector<SlotInputController*> places;
    for (int i = 0; i < 4; ++i) {
        places.push_back(AddPlace<SlotInputController>(*obj, {0, static_cast<float>(i), 0}, "P" + std::to_string(i)));
        mat->SlotControllerList.emplace_back(places.back());
    }
    mat->SlotIndex = 2;
    EXPECT_EQ(mat->GetNextTransform(), places[2]);
    mat->SlotIndex = 6;
    EXPECT_EQ(mat->GetNextTransform(), places[3]);
    // The base mat takes nothing and wants no cash.
    EXPECT_FALSE(mat->CheckSlot(MyObjectType::Tomato));
    EXPECT_EQ(mat->RemainingAmountForCash(), 0);
}

TEST_F(SlotsTest, APlaceRemovesItsEditorColliderAndAQueueMarkerHidesItsMesh) {
    GameObject* obj = engine.CreateObject("Place");
    obj->SetActive(false);
    obj->AddComponent<BoxCollider>();
    auto* marker = obj->AddComponent<MeshRenderer>();
    auto* place = obj->AddComponent<SlotCashierQueueController>();
    place->meshRenderer = Handle<MeshRenderer>(marker);
    obj->SetActive(true);
    engine.Step();
    EXPECT_EQ(obj->GetComponent<Collider>(), nullptr);
    EXPECT_FALSE(marker->Enabled());
}

TEST_F(SlotsTest, AFloatingPlaceStartsBobbingAfterOneToFiveSeconds) {
    GameObject* obj = engine.CreateObject("Float");
    obj->transform.SetPosition({0, 2, 0});
    auto* slot = obj->AddComponent<SlotFloat>();
    slot->floatDuration = 3;
    slot->yFloatPos = 1;
    StepSeconds(0.9);
    EXPECT_FLOAT_EQ(obj->transform.Position().y, 2);
    StepSeconds(5 + 3);  // past the longest delay and one way up
    float low = 10, high = -10;
    for (int i = 0; i < 6 * 60; ++i) {
        engine.Step();
        low = std::min(low, obj->transform.Position().y);
        high = std::max(high, obj->transform.Position().y);
    }
    EXPECT_NEAR(low, 2, 0.05f);
    EXPECT_NEAR(high, 3, 0.05f);
}

// ---------------------------------------------------------------- Shelf places

TEST_F(SlotsTest, ASharedShelfPlaceIsFreedOnlyWhenItsLastCustomerLeaves) {
    ShelfController* shelf = MakeShelf("Shelf", MyObjectType::Tomato);
    auto* place = AddPlace<SlotShelfQueueController>(shelf->gameObject(), {}, "Queue");
    place->shelfInstance = Handle<ShelfController>(shelf);
    for (int i = 0; i < 3; ++i) place->IncreaseNumberOfCustomerInTheQueueSlot();
    shelf->numberOfCustomersInShelf = 4;  // one more waits at another place
    place->ReduceQueueSlot();
    place->ReduceQueueSlot();
    EXPECT_TRUE(place->isSlotOccupied);
    place->ReduceQueueSlot();
    EXPECT_FALSE(place->isSlotOccupied);
    EXPECT_EQ(shelf->numberOfCustomersInShelf, 1);

    // A repeated leave: the count stays at 0 and the shelf is not told again, so a customer arriving
    // next holds the place for real.
    place->ReduceQueueSlot();
    EXPECT_EQ(place->numberOfCustomersInSlot, 0);
    EXPECT_EQ(shelf->numberOfCustomersInShelf, 1);
    place->IncreaseNumberOfCustomerInTheQueueSlot();
    EXPECT_TRUE(place->isSlotOccupied);
    EXPECT_EQ(place->GetLookAtTransform(), &shelf->transform());
}

// ---------------------------------------------------------------- The shelf manager

class ShelfManagerTest : public StoreScene {
protected:
    ShelfManager* MakeManager(const std::function<void(GameObject&)>& fill) {
        GameObject* obj = engine.CreateObject("ShelfManager");
        obj->SetActive(false);
        fill(*obj);
        auto* manager = obj->AddComponent<ShelfManager>();
        obj->SetActive(true);
        return manager;
    }
    CashierController* AddDesk(GameObject& parent, const std::string& name, Vec3 at, bool unlocked, int listed, int places) {
        return MakeDesk(engine, name, &parent, at, unlocked, listed, places);
    }
};

struct DeskCase {
    const char* name;
    // Desks in list order: position x, unlocked, customers listed, queue places (the load is their share).
    std::vector<std::tuple<float, bool, int, int>> desks;
    float customerX;
    int expected;  // index of the desk given; -1 for none
};

class GetCashierTest : public ShelfManagerTest, public ::testing::WithParamInterface<DeskCase> {};

TEST_P(GetCashierTest, CustomersQueueAtTheNearestDeskWithRoom) {
    const DeskCase& c = GetParam();
    std::vector<CashierController*> desks;
    ShelfManager* manager = MakeManager([&](GameObject& root) {
        for (size_t i = 0; i < c.desks.size(); ++i) {
            auto [x, unlocked, listed, places] = c.desks[i];
            desks.push_back(AddDesk(root, "Desk" + std::to_string(i), {x, 0, 0}, unlocked, 0, places));
        }
    });
    for (size_t i = 0; i < c.desks.size(); ++i)
        for (int n = 0; n < std::get<2>(c.desks[i]); ++n) desks[i]->customerAgentList.emplace_back();
    CashierController* given = manager->GetCashier({c.customerX, 0, 0});
    if (c.expected < 0) {
        EXPECT_EQ(given, nullptr);
    } else {
        EXPECT_EQ(given, desks[static_cast<size_t>(c.expected)]);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Desks, GetCashierTest,
    ::testing::Values(
        DeskCase{"NearestWithRoom", {{0, true, 5, 10}, {10, true, 2, 10}, {4, true, 1, 10}}, 5, 2},
        DeskCase{"EqualDistanceTheEarlier", {{-5, true, 2, 4}, {5, true, 2, 4}}, 0, 0},
        DeskCase{"FullAndLockedAreSkipped", {{1, true, 3, 4}, {2, false, 0, 4}, {9, true, 74, 100}}, 0, 2},
        DeskCase{"TwoOfFourListedStillTakes", {{1, true, 2, 4}, {9, true, 0, 4}}, 0, 0},
        DeskCase{"AllFullGiveTheFirst", {{5, true, 3, 4}, {0, true, 4, 4}}, 0, 0},
        DeskCase{"AllLockedGiveTheFirst", {{5, false, 0, 4}, {0, false, 0, 4}}, 0, 0},
        DeskCase{"NoPlacesIsNeverChosenByLoad", {{0, true, 0, 0}, {9, true, 1, 4}}, 0, 1},
        DeskCase{"NoDeskGivesNone", {}, 0, -1}),
    [](const ::testing::TestParamInfo<DeskCase>& info) { return std::string(info.param.name); });

TEST_F(ShelfManagerTest, WorkersFindTheNearestActiveBinAndAnEmptyMartGivesNone) {
    std::vector<TrashBinController*> bins;
    ShelfManager* manager = MakeManager([&](GameObject& root) {
        for (float x : {10.0f, 3.0f, -3.0f}) {
            GameObject* obj = engine.CreateObject("Bin" + std::to_string(bins.size()), &root);
            obj->transform.SetPosition({x, 0, 0});
            bins.push_back(obj->AddComponent<TrashBinController>());
        }
    });
    EXPECT_EQ(manager->GetClosestTrashBin({0, 0, 0}), bins[1]);  // the earlier of the two at 3
    EXPECT_EQ(manager->GetClosestTrashBin({8, 0, 0}), bins[0]);
    for (TrashBinController* bin : bins) bin->gameObject().SetActive(false);
    EXPECT_EQ(manager->GetClosestTrashBin({8, 0, 0}), bins[0]);  // none active: the first

    ShelfManager* empty = MakeManager([](GameObject&) {});
    EXPECT_EQ(empty->GetClosestTrashBin({0, 0, 0}), nullptr);
}

TEST_F(ShelfManagerTest, TheShelfForAKindIsTheFirstThatSellsItLockedOrNot) {
    std::vector<ShelfController*> shelves;
    ShelfManager* manager = MakeManager([&](GameObject& root) {
        for (auto [kind, unlocked] : std::vector<std::pair<MyObjectType, bool>>{
                 {MyObjectType::Wheat, true}, {MyObjectType::Tomato, false}, {MyObjectType::Tomato, true}}) {
            ShelfController* shelf = MakeShelf("Shelf" + std::to_string(shelves.size()), kind, 2, &root);
            shelf->isUnlocked = unlocked;
            shelves.push_back(shelf);
        }
        shelves.back()->gameObject().SetActive(false);  // inactive shelves count too
    });
    EXPECT_EQ(manager->shelfList.size(), 3u);
    EXPECT_EQ(manager->GetShelfControllerForObjectType(MyObjectType::Tomato), shelves[1]);
    EXPECT_FALSE(manager->IsShelfUnlocked(MyObjectType::Tomato));
    EXPECT_TRUE(manager->IsShelfUnlocked(MyObjectType::Wheat));
    EXPECT_EQ(manager->GetShelfControllerForObjectType(MyObjectType::Fish), nullptr);
    EXPECT_FALSE(manager->IsShelfUnlocked(MyObjectType::Fish));

    // A video set-up draws among the tomato shelves: both come up.
    manager->isForCPIVideo = true;
    bool saw[2] = {false, false};
    for (int i = 0; i < 64; ++i) {
        ShelfController* s = manager->GetShelfControllerForObjectType(MyObjectType::Tomato);
        saw[0] = saw[0] || s == shelves[1];
        saw[1] = saw[1] || s == shelves[2];
    }
    EXPECT_TRUE(saw[0] && saw[1]);
}

TEST_F(ShelfManagerTest, TheManagerRegistersWithTheMart) {
    MakeMart();
    ShelfManager* manager = MakeManager([](GameObject&) {});
    EXPECT_EQ(GameManager::instance->shelfManagerInstance.Get(), manager);
}

}  // namespace
