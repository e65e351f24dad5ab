#include "game/mart/ProgressionDataItem.h"

#include "game/stations/MatActivateController.h"


PLUMBURY_REGISTER_COMPONENT(ProgressionDataItem)

void ProgressionDataItem::Fields(FieldVisitor& v) {
    v("isUnlocked", isUnlocked);
    v("cost", cost);
    v("matPos", matPos);
    v("matOffset", matOffset);
    v("matActivate", matActivate);
}

MatActivateController* ProgressionDataItem::Mat() const { return dynamic_cast<MatActivateController*>(matActivate.Get()); }

void ProgressionDataItem::Unlock() {
    isUnlocked = true;
    MatActivateController* mat = Mat();
    if (!mat) return;
    mat->SetMatUnlocked(true);
    GameObject& obj = matActivate->gameObject();
    obj.SetActive(true);
    // Activation runs the mat's creation step, which loads its saved record over these values.
    mat = Mat();
    // Paid in full at an earlier start: the mat shows again what it unlocked and hides. Only hiding it
    // would leave its targets hidden for good, since a hidden mat never reaches its own start step.
    if (mat && (mat->IsMatCompleted() || mat->GetCurrentProgress() >= mat->GetPrice())) mat->CheckIfUnlocked();
}
