/*
 * Sends each good it receives on a short slide to the mat's place and switches it off on arrival.
 * StartMethod makes the mat known to its bin and then collects the places ReceiveInput aims at.
 * Stepping on or off the mat is passed straight to the bin.
 */
#include "game/stations/MatTrashController.h"

#include "platform/motion/Tween.h"
#include "game/goods/MyObjectController.h"

PLUMBURY_REGISTER_COMPONENT(MatTrashController)

namespace {
constexpr float kTurnDuration = 0.5f;
constexpr float kSlideDuration = 0.35f;
}  // namespace

void MatTrashController::Fields(FieldVisitor& v) {
    Super::Fields(v);
    v("trashBinInstance", trashBinInstance);
}

void MatTrashController::StartMethod() {
    if (TrashBinController* bin = trashBinInstance.Get()) bin->matTrash = Handle<MatTrashController>(this);
    OnExtraStart();
}

// The list is emptied first, so running the start again does not enter the places twice.
void MatTrashController::OnExtraStart() {
    SlotControllerList.clear();
    for (SlotInputController* slot : GetComponentsInChildren<SlotInputController>()) SlotControllerList.emplace_back(slot);
}

void MatTrashController::ReceiveInput(MyObjectController& objectInput, bool shouldPlayHaptic) {
    Tween::KillTweensOf(transform());
    Tween::KillTweensOf(objectInput.transform());
    SlotController* slot = GetNextTransform();
    // Without a place the good flies to the mat itself.
    Transform& place = slot ? slot->transform() : transform();
    objectInput.transform().SetParent(&place, true);
    Tween::Rotate(objectInput.transform(), place.Rotation(), kTurnDuration);
    Handle<MatTrashController> self(this);
    Handle<MyObjectController> good(&objectInput);
    Tween::LocalMove(objectInput.transform(), MyObjectController::vectorZero, kSlideDuration)
        ->OnComplete([self, good, shouldPlayHaptic] {
            // Mat and good are looked up separately, as either may be gone when the slide ends;
            // the good is switched off even if the mat no longer exists.
            if (MatTrashController* mat = self.Get(); mat && shouldPlayHaptic) mat->VibrateLight();
            if (MyObjectController* g = good.Get()) g->gameObject().SetActive(false);
        });
}

void MatTrashController::SteppedOn() {
    if (TrashBinController* bin = trashBinInstance.Get()) bin->SteppedOn();
}

void MatTrashController::SteppedAway() {
    if (TrashBinController* bin = trashBinInstance.Get()) bin->SteppedAway();
}
