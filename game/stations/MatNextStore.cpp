/*
 * Keeps the van's unlocked state across sessions and runs its departure. Awake loads the saved
 * flag and Start acts on it: an unlocked van gets its card, a locked one loses its trigger and
 * models until ActivateObject turns them on and saves. FillUpCompleted, reached from the fill-up
 * or from the pop-up that ShowMenu makes, shrinks card and mat and calls Drive, whose end asks the
 * HUD for the next mart. If that is refused, ComeBack restores van, mat, card and player. leaving_
 * spans the trip and blocks a second one.
 */
#include "game/stations/MatNextStore.h"

#include "game/hud/CWRequirementController.h"
#include "game/hud/CanvasManager.h"
#include "game/hud/Effects.h"
#include "game/mart/GameManager.h"
#include "game/mart/ProgressManager.h"
#include "game/mart/SoundManager.h"
#include "game/people/PlayerHumanController.h"
#include "game/stations/MatNextMartMenucontroller.h"
#include "platform/core/Log.h"
#include "platform/motion/Animation.h"
#include "platform/motion/Tween.h"
#include "platform/physics/Collider.h"
#include "platform/storage/SaveStore.h"

PLUMBURY_REGISTER_COMPONENT(MatNextStore)

namespace {
PlayerHumanController* Player() {
    GameManager* gm = GameManager::instance.Get();
    return gm ? gm->playerHumanInstance.Get() : nullptr;
}
CanvasManager* Hud() {
    GameManager* gm = GameManager::instance.Get();
    return gm ? gm->canvasManagerInstance.Get() : nullptr;
}
}  // namespace

// The saved record holds just the unlock flag, while the component's own Fields also lists the
// editor's values. It refers to its owner, so loading writes straight into isUnlocked.
struct MatNextStore::RecordView {
    MatNextStore& owner;
    void Fields(FieldVisitor& v) { v("isUnlocked", owner.isUnlocked); }
};

void MatNextStore::Fields(FieldVisitor& v) {
    Super::Fields(v);
    v("isUnlocked", isUnlocked);
    v("shouldMoveLeft", shouldMoveLeft);
    v("modelTransformList", modelTransformList);
    v("particleTypeList", particleTypeList);
    v("vanAnimator", vanAnimator);
    v("myCollider", myCollider);
    v("vanTransform", vanTransform);
    v("matTransform", matTransform);
    v("nextMartMenuPrefab", nextMartMenuPrefab);
}

void MatNextStore::Awake() {
    // Both names must be set before LoadData, which looks the record up by them; Start then acts
    // on the flag it leaves.
    saveKeyName = GameManager::GetSaveKeyName(gameObject().Name());
    saveFileName = GameManager::GetFileSaveName();
    LoadData();
    masterIsUnlocked = isUnlocked;
    if (Animator* animator = vanAnimator.Get()) animator->SetTrigger("Stop");
}

void MatNextStore::Start() {
    if (isUnlocked) {
        PrepareUI();
        return;
    }
    if (BoxCollider* collider = myCollider.Get()) collider->SetEnabled(false);
    for (const auto& h : modelTransformList)
        if (GameObject* model = h.Get()) model->SetActive(false);
}

void MatNextStore::LoadData() {
    SaveStore& store = SaveStore::Instance();
    // With no file name or no record yet, isUnlocked keeps the value it already has.
    if (saveFileName.empty() || !store.KeyExists(saveFileName, saveKeyName)) return;
    RecordView view{*this};
    (void)ProgressManager::LoadRecord(saveFileName, saveKeyName, view);
}

void MatNextStore::SaveData() {
    if (saveFileName.empty()) return;
    RecordView view{*this};
    if (SaveResult saved = SaveStore::Instance().Save(saveFileName, saveKeyName, view); !saved) Log::Error(saved.message);
}

void MatNextStore::ActivateObject(GameObject*, float) {
    if (BoxCollider* collider = myCollider.Get()) collider->SetEnabled(true);
    // Must be set before the SaveData at the end, which writes the flag as it stands then.
    isUnlocked = true;
    masterIsUnlocked = true;
    if (PlayerHumanController* player = Player()) player->UnlockVan();
    if (CanvasManager* hud = Hud()) hud->UpdateManageMenuNotif();
    if (!modelTransformList.empty()) {
        SoundManager::PlayCarHonkSFX(transform().Position());
        for (size_t i = 0; i < modelTransformList.size(); ++i) {
            GameObject* model = modelTransformList[i].Get();
            if (!model) continue;
            model->SetActive(true);
            auto* pop = model->GetComponent<ModelPlayParticle>();
            if (!pop) pop = model->AddComponent<ModelPlayParticle>();
            // Delays follow list positions: models 0, 1 and 2 pop at 0, 0.3 and 0.6 s, and an
            // empty entry still takes up its 0.3 s. A model past the end of particleTypeList gets
            // Particletype::None.
            const Particletype kind = i < particleTypeList.size() ? particleTypeList[i] : Particletype::None;
            pop->AnimateModelWithDelay(kind, static_cast<float>(i) * kModelPopInterval);
        }
    }
    PrepareUI();
    SaveData();
}

