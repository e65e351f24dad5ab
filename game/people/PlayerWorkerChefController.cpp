/*
 * Builds the chef's icon list from the unlocked machines in factoryDropOffList, in list order and
 * once per good, and adds a hire to the chef count.
 */
#include "game/people/PlayerWorkerChefController.h"

#include <algorithm>

#include "game/goods/MyObjectManager.h"
#include "game/mart/ProgressManager.h"
#include "game/stations/FactoryController.h"

PLUMBURY_REGISTER_COMPONENT(PlayerWorkerChefController)

std::vector<AssetAddress> PlayerWorkerChefController::GetResponsibilityIcons() {
    std::vector<AssetAddress> icons;
    if (!isUnlocked) return icons;
    const MyObjectManager* catalogue = MyObjectManager::instance.Get();
    std::vector<MyObjectType> shown;
    for (const Handle<FactoryController>& h : factoryDropOffList) {
        const FactoryController* f = h.Get();
        if (!f || !f->IsFactoryUnlocked()) continue;
        const MyObjectType made = f->GetOutputObjectType();
        if (std::find(shown.begin(), shown.end(), made) != shown.end()) continue;
        shown.push_back(made);
        // Without a catalogue the good still takes its place with an empty address, so three
        // machines making two different goods give two entries either way.
        icons.push_back(catalogue ? catalogue->GetObjectIcon(made) : AssetAddress{});
    }
    return icons;
}

void PlayerWorkerChefController::CountHire(ProgressManager& pm) { pm.IncreaseNumberOfWorkerChef(); }
