/*
 * Gathers the shelves, desks and bins below it into lists of handles at creation and answers
 * lookups by scanning those lists. Handles are resolved during each scan, so an entry whose object
 * is gone is passed over. The shelf lookup matches by kind alone and leaves the lock to
 * IsShelfUnlocked. The desk and bin lookups filter first, compare distances next and fall back to
 * the first live entry when the filter leaves nothing.
 */
#include "game/stations/ShelfManager.h"

#include "game/mart/GameManager.h"
#include "game/stations/ShelfController.h"
#include "game/stations/CashierController.h"

PLUMBURY_REGISTER_COMPONENT(ShelfManager)

void ShelfManager::Fields(FieldVisitor& v) { v("isForCPIVideo", isForCPIVideo); }

void ShelfManager::Awake() {
    // Without a GameManager only the registration is skipped; the lists are still gathered.
    if (GameManager* gm = GameManager::instance.Get()) gm->shelfManagerInstance = Handle<ShelfManager>(this);
    GetShelfList();
    cashierList.clear();
    for (CashierController* desk : GetComponentsInChildren<CashierController>()) cashierList.emplace_back(desk);
    trashBinList.clear();
    for (TrashBinController* bin : GetComponentsInChildren<TrashBinController>()) trashBinList.emplace_back(bin);
}

// Gives a reference to the member list itself, so a later call rewrites what an earlier caller
// still holds. Copy it if it must outlast the next call.
const std::vector<Handle<ShelfController>>& ShelfManager::GetShelfList() {
    shelfList.clear();
    for (ShelfController* shelf : GetComponentsInChildren<ShelfController>(true)) shelfList.emplace_back(shelf);
    return shelfList;
}

ShelfController* ShelfManager::GetShelfControllerForObjectType(MyObjectType objectType) {
    if (!isForCPIVideo) {
        for (const Handle<ShelfController>& h : shelfList)
            if (ShelfController* shelf = h.Get(); shelf && shelf->shelfObjectType == objectType) return shelf;
        return nullptr;
    }
    randomShelfList.clear();
    for (const Handle<ShelfController>& h : shelfList)
        if (ShelfController* shelf = h.Get(); shelf && shelf->shelfObjectType == objectType) randomShelfList.push_back(h);
    if (randomShelfList.empty()) return nullptr;
    if (randomShelfList.size() == 1) return randomShelfList.front().Get();
    // Relies on Range leaving out its upper bound: with three shelves the index has to be 0, 1 or
    // 2.
    return randomShelfList[static_cast<size_t>(Random::Range(0, static_cast<int>(randomShelfList.size())))].Get();
}

bool ShelfManager::IsShelfUnlocked(MyObjectType objectType) {
    // The lock is read from the one shelf the lookup picks; other shelves of the same kind have no
    // say.
    ShelfController* shelf = GetShelfControllerForObjectType(objectType);
    return shelf && shelf->isUnlocked;
}

CashierController* ShelfManager::GetCashier(Vec3 customerPosition) {
    consideredCashierList.clear();
    // The limit itself counts as full: 5 of 8 places (0.625) keeps a desk in the running, 6 of 8
    // (0.75) does not.
    for (const Handle<CashierController>& h : cashierList)
        if (CashierController* desk = h.Get(); desk && desk->IsCashierUnlocked() && desk->GetCashierCapacity() < kQueueFullShare)
            consideredCashierList.push_back(h);
    if (consideredCashierList.empty()) {
        for (const Handle<CashierController>& h : cashierList)
            if (CashierController* desk = h.Get()) return desk;
        return nullptr;
    }
    CashierController* nearest = nullptr;
    float best = 0;
    for (const Handle<CashierController>& h : consideredCashierList) {
        CashierController* desk = h.Get();
        if (!desk) continue;
        const float d = Vec3::Distance(desk->transform().Position(), customerPosition);
        // The null test takes the first desk at whatever distance, so best needs no large starting
        // value.
        if (!nearest || d < best) {
            nearest = desk;
            best = d;
        }
    }
    return nearest;
}

TrashBinController* ShelfManager::GetClosestTrashBin(Vec3 workerPosition) {
    TrashBinController* nearest = nullptr;
    // Also the reach of this pass: a bin that far away or farther is found only by the fallback
    // below.
    float best = 1000000.0f;
    for (const Handle<TrashBinController>& h : trashBinList) {
        TrashBinController* bin = h.Get();
        if (!bin || !bin->gameObject().ActiveInHierarchy()) continue;
        const float d = Vec3::Distance(bin->transform().Position(), workerPosition);
        if (d < best) {
            nearest = bin;
            best = d;
        }
    }
    if (nearest) return nearest;
    for (const Handle<TrashBinController>& h : trashBinList)
        if (TrashBinController* bin = h.Get()) return bin;
    return nullptr;
}
