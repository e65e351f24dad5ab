/*
 * Copies three figures from the mart's customer manager into the panel's three labels. Nothing
 * here refreshes them over time: a label keeps its text until UpdateStats runs again, so it has to
 * be called for the panel to show current figures.
 */
#include "game/hud/StatsMenuController.h"

#include "game/mart/GameManager.h"
#include "game/people/CustomerManager.h"
#include "platform/core/Text.h"
#include "platform/ui/Label.h"

PLUMBURY_REGISTER_COMPONENT(StatsMenuController)

void StatsMenuController::Fields(FieldVisitor& v) {
    v("totalSalesTMP", totalSalesTMP);
    v("customerVisitedTMP", customerVisitedTMP);
    v("itemsSoldTMP", itemsSoldTMP);
}

void StatsMenuController::RegisterMethods(MethodTable& t) {
    t.Bind("UpdateStats", &StatsMenuController::UpdateStats);
    t.Bind("OnPressBackButton", &StatsMenuController::OnPressBackButton);
}

void StatsMenuController::UpdateStats() {
    // A missing game manager or customer manager gives 0 for the three figures, and a label that
    // is not set is passed over.
    GameManager* gm = GameManager::instance.Get();
    const CustomerManager* customers = gm ? gm->customerManagerInstance.Get() : nullptr;
    const int sales = customers ? customers->storeSales : 0;
    const int visited = customers ? customers->currentDemandIndex : 0;
    const int items = customers ? customers->numberOfItemsSold : 0;
    if (Label* l = totalSalesTMP.Get()) l->SetText(Format("Total Store Sales: {0}", sales));
    if (Label* l = customerVisitedTMP.Get()) l->SetText(Format("Total Customer Visited: {0}", visited));
    if (Label* l = itemsSoldTMP.Get()) l->SetText(Format("Total number of items sold: {0}", items));
}

void StatsMenuController::OnPressBackButton() { gameObject().SetActive(false); }
