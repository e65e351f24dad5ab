// Drop-off mats: a mat takes only its kind and never more than its capacity, counting a good the moment
// it is sent (so carriers cannot overfill it with goods in the air) and again when it lands (the card, the
// full flag and the factory's notice); the factory takes goods from the top, and one taken while still in
// the air is counted as landed first, so the card never under-reads; an empty mat gives nothing.

#include <gtest/gtest.h>

#include "game/mart/MyVantor.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "game/stations/MatInputController.h"
#include "tests/stations/StoreTestScene.h"

namespace {

using namespace storetest;

// Counts the broadcasts of one event.
class HeardCounter : public Component {
    PLUMBURY_COMPONENT(HeardCounter, Component)
public:
    int heard = 0;
    void Heard() { ++heard; }
};

class DropOffMatTest : public StoreScene {
protected:
    void SetUp() override {
        StoreScene::SetUp();
        MakeCatalogue();
        GameManager* gm = MakeMart();
        GameObject* canvas = engine.CreateObject("WorldCanvasTemplate");
        canvas->AddComponent<Canvas>()->renderMode = Canvas::RenderMode::WorldSpace;
        canvas->SetActive(false);
        gm->canvasWorldPrefab = Handle<GameObject>(canvas);
        GameObject* card = engine.CreateObject("FactoryUITemplate");
        auto* ui = card->AddComponent<FactoryUI>();
        ui->requirementTMP = Handle<Label>(engine.CreateObject("Requirement", card)->AddComponent<Label>());
        ui->objectIcon = Handle<Image>(engine.CreateObject("Icon", card)->AddComponent<Image>());
        card->SetActive(false);
        gm->factoryUIPrefab = Handle<GameObject>(card);

        factory = engine.CreateObject("Machine")->AddComponent<TestFactory>();
        factory->factoryMatTransform = Handle<GameObject>(engine.CreateObject("Pad", &factory->gameObject()));
        GameObject* arrow = engine.CreateObject("ArrowTemplate");
        arrow->SetActive(false);
        gm->tutorialArrowPrefab = Handle<GameObject>(arrow);
        carrier = engine.CreateObject("Carrier")->AddComponent<TestCarrier>();
        carrier->transform().SetPosition(kSeen + Vec3{0, 0, 2});
    }
    void TearDown() override {
        MyVantor::ABTutorialType = ABTutorial::ControlTutorial;
        StoreScene::TearDown();
    }

    MatInputController* MakeMat(Vec3 at, int capacity, MyObjectType kind = MyObjectType::Tomato) {
        GameObject* obj = engine.CreateObject("MatInput");
        obj->transform.SetPosition(at);
        obj->SetActive(false);
        for (int i = 0; i < 4; ++i) AddPlace<SlotInputController>(*obj, {0, i * 0.8f, 0}, "Place" + std::to_string(i));
        auto* mat = obj->AddComponent<MatInputController>();
        mat->objectType = kind;
        mat->objectTypeReq = capacity;
        mat->factoryInstance = Handle<FactoryController>(factory);
        mat->matInputIndex = 1;
        obj->SetActive(true);
        engine.Step();  // start step: places, card
        return mat;
    }
    void Load(std::initializer_list<MyObjectType> bottomFirst, Vec3 at) {
        for (MyObjectType kind : bottomFirst) carrier->Carry(*MakeGood(kind, at));
        engine.Step();  // visibility
    }
    std::string Card(MatInputController& mat) { return mat.factoryUIInstance ? mat.factoryUIInstance->GetRequirementText() : "(none)"; }