void MatNextStore::PrepareUI() {
    // Start and ActivateObject both lead here; a van that already has its card keeps it.
    if (commUIInstance) return;
    GameManager* gm = GameManager::instance.Get();
    if (!gm) return;
    CWRequirementController* card = nullptr;
    // rvUI decides the branch: gotoNextMartVariantUI is used only when rvUI is set as well,
    // otherwise the card comes from the pool.
    if (const GameObject* tpl = rvUI.Get()) {
        // The mart's own next-mart card when it has one, else the van's.
        const GameObject* original = gm->gotoNextMartVariantUI ? gm->gotoNextMartVariantUI.Get() : tpl;
        GameObject* holder = gm->RVCanvasHolderTransform.Get();
        GameObject* made = Instantiate(*original, holder ? &holder->transform : nullptr);
        card = made ? made->GetComponent<CWRequirementController>() : nullptr;
        if (!card) {
            Log::Error("MatNextStore \"" + gameObject().Name() + "\": rvUI is not a card (no CWRequirementController)");
            if (made) ::Destroy(made);
            return;
        }
        made->SetActive(true);
        // Only this kind of card is given the next mart's name, colour and icon; another kind is
        // used as it comes.
        if (auto* upgrade = dynamic_cast<CWUpgradeRequirementController*>(card)) {
            upgrade->UpdateWorkerNameTextTo(gm->GetNextMartName());
            upgrade->UpdateTextColorTo(gm->GetNextMartColor());
            upgrade->UpdateUpgradeImageTo(gm->GetNextMartIcon());
        }
    } else {
        card = gm->GetPooledCommUI(CommUItype::AdsUI);
        if (card) card->gameObject().SetActive(true);
    }
    UseCard(card);
}

void MatNextStore::ShowMenu() {
    if (!isUnlocked || leaving_) return;
    if (!nextMartMenuInstance) {
        const GameObject* tpl = nextMartMenuPrefab.Get();
        if (!tpl) {
            Log::Error("MatNextStore \"" + gameObject().Name() + "\": no nextMartMenuPrefab for the confirm pop-up");
            return;
        }
        CanvasManager* hud = Hud();
        GameObject* layer = hud ? hud->belowCashHUDTransform.Get() : nullptr;
        GameObject* made = Instantiate(*tpl, layer ? &layer->transform : nullptr);
        auto* menu = made ? made->GetComponent<MatNextMartMenucontroller>() : nullptr;
        if (!menu) {
            Log::Error("MatNextStore \"" + gameObject().Name() + "\": nextMartMenuPrefab has no MatNextMartMenucontroller");
            if (made) ::Destroy(made);
            return;
        }
        menu->matNextStore = Handle<MatNextStore>(this);
        // Show returns at once for an active pop-up, so one left active here would appear without
        // its fade.
        made->SetActive(false);  // shown below, with its fade
        nextMartMenuInstance = Handle<MatNextMartMenucontroller>(menu);
    }
    nextMartMenuInstance->Show();
}

void MatNextStore::FillUpCompleted() {
    // The fill-up and the pop-up both lead here, and the player may stand on the mat again while the van
    // drives: one drive and one load only.
    if (!isUnlocked || leaving_) return;
    // Raised before anything moves and lowered only by ComeBack; once the HUD accepts the trip it
    // stays up.
    leaving_ = true;
    if (PlayerHumanController* player = Player()) player->DisappearForNextMart();
    if (CWRequirementController* card = commUIInstance.Get()) {
        Handle<CWRequirementController> cardHandle(card);
        Tween::Scale(card->transform(), 0.0f, kShrinkSeconds)->OnComplete([cardHandle] {
            if (CWRequirementController* c = cardHandle.Get()) c->gameObject().SetActive(false);
        });
    }
    if (GameObject* square = matTransform.Get()) Tween::Scale(square->transform, 0.0f, kShrinkSeconds);
    Drive();
}

void MatNextStore::Drive() {
    GameObject* van = vanTransform.Get();
    Transform& moving = van ? van->transform : transform();
    // Kept for ComeBack. From a local x of 3 the van ends at 53, or at -47 when shouldMoveLeft is
    // set.
    driveStart_ = moving.LocalPosition();
    const float x = moving.LocalPosition().x + (shouldMoveLeft ? -kDriveDistance : kDriveDistance);
    Handle<MatNextStore> self(this);
    // The next mart is asked for 2.5 s after this call: 1 s of delay, then 1.5 s of driving.
    // Ease::InBack pulls the van slightly backwards before it sets off.
    Tween::LocalMoveX(moving, x, kDriveSeconds)
        ->SetDelay(kDriveDelay)
        ->SetEase(Ease::InBack)
        ->OnStart([self] {
            MatNextStore* store = self.Get();
            if (!store) return;
            if (Animator* animator = store->vanAnimator.Get()) animator->SetTrigger("MoveForward");
            SoundManager::PlayCarDrivingAway(store->transform().Position());
        })
        ->OnComplete([self] {
            CanvasManager* hud = Hud();
            if (!hud) Log::Error("MatNextStore: no HUD to travel through");
            // The trip goes ahead even if this store has been destroyed meanwhile, since only
            // ComeBack needs it. A missing HUD ends like a refused trip.
            if (hud && hud->GoToNextMart()) return;
            if (MatNextStore* store = self.Get()) store->ComeBack();
        });
}

void MatNextStore::ComeBack() {
    GameObject* van = vanTransform.Get();
    Transform& moving = van ? van->transform : transform();
    moving.SetLocalPosition(driveStart_);
    if (GameObject* square = matTransform.Get()) Tween::Scale(square->transform, 1.0f, kShrinkSeconds);
    if (CWRequirementController* card = commUIInstance.Get()) {
        // The shrink in FillUpCompleted ended by deactivating the card, so it is switched on
        // before it grows, with its progress back at 0.
        card->gameObject().SetActive(true);
        card->FillingUpProgress(0);
        Tween::Scale(card->transform(), 1.0f, kShrinkSeconds);
    }
    if (Animator* animator = vanAnimator.Get()) animator->SetTrigger("Stop");
    if (PlayerHumanController* player = Player()) player->ReappearAfterCancelledTrip();
    // Lowered last, so ShowMenu and FillUpCompleted stay refused until the van and the player are
    // back.
    leaving_ = false;
}
