/*
 * Builds the upgrade rows of the current mart and runs the tabs, badges and first-upgrade hints
 * around them. Awake fixes what this mart and A/B group may show, and OnEnable then runs Show,
 * which makes a page's rows while its list is empty and refreshes them once it is filled. Each row
 * is handed its station or carrier and a pointer back to this menu before it is first refreshed.
 * Tab presses write the seen flag, shrink the badge, tell the hub and switch the page, in that
 * order. The row lists outlive a close, because closing only deactivates the menu object.
 */
#include "game/hud/UpgradeMenuController.h"

#include "game/hud/CanvasManager.h"
#include "game/hud/FactoryUpgradeCombine.h"
#include "game/hud/WorkerUpgradeCombine.h"
#include "game/hud/WorkerUpgradeHolder.h"
#include "game/mart/GameManager.h"
#include "game/mart/MyVantor.h"
#include "game/mart/ProgressManager.h"
#include "game/mart/SoundManager.h"
#include "game/people/PlayerHumanController.h"
#include "game/people/PlayerWorkerAgentController.h"
#include "game/stations/FactoryController.h"
#include "platform/core/Log.h"
#include "platform/motion/Tween.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"

PLUMBURY_REGISTER_COMPONENT(UpgradeMenuController)

namespace {
// Looks the hub up afresh on each call and gives null when either the game manager or its canvas
// manager is gone, so callers test the result before using it.
CanvasManager* Hub() {
    GameManager* gm = GameManager::instance.Get();
    return gm ? gm->canvasManagerInstance.Get() : nullptr;
}
}  // namespace

// Visits the editor-set handles and the spacing only. Row lists, tab switches and the player's
// arrow are run-time state: the lists come from the progress manager and the arrow from the
// player's row.
void UpgradeMenuController::Fields(FieldVisitor& v) {
    v("myCanvasGroup", myCanvasGroup);
    v("factoryHolderObj", factoryHolderObj);
    v("animalHolderObj", animalHolderObj);
    v("workerHolderObj", workerHolderObj);
    v("factoryNotifTransform", factoryNotifTransform);
    v("animalNotifTransform", animalNotifTransform);
    v("workerNotifTransform", workerNotifTransform);
    v("factoryTransformSlot", factoryTransformSlot);
    v("animalTransformSlot", animalTransformSlot);
    v("workerTransformSlot", workerTransformSlot);
    v("factoryUpgradeCombinePrefab", factoryUpgradeCombinePrefab);
    v("animalUpgradeCombinePrefab", animalUpgradeCombinePrefab);
    v("workerUpgradeCombinePrefab", workerUpgradeCombinePrefab);
    v("playerUpgradeCombinePrefab", playerUpgradeCombinePrefab);
    v("newWorkerUpgradeCombinePrefab", newWorkerUpgradeCombinePrefab);
    v("newFactoryUpgradeCombinePrefab", newFactoryUpgradeCombinePrefab);
    v("newAnimalUpgradeCombinePrefab", newAnimalUpgradeCombinePrefab);
    v("newPlayerUpgradeCombinePrefab", newPlayerUpgradeCombinePrefab);
    v("factoryTabObj", factoryTabObj);
    v("animalTabObj", animalTabObj);
    v("workerTabObj", workerTabObj);
    v("arrowSlotCloseButton_2", arrowSlotCloseButton_2);
    v("closeButtonTransform", closeButtonTransform);
    v("rowSpacing", rowSpacing);
}

// Buttons reach these handlers through the bound strings. Renaming a C++ method leaves its string
// as it is, but changing a string breaks every button that names it.
void UpgradeMenuController::RegisterMethods(MethodTable& t) {
    t.Bind("OnPressFactoryButton", &UpgradeMenuController::OnPressFactoryButton);
    t.Bind("OnPressAnimalButton", &UpgradeMenuController::OnPressAnimalButton);
    t.Bind("OnPressWorkerButton", &UpgradeMenuController::OnPressWorkerButton);
    t.Bind("OnPressCloseButton", &UpgradeMenuController::OnPressCloseButton);
}

// A missing object counts as hidden, so an unset handle never makes a page or arrow look open.
bool UpgradeMenuController::Shown(const Handle<GameObject>& obj) {
    const GameObject* o = obj.Get();
    return o && o->ActiveSelf();
}

