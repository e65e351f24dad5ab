/*
 * Takes in goods for a factory, counts them and hands them back from the top when the factory
 * consumes them. Two counters run side by side: currentProgress rises when a good is sent and
 * decides whether CheckSlot accepts more, while CurrentProgressForAnim rises when it lands and
 * feeds the card and the full flag. ReceiveInput starts an arrival, FinishArrival closes it, and
 * ReduceInputObject lowers both counters. arrivals_ lists the goods still moving, so a landing is
 * counted once, whether the tween or the factory ends it.
 */
#include "game/stations/MatInputController.h"

#include <algorithm>

#include "game/mart/EventManager.h"
#include "game/mart/GameManager.h"
#include "game/mart/MyVantor.h"
#include "game/stations/FactoryController.h"
#include "platform/core/Log.h"
#include "platform/core/Text.h"
#include "game/goods/MyObjectController.h"

PLUMBURY_REGISTER_COMPONENT(MatInputController)

namespace {
constexpr float kSlideTurnDuration = 0.5f;
constexpr float kSlideDuration = 0.35f;
constexpr float kCardPulse = 1.5f;
constexpr float kCardPulseDuration = 0.2f;
}  // namespace

void MatInputController::Fields(FieldVisitor& v) {
    Super::Fields(v);
    v("requirementTextSlot", requirementTextSlot);
    v("jumpHeight", jumpHeight);
    v("animDuration", animDuration);
    v("objectType", objectType);
    v("objectTypeReq", objectTypeReq);
    v("factoryInstance", factoryInstance);
    v("matInputIndex", matInputIndex);
}

void MatInputController::OnExtraAwake() { factorySB.reserve(16); }

void MatInputController::OnExtraStart() {
    if (Component* factory = factoryInstance.Get()) originalFactoryScale = factory->transform().LocalScale();
    SlotControllerList.clear();
    for (SlotInputController* slot : GetComponentsInChildren<SlotInputController>()) SlotControllerList.emplace_back(slot);
}

// ---------------------------------------------------------------- Kind and capacity

FactoryController* MatInputController::Factory() const { return factoryInstance.Get(); }

void MatInputController::SetObjectType(MyObjectType type) {
    objectType = type;
    if (FactoryUI* card = factoryUIInstance.Get()) card->CreateRequirementFor(objectType);
}

void MatInputController::UpdateMatInputRequirement(int amount, bool shouldAnimate) {
    objectTypeReq = std::max(0, amount);
    // Fullness is judged on landed goods: with 3 landed and 1 in the air, a new capacity of 4
    // leaves the flag down until that good lands. A capacity of 0 counts as full.
    IsInputSlotFull = objectTypeReq - CurrentProgressForAnim <= 0;
    if (shouldAnimate) UpdateMatUIForUpgrade();
    else UpdateMatUI(false);
}

// ---------------------------------------------------------------- Receiving

bool MatInputController::CheckSlot(MyObjectType inputObjectType) {
    // Goods in the air already use up capacity. With a capacity of 4, 3 landed and 1 jumping, 4 -
    // 4 leaves nothing and the next good is refused, although the card still reads 3/4.
    return inputObjectType == objectType && objectTypeReq - currentProgress > 0;
}

void MatInputController::ReceiveInput(MyObjectController& objectInput, bool shouldPlayHaptic) {
    SlotController* slot = GetNextTransform();
    currentSlot = Handle<SlotController>(slot);
    if (slot) slot->isSlotOccupied = true;
    Transform& place = slot ? slot->transform() : transform();

    objectInput.transform().SetParent(&place, true);
    objectInput.slotControllerInstance = Handle<SlotController>(slot);
    objectInput.matInstance = Handle<MatController>(this);
    AddObjectInput(objectInput);

    // Counted as sent before the arrival starts: an arrival no camera sees ends at once and may let the
    // factory take goods back, which must find the counters already up.
    ++SlotIndex;
    if (enableTriggerEvent) EventManager::TriggerEvent(triggerEventName);
    ++currentProgress;
    objectInput.ResetScale();

    StartArrival(objectInput, place, shouldPlayHaptic);
}