    TestFactory* factory = nullptr;
    TestCarrier* carrier = nullptr;
};

TEST_F(DropOffMatTest, TakesItsKindUpToCapacityCountingGoodsInTheAirAndRefusesOthers) {
    MatInputController* mat = MakeMat(kSeen, 4);
    Load({MyObjectType::Tomato, MyObjectType::Tomato, MyObjectType::Tomato, MyObjectType::Tomato,
          MyObjectType::Tomato, MyObjectType::Wheat},
         kSeen + Vec3{0, 0, 2});
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(carrier->DropOff({mat})) << i;
    // Four in the air: the card still reads 0/4 and the mat is not full, yet a fifth is refused.
    EXPECT_EQ(mat->currentProgress, 4);
    EXPECT_EQ(mat->CurrentProgressForAnim, 0);
    EXPECT_EQ(Card(*mat), "0/4");
    EXPECT_FALSE(mat->IsInputSlotFull);
    EXPECT_FALSE(mat->CheckSlot(MyObjectType::Tomato));
    EXPECT_FALSE(carrier->DropOff({mat}));
    ASSERT_EQ(carrier->Count(), 2);
    EXPECT_EQ(carrier->carryingObjectList[0]->myObjectType, MyObjectType::Wheat);  // another kind: never taken

    StepSeconds(0.3);
    EXPECT_FALSE(mat->IsInputSlotFull);
    StepSeconds(0.1);
    EXPECT_EQ(Card(*mat), "4/4");
    EXPECT_TRUE(mat->IsInputSlotFull);
    EXPECT_EQ(factory->inputNotifications, (std::vector<int>{1, 1, 1, 1}));
    // Each good sits at the origin of its own place, bottom first.
    for (size_t i = 0; i < mat->ObjectInputList.size(); ++i) {
        MyObjectController* good = mat->ObjectInputList[i].Get();
        EXPECT_EQ(good->slotControllerInstance.Get(), mat->SlotControllerList[i].Get());
        EXPECT_LT(good->transform().LocalPosition().Length(), 1e-4f);
        EXPECT_TRUE(good->slotControllerInstance->isSlotOccupied);
        EXPECT_EQ(good->matInstance.Get(), mat);
    }
}

TEST_F(DropOffMatTest, ACycleTakesTheTopGoodAndTheMatTakesGoodsAgain) {
    MatInputController* mat = MakeMat(kSeen, 4);
    Load({MyObjectType::Tomato, MyObjectType::Tomato, MyObjectType::Tomato, MyObjectType::Tomato}, kSeen);
    std::vector<MyObjectController*> dropped;
    for (int i = 0; i < 4; ++i) {
        dropped.push_back(carrier->carryingObjectList[0].Get());
        carrier->DropOff({mat});
    }
    StepSeconds(0.5);
    MyObjectController* taken = mat->ReduceInputObject();
    EXPECT_EQ(taken, dropped.back());  // last in, first out
    EXPECT_EQ(Card(*mat), "3/4");
    EXPECT_FALSE(mat->IsInputSlotFull);
    EXPECT_EQ(mat->SlotIndex, 3);
    EXPECT_TRUE(mat->CheckSlot(MyObjectType::Tomato));
}

TEST_F(DropOffMatTest, AnEmptyMatGivesNothingAndItsCountersStayAtZero) {
    // The factory was trusted to ask only a mat holding a good; asking an empty one drove the counters and
    // the slot index negative.
    MatInputController* mat = MakeMat(kSeen, 4);
    EXPECT_EQ(mat->ReduceInputObject(), nullptr);
    EXPECT_EQ(mat->currentProgress, 0);
    EXPECT_EQ(mat->CurrentProgressForAnim, 0);
    EXPECT_EQ(mat->SlotIndex, 0);
}

TEST_F(DropOffMatTest, ATopGoodStillInTheAirIsCountedAsLandedBeforeItLeaves) {
    // Taking the top good killed its arrival, so its landing was never counted: the card under-read by
    // one for ever and the mat never showed full again.
    MatInputController* mat = MakeMat(kSeen, 4);
    Load({MyObjectType::Tomato, MyObjectType::Tomato}, kSeen);
    carrier->DropOff({mat});
    StepSeconds(0.5);
    carrier->DropOff({mat});
    StepSeconds(0.1);
    ASSERT_EQ(mat->GoodsInFlight(), 1);
    MyObjectController* taken = mat->ReduceInputObject();
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(mat->GoodsInFlight(), 0);
    EXPECT_EQ(mat->currentProgress, 1);
    EXPECT_EQ(mat->CurrentProgressForAnim, 1);
    StepSeconds(0.5);
    EXPECT_EQ(mat->CurrentProgressForAnim, 1);
    EXPECT_EQ(Card(*mat), "1/4");
    EXPECT_EQ(factory->inputNotifications.size(), 1u);  // the factory took it; it is not told of it again

    // Refilled to capacity, the mat reads full again.
    Load({MyObjectType::Tomato, MyObjectType::Tomato, MyObjectType::Tomato}, kSeen);
    while (carrier->DropOff({mat})) {}
    StepSeconds(0.5);
    EXPECT_EQ(Card(*mat), "4/4");
    EXPECT_TRUE(mat->IsInputSlotFull);
}

TEST_F(DropOffMatTest, GoodsDroppedOffScreenLandAtOnceAndStillNotifyTheFactory) {
    MatInputController* mat = MakeMat(kUnseen, 4);
    carrier->transform().SetPosition(kUnseen);
    Load({MyObjectType::Tomato, MyObjectType::Tomato, MyObjectType::Tomato}, kUnseen);
    for (int i = 0; i < 3; ++i) {
        carrier->DropOff({mat});
        EXPECT_EQ(mat->CurrentProgressForAnim, mat->currentProgress);
    }
    EXPECT_EQ(factory->inputNotifications.size(), 3u);
    EXPECT_EQ(Card(*mat), "3/4");
    for (auto& h : mat->ObjectInputList) EXPECT_LT(h->transform().LocalPosition().Length(), 1e-4f);
}

TEST_F(DropOffMatTest, AStackUpgradeHidesTheCardAndBringsItBackReadingTheNewCapacity) {
    MatInputController* mat = MakeMat(kSeen, 4);
    Load({MyObjectType::Tomato, MyObjectType::Tomato, MyObjectType::Tomato, MyObjectType::Tomato}, kSeen);
    while (carrier->DropOff({mat})) {}
    StepSeconds(0.5);
    ASSERT_TRUE(mat->IsInputSlotFull);

    mat->UpdateMatInputRequirement(6, true);
    Transform& card = mat->factoryUIInstance->transform();
    EXPECT_EQ(card.LocalScale(), Vec3::Zero());
    EXPECT_EQ(Card(*mat), "4/6");
    EXPECT_FALSE(mat->IsInputSlotFull);  // room again, so carriers and chefs bring more
    EXPECT_TRUE(mat->CheckSlot(MyObjectType::Tomato));
    StepSeconds(0.95);
    EXPECT_EQ(card.LocalScale(), Vec3::Zero());
    StepSeconds(0.3);
    EXPECT_NEAR(card.LocalScale().x, 2, 0.01f);
    StepSeconds(0.6);
    EXPECT_NEAR(card.LocalScale().x, 1, 0.01f);
}

TEST_F(DropOffMatTest, SteppingOnPulsesTheCardAndTheMachinePad) {
    MatInputController* mat = MakeMat(kSeen, 4);
    Transform& card = mat->factoryUIInstance->transform();
    Transform& pad = factory->factoryMatTransform->transform;
    mat->SteppedOn();
    StepSeconds(0.3);
    EXPECT_NEAR(card.LocalScale().x, 1.5f, 1e-3f);
    EXPECT_NEAR(pad.LocalScale().x, 1.15f, 1e-3f);
    mat->SteppedAway();
    StepSeconds(0.3);
    EXPECT_NEAR(card.LocalScale().x, 1.0f, 1e-3f);
    EXPECT_NEAR(pad.LocalScale().x, 1.0f, 1e-3f);
}

struct ArrowCase {
    ABTutorial group;
    int arrows;
};

class DropOffTaskTest : public DropOffMatTest, public ::testing::WithParamInterface<ArrowCase> {};

TEST_P(DropOffTaskTest, ADropOffTaskFiresOnEveryDropAndShowsTheArrowUnlessTheGroupHasNone) {
    MyVantor::ABTutorialType = GetParam().group;
    MatInputController* mat = MakeMat(kSeen, 4);
    auto* counter = engine.CreateObject("Listener")->AddComponent<HeardCounter>();
    EventManager::StartListening("DropOffTomato", counter, &HeardCounter::Heard);
    mat->SetTriggerWhenDropOff("DropOffTomato");
    GameObject* arrow = factory->arrowTransform.Get();
    EXPECT_EQ(arrow != nullptr && arrow->ActiveSelf(), GetParam().arrows == 1);
    Load({MyObjectType::Tomato, MyObjectType::Tomato}, kSeen);
    while (carrier->DropOff({mat})) {}
    EXPECT_EQ(counter->heard, 2);
    mat->DeactivateTrigger(TaskAction::DropOffToMatInput);
    Load({MyObjectType::Tomato}, kSeen);
    carrier->DropOff({mat});
    EXPECT_EQ(counter->heard, 2);
    if (arrow) {
        EXPECT_FALSE(arrow->ActiveSelf());
    }
}

INSTANTIATE_TEST_SUITE_P(Groups, DropOffTaskTest,
                         ::testing::Values(ArrowCase{ABTutorial::ControlTutorial, 1},
                                           ArrowCase{ABTutorial::TutorialWithArrow, 1},
                                           ArrowCase{ABTutorial::TutorialWithNoArrow, 0}));

}  // namespace