void UpgradeMenuController::SetShown(const Handle<GameObject>& obj, bool shown) {
    if (GameObject* o = obj.Get()) o->SetActive(shown);
}

// Starts on the worker page and settles the templates and tabs before any row exists. Show depends
// on these choices, which is why awoken_ is set as the very last step.
void UpgradeMenuController::Awake() {
    SetShown(factoryTabObj, true);
    SetShown(factoryHolderObj, false);
    SetShown(animalHolderObj, false);
    SetShown(workerHolderObj, true);
    SetShown(workerTabObj, false);
    // Without a game manager sceneType keeps its LoadingScene default, so none of the store checks
    // below match.
    if (GameManager* gm = GameManager::instance.Get()) sceneType = static_cast<MySceneType>(gm->sceneIndex);
    // The swap overwrites the ordinary template handles, so the row makers need not know about the
    // group. It has to happen before the first Show, since rows already made would keep the old
    // look. A template the menu lacks falls back to the ordinary one.
    if (MyVantor::ABNoTouchType == ABNoTouch::UpgradeMenuMoreAds) {
        // The group's own templates, where the menu has them.
        if (newWorkerUpgradeCombinePrefab) workerUpgradeCombinePrefab = newWorkerUpgradeCombinePrefab;
        if (newFactoryUpgradeCombinePrefab) factoryUpgradeCombinePrefab = newFactoryUpgradeCombinePrefab;
        if (newAnimalUpgradeCombinePrefab) animalUpgradeCombinePrefab = newAnimalUpgradeCombinePrefab;
        if (newPlayerUpgradeCombinePrefab) playerUpgradeCombinePrefab = newPlayerUpgradeCombinePrefab;
    }
    // These two stores have no animal page. Clearing _isAnimalOn makes Show skip the pen rows and
    // their badge, while animalTabAllowed_ keeps the tab itself hidden.
    if (sceneType == MySceneType::Store3 || sceneType == MySceneType::Store8) {
        _isAnimalOn = false;
        animalTabAllowed_ = false;
        SetShown(animalTabObj, false);
    }
    const bool seasonal = GameManager::IsSeasonalMart(static_cast<int>(sceneType));
    if (seasonal) {
        // A seasonal mart's pens never get an animal page either.
        _isAnimalOn = false;
        animalTabAllowed_ = false;
        SetShown(animalTabObj, false);
        SetShown(workerHolderObj, true);
    }
    _isWorkerOn = true;
    SetShown(workerTabObj, true);
    awoken_ = true;
}

// Does nothing until Awake has finished, because rows made earlier could use the wrong templates
// or fill a page this mart does not have.
void UpgradeMenuController::OnEnable() {
    if (awoken_) Show();
}

// An empty list means its rows are still to be made, so a page that got none (no progress manager
// yet, say) is tried again on the next showing. Once a list holds one row it is only refreshed,
// and stations added to the progress manager later get no row.
void UpgradeMenuController::Show() {
    if (_factoryUpgradeHolders.empty()) MakeFactoryRows();
    else
        for (const auto& h : _factoryUpgradeHolders)
            if (FactoryUpgradeCombine* row = h.Get()) row->UpdateHolder();
    BadgeByFlag(kSeenFactoryPref, factoryHolderObj, factoryNotifTransform);

    // MakeAnimalRows can clear _isAnimalOn when the mart has no pens, and later showings then skip
    // this whole block.
    if (_isAnimalOn) {
        if (_animalUpgradeHolders.empty()) MakeAnimalRows();
        else
            for (const auto& h : _animalUpgradeHolders)
                if (FactoryUpgradeCombine* row = h.Get()) row->UpdateHolder();
        BadgeByFlag(kSeenAnimalPref, animalHolderObj, animalNotifTransform);
    }

    if (_isWorkerOn) {
        if (_workerHolders.empty()) MakeWorkerRows();
        else
            for (const auto& h : _workerHolders)
                if (WorkerUpgradeCombine* row = h.Get()) row->UpdateHolder();
        BadgeByFlag(kSeenWorkerPref, workerHolderObj, workerNotifTransform);
    }

    if (Shown(factoryHolderObj)) Prefs::Instance().SetFlag(kSeenFactoryPref, true);
    else if (Shown(workerHolderObj)) Prefs::Instance().SetFlag(kSeenWorkerPref, true);
}