void MatInputController::StartArrival(MyObjectController& good, Transform& place, bool shouldPlayHaptic) {
    Tween::KillTweensOf(good.transform());
    // An unseen good gets no tween and no entry in arrivals_; FinishArrival has run by the time
    // ReceiveInput returns.
    if (!good.isObjectVisible) {
        good.transform().SetRotation(place.Rotation());
        good.transform().SetLocalPosition(MyObjectController::vectorZero);
        if (shouldPlayHaptic) VibrateLight();
        FinishArrival(good, true);
        return;
    }
    // Listed before the tween starts, because landed counts a good only if it finds its entry
    // here.
    arrivals_.push_back({Handle<MyObjectController>(&good), shouldPlayHaptic});
    Handle<MatInputController> self(this);
    Handle<MyObjectController> goodHandle(&good);
    auto landed = [self, goodHandle] {
        MatInputController* mat = self.Get();
        MyObjectController* g = goodHandle.Get();
        if (!mat || !g) return;
        auto it = mat->FindArrival(*g);
        // No entry means ReduceInputObject has already landed this good; going on would count it
        // twice.
        if (it == mat->arrivals_.end()) return;
        // Copied out, and the entry erased, before FinishArrival: that call reaches the factory,
        // which may come back through ReduceInputObject and change arrivals_, leaving the iterator
        // invalid.
        const bool haptic = it->haptic;
        mat->arrivals_.erase(it);
        if (haptic) mat->VibrateLight();
        mat->FinishArrival(*g, true);
    };
    if (jumpHeight > 0) {
        Tween::Rotate(good.transform(), place.Rotation(), animDuration);
        Tween::LocalJump(good.transform(), MyObjectController::vectorZero, jumpHeight, 1, animDuration)->OnComplete(landed);
    } else {
        // The slide's end is what counts the good, at 0.35 s; the turn then still has 0.15 s to
        // run.
        Tween::Rotate(good.transform(), place.Rotation(), kSlideTurnDuration);
        Tween::LocalMove(good.transform(), MyObjectController::vectorZero, kSlideDuration)->OnComplete(landed);
    }
}

std::vector<MatInputController::Arrival>::iterator MatInputController::FindArrival(const MyObjectController& good) {
    return std::find_if(arrivals_.begin(), arrivals_.end(),
                        [&](const Arrival& a) { return a.good.Id() == good.Id(); });
}

void MatInputController::FinishArrival(MyObjectController& good, bool notifyFactory) {
    ++CurrentProgressForAnim;
    if (objectTypeReq - CurrentProgressForAnim <= 0) IsInputSlotFull = true;
    // The factory is told once the count and the flag include this good. The card is written last,
    // so it shows whatever count the factory leaves.
    if (notifyFactory) AfterReceiveInput();
    UpdateMatUI(false);
}

void MatInputController::AfterReceiveInput() {
    if (FactoryController* factory = Factory()) factory->NewInputNotification(matInputIndex);
}

// Example with 2 goods landed and the top one in the air: currentProgress is 3 and
// CurrentProgressForAnim 2. The early landing makes them 3 and 3, the removal 2 and 2. Without
// that landing they would end at 2 and 1, one short for the two goods left.
MyObjectController* MatInputController::ReduceInputObject() {
    // Goods destroyed from outside leave holes; they are not on the mat any more.
    while (!ObjectInputList.empty() && !ObjectInputList.back()) ObjectInputList.pop_back();
    if (ObjectInputList.empty()) return nullptr;
    MyObjectController* top = ObjectInputList.back().Get();
    if (auto it = FindArrival(*top); it != arrivals_.end()) {
        // The entry goes first, so landed has nothing to count should it still run. Passing false
        // below keeps the factory from being notified of a good it is just taking.
        arrivals_.erase(it);
        Tween::KillTweensOf(top->transform());
        if (SlotController* slot = top->slotControllerInstance.Get()) top->transform().SetRotation(slot->transform().Rotation());
        top->transform().SetLocalPosition(MyObjectController::vectorZero);
        FinishArrival(*top, false);
    }
    currentProgress = std::max(0, currentProgress - 1);
    CurrentProgressForAnim = std::max(0, CurrentProgressForAnim - 1);
    UpdateMatUI(false);
    ObjectInputList.pop_back();
    // Has to follow the early landing, whose FinishArrival may just have raised the flag.
    IsInputSlotFull = false;
    SlotIndex = std::max(0, SlotIndex - 1);
    return top;
}

// ---------------------------------------------------------------- The card

void MatInputController::InitialiseMatUIForFirstUse() {
    FactoryUI* card = factoryUIInstance.Get();
    if (card) {
        card->gameObject().SetActive(true);
    } else {
        InstantiateMatUI();
        card = factoryUIInstance.Get();
    }
    if (!card) return;
    card->CreateRequirementFor(objectType);
    UpdateMatUI(false);
}

