/*
 * Fills one row of the worker page with a carrier's icon, name, goods, pause button and upgrade
 * buttons. SetWorker or SetPlayer stores the carrier in workerInstance and binds the upgrade
 * holders to it; UpdateHolder then redraws from the carrier's present state and can be repeated at
 * will. Until a carrier is set, or once it is gone, the refresh and the pause handler return
 * without touching anything. PlayerUpgradeCombine is the slimmer variant for the player, with a
 * name and a stack button but no lock look.
 */
#include "game/hud/WorkerUpgradeCombine.h"

#include "game/goods/MyObjectManager.h"
#include "game/hud/WorkerUpgradeHolder.h"
#include "game/people/PlayerController.h"
#include "platform/services/Localization.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

PLUMBURY_REGISTER_COMPONENT(WorkerUpgradeCombine)
PLUMBURY_REGISTER_COMPONENT(PlayerUpgradeCombine)

void WorkerUpgradeCombine::Fields(FieldVisitor& v) {
    v("workerNameTMP", workerNameTMP);
    v("iconImage", iconImage);
    v("pauseButtonObj", pauseButtonObj);
    v("pauseImageObj", pauseImageObj);
    v("resumeImageObj", resumeImageObj);
    v("stackWorkerUpgradeHolder", stackWorkerUpgradeHolder);
    v("speedWorkerUpgradeHolder", speedWorkerUpgradeHolder);
    v("arrowSlotForUpgradeButton", arrowSlotForUpgradeButton);
    v("responsibleImages", responsibleImages);
}

void WorkerUpgradeCombine::RegisterMethods(MethodTable& t) {
    t.Bind("OnPressPauseAndResumeButton", &WorkerUpgradeCombine::OnPressPauseAndResumeButton);
}

void WorkerUpgradeCombine::SetIcon(PlayerController& worker) {
    if (Image* icon = iconImage.Get()) icon->SetSprite(worker.workerStackSpriteIcon.address);
}

// The row does not keep the menu pointer; it only passes it to the two holders. Either holder may
// be missing.
void WorkerUpgradeCombine::SetWorker(PlayerController& worker, UpgradeMenuController* menu) {
    workerInstance = Handle<PlayerController>(&worker);
    SetIcon(worker);
    if (WorkerUpgradeHolder* h = stackWorkerUpgradeHolder.Get()) h->Bind(worker, menu);
    if (WorkerUpgradeHolder* h = speedWorkerUpgradeHolder.Get()) h->Bind(worker, menu);
}

void WorkerUpgradeCombine::SetPlayer(PlayerController& player, UpgradeMenuController* menu) {
    // A plain worker row standing in for the player's: stack only, no goods, no pause.
    workerInstance = Handle<PlayerController>(&player);
    if (GameObject* p = pauseButtonObj.Get()) p->SetActive(false);
    SetIcon(player);
    if (WorkerUpgradeHolder* h = stackWorkerUpgradeHolder.Get()) h->Bind(player, menu);
    // Bound even though it is hidden, because UpdateHolder still refreshes the speed holder of
    // this row.
    if (WorkerUpgradeHolder* h = speedWorkerUpgradeHolder.Get()) {
        h->Bind(player, menu);
        h->gameObject().SetActive(false);
    }
    for (const auto& img : responsibleImages)
        if (Image* i = img.Get()) i->gameObject().SetActive(false);
}

