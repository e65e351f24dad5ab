// Trash bins: the mat takes every good without limit and without counting, each flies to the one place and
// is returned to its pool; a good still finishing its flight onto the carrier's stack is stopped, so it
// cannot land back on the stack after it was thrown away.

#include <gtest/gtest.h>

#include "game/stations/MatTrashController.h"
#include "game/stations/ShelfManager.h"
#include "tests/stations/StoreTestScene.h"

namespace {

using namespace storetest;

class TrashBinTest : public StoreScene {
protected:
    void SetUp() override {
        StoreScene::SetUp();
        GameObject* binObj = engine.CreateObject("TrashBin");
        binObj->transform.SetPosition(kSeen);
        bin = binObj->AddComponent<TrashBinController>();
        GameObject* matObj = engine.CreateObject("MatTrash", binObj);
        matObj->SetActive(false);
        AddPlace<SlotInputController>(*matObj, {0, 1, 0}, "Place");
        mat = matObj->AddComponent<MatTrashController>();
        mat->trashBinInstance = Handle<TrashBinController>(bin);
        matObj->SetActive(true);
        carrier = engine.CreateObject("Carrier")->AddComponent<TestCarrier>();
        carrier->transform().SetPosition(kSeen + Vec3{0, 0, 3});
        engine.Step();
    }
    TrashBinController* bin = nullptr;
    MatTrashController* mat = nullptr;
    TestCarrier* carrier = nullptr;
};

TEST_F(TrashBinTest, ACarrierWithThirtyMixedGoodsDropsThemAllOnePerStepAndNoneIsCounted) {
    EXPECT_EQ(bin->matTrash.Get(), mat);
    std::vector<MyObjectController*> goods;
    for (int i = 0; i < 30; ++i) {
        goods.push_back(MakeGood(static_cast<MyObjectType>(i * 4 % 120), kSeen));
        carrier->Carry(*goods.back());
    }
    engine.Step();
    for (int i = 0; i < 30; ++i) {
        ASSERT_TRUE(carrier->DropOff({mat})) << i;
        engine.Step();
    }
    EXPECT_EQ(carrier->Count(), 0);
    StepSeconds(0.4);
    for (MyObjectController* good : goods) EXPECT_FALSE(good->gameObject().ActiveSelf());
    EXPECT_EQ(mat->currentProgress, 0);
    EXPECT_EQ(mat->SlotIndex, 0);
    EXPECT_TRUE(mat->ObjectInputList.empty());
}

TEST_F(TrashBinTest, TwoGoodsDroppedTogetherBothFlyToThePlaceAndVanish) {
    MyObjectController* a = MakeGood(MyObjectType::Tomato, kSeen);
    MyObjectController* b = MakeGood(MyObjectType::Fish, kSeen);
    mat->ReceiveInput(*a, false);
    mat->ReceiveInput(*b, true);
    StepSeconds(0.2);
    EXPECT_TRUE(a->gameObject().ActiveSelf());
    StepSeconds(0.2);
    EXPECT_FALSE(a->gameObject().ActiveSelf());
    EXPECT_FALSE(b->gameObject().ActiveSelf());
    EXPECT_EQ(&a->transform().Parent()->gameObject(), &mat->SlotControllerList[0]->gameObject());
}

TEST_F(TrashBinTest, AGoodStillFlyingOntoTheStackIsStoppedWhenThrownAway) {
    // Only the mat's own tweens were killed, so the good's move onto the carrier kept running and pulled
    // it back toward the stack while it flew to the bin.
    MyObjectController* good = MakeGood(MyObjectType::Egg, kSeen);
    engine.Step();
    good->transform().SetParent(&carrier->transform(), true);
    carrier->isPickingUpAnimating = true;
    good->MoveLocallyForPlayer({0, 5, 0}, *carrier);
    engine.Step();
    mat->ReceiveInput(*good, false);
    StepSeconds(0.34);
    EXPECT_LT(good->transform().LocalPosition().Length(), 0.05f);
    EXPECT_TRUE(carrier->isPickingUpAnimating);  // the stopped flight never reported a landing
}

TEST_F(TrashBinTest, TheShelfManagerFindsTheBin) {
    GameObject* root = engine.CreateObject("ShelfManager");
    root->SetActive(false);
    bin->transform().SetParent(&root->transform);
    auto* manager = root->AddComponent<ShelfManager>();
    root->SetActive(true);
    EXPECT_EQ(manager->GetClosestTrashBin(kSeen), bin);
}

}  // namespace
