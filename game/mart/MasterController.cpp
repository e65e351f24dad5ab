#include "game/mart/MasterController.h"

#include "game/mart/SoundManager.h"

PLUMBURY_REGISTER_COMPONENT(MasterController)

void MasterController::Fields(FieldVisitor& v) {
    v("masterIsUnlocked", masterIsUnlocked);
    v("masterIsCompletedAndShouldBeTurnedOff", masterIsCompletedAndShouldBeTurnedOff);
}

void MasterController::PlayUnlockSFX() { SoundManager::PlayUnlockSfx(transform().Position()); }

void MasterController::ActivateTarget(GameObject& target, GameObject& mat, int price, float delay) {
    auto* station = target.GetComponent<MasterController>();
    if (!station) {
        target.SetActive(true);
        return;
    }
    Handle<MasterController> h(station);
    station->UpdateUpgradePrice(price);
    if (!h) return;  // the station removed itself while taking the price
    station->SetWorkerRestArea(&mat.transform);
    if (!h || station->masterIsUnlocked) return;
    target.SetActive(true);
    // Activation runs the station's creation and enable steps, which may remove it.
    if (h) station->ActivateObject(&mat, delay);
}
