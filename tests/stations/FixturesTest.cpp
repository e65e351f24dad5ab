// Store fixtures: the packing box fills its places in turn across boxes and tells the desk once the basket
// is empty; doors stay open while any counted body is inside and close only after the last one left;
// the counter's pulse and shake start once however often they are asked and always return to rest; the
// obstacle switch and the mesh disabler follow their objects.

#include <gtest/gtest.h>

#include "platform/physics/Collider.h"
#include "platform/navigation/Navigation.h"
#include "platform/ui/RectTransform.h"
#include "game/people/CustomerAgentController.h"
#include "game/stations/BoxController.h"
#include "game/stations/CounterController.h"
#include "game/stations/CounterHolderController.h"
#include "game/stations/DoorPaper.h"
#include "game/stations/DoorSlidingController.h"
#include "game/stations/MeshDisablerController.h"
#include "game/stations/MyNavMeshObstacleEnablerAndDisabler.h"
#include "tests/stations/StoreTestScene.h"

namespace {

using namespace storetest;

// Each test builds one store object by hand, calls it directly the way the game would, then moves
// engine time on and checks what the object ended up as. The box, door and counter groups derive
// from this fixture and share their wiring, while single tests that need no wiring of their own
// use it as it is. Objects are mostly created inactive, given their handles and then activated, so
// whatever they do on activation finds its references already set. Results that take time to
// appear are read after StepSeconds or engine.Step.
class FixturesTest : public StoreScene {};

// ---------------------------------------------------------------- Packing box

class BoxTest : public FixturesTest {
protected:
    void SetUp() override {
        // The base set-up comes first, because the desk and the objects below are built with what
        // it prepares.
        FixturesTest::SetUp();
        // The desk with a customer standing at its first place, to take the box once it is closed.
        desk = MakeDesk(engine, "Desk", nullptr, kSeen, true, 0, 1);
        GameObject* customerObj = engine.CreateObject("Customer");
        customerObj->SetActive(false);
        // The hands are the slot a closed box is hung on; the packing test recognises the handover
        // by the box's parent being this transform.
        hands = engine.CreateObject("Hands", customerObj);
        customer = customerObj->AddComponent<CustomerAgentController>();
        customer->boxTransformSlot = Handle<GameObject>(hands);
        desk->cashierQueueList.front()->customerAgentInstance = Handle<Component>(customer);
        probe = engine.CreateObject("Basket")->AddComponent<BasketProbe>();
        basket = probe->Make();
        GameObject* obj = engine.CreateObject("Box");
        obj->transform.SetPosition(kSeen);
        // The box stays inactive until its places, both models and the desk are wired; activating
        // it earlier would let it start with empty handles.
        obj->SetActive(false);
        // The places are kept in order of creation, so a good's parent tells which index it was
        // packed at.
        for (int i = 0; i < 4; ++i) places.push_back(AddPlace<SlotInputController>(*obj, {static_cast<float>(i), 0, 0}, "Place" + std::to_string(i)));
        places.back()->gameObject().SetActive(false);  // inactive places count too
        open = engine.CreateObject("Open", obj);
        closed = engine.CreateObject("Closed", obj);
        box = obj->AddComponent<BoxController>();
        box->openBoxObj = Handle<GameObject>(open);
        box->closedBoxObj = Handle<GameObject>(closed);
        box->cashierInstance = Handle<CashierController>(desk);
        // Box and desk must know each other: the box reports the empty basket to the desk, and the
        // desk closes and hands over its own box.
        desk->boxInstance = Handle<BoxController>(box);
        obj->SetActive(true);
        // One step lets start-up work run before a test begins packing.
        engine.Step();
    }
    // Goods laid in the basket, the last on top; gives them bottom first.
    std::vector<MyObjectController*> Fill(int n) {
        // The box takes from the top, so with n goods the first one packed is goods[n - 1] and the
        // last one is goods[0].
        std::vector<MyObjectController*> goods;
        for (int i = 0; i < n; ++i) goods.push_back(MakeGood(MyObjectType::Tomato, kSeen));
        probe->Carry(goods);
        return goods;
    }
    CashierController* desk = nullptr;
    CustomerAgentController* customer = nullptr;
    GameObject* hands = nullptr;
    BasketProbe* probe = nullptr;
    MatCustomer* basket = nullptr;
    BoxController* box = nullptr;
    GameObject* open = nullptr;
    GameObject* closed = nullptr;
    // Holds all four places, the inactive one included, so the packing order wraps after index 3.
    std::vector<SlotInputController*> places;
};

TEST_F(BoxTest, TheFifthGoodGoesIntoTheFirstPlaceAgainAndTheDeskIsToldOnceTheBasketIsEmpty) {
    // Five goods are one more than there are places. They go goods[4] to place 0, goods[3] to 1,
    // goods[2] to 2, goods[1] to 3, and goods[0] wraps round to 0 because 4 % 4 = 0.
    std::vector<MyObjectController*> goods = Fill(5);
    box->StartPacking(*basket, 1, false);
    StepSeconds(0.5);
    EXPECT_EQ(box->objectInputList.size(), 5u);
    EXPECT_EQ(basket->NumberOfObjectItCarries, 0);
    EXPECT_TRUE(basket->objectInputList.empty());
    // The desk closed the box and handed it to the customer at its first place.
    EXPECT_EQ(customer->boxTransform.Get(), &box->gameObject());
    EXPECT_EQ(box->transform().Parent(), &hands->transform);
    // Packing has to switch itself off once the basket is empty; the same box is started again
    // below.
    EXPECT_FALSE(box->shouldStartPacking);
    // Taken from the basket's top: the last good went into place 0, the first into place 0 again.
    EXPECT_EQ(goods[4]->transform().Parent(), &places[0]->transform());
    EXPECT_EQ(goods[0]->transform().Parent(), &places[0]->transform());
    EXPECT_EQ(goods[1]->transform().Parent(), &places[3]->transform());

    // The next box of the same desk goes on counting from place 1.
    MyObjectController* next = Fill(1).back();
    box->StartPacking(*basket, 1, false);
    StepSeconds(0.2);
    EXPECT_EQ(next->transform().Parent(), &places[1]->transform());
    // The index is a running count that is not wrapped or reset between boxes: five goods left it
    // at 5, the next good went to place 5 % 4 = 1, and it now stands at 6.
    EXPECT_EQ(box->slotIndex, 6);
    // Unlike the index, the list covers the current box only, so the five earlier goods must be
    // gone from it.
    EXPECT_EQ(box->objectInputList.size(), 1u);
}

TEST_F(BoxTest, AFasterPackerPacksMoreGoodsInTheSameTime) {
    // Twenty goods outlast both runs: 0.1 s at 0.02 s a good is about 5, and at a third of that
    // interval about 15, so neither run is cut short by an empty basket.
    Fill(20);
    box->StartPacking(*basket, 1, false);
    StepSeconds(0.1);
    const size_t atSpeedOne = box->objectInputList.size();
    // The basket still holds goods here, so the run has not ended by itself and is switched off by
    // hand before the next start.
    box->shouldStartPacking = false;
    Fill(20);
    box->StartPacking(*basket, 3, true);
    StepSeconds(0.1);
    EXPECT_GT(box->objectInputList.size(), atSpeedOne);
    // The speed divides the interval between goods: 0.02 / 3 is about 0.0067 s.
    EXPECT_FLOAT_EQ(box->modifiedPackingRate, 0.02f / 3);
}

TEST_F(BoxTest, SwappingShowsTheClosedBoxWithItsGoodsHidden) {
    Fill(2);
    box->StartPacking(*basket, 1, false);
    StepSeconds(0.2);
    box->SwapBox();
    EXPECT_FALSE(open->ActiveSelf());
    EXPECT_TRUE(closed->ActiveSelf());
    for (auto& h : box->objectInputList) EXPECT_FALSE(h->mesh_renderer->Enabled());
    // One box object serves customer after customer, so the open model must be back before the
    // next packing.
    box->ResetForNewUse();
    EXPECT_TRUE(open->ActiveSelf());
    EXPECT_FALSE(closed->ActiveSelf());
}

// ---------------------------------------------------------------- Doors

class DoorTest : public FixturesTest {
protected:
    // Works for any door type that has leftDoor and rightDoor handles. The leaves are also kept in
    // the fixture, so a second door made in the same test would replace the first one's.
    template <class D>
    D* MakeDoor() {
        GameObject* obj = engine.CreateObject("Door");
        obj->SetActive(false);
        left = engine.CreateObject("Left", obj);
        // The leaves start at different, non-zero places, so a slide is measured as an offset from
        // -2 and 2 and a door that moved to a fixed position would show.
        left->transform.SetLocalPosition({-2, 0, 0});
        right = engine.CreateObject("Right", obj);
        right->transform.SetLocalPosition({2, 0, 0});
        auto* door = obj->AddComponent<D>();
        door->leftDoor = Handle<GameObject>(left);
        door->rightDoor = Handle<GameObject>(right);
        obj->SetActive(true);
        return door;
    }
    // Tests pass the collider straight to the door's trigger methods, so the layer is what sets
    // one body apart from another. Layers 8, 12 and 15 are counted here; layer 9 is not.
    Collider* Body(int layer) {
        GameObject* obj = engine.CreateObject("Body");
        obj->SetLayer(layer);
        return obj->AddComponent<BoxCollider>();
    }
    GameObject* left = nullptr;
    GameObject* right = nullptr;
};

TEST_F(DoorTest, TheDoorStaysOpenWhileAnyBodyIsInsideAndClosesAfterTheLastLeft) {
    auto* door = MakeDoor<DoorSlidingController>();
    Collider* customer = Body(12);
    Collider* player = Body(8);
    Collider* good = Body(9);
    door->SendTriggerEnter(*good);  // goods do not open doors
    EXPECT_EQ(door->numberOfPlayersOrCustomers, 0);
    door->SendTriggerEnter(*customer);
    door->SendTriggerEnter(*player);
    StepSeconds(1.1);
    EXPECT_NEAR(left->transform.LocalScale().x, 0.112f, 1e-4f);
    door->SendTriggerExit(*player);
    // Six seconds is longer than the 2.4 + 2.7 = 5.1 s in which the door closes further down, so a
    // close wrongly started by the player's exit would be finished by now.
    StepSeconds(6);
    EXPECT_NEAR(right->transform.LocalScale().x, 0.112f, 1e-4f);  // the customer is still inside

    door->SendTriggerExit(*customer);
    StepSeconds(2.4);
    EXPECT_NEAR(left->transform.LocalScale().x, 0.112f, 1e-4f);  // the pause before closing
    StepSeconds(2.7);
    EXPECT_NEAR(left->transform.LocalScale().x, 1.0f, 1e-4f);
}

// The thief returns 1 s after leaving, while the door is still in its pause. A close that was
// already pending must not go through, and the 6 s wait is long enough to reveal one that did.
TEST_F(DoorTest, ABodyArrivingWhileTheDoorWaitsToCloseKeepsItOpen) {
    auto* door = MakeDoor<DoorSlidingController>();
    Collider* thief = Body(15);
    door->SendTriggerEnter(*thief);
    StepSeconds(1.1);
    door->SendTriggerExit(*thief);
    StepSeconds(1);
    door->SendTriggerEnter(*thief);
    StepSeconds(6);
    EXPECT_NEAR(left->transform.LocalScale().x, 0.112f, 1e-4f);
}

TEST_F(DoorTest, APaperDoorSlidesItsLeavesApartAndBack) {
    auto* door = MakeDoor<DoorPaper>();
    Collider* player = Body(8);
    door->SendTriggerEnter(*player);
    StepSeconds(1.1);
    EXPECT_NEAR(left->transform.LocalPosition().x, -2 - 9.7f, 1e-3f);
    EXPECT_NEAR(right->transform.LocalPosition().x, 2 + 9.7f, 1e-3f);
    door->SendTriggerExit(*player);
    StepSeconds(1.4);
    EXPECT_NEAR(left->transform.LocalPosition().x, -2 - 9.7f, 1e-3f);
    StepSeconds(2.7);
    EXPECT_NEAR(left->transform.LocalPosition().x, -2, 1e-3f);
    EXPECT_NEAR(right->transform.LocalPosition().x, 2, 1e-3f);
}

// ---------------------------------------------------------------- HUD counter

class CounterTest : public FixturesTest {
protected:
    void SetUp() override {
        FixturesTest::SetUp();
        GameObject* obj = engine.CreateObject("CashCounter");
        obj->SetActive(false);
        rt = engine.CreateObject("Cash", obj)->AddComponent<RectTransform>();
        // Must be set before the counter is activated, since the counter remembers this position
        // as the one its shakes return to.
        rt->SetAnchoredPosition({40, -60});
        counter = obj->AddComponent<CounterController>();
        counter->cashRT = Handle<RectTransform>(rt);
        obj->SetActive(true);
    }
    RectTransform* rt = nullptr;
    CounterController* counter = nullptr;
};

TEST_F(CounterTest, AskingToPulseTwiceStartsOnePulseAndStoppingAlwaysReturnsToScaleOne) {
    counter->PulsatingCash();
    StepSeconds(0.1);
    counter->PulsatingCash();  // must not restart the pulse from its current scale
    // The peak may fall between two steps, so the largest scale over 60 steps is taken and
    // compared with some tolerance. A second pulse starting from an already enlarged scale would
    // push it beyond 1.25.
    float high = 0;
    for (int i = 0; i < 60; ++i) {
        engine.Step();
        high = std::max(high, rt->transform().LocalScale().x);
    }
    EXPECT_NEAR(high, 1.25f, 0.02f);
    counter->StopPulsatingCash();
    // The stop can come at any point of the pulse, so the scale gets a moment to settle back to 1.
    StepSeconds(0.3);
    EXPECT_NEAR(rt->transform().LocalScale().x, 1.0f, 1e-4f);
    EXPECT_FALSE(counter->isPulsatingCash);
}

TEST_F(CounterTest, ShakesEndBackAtTheCreationPosition) {
    // No step has run yet, so the position must have been recorded by the time the object became
    // active.
    EXPECT_EQ(counter->originalCashPos, (Vec3{40, -60, 0}));
    // A single shake ends without a stop call, unlike the repeating one below.
    counter->ShakeCashOnce();
    StepSeconds(0.3);
    EXPECT_NEAR(rt->AnchoredPosition().x, 40, 1e-3f);
    counter->ShakingCash();
    // The second request must change nothing. If it took the shaken position for the resting one,
    // the image would end away from (40, -60).
    counter->ShakingCash();
    StepSeconds(1.03);
    counter->StopShakingCash();
    StepSeconds(0.25);
    EXPECT_NEAR(rt->AnchoredPosition().x, 40, 1e-3f);
    EXPECT_NEAR(rt->AnchoredPosition().y, -60, 1e-3f);
    EXPECT_FALSE(counter->isShakingCash);
}

TEST_F(FixturesTest, ARequirementLineShowsItsGoodsIcon) {
    MyObjectManager* catalogue = MakeCatalogue();
    // Icons are looked up in the current mart's list, so the mart has to be chosen before the line
    // asks for one.
    catalogue->SetCurrentScene(1);
    GameObject* obj = engine.CreateObject("Line");
    auto* line = obj->AddComponent<CounterHolderController>();
    line->objectIconList.emplace_back(engine.CreateObject("Icon", obj)->AddComponent<Image>());
    line->requirementTMP = Handle<Label>(engine.CreateObject("Text", obj)->AddComponent<Label>());
    line->SetObjectFor(MyObjectType::Egg);
    line->UpdateRequirement("2/5");
    // The icon is loaded on demand and arrives some steps after the request, so checking at once
    // would find no sprite.
    StepSeconds(0.1);
    EXPECT_EQ(line->objectIconList[0]->sprite.address, "icon/goods/Egg");
    EXPECT_EQ(line->GetRequirementText()->text, "2/5");
}

// ---------------------------------------------------------------- Switches

TEST_F(FixturesTest, TheObstacleSwitchHidesTheObstacleWhileItsObjectIsActive) {
    GameObject* obstacle = engine.CreateObject("Obstacle");
    obstacle->AddComponent<NavMeshObstacle>();
    GameObject* obj = engine.CreateObject("Shelf");
    obj->SetActive(false);
    obj->AddComponent<MyNavMeshObstacleEnablerAndDisabler>()->navMeshObstacleObj = Handle<GameObject>(obstacle);
    // Wiring the switch to an inactive object changes nothing; the obstacle reacts only when the
    // object is activated.
    EXPECT_TRUE(obstacle->ActiveSelf());
    obj->SetActive(true);
    EXPECT_FALSE(obstacle->ActiveSelf());
    obj->SetActive(false);
    EXPECT_TRUE(obstacle->ActiveSelf());
    obj->SetActive(true);
    // Destroying an active object also ends its active state, but it must not be treated like the
    // SetActive(false) above, which brought the obstacle back.
    Destroy(obj);
    engine.Step();
    EXPECT_FALSE(obstacle->ActiveSelf());  // going away with the mart is no reason to show it
}

TEST_F(FixturesTest, TheMeshDisablerHidesItsOwnMeshAtStart) {
    GameObject* obj = engine.CreateObject("Marker");
    auto* mesh = obj->AddComponent<MeshRenderer>();
    obj->AddComponent<MeshDisablerController>();
    // Adding the component leaves the mesh visible; it is the first step that hides it, and it
    // does so by switching off the renderer.
    EXPECT_TRUE(mesh->Enabled());
    engine.Step();
    EXPECT_FALSE(mesh->Enabled());
}

}  // namespace
