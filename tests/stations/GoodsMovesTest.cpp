// Goods objects: a move no camera sees must place the good at once and still make its owed callback after
// the move's full duration (not at once, not never); a pooled good must not get the callback of its
// previous life; fish jump and other goods slide onto a stack, each clearing the carrier's pick-up block
// on landing; a note is credited once however often it is collected; a thief's dropped note collects
// itself once, on landing or after half a second.

#include <gtest/gtest.h>

#include "platform/physics/Physics.h"
#include "game/stations/MatCashOutputController.h"
#include "game/goods/MyObjectCash.h"
#include "tests/stations/StoreTestScene.h"

namespace {

using namespace storetest;

class GoodsMovesTest : public StoreScene {
protected:
    void SetUp() override {
        StoreScene::SetUp();
        carrier = engine.CreateObject("Carrier")->AddComponent<TestCarrier>();
        factory = engine.CreateObject("Factory")->AddComponent<TestFactory>();
        basket = engine.CreateObject("Basket")->AddComponent<BasketProbe>();
        basket->Make();
    }
    // A good that has been through the visibility check at `where`.
    MyObjectController* PlacedGood(MyObjectType type, Vec3 where) {
        MyObjectController* good = MakeGood(type, where);
        engine.Step();
        return good;
    }
    TestCarrier* carrier = nullptr;
    TestFactory* factory = nullptr;
    BasketProbe* basket = nullptr;
};

// ---------------------------------------------------------------- Unseen moves

struct OwedMove {
    const char* name;
    float duration;
    // Starts the move to local `to`; returns the times at which the owner heard of the landing.
    std::function<void(MyObjectController&, Vec3 to, TestFactory&, BasketProbe&)> start;
    std::function<const std::vector<double>&(TestFactory&, BasketProbe&)> heard;
};

class OwedMoveTest : public GoodsMovesTest, public ::testing::WithParamInterface<OwedMove> {};

TEST_P(OwedMoveTest, UnseenMovesLandAtOnceAndStillCallBackAfterTheDuration) {
    const OwedMove& m = GetParam();
    MyObjectController* good = PlacedGood(MyObjectType::Tomato, kUnseen);
    ASSERT_FALSE(good->isObjectVisible);
    const Vec3 to{1, 2, 3};
    const double started = engine.Time();
    m.start(*good, to, *factory, *basket);
    EXPECT_EQ(good->transform().LocalPosition(), to);  // placed at once, no tween
    EXPECT_FALSE(Tween::IsTweening(good->gameObject().Id()));

    StepSeconds(m.duration * 0.8);
    EXPECT_TRUE(m.heard(*factory, *basket).empty()) << "called back before the move's duration";
    StepSeconds(m.duration * 0.4);
    ASSERT_EQ(m.heard(*factory, *basket).size(), 1u);
    EXPECT_NEAR(m.heard(*factory, *basket)[0] - started, m.duration, 2 * kStep);
    StepSeconds(1);
    EXPECT_EQ(m.heard(*factory, *basket).size(), 1u);
}

TEST_P(OwedMoveTest, SeenMovesAnimateAndCallBackWhenTheyLand) {
    const OwedMove& m = GetParam();
    MyObjectController* good = PlacedGood(MyObjectType::Tomato, kSeen);
    ASSERT_TRUE(good->isObjectVisible);
    const Vec3 to{0, 0, 25};
    const double started = engine.Time();
    m.start(*good, to, *factory, *basket);
    engine.Step();
    EXPECT_NE(good->transform().LocalPosition(), to);
    StepSeconds(m.duration + 0.1);
    EXPECT_LT((good->transform().LocalPosition() - to).Length(), 1e-4f);
    ASSERT_EQ(m.heard(*factory, *basket).size(), 1u);
    EXPECT_NEAR(m.heard(*factory, *basket)[0] - started, m.duration, 2 * kStep);
}

TEST_P(OwedMoveTest, APooledGoodNeverGetsTheCallbackOfItsPreviousLife) {
    // The pool's reset killed the tweens but left the delayed call, which later reached the factory or
    // basket on behalf of a good already reused elsewhere.
    const OwedMove& m = GetParam();
    MyObjectController* good = PlacedGood(MyObjectType::Tomato, kUnseen);
    m.start(*good, {1, 2, 3}, *factory, *basket);
    StepSeconds(m.duration * 0.5);
    good->ResetObjectForPooling();
    EXPECT_FALSE(good->IsInvoking());
    StepSeconds(m.duration * 2);
    EXPECT_TRUE(m.heard(*factory, *basket).empty());
}

INSTANTIATE_TEST_SUITE_P(
    Moves, OwedMoveTest,
    ::testing::Values(
        OwedMove{"ToAFactoryOutput", 0.5f,
                 [](MyObjectController& g, Vec3 to, TestFactory& f, BasketProbe&) { g.MoveLocallyForFactory(to, 0.5f, f); },
                 [](TestFactory& f, BasketProbe&) -> const std::vector<double>& { return f.cycleEnds; }},
        OwedMove{"IntoABasket", 0.35f,
                 [](MyObjectController& g, Vec3 to, TestFactory&, BasketProbe& b) {
                     g.JumpLocallyToMatCustomer(2, to, 3, Quat::Identity(), 0.35f, *b.basket.Get());
                 },
                 [](TestFactory&, BasketProbe& b) -> const std::vector<double>& { return b.landedAt; }}),
    [](const ::testing::TestParamInfo<OwedMove>& info) { return std::string(info.param.name); });

TEST_F(GoodsMovesTest, ABasketHearsWhichPlaceTheGoodLandedOn) {
    MyObjectController* good = PlacedGood(MyObjectType::Egg, kUnseen);
    good->JumpLocallyToMatCustomer(3, {0, 1, 0}, 3, Quat::Identity(), 0.35f, *basket->basket.Get());
    StepSeconds(0.5);
    EXPECT_EQ(basket->landed, std::vector<int>{3});
}

TEST_F(GoodsMovesTest, UnseenTruckAndBoxMovesLandAtOnceWithNothingOwed) {
    MyObjectController* good = PlacedGood(MyObjectType::Corn, kUnseen);
    good->JumpLocallyToMatTruckDelivery({1, 0, 0}, 2, Quat::Identity(), 0.3f);
    EXPECT_EQ(good->transform().LocalPosition(), (Vec3{1, 0, 0}));
    good->JumpLocallyToBox({0, 1, 0}, 4, Quat::Identity(), 0.5f);
    EXPECT_EQ(good->transform().LocalPosition(), (Vec3{0, 1, 0}));
    EXPECT_FALSE(Tween::IsTweening(good->gameObject().Id()));
}

// ---------------------------------------------------------------- Onto carriers

struct StackMove {
    MyObjectType kind;
    double landsAfter;
};

class StackMoveTest : public GoodsMovesTest, public ::testing::WithParamInterface<StackMove> {};

TEST_P(StackMoveTest, FishJumpOtherGoodsSlideAndBothClearThePickUpBlockOnLanding) {
    // Drop-off waits on the pick-up block; a move that never cleared it froze the carrier for good.
    const StackMove& s = GetParam();
    MyObjectController* good = PlacedGood(s.kind, kSeen);
    good->transform().SetParent(&carrier->transform(), true);
    carrier->isPickingUpAnimating = true;
    good->MoveLocallyForPlayer({0, 1, 0}, *carrier);
    StepSeconds(s.landsAfter - 0.05);
    EXPECT_TRUE(carrier->isPickingUpAnimating);
    StepSeconds(0.1);
    EXPECT_FALSE(carrier->isPickingUpAnimating);
    EXPECT_LT((good->transform().LocalPosition() - Vec3{0, 1, 0}).Length(), 1e-4f);
    // The landing is reported once: a second report would clear the next pick-up's block too early.
    carrier->isPickingUpAnimating = true;
    StepSeconds(1);
    EXPECT_TRUE(carrier->isPickingUpAnimating);
}

INSTANTIATE_TEST_SUITE_P(Kinds, StackMoveTest,
                         ::testing::Values(StackMove{MyObjectType::Fish, 0.4}, StackMove{MyObjectType::Tomato, 0.15}));

TEST_F(GoodsMovesTest, AFishFromThePondSplashesWhereItLeft) {
    MyObjectController* fish = PlacedGood(MyObjectType::Fish, kSeen);
    fish->MoveLocallyForFactory({0, 0, 20}, 0.1f, *factory);
    StepSeconds(0.2);
    fish->MoveLocallyForPlayer({0, 1, 0}, *carrier);
    EXPECT_EQ(factory->Count("PlayFishPickUpParticle"), 1);
}

TEST_F(GoodsMovesTest, AWorkerNoCameraSeesGetsTheGoodAtOnce) {
    MyObjectController* good = PlacedGood(MyObjectType::Tomato, kSeen);
    good->transform().SetLocalScale({0.5f, 0.5f, 0.5f});
    carrier->isPickingUpAnimating = true;
    good->MoveLocallyForWorker({0, 2, 0}, *carrier, false);
    EXPECT_FALSE(carrier->isPickingUpAnimating);
    EXPECT_EQ(good->transform().LocalPosition(), (Vec3{0, 2, 0}));
    EXPECT_EQ(good->transform().LocalScale(), Vec3::One());
}

TEST_F(GoodsMovesTest, TheScalePunchIsBuiltOnceAndPlaysEachPickUp) {
    MyObjectController* good = PlacedGood(MyObjectType::Tomato, kSeen);
    for (int round = 0; round < 2; ++round) {
        good->StartScaleSequence();
        StepSeconds(0.075);
        EXPECT_GT(good->transform().LocalScale().x, 1.4f) << round;
        StepSeconds(0.3);
        EXPECT_NEAR(good->transform().LocalScale().x, 1.0f, 1e-4f) << round;
    }
}

TEST_F(GoodsMovesTest, PickingUpFreesThePlaceAndTellsTheFactoryOnce) {
    MyObjectController* good = PlacedGood(MyObjectType::Tomato, kSeen);
    auto* place = AddPlace<SlotOutputController>(*engine.CreateObject("Mat"), {}, "Place");
    place->isSlotOccupied = true;
    good->slotControllerInstance = Handle<SlotController>(place);
    good->producedFactoryInstance = Handle<FactoryController>(factory);
    good->GetPickedUpByPlayer();
    good->GetPickedUpByPlayer();
    EXPECT_TRUE(good->pickedUp);
    EXPECT_FALSE(place->isSlotOccupied);
    EXPECT_EQ(factory->pickedUp, 1);
}

// ---------------------------------------------------------------- Cash

TEST_F(GoodsMovesTest, ANoteCollectedTwiceInOneFrameIsCreditedOnce) {
    MakeMart();
    auto* pile = engine.CreateObject("CashPile")->AddComponent<MatCashOutputController>();
    engine.Step();
    MyObjectController* note = pile->CustomerGiveCash(kSeen, false);
    ASSERT_NE(note, nullptr);
    note->NewMoveCashTo({0, 0, 5}, false, *pile, *carrier);
    note->NewMoveCashTo({0, 0, 5}, false, *pile, *carrier);
    StepSeconds(0.3);
    EXPECT_EQ(carrier->Wallet().cashAmount, 1);
    EXPECT_EQ(pile->GetOutputAmount(), 0);
    EXPECT_FALSE(note->gameObject().ActiveSelf());  // back in its pool
}

TEST_F(GoodsMovesTest, LooseCashIsTakenOnceAndAPlacedNoteIsGoneForGood) {
    MyObjectController* loose = PlacedGood(MyObjectType::Coin, kSeen);
    loose->MoveCashTo({0, 0, 5}, false);
    loose->MoveCashTo({0, 0, 9}, true);  // a second contact in flight changes nothing
    StepSeconds(0.3);
    EXPECT_FALSE(loose->gameObject().ActiveSelf());
    EXPECT_FALSE(loose->gameObject().IsDestroyQueued());

    MyObjectController* placed = MakeGood(MyObjectType::Coin, kSeen, "InitialCash_Store1_3");
    Prefs::Instance().SetFlag("InitialCash_Store1_3", true);
    placed->MoveInitialCashTo({0, 0, 5});
    StepSeconds(0.3);
    EXPECT_FALSE(placed->gameObject().ActiveSelf());
    EXPECT_FALSE(Prefs::Instance().GetFlag("InitialCash_Store1_3", true));
}

// ---------------------------------------------------------------- Thief cash

class ThiefCashTest : public GoodsMovesTest {
protected:
    void SetUp() override {
        GoodsMovesTest::SetUp();
        MakeMart();
        GameManager::instance->playerHumanInstance = Handle<PlayerHumanController>(carrier);
        ground = engine.CreateObject("Ground")->AddComponent<BoxCollider>();
        GameObject* obj = engine.CreateObject("ThiefCash");
        obj->transform.SetPosition({0, 10, 20});
        obj->AddComponent<MeshRenderer>();
        note = obj->AddComponent<MyObjectCash>();
        note->myObjectType = MyObjectType::Coin;
        note->GetDroppedFromBump();
        note->AddImpact({1, 0, 0});
    }
    void Touch(int layer) {
        ground->gameObject().SetLayer(layer);
        Collision hit;
        hit.collider = ground;
        note->SendCollisionEnter(hit);
    }
    BoxCollider* ground = nullptr;
    MyObjectCash* note = nullptr;
};

TEST_F(ThiefCashTest, ANoteTouchingTheGroundFliesToThePlayerAtOnceAndOnlyOnce) {
    StepSeconds(0.2);
    Touch(0);
    ASSERT_EQ(carrier->Wallet().cashAmount, 1);
    EXPECT_TRUE(note->myCollider->isTrigger);
    EXPECT_EQ(note->myCollider->size, (Vec3{4, 2, 4}));
    EXPECT_TRUE(note->myRigidBody->isKinematic);
    // The player's own flight took it: it refuses a note still marked as picked up.
    StepSeconds(1);                // the 0.5 s timer must not hand it over a second time
    EXPECT_EQ(carrier->Wallet().cashAmount, 1);
    EXPECT_EQ(carrier->Wallet().lifeTimeCashAmount, 1);
}

TEST_F(ThiefCashTest, ANoteStuckInTheAirIsCollectedHalfASecondAfterItsPush) {
    Touch(12);  // a customer is no ground
    StepSeconds(0.45);
    EXPECT_EQ(carrier->Wallet().cashAmount, 0);
    EXPECT_TRUE(note->pickedUp);  // not to be taken by contact yet
    StepSeconds(0.1);
    EXPECT_EQ(carrier->Wallet().cashAmount, 1);
}

TEST_F(ThiefCashTest, TheDroppedNoteIsASolidFallingBodyOnTheLooseGoodsLayer) {
    EXPECT_EQ(note->gameObject().Layer(), 9);
    EXPECT_FALSE(note->myCollider->isTrigger);
    EXPECT_EQ(note->myCollider->size, (Vec3{2, 1, 1}));
    EXPECT_TRUE(note->myRigidBody->useGravity);
    EXPECT_FALSE(note->myRigidBody->isKinematic);
    EXPECT_TRUE(note->isDroppedFromThief);
}

}  // namespace