// Farmers supply ready icon addresses, while other workers supply goods kinds whose icons come
// from the object catalogue. The smaller of slot count and icon count limits the filling: with
// three slots, five goods show the first three and one good shows a single icon.
void WorkerUpgradeCombine::FillResponsibilities(PlayerController& worker) {
    size_t count = 0;
    if (worker.workerType == WorkerType::Farmer) {
        const std::vector<AssetAddress> icons = worker.GetResponsibilityIcons();
        count = icons.size();
        for (size_t i = 0; i < responsibleImages.size() && i < count; ++i)
            if (Image* img = responsibleImages[i].Get()) img->SetSprite(icons[i].address);
    } else {
        const std::vector<MyObjectType> goods = worker.GetResponsibilityObjectTypes();
        count = goods.size();
        MyObjectManager* catalogue = MyObjectManager::instance.Get();
        for (size_t i = 0; i < responsibleImages.size() && i < count; ++i)
            if (Image* img = responsibleImages[i].Get(); img && catalogue) catalogue->SetObjectIcon(goods[i], *img);
    }
    // Runs over all slots, not just the filled ones, so icons left from an earlier refresh with
    // more goods are hidden.
    for (size_t i = 0; i < responsibleImages.size(); ++i)
        if (Image* img = responsibleImages[i].Get()) img->gameObject().SetActive(i < count);
}

void WorkerUpgradeCombine::ShowName(PlayerController& worker) {
    translatedName = Localization::Instance().Translate(worker.workerName);
    if (Label* l = workerNameTMP.Get()) l->SetText(translatedName);
}

// Safe to call before a carrier is set. The lock state is read anew each time, so a worker
// unlocked since the last showing gets its name and colours back.
void WorkerUpgradeCombine::UpdateHolder() {
    PlayerController* w = workerInstance.Get();
    if (!w) return;
    FillResponsibilities(*w);
    if (w->IsUnlocked()) {
        // The player type is excluded here too, otherwise a refresh would bring back the pause
        // button that SetPlayer hid.
        if (GameObject* p = pauseButtonObj.Get()) p->SetActive(w->workerType != WorkerType::MainPlayer);
        if (Image* icon = iconImage.Get()) icon->color = Color::White();
        ShowName(*w);
    } else {
        if (GameObject* p = pauseButtonObj.Get()) p->SetActive(false);
        if (Label* l = workerNameTMP.Get()) l->SetText("???");
        if (Image* icon = iconImage.Get()) icon->color = Color::Black();
    }
    // Holders are refreshed in both cases, as a locked worker's buttons have to change as well.
    if (WorkerUpgradeHolder* h = stackWorkerUpgradeHolder.Get()) h->UpdateHolder();
    if (WorkerUpgradeHolder* h = speedWorkerUpgradeHolder.Get()) h->UpdateHolder();
}

// Refuses locked workers by itself instead of relying on the button being hidden.
void WorkerUpgradeCombine::OnPressPauseAndResumeButton() {
    PlayerController* w = workerInstance.Get();
    if (!w || !w->IsUnlocked()) return;
    if (w->IsWorkerPaused()) w->ResumeWorker();
    else w->PauseWorker();
    // The icons are set from the worker's state after the call, not from the expected result, so
    // they stay right if the worker did not change.
    UpdateWorkerActiveState();
}

void WorkerUpgradeCombine::UpdateWorkerActiveState() {
    PlayerController* w = workerInstance.Get();
    if (!w) return;
    // The image shows what a press will do: a paused worker gets the resume image, a working one
    // the pause image.
    const bool paused = w->IsWorkerPaused();
    if (GameObject* o = resumeImageObj.Get()) o->SetActive(paused);
    if (GameObject* o = pauseImageObj.Get()) o->SetActive(!paused);
}

// Binds only the stack holder, so the player's row offers no speed upgrade.
void PlayerUpgradeCombine::SetPlayer(PlayerController& player, UpgradeMenuController* menu) {
    workerInstance = Handle<PlayerController>(&player);
    if (GameObject* p = pauseButtonObj.Get()) p->SetActive(false);
    SetIcon(player);
    if (WorkerUpgradeHolder* h = stackWorkerUpgradeHolder.Get()) h->Bind(player, menu);
}

// The name is shown without a lock check, and goods and pause button are left alone.
void PlayerUpgradeCombine::UpdateHolder() {
    PlayerController* p = workerInstance.Get();
    if (!p) return;
    ShowName(*p);
    if (WorkerUpgradeHolder* h = stackWorkerUpgradeHolder.Get()) h->UpdateHolder();
}
