/*
 * Builds the farmer's icon list from the unlocked pens it feeds, empty until the farmer is hired,
 * and adds a hire to the farmer count.
 */
#include "game/people/PlayerWorkerFarmController.h"

#include <algorithm>

#include "game/mart/ProgressManager.h"
#include "game/stations/FactoryController.h"

PLUMBURY_REGISTER_COMPONENT(PlayerWorkerFarmController)

std::vector<AssetAddress> PlayerWorkerFarmController::GetResponsibilityIcons() {
    std::vector<AssetAddress> icons;
    if (!isUnlocked) return icons;
    std::vector<MyObjectType> shown;
    for (const Handle<FactoryController>& h : factoryDropOffList) {
        FactoryController* f = h.Get();
        if (!f || !f->IsFactoryUnlocked()) continue;
        const MyObjectType made = f->GetOutputObjectType();
        // Pens are compared by their output: of two pens making the same good, the earlier in the
        // list gives the icon.
        if (std::find(shown.begin(), shown.end(), made) != shown.end()) continue;
        shown.push_back(made);
        icons.push_back(f->GetFactoryIconSprite());
    }
    return icons;
}

void PlayerWorkerFarmController::CountHire(ProgressManager& pm) { pm.IncreaseNumberOfWorkerFarmer(); }