void UpgradeMenuController::RefreshRows() {
    for (const auto& h : _factoryUpgradeHolders)
        if (FactoryUpgradeCombine* row = h.Get()) row->UpdateHolder();
    for (const auto& h : _animalUpgradeHolders)
        if (FactoryUpgradeCombine* row = h.Get()) row->UpdateHolder();
    for (const auto& h : _workerHolders)
        if (WorkerUpgradeCombine* row = h.Get()) row->UpdateHolder();
}

// The flag is read with the default true, so a fresh save shows no badge and has the flag written
// at once. Example: flag false and page hidden turns the badge on; flag false but page open sets
// the flag to true and turns it off.
void UpgradeMenuController::BadgeByFlag(const char* pref, const Handle<GameObject>& page,
                                        const Handle<GameObject>& badge) {
    if (Prefs::Instance().GetFlag(pref, true) || Shown(page)) {
        Prefs::Instance().SetFlag(pref, true);
        BadgeOff(badge);
    } else {
        BadgeOn(badge);
    }
}

void UpgradeMenuController::BadgeOn(const Handle<GameObject>& badge) {
    GameObject* b = badge.Get();
    // A badge that is already up is left alone, so reopening the menu does not replay its pop.
    if (!b || b->ActiveSelf()) return;
    Tween::KillTweensOf(b->transform);
    // Scaled to zero before it is activated, otherwise the badge would flash at its old size
    // before growing.
    b->transform.SetLocalScale(Vec3::Zero());
    b->SetActive(true);
    Tween::Scale(b->transform, 1.0f, kBadgeSeconds)->SetEase(Ease::OutBack);
}

void UpgradeMenuController::BadgeOff(const Handle<GameObject>& badge) {
    GameObject* b = badge.Get();
    if (!b || !b->ActiveSelf()) return;
    Tween::KillTweensOf(b->transform);
    // The callback holds a handle instead of the raw pointer, since the badge may be destroyed
    // before the shrink ends. The object is deactivated only then, so the shrink stays visible.
    Handle<GameObject> h(b);
    Tween::Scale(b->transform, 0.0f, kBadgeSeconds)->OnComplete([h] {
        if (GameObject* o = h.Get()) o->SetActive(false);
    });
}

void UpgradeMenuController::MakeFactoryRows() {
    ProgressManager* pm = GameManager::instance ? GameManager::instance->progressManagerInstance.Get() : nullptr;
    if (!pm) return;
    _factoryList = pm->factoryList;
    _machineList.clear();
    // Null stations are dropped here, which is what lets the loop below dereference each handle
    // unchecked.
    for (const auto& h : _factoryList)
        if (FactoryController* f = h.Get(); f && f->factoryType == FactoryType::Machine) _machineList.push_back(h);
    const FactoryUpgradeCombine* tpl = factoryUpgradeCombinePrefab.Get();
    if (!tpl) {
        // Logged only when there are machines to show; a mart without machines may leave the
        // template unset.
        if (!_machineList.empty()) Log::Error(Name() + ": no factoryUpgradeCombinePrefab for the machine rows");
        return;
    }
    Transform* parent = factoryTransformSlot ? &factoryTransformSlot->transform : &transform();
    for (const auto& h : _machineList) {
        GameObject* made = Instantiate(tpl->gameObject(), parent);
        auto* row = made ? made->GetComponent<FactoryUpgradeCombine>() : nullptr;
        if (!row) continue;
        // The index is the number of rows kept so far, read before this one is added, so a copy
        // skipped for lacking the row component leaves no gap.
        PlaceRow(*made, _factoryUpgradeHolders.size());
        // The station must be set before the refresh, which draws from it.
        row->SetFactory(*h, this);
        row->UpdateHolder();
        _factoryUpgradeHolders.emplace_back(row);
    }
}