void MatInputController::InstantiateMatUI() {
    GameManager* gm = GameManager::instance.Get();
    if (!gm) return;  // a mat tested without a mart shows no card
    GameObject* original = gm->factoryUIPrefab.Get();
    if (!original) {
        Log::Warning("MatInputController \"" + gameObject().Name() + "\": no card template (GameManager.factoryUIPrefab)");
        return;
    }
    Transform* canvas = gm->GetCanvasWorld();
    if (!canvas) return;
    canvas->gameObject().SetActive(true);
    GameObject* slot = requirementTextSlot.Get();
    // The canvas itself moves to the card's place; the copy then sits at its local zero.
    canvas->SetPosition(slot ? slot->transform.Position() : transform().Position());
    GameObject* copy = Instantiate(*original, canvas);
    copy->transform.SetLocalPosition(Vec3::Zero());
    copy->SetActive(true);
    FactoryUI* card = copy->GetComponentInChildren<FactoryUI>(true);
    if (!card) {
        Log::Warning("MatInputController: the card template has no FactoryUI");
        return;
    }
    factoryUIInstance = Handle<FactoryUI>(card);
    // Read before a pulse or upgrade tween touches the card: SteppedOn multiplies this scale and
    // SteppedAway returns to it.
    cardScale_ = card->transform().LocalScale();
}

void MatInputController::UpdateMatUI(bool /*shouldAnimate*/) {
    if (FactoryUI* card = factoryUIInstance.Get()) {
        factorySB = Format("{0}/{1}", CurrentProgressForAnim, objectTypeReq);
        card->UpdateRequirement(factorySB);
    }
    // Outside the card check, so the hook also runs for a mat without a card. It runs on each
    // refresh while the mat is full, so an override must stand repeated calls.
    if (objectTypeReq - CurrentProgressForAnim <= 0) ActionOnceRequirementIsFulfilled(0);
}

void MatInputController::UpdateMatUIForUpgrade() {
    FactoryUI* card = factoryUIInstance.Get();
    if (!card) return;
    factorySB = Format("{0}/{1}", CurrentProgressForAnim, objectTypeReq);
    card->UpdateRequirement(factorySB);
    Transform& t = card->transform();
    // Drops a SteppedOn pulse still running, which would overwrite the zero scale. The card then
    // stays hidden until 1 s, reaches scale 2 at 1.25 s, holds it to 1.5 s and is at scale 1 by
    // 1.75 s.
    Tween::KillTweensOf(t);
    t.SetLocalScale(Vec3::Zero());
    Handle<FactoryUI> cardHandle(card);
    Tween::Scale(t, Vec3{2, 2, 2}, 0.25)->SetDelay(1.0)->OnComplete([cardHandle] {
        if (FactoryUI* c = cardHandle.Get()) Tween::Scale(c->transform(), Vec3::One(), 0.25)->SetDelay(0.25);
    });
}

void MatInputController::TurnOffCWRequirement() {
    if (FactoryUI* card = factoryUIInstance.Get()) card->gameObject().SetActive(false);
}

void MatInputController::TurnOnCWRequirement() {
    if (FactoryUI* card = factoryUIInstance.Get()) card->gameObject().SetActive(true);
}

// ---------------------------------------------------------------- Carriers and tasks

void MatInputController::SteppedOn() {
    if (FactoryUI* card = factoryUIInstance.Get()) Tween::Scale(card->transform(), cardScale_ * kCardPulse, kCardPulseDuration);
    if (FactoryController* factory = Factory()) factory->SteppedOn();
}

void MatInputController::SteppedAway() {
    if (FactoryUI* card = factoryUIInstance.Get()) Tween::Scale(card->transform(), cardScale_, kCardPulseDuration);
    if (FactoryController* factory = Factory()) factory->SteppedAway();
}

void MatInputController::SetTriggerWhenDropOff(const std::string& inputTriggerName) {
    triggerEventName = inputTriggerName;
    enableTriggerEvent = true;
    // The event is armed either way; this tutorial variant only leaves out the factory's arrow.
    if (MyVantor::ABTutorialType != ABTutorial::TutorialWithNoArrow)
        if (FactoryController* factory = Factory()) factory->TurnOnArrow();
}

void MatInputController::DeactivateTrigger(TaskAction /*taskType*/) {
    enableTriggerEvent = false;
    if (FactoryController* factory = Factory()) factory->TurnOffArrowAfterTrigger();
}
