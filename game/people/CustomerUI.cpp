/*
 * Fills and switches the cells of a shopper's speech bubble. CreateDemandFor lays out one cell per
 * demand entry and keeps the handles in demandHolderList; from then on the other methods address a
 * cell by its demand index. Cell turns an index outside the list into null, which they ignore. The
 * face is hidden with each new demand and comes back through ShowFace.
 */
#include "game/people/CustomerUI.h"

#include "game/goods/MyObjectManager.h"
#include "platform/core/Log.h"

PLUMBURY_REGISTER_COMPONENT(DemandHolder)
PLUMBURY_REGISTER_COMPONENT(CustomerUI)
PLUMBURY_REGISTER_COMPONENT(CarUI)

void DemandHolder::Fields(FieldVisitor& v) {
    v("requirementTMP", requirementTMP);
    v("objectIconList", objectIconList);
}

// Just the first image takes the good's picture. With no image or no catalogue the cell keeps the
// picture it had.
void DemandHolder::SetObjectFor(MyObjectType type) {
    Image* icon = objectIconList.empty() ? nullptr : objectIconList.front().Get();
    MyObjectManager* catalogue = MyObjectManager::instance.Get();
    if (icon && catalogue) catalogue->SetObjectIcon(type, *icon);
}

void DemandHolder::UpdateDemand(const std::string& text) {
    if (Label* label = requirementTMP.Get()) label->SetText(text);
}

void CustomerUI::Fields(FieldVisitor& v) {
    v("demandHolderPrefab", demandHolderPrefab);
    v("demandHolderTransform", demandHolderTransform);
    v("customerCommHolder", customerCommHolder);
    v("customerCommunicationIcon", customerCommunicationIcon);
    v("happyIcon", happyIcon);
    v("cashierIcon", cashierIcon);
}

DemandHolder* CustomerUI::Cell(int index) const {
    if (index < 0 || index >= static_cast<int>(demandHolderList.size())) return nullptr;
    return demandHolderList[static_cast<size_t>(index)].Get();
}

void CustomerUI::CreateDemandFor(const std::vector<MyObjectType>& objectTypeList) {
    objectList.clear();
    if (GameObject* face = customerCommHolder.Get()) face->SetActive(false);
    // Taken before the loop, because the loop appends to the list. With 2 cells and a demand of 3,
    // entries 0 and 1 reuse cells and entry 2 makes one.
    const size_t existing = demandHolderList.size();
    for (size_t i = 0; i < objectTypeList.size(); ++i) {
        DemandHolder* cell = nullptr;
        if (i < existing) {
            cell = demandHolderList[i].Get();
        } else if (const GameObject* prefab = demandHolderPrefab.Get()) {
            GameObject* parent = demandHolderTransform.Get();
            GameObject* made = Instantiate(*prefab, parent ? &parent->transform : &transform());
            cell = made->GetComponent<DemandHolder>();
            if (!cell) Log::Error("CustomerUI \"" + gameObject().Name() + "\": demandHolderPrefab has no DemandHolder");
            demandHolderList.emplace_back(cell);
        } else {
            Log::Error("CustomerUI \"" + gameObject().Name() + "\": no demandHolderPrefab");
            // An empty handle holds the place, so that list position and demand index stay equal
            // for the entries after it.
            demandHolderList.emplace_back();
        }
        _demandHolderTemp = Handle<DemandHolder>(cell);
        if (!cell) continue;
        // A reused cell may still be off from TurnOffIndex or from a shorter demand.
        cell->gameObject().SetActive(true);
        cell->SetObjectFor(objectTypeList[i]);
    }
    // A reused bubble keeps the cells of a longer earlier demand: they must not show its goods.
    for (size_t i = objectTypeList.size(); i < demandHolderList.size(); ++i)
        if (DemandHolder* stale = demandHolderList[i].Get()) stale->gameObject().SetActive(false);
}

void CustomerUI::TurnOffIndex(int index) {
    if (DemandHolder* cell = Cell(index)) cell->gameObject().SetActive(false);
}

void CustomerUI::TurnOnIndex(int index) {
    if (DemandHolder* cell = Cell(index)) cell->gameObject().SetActive(true);
}

void CustomerUI::UpdateDemand(int inputIndex, const std::string& inputText) {
    if (DemandHolder* cell = Cell(inputIndex)) cell->UpdateDemand(inputText);
}

// The holder stays active until the next CreateDemandFor, so a second call just swaps the picture.
void CustomerUI::ShowFace(const AssetAddress& icon) {
    if (GameObject* face = customerCommHolder.Get()) face->SetActive(true);
    if (Image* image = customerCommunicationIcon.Get()) image->sprite = icon;
}

void CustomerUI::TurnOnCashier() { ShowFace(cashierIcon); }
void CustomerUI::TurnOnHappyFace() { ShowFace(happyIcon); }

void CustomerUI::OnDestroy() {
    // The cells may hang under demandHolderTransform, so each is destroyed through its handle; one
    // already gone gives null and is skipped.
    for (const Handle<DemandHolder>& h : demandHolderList)
        if (DemandHolder* cell = h.Get()) Destroy(&cell->gameObject());
    demandHolderList.clear();
}
