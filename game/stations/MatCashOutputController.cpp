/*
 * Lays paid notes on a desk's pile and gives them up again from the top. CustomerGiveCash draws a
 * pooled note, asks GetNextOutputSlotController for its place and layer, then slides it in or sets
 * it down at once. cashIndex ties the paths together: placing raises it, RemoveCash lowers it, and
 * the grid position, the hiding and the desk limit all follow from it.
 */
#include "game/stations/MatCashOutputController.h"

#include <algorithm>

#include "game/mart/GameManager.h"
#include "platform/core/Log.h"
#include "game/goods/MyObjectController.h"
#include "game/people/PlayerController.h"
#include "game/stations/CashierController.h"

PLUMBURY_REGISTER_COMPONENT(MatCashOutputController)

namespace {
constexpr float kTurnDuration = 0.5f;
constexpr float kSlideDuration = 0.35f;
}  // namespace

void MatCashOutputController::Fields(FieldVisitor& v) {
    Super::Fields(v);
    v("cashierInstance", cashierInstance);
    v("maxHeight", maxHeight);
    v("slotPerHeight", slotPerHeight);
    v("cashierMesh", cashierMesh);
    v("_cashLimitOnDesk", _cashLimitOnDesk);
}

void MatCashOutputController::Start() { isCashOnly = true; }

// Uses up one index per call, so it is called once per note, and leaves indexToReturn and
// slotHeight set for the caller. With 10 places and 8 layers, index 37 gives place 7 on layer 3,
// and index 83 wraps round to place 3 on layer 0.
SlotController* MatCashOutputController::GetNextOutputSlotController() {
    const int n = cashIndex;
    cashIndex = n + 1;
    const int perLayer = std::max(slotPerHeight, 1);
    indexToReturn = n % perLayer;
    slotHeight = (n / perLayer) % std::max(maxHeight, 1);
    if (outputSlotControllerList.empty()) return nullptr;
    const size_t index = std::min(static_cast<size_t>(indexToReturn), outputSlotControllerList.size() - 1);
    return outputSlotControllerList[index].Get();
}

MyObjectController* MatCashOutputController::CustomerGiveCash(Vec3 spawnPosition, bool withAnim) {
    GameManager* gm = GameManager::instance.Get();
    MyObjectController* note = gm ? gm->GetPooledObject(MyObjectType::Coin) : nullptr;
    if (!note) {
        if (!gm) Log::Error("MatCashOutputController: no mart manager to take a cash note from");
        return nullptr;
    }
    tempCash = Handle<MyObjectController>(note);
    SlotController* slot = GetNextOutputSlotController();
    outputSlot = Handle<SlotController>(slot);
    Transform& place = slot ? slot->transform() : transform();
    if (!slot) Log::Warning("MatCashOutputController \"" + gameObject().Name() + "\": no places; notes pile on the mat");

    note->transform().SetParent(&place, true);
    note->transform().SetPosition(spawnPosition);
    note->transform().SetLocalRotation(Quat::Identity());
    note->slotControllerInstance = Handle<SlotController>(slot);
    if (slot) slot->isSlotOccupied = true;

    // slotHeight comes from the GetNextOutputSlotController call above, and cashIndex already
    // counts this note: with a limit of 240, the 241st note is the first one over it.
    const Vec3 onLayer{0, static_cast<float>(slotHeight) * kLayerHeight, 0};
    const bool overLimit = cashIndex > _cashLimitOnDesk;
    if (withAnim) {
        // A tween left on the note would fight the new turn and slide.
        Tween::KillTweensOf(note->transform());
        Tween::Rotate(note->transform(), place.Rotation(), kTurnDuration);
        MeshRenderer* desk = cashierMesh.Get();
        note->MoveCashLocallyTo(onLayer, kSlideDuration, *this, cashIndex > kShownNotes, desk && desk->IsVisible(), overLimit);
    } else {
        note->transform().SetRotation(place.Rotation());
        note->transform().SetLocalPosition(onLayer);
        if (overLimit) note->gameObject().SetActive(false);
        else GiveObject(note);
    }
    return note;
}

void MatCashOutputController::RemoveCash(MyObjectController& note) {
    auto it = std::find_if(myObjectList.begin(), myObjectList.end(),
                           [&](const Handle<MyObjectController>& h) { return h.Id() == note.Id(); });
    if (it == myObjectList.end()) return;
    myObjectList.erase(it);
    if (CashierController* desk = cashierInstance.Get()) desk->ReduceCashOnDesk();
    // The cap is applied before the subtraction, so a single removal brings the index back under
    // the limit: 250 becomes 239, and the next note counts as the 240th and joins the pile.
    cashIndex = std::max(0, std::min(cashIndex, _cashLimitOnDesk) - 1);
}

void MatCashOutputController::RemoveLastObject() {
    if (MyObjectController* top = GetObject()) RemoveCash(*top);
}

void MatCashOutputController::GetCash(Vec3 pos, PlayerController& playerInstance) {
    if (MyObjectController* top = GetObject()) top->NewMoveCashTo(pos, false, *this, playerInstance);
}