void UpgradeMenuController::MakeAnimalRows() {
    ProgressManager* pm = GameManager::instance ? GameManager::instance->progressManagerInstance.Get() : nullptr;
    if (!pm) return;
    _factoryList = pm->factoryList;
    _animalList.clear();
    for (const auto& h : _factoryList)
        if (FactoryController* f = h.Get(); f && f->factoryType == FactoryType::Animal) _animalList.push_back(h);
    // Whether the page exists is decided by the pens actually found. The early return above leaves
    // the switch on, so a missing progress manager only postpones the decision. The tab also needs
    // animalTabAllowed_, which a mart without an animal page has cleared.
    _isAnimalOn = !_animalList.empty();
    SetShown(animalTabObj, _isAnimalOn && animalTabAllowed_);
    const FactoryUpgradeCombine* tpl = animalUpgradeCombinePrefab.Get();
    if (!tpl) {
        if (!_animalList.empty()) Log::Error(Name() + ": no animalUpgradeCombinePrefab for the pen rows");
        return;
    }
    Transform* parent = animalTransformSlot ? &animalTransformSlot->transform : &transform();
    for (const auto& h : _animalList) {
        GameObject* made = Instantiate(tpl->gameObject(), parent);
        auto* row = made ? made->GetComponent<FactoryUpgradeCombine>() : nullptr;
        if (!row) continue;
        PlaceRow(*made, _animalUpgradeHolders.size());
        row->SetFactory(*h, this);
        row->UpdateHolder();
        _animalUpgradeHolders.emplace_back(row);
    }
}

void UpgradeMenuController::MakeWorkerRows() {
    GameManager* gm = GameManager::instance.Get();
    ProgressManager* pm = gm ? gm->progressManagerInstance.Get() : nullptr;
    PlayerHumanController* player = gm ? gm->playerHumanInstance.Get() : nullptr;
    // The player goes in first and workers follow in the progress manager's order, with null
    // entries left out. With a player and three workers the list has four entries; with no player,
    // entry 0 is a plain worker.
    _workerList.clear();
    if (player) _workerList.emplace_back(player);
    if (pm)
        for (const auto& w : pm->allWorkerList)
            if (w) _workerList.emplace_back(w.Get());
    Transform* parent = workerTransformSlot ? &workerTransformSlot->transform : &transform();
    for (size_t i = 0; i < _workerList.size(); ++i) {
        PlayerController* carrier = _workerList[i].Get();
        // Being first is not enough: without a player the first entry is a worker and must get the
        // worker template.
        const bool isPlayer = i == 0 && player;
        const WorkerUpgradeCombine* tpl = isPlayer ? playerUpgradeCombinePrefab.Get() : workerUpgradeCombinePrefab.Get();
        if (!tpl || !carrier) {
            if (!tpl) Log::Error(Name() + (isPlayer ? ": no playerUpgradeCombinePrefab" : ": no workerUpgradeCombinePrefab"));
            continue;
        }
        GameObject* made = Instantiate(tpl->gameObject(), parent);
        auto* row = made ? made->GetComponent<WorkerUpgradeCombine>() : nullptr;
        if (!row) continue;
        PlaceRow(*made, _workerHolders.size());
        if (isPlayer) {
            row->SetPlayer(*carrier, this);
            row->UpdateHolder();
            arrowSlotPlayerUpgradeButton_1 = row->arrowSlotForUpgradeButton;
            // The arrow is offered only while the player's stack has never been upgraded, that is
            // at level 0. This is judged once, when the row is made, and UpgradeSuccessful hides
            // the arrow later.
            const bool firstTime = carrier->currentStackLevel == 0;
            SetShown(arrowSlotPlayerUpgradeButton_1, firstTime);
            if (GameObject* button = firstTime ? PlayerStackButton() : nullptr) {
                Tween::KillTweensOf(button->transform);
                Tween::Scale(button->transform, kPulseScale, kPulseSeconds)->SetEase(Ease::Linear)->SetLoops(-1, LoopType::Yoyo);
            }
        } else {
            row->SetWorker(*carrier, this);
            row->UpdateHolder();
        }
        _workerHolders.emplace_back(row);
    }
}

GameObject* UpgradeMenuController::PlayerStackButton() {
    WorkerUpgradeCombine* row = _workerHolders.empty() ? nullptr : _workerHolders.front().Get();
    WorkerUpgradeHolder* holder = row ? row->stackWorkerUpgradeHolder.Get() : nullptr;
    return holder ? &holder->gameObject() : nullptr;
}

// Rows keep their own x and move down from zero: with a spacing of 120 the third row (index 2)
// lands at y = -240. A spacing of 0 leaves the placing to the template or its parent.
void UpgradeMenuController::PlaceRow(GameObject& row, size_t index) const {
    if (rowSpacing == 0) return;
    if (auto* rt = row.GetComponent<RectTransform>())
        rt->SetAnchoredPosition({rt->AnchoredPosition().x, -rowSpacing * static_cast<float>(index)});
}

