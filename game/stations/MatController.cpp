/*
 * Runs the start sequence that mats share and picks the place for the next good; the label,
 * unlocking and receiving are left to hooks that subclasses override.
 */
#include "game/stations/MatController.h"

#include <algorithm>

#include "game/mart/GameSingleton.h"
#include "game/goods/MyObjectController.h"

PLUMBURY_REGISTER_COMPONENT(MatController)

void MatController::Fields(FieldVisitor& v) {
    Super::Fields(v);
    v("IsRequestingCash", IsRequestingCash);
    v("matIndex", matIndex);
}

void MatController::Awake() { OnExtraAwake(); }

void MatController::Start() {
    CheckIfUnlocked();
    StartMethod();
}

void MatController::StartMethod() {
    InitialiseMatUIForFirstUse();
    OnExtraStart();
}

void MatController::VibrateLight() { GameSingleton::VibrateLight(); }

void MatController::AddObjectInput(MyObjectController& objectInput) { ObjectInputList.emplace_back(&objectInput); }

SlotController* MatController::GetNextTransform() const {
    // Without this test, size() - 1 would wrap round to a huge index. With five places, a
    // SlotIndex of 7 gives place 4 and a negative one gives place 0.
    if (SlotControllerList.empty()) return nullptr;
    const size_t last = SlotControllerList.size() - 1;
    const size_t index = SlotIndex < 0 ? 0 : std::min(static_cast<size_t>(SlotIndex), last);
    return SlotControllerList[index].Get();
}
