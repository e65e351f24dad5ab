#include "game/stations/ShelfManager.h"

#include "game/mart/GameManager.h"
#include "game/mart/ProgressLinks.h"
#include "game/stations/StoreLinks.h"

PLUMBURY_REGISTER_COMPONENT(ShelfManager)

void ShelfManager::Fields(FieldVisitor& v) { v("isForCPIVideo", isForCPIVideo); }

void ShelfManager::Awake() {
    if (GameManager* gm = GameManager::instance.Get()) gm->shelfManagerInstance = Handle<ShelfManager>(this);
    GetShelfList();
    cashierList.clear();
    for (CashierStationLink* desk : GetComponentsInChildren<CashierStationLink>())
        if (Component* c = ComponentOfLink(desk)) cashierList.emplace_back(c);
    trashBinList.clear();
    for (TrashBinController* bin : GetComponentsInChildren<TrashBinController>()) trashBinList.emplace_back(bin);
}

const std::vector<Handle<Component>>& ShelfManager::GetShelfList() {
    shelfList.clear();
    for (ShelfLink* shelf : GetComponentsInChildren<ShelfLink>(true))
        if (Component* c = ComponentOfLink(shelf)) shelfList.emplace_back(c);
    return shelfList;
}

Component* ShelfManager::GetShelfComponentForObjectType(MyObjectType objectType) {
    if (!isForCPIVideo) {
        for (const Handle<Component>& h : shelfList)
            if (auto* shelf = LinkOf<ShelfLink>(h); shelf && shelf->GetShelfObjectType() == objectType) return h.Get();
        return nullptr;
    }
    randomShelfList.clear();
    for (const Handle<Component>& h : shelfList)
        if (auto* shelf = LinkOf<ShelfLink>(h); shelf && shelf->GetShelfObjectType() == objectType) randomShelfList.push_back(h);
    if (randomShelfList.empty()) return nullptr;
    if (randomShelfList.size() == 1) return randomShelfList.front().Get();
    return randomShelfList[static_cast<size_t>(Random::Range(0, static_cast<int>(randomShelfList.size())))].Get();
}

bool ShelfManager::IsShelfUnlocked(MyObjectType objectType) {
    Component* c = GetShelfComponentForObjectType(objectType);
    auto* shelf = c ? dynamic_cast<ShelfLink*>(c) : nullptr;
    return shelf && shelf->IsShelfUnlocked();
}

Component* ShelfManager::GetCashierComponent(Vec3 customerPosition) {
    consideredCashierList.clear();
    for (const Handle<Component>& h : cashierList)
        if (auto* desk = LinkOf<CashierStationLink>(h); desk && desk->IsCashierUnlocked() && desk->GetCashierCapacity() < kQueueFullShare)
            consideredCashierList.push_back(h);
    if (consideredCashierList.empty()) {
        for (const Handle<Component>& h : cashierList)
            if (Component* c = h.Get()) return c;
        return nullptr;
    }
    Component* nearest = nullptr;
    float best = 0;
    for (const Handle<Component>& h : consideredCashierList) {
        Component* c = h.Get();
        const float d = Vec3::Distance(c->transform().Position(), customerPosition);
        if (!nearest || d < best) {
            nearest = c;
            best = d;
        }
    }
    return nearest;
}

TrashBinController* ShelfManager::GetClosestTrashBin(Vec3 workerPosition) {
    TrashBinController* nearest = nullptr;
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
