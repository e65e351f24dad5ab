// Pick-up mats: producers fill only the places under the output limit and carriers take the top good
// (last in, first out); the desk's cash pile lays notes in 10 places by 8 layers, draws at most 80 and
// keeps at most 240, goes on from the right place after notes leave, hands the player one note per frame
// credited as it flies, and cannot be drained by a note that is not on it.

#include <gtest/gtest.h>

#include "game/stations/MatCashOutputController.h"
#include "game/stations/MatTruckOuput.h"
#include "tests/stations/StoreTestScene.h"

namespace {

using namespace storetest;

class PickUpMatTest : public StoreScene {
protected:
    void SetUp() override {
        StoreScene::SetUp();
        carrier = engine.CreateObject("Carrier")->AddComponent<TestCarrier>();
        factory = engine.CreateObject("Machine")->AddComponent<TestFactory>();
    }
    // An output mat under the factory with `places` places.
    MatOutputController* MakeOutputMat(int places, int limit) {
        GameObject* obj = engine.CreateObject("MatOutput", &factory->gameObject());
        obj->transform.SetPosition(kSeen);
        obj->SetActive(false);
        for (int i = 0; i < places; ++i) AddPlace<SlotOutputController>(*obj, {static_cast<float>(i), 0, 0}, "Place" + std::to_string(i));
        auto* mat = obj->AddComponent<MatOutputController>();
        obj->SetActive(true);
        mat->UpdateOutputLimit(limit);
        return mat;
    }
    // A producer's step: the next free place, the good put on it and handed over.
    MyObjectController* Produce(MatOutputController& mat, MyObjectType kind) {
        SlotController* place = mat.GetNextOutputSlotController();
        if (!place) return nullptr;
        MyObjectController* good = MakeGood(kind, place->transform().Position());
        good->transform().SetParent(&place->transform(), true);
        place->isSlotOccupied = true;
        good->slotControllerInstance = Handle<SlotController>(place);
        good->producedFactoryInstance = Handle<FactoryController>(factory);
        mat.GiveObject(good);
        return good;
    }
    TestCarrier* carrier = nullptr;
    TestFactory* factory = nullptr;
};

TEST_F(PickUpMatTest, ProducersUseOnlyThePlacesUnderTheLimitAndCarriersTakeTheTopGood) {
    MatOutputController* mat = MakeOutputMat(6, 4);
    EXPECT_EQ(mat->GetNumberOfOutputSlots(), 6);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(mat->outputSlotControllerList[static_cast<size_t>(i)]->slotIndex, i);
    std::vector<MyObjectController*> made;
    for (MyObjectType kind : {MyObjectType::Egg, MyObjectType::Milk, MyObjectType::Egg, MyObjectType::Cheese}) made.push_back(Produce(*mat, kind));
    EXPECT_EQ(Produce(*mat, MyObjectType::Egg), nullptr);  // a fifth finds no place under the limit
    EXPECT_EQ(mat->GetOutputAmount(), 4);

    // Last in, first out; each pick-up frees its place and tells the factory.
    for (int i = 3; i >= 0; --i) {
        EXPECT_EQ(carrier->PickUp(*mat), made[static_cast<size_t>(i)]);
        EXPECT_FALSE(mat->outputSlotControllerList[static_cast<size_t>(i)]->isSlotOccupied);
    }
    EXPECT_EQ(factory->pickedUp, 4);
    EXPECT_EQ(carrier->PickUp(*mat), nullptr);
    EXPECT_EQ(mat->GetObject(), nullptr);
    mat->RemoveLastObject();  // nothing to remove: no harm
    EXPECT_EQ(mat->GetOutputAmount(), 0);

    // A freed place is used again; a raised limit opens the places beyond.
    mat->UpdateOutputLimit(6);
    for (int i = 0; i < 6; ++i) EXPECT_NE(Produce(*mat, MyObjectType::Egg), nullptr);
    EXPECT_EQ(Produce(*mat, MyObjectType::Egg), nullptr);
}

TEST_F(PickUpMatTest, APickUpTaskPointsTheFactoryArrowAtTheMat) {
    GameManager* gm = MakeMart();
    GameObject* arrowTemplate = engine.CreateObject("ArrowTemplate");
    arrowTemplate->SetActive(false);
    gm->tutorialArrowPrefab = Handle<GameObject>(arrowTemplate);
    factory->transform().SetPosition({3, 0, 0});
    MatOutputController* mat = MakeOutputMat(2, 2);
    mat->SetTriggerWhenPickUp("PickUpEgg");
    GameObject* arrow = factory->arrowTransform.Get();
    ASSERT_NE(arrow, nullptr);
    EXPECT_TRUE(arrow->ActiveSelf());
    EXPECT_LT((arrow->transform.Position() - Vec3{kSeen.x, gm->globalPosForArrowUI.y, kSeen.z}).Length(), 1e-4f);
    mat->SetTriggerForProduction("ProduceEgg");
    EXPECT_LT((arrow->transform.Position() - Vec3{3, 0, 0}).Length(), 1e-4f);  // over the factory
    mat->DeactivateTrigger(TaskAction::PickUpFromMatOutput);
    EXPECT_FALSE(arrow->ActiveSelf());
    EXPECT_FALSE(mat->enableTriggerEvent);
}

TEST_F(PickUpMatTest, TheTruckLoadKeepsTheSameStack) {
    GameObject* obj = engine.CreateObject("TruckLoad");
    obj->SetActive(false);
    for (int i = 0; i < 3; ++i) AddPlace<SlotOutputController>(*obj, {}, "Place" + std::to_string(i));
    auto* load = obj->AddComponent<MatTruckOuput>();
    obj->SetActive(true);
    load->UpdateOutputLimit(2);
    EXPECT_EQ(load->GetNumberOfOutputSlots(), 3);
    SlotController* first = load->GetNextOutputSlotController();
    first->isSlotOccupied = true;
    MyObjectController* a = MakeGood(MyObjectType::Corn);
    load->GiveObject(a);
    load->GetNextOutputSlotController()->isSlotOccupied = true;
    EXPECT_EQ(load->GetNextOutputSlotController(), nullptr);
    EXPECT_EQ(load->GetObject(), a);
    load->RemoveLastObject();
    load->RemoveLastObject();
    EXPECT_EQ(load->GetOutputAmount(), 0);
}

// ---------------------------------------------------------------- The cash pile

class CashPileTest : public PickUpMatTest {
protected:
    void SetUp() override {
        PickUpMatTest::SetUp();
        MakeMart();
        desk = MakeDesk(engine, "Desk", nullptr, visibleDesk ? kSeen : kUnseen, true);
        GameObject* deskObj = &desk->gameObject();
        deskMesh = deskObj->AddComponent<MeshRenderer>();
        GameObject* obj = engine.CreateObject("CashPile", deskObj);
        obj->SetActive(false);
        for (int i = 0; i < 10; ++i) AddPlace<SlotOutputController>(*obj, {static_cast<float>(i), 0, 0}, "Place" + std::to_string(i));
        pile = obj->AddComponent<MatCashOutputController>();
        pile->cashierInstance = Handle<CashierController>(desk);
        pile->cashierMesh = Handle<MeshRenderer>(deskMesh);
        obj->SetActive(true);
        engine.Step();
    }
    // A customer pays `notes` notes, as the desk does: one per call, its own count going up.
    std::vector<MyObjectController*> Pay(int notes, bool withAnim = true) {
        std::vector<MyObjectController*> paid;
        for (int i = 0; i < notes; ++i) {
            ++desk->cashAmountOnDesk;
            paid.push_back(pile->CustomerGiveCash(pile->transform().Position() + Vec3{0, 3, 0}, withAnim));
        }
        StepSeconds(0.5);
        return paid;
    }
    bool visibleDesk = true;
    CashierController* desk = nullptr;
    MeshRenderer* deskMesh = nullptr;
    MatCashOutputController* pile = nullptr;
};

struct NoteCase {
    int number;  // the n-th note paid, from 1
    int place;
    float height;
    bool drawn;
    bool kept;
};

class CashPileGridTest : public CashPileTest, public ::testing::WithParamInterface<NoteCase> {};

TEST_P(CashPileGridTest, NotesLieOnTheirPlaceAndLayerAndAreHiddenOrDroppedFromTheThresholds) {
    const NoteCase& c = GetParam();
    std::vector<MyObjectController*> paid = Pay(c.number);
    MyObjectController* note = paid.back();
    EXPECT_EQ(note->slotControllerInstance.Get(), pile->outputSlotControllerList[static_cast<size_t>(c.place)].Get());
    EXPECT_NEAR(note->transform().LocalPosition().y, c.height, 1e-4f);
    EXPECT_EQ(note->gameObject().ActiveSelf(), c.kept);
    if (c.kept) {
        EXPECT_EQ(note->mesh_renderer->Enabled(), c.drawn);
    }
    EXPECT_EQ(pile->GetOutputAmount(), std::min(c.number, 240));
    EXPECT_TRUE(pile->isCashOnly);
}

INSTANTIATE_TEST_SUITE_P(Notes, CashPileGridTest,
                         ::testing::Values(NoteCase{1, 0, 0, true, true}, NoteCase{10, 9, 0, true, true},
                                           NoteCase{11, 0, 1.2f, true, true}, NoteCase{80, 9, 8.4f, true, true},
                                           NoteCase{81, 0, 0, false, true}, NoteCase{240, 9, 8.4f, false, true},
                                           NoteCase{241, 0, 0, false, false}, NoteCase{250, 9, 0, false, false}),
                         [](const ::testing::TestParamInfo<NoteCase>& info) { return "Note" + std::to_string(info.param.number); });

TEST_F(CashPileTest, AfterAFullPileIsTakenFromTheNextNoteGoesOnFromTheKeptCount) {
    // 250 paid, 240 kept; one collected: the count goes back to 239, so the next note takes place 9 of
    // layer 7.
    Pay(250);
    ASSERT_EQ(pile->GetOutputAmount(), 240);
    pile->GetCash({0, 0, 5}, *carrier);
    engine.Step();
    EXPECT_EQ(pile->cashIndex, 239);
    EXPECT_EQ(pile->GetOutputAmount(), 239);
    MyObjectController* next = Pay(1).back();
    EXPECT_EQ(next->slotControllerInstance.Get(), pile->outputSlotControllerList[9].Get());
    EXPECT_NEAR(next->transform().LocalPosition().y, 7 * 1.2f, 1e-4f);
    EXPECT_TRUE(next->gameObject().ActiveSelf());
}

TEST_F(CashPileTest, ThePlayerTakesOneNotePerFrameCreditedAsItFlies) {
    Pay(5);
    const int deskCash = desk->cashAmountOnDesk;
    for (int frame = 1; frame <= 5; ++frame) {
        pile->GetCash({0, 0, 5}, *carrier);
        pile->GetCash({0, 0, 5}, *carrier);  // twice in one frame: still one note
        engine.Step();
        EXPECT_EQ(carrier->Wallet().cashAmount, frame);
        EXPECT_EQ(pile->GetOutputAmount(), 5 - frame);
        EXPECT_EQ(desk->cashAmountOnDesk, deskCash - frame);
    }
    pile->GetCash({0, 0, 5}, *carrier);  // an empty pile gives nothing
    StepSeconds(0.3);
    EXPECT_EQ(carrier->Wallet().cashAmount, 5);
}

TEST_F(CashPileTest, AThiefTakingTheTopNoteLowersTheDeskLikeACollection) {
    std::vector<MyObjectController*> paid = Pay(3);
    EXPECT_EQ(pile->GetObject(), paid.back());
    pile->RemoveLastObject();
    EXPECT_EQ(desk->cashAmountOnDesk, 2);
    EXPECT_EQ(pile->GetOutputAmount(), 2);
    EXPECT_EQ(pile->cashIndex, 2);
}

TEST_F(CashPileTest, ANoteThatIsNotOnThePileCannotDrainTheDesk) {
    // RemoveCash trusted its caller: any note lowered the desk's cash and the pile's count.
    Pay(3);
    MyObjectController* stranger = MakeGood(MyObjectType::Coin);
    pile->RemoveCash(*stranger);
    EXPECT_EQ(desk->cashAmountOnDesk, 3);
    EXPECT_EQ(pile->GetOutputAmount(), 3);
    EXPECT_EQ(pile->cashIndex, 3);
}

TEST_F(CashPileTest, RestackingAtStartLaysNotesAtOnceAndKeepsThemDrawn) {
    std::vector<MyObjectController*> paid;
    for (int i = 0; i < 85; ++i) paid.push_back(pile->CustomerGiveCash(kSeen, false));
    EXPECT_EQ(pile->GetOutputAmount(), 85);
    EXPECT_TRUE(paid.back()->mesh_renderer->Enabled());
    EXPECT_NEAR(paid[84]->transform().LocalPosition().y, 0, 1e-4f);
    EXPECT_NEAR(paid[19]->transform().LocalPosition().y, 1.2f, 1e-4f);
}

class UnseenCashPileTest : public CashPileTest {
protected:
    void SetUp() override {
        visibleDesk = false;
        CashPileTest::SetUp();
    }
};

TEST_F(UnseenCashPileTest, NotesPaidAtADeskNoCameraSeesJoinThePileAtOnce) {
    ++desk->cashAmountOnDesk;
    MyObjectController* note = pile->CustomerGiveCash(kUnseen, true);
    EXPECT_EQ(pile->GetOutputAmount(), 1);
    EXPECT_LT(note->transform().LocalPosition().Length(), 1e-4f);
}

}  // namespace