// Pages are matched by handle id, so the argument has to be one of the three page handles; the
// match is switched on and the other two off.
void UpgradeMenuController::ShowPage(const Handle<GameObject>& page) {
    SoundManager::PlayTapSfx();
    for (const Handle<GameObject>* p : {&factoryHolderObj, &animalHolderObj, &workerHolderObj})
        SetShown(*p, p->Id() == page.Id());
}

// The flag is written before the hub updates its own notification, so anything the hub reads from
// the flag is already current. The other two tab handlers keep the same order.
void UpgradeMenuController::OnPressFactoryButton() {
    Prefs::Instance().SetFlag(kSeenFactoryPref, true);
    BadgeOff(factoryNotifTransform);
    if (CanvasManager* hub = Hub()) hub->UpdateUpgradeButtonNotif();
    ShowPage(factoryHolderObj);
}

void UpgradeMenuController::OnPressAnimalButton() {
    Prefs::Instance().SetFlag(kSeenAnimalPref, true);
    BadgeOff(animalNotifTransform);
    if (CanvasManager* hub = Hub()) hub->UpdateUpgradeButtonNotif();
    ShowPage(animalHolderObj);
}

void UpgradeMenuController::OnPressWorkerButton() {
    Prefs::Instance().SetFlag(kSeenWorkerPref, true);
    BadgeOff(workerNotifTransform);
    if (CanvasManager* hub = Hub()) hub->UpdateUpgradeButtonNotif();
    ShowPage(workerHolderObj);
}

void UpgradeMenuController::UpgradeSuccessful() {
    SoundManager::GameIsInGameplayMode();
    // The arrow being up marks the first upgrade still pending. Hiding it here makes this block
    // run once, handing the hint over to the close button.
    if (Shown(arrowSlotPlayerUpgradeButton_1)) {
        if (sceneType == MySceneType::Store1)
            if (GameObject* button = PlayerStackButton()) {
                Tween::KillTweensOf(button->transform);
                Tween::Scale(button->transform, 1.0f, kPulseSeconds);
            }
        SetShown(arrowSlotPlayerUpgradeButton_1, false);
        SetShown(arrowSlotCloseButton_2, true);
        if (GameObject* close = closeButtonTransform.Get()) {
            Tween::KillTweensOf(close->transform);
            // Loops without end; OnPressCloseButton is what kills it and brings the scale back to
            // 1.
            Tween::Scale(close->transform, kPulseScale, kPulseSeconds)->SetEase(Ease::Linear)->SetLoops(-1, LoopType::Yoyo);
        }
        if (CanvasManager* hub = Hub()) hub->StopAnimatingUpgradeButton();
    }
    // The fade out takes 0.01 s, the wait 2.5 s and the fade in 0.01 s, so the menu ignores
    // touches for about 2.52 s.
    if (CanvasGroup* group = myCanvasGroup.Get()) {
        // See-through while the camera shows the upgrade, then usable again.
        group->blocksRaycasts = false;
        // Both alpha tweens name the group as their target so that this call can find them. A
        // further upgrade thus restarts the sequence instead of running two fades against each
        // other.
        Tween::KillTweensOf(*group);
        Handle<CanvasGroup> h(group);
        Tween::To(*group, &CanvasGroup::alpha, 0.0f, kFadeSeconds)->SetTarget(*group)->OnComplete([h] {
            CanvasGroup* g = h.Get();
            if (!g) return;
            Tween::To(*g, &CanvasGroup::alpha, 1.0f, kFadeSeconds)
                ->SetTarget(*g)
                ->SetDelay(kSeeThroughSeconds)
                ->OnComplete([h] {
                    // Touches return only once the menu is fully visible again, so nobody presses
                    // a button they cannot see.
                    if (CanvasGroup* g2 = h.Get()) g2->blocksRaycasts = true;
                });
        });
    }
}

// Ends the close hint and deactivates the menu without destroying it, so the rows are there for
// the next OnEnable to refresh.
void UpgradeMenuController::OnPressCloseButton() {
    SoundManager::PlayCancelSfx();
    SoundManager::GameIsInGameplayMode();
    if (CanvasManager* hub = Hub()) hub->UpdateUpgradeButtonNotif();
    if (GameObject* close = closeButtonTransform.Get()) {
        Tween::KillTweensOf(close->transform);
        Tween::Scale(close->transform, 1.0f, kPulseSeconds);
    }
    SetShown(arrowSlotCloseButton_2, false);
    gameObject().SetActive(false);
}
