/*
 * Applies the current A/B values to single objects of a mart: a cheaper price or an early event on
 * an unlock mat, or an object switched off. The mat switches look for a MatActivateController on
 * their own object and log an error when there is none.
 */
#include "game/mart/ABSwitches.h"

#include "game/mart/MyVantor.h"
#include "game/stations/MatActivateController.h"
#include "platform/core/Log.h"

PLUMBURY_REGISTER_COMPONENT(ABCheaper)
PLUMBURY_REGISTER_COMPONENT(ABUnlockEventFridge)
PLUMBURY_REGISTER_COMPONENT(ABUnlockEventWheatMill)
PLUMBURY_REGISTER_COMPONENT(ABVarDisabler)
PLUMBURY_REGISTER_COMPONENT(AbProgressManager)

void ABCheaper::Fields(FieldVisitor& v) {
    v("newPrice", newPrice);
    v("newPriceNew", newPriceNew);
}

// The AB3DMap variant wins when both are active. Under the other one, a price of 500 stays 500
// while newPriceNew is 0.
int ABCheaper::PriceFor(int price) const {
    if (MyVantor::AB3DMapType == AB3DMap::CheaperStoreTile2) return newPrice;
    if (MyVantor::AB3DMapNewType == AB3DMapNew::CheaperStoreTile2New && newPriceNew > 0) return newPriceNew;
    return price;
}

void ABCheaper::Start() {
    auto* mat = GetComponent<MatActivateController>();
    if (!mat) {
        Log::Error(Name() + ": ABCheaper needs an unlock mat on its object");
        return;
    }
    mat->SetPrice(PriceFor(mat->GetPrice()));
}

void ABUnlockEventFridge::Awake() {
    if (auto* mat = GetComponent<MatActivateController>()) mat->UnlockEventEarly();
    else Log::Error(Name() + ": ABUnlockEventFridge needs an unlock mat on its object");
}

void ABVarDisabler::Awake() {
    if (MyVantor::ABMiscType != ABMisc::RV3D_150Pctg_ExtraCash) gameObject().SetActive(false);
}

void AbProgressManager::Fields(FieldVisitor& v) { v("abNewOnboardingList", abNewOnboardingList); }
