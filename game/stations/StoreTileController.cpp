/*
 * Restores the tile's unlock state at creation and hides the models at start if it is still
 * locked. ActivateObject carries out the unlock: it sets the flags, moves the camera, staggers the
 * models, schedules the later steps by method name and saves. Saving and loading go through the
 * same small view, so the record has one layout.
 */
#include "game/stations/StoreTileController.h"

#include "game/hud/CanvasManager.h"
#include "game/hud/Effects.h"
#include "game/mart/GameManager.h"
#include "game/mart/ProgressManager.h"
#include "game/mart/SoundManager.h"
#include "game/people/CameraController.h"
#include "platform/core/Log.h"
#include "platform/navigation/Navigation.h"
#include "platform/storage/Prefs.h"
#include "platform/storage/SaveStore.h"

PLUMBURY_REGISTER_COMPONENT(StoreTileController)

struct StoreTileController::RecordView {
    // A reference, so loading writes straight into the tile. The view lists the unlock flag alone,
    // which keeps the editor-set handles and lists out of the save.
    StoreTileController& owner;
    void Fields(FieldVisitor& v) { v("isUnlocked", owner.isUnlocked); }
};

void StoreTileController::Fields(FieldVisitor& v) {
    Super::Fields(v);
    v("isUnlocked", isUnlocked);
    v("zoomOutHighglightTransform", zoomOutHighglightTransform);
    v("modelTransformList", modelTransformList);
    v("particleTypeList", particleTypeList);
    v("navMeshObstacles", navMeshObstacles);
}

void StoreTileController::RegisterMethods(MethodTable& t) {
    // These names must match the strings given to Invoke in ActivateObject.
    t.Bind("ShowUpgradeMenu", &StoreTileController::ShowUpgradeMenu);
    t.Bind("ActivateNavMeshObstacles", &StoreTileController::ActivateNavMeshObstacles);
}

void StoreTileController::Awake() {
    saveKeyName = GameManager::GetSaveKeyName(gameObject().Name());
    saveFileName = GameManager::GetFileSaveName();
    // Needs saveFileName from the line above, and must come before the copy below so that
    // masterIsUnlocked gets the loaded value.
    LoadData();
    masterIsUnlocked = isUnlocked;
}

void StoreTileController::Start() {
    if (!isUnlocked) DeactivateEverything();
}

// The record's key is the bare object name, as the tiles of shipped saves have it.
void StoreTileController::LoadData() {
    SaveStore& store = SaveStore::Instance();
    // With no file name or no record, isUnlocked keeps the value set in the editor.
    if (saveFileName.empty() || !store.KeyExists(saveFileName, gameObject().Name())) return;
    RecordView view{*this};
    (void)ProgressManager::LoadRecord(saveFileName, gameObject().Name(), view);
}

void StoreTileController::SaveData() {
    if (saveFileName.empty()) return;
    RecordView view{*this};
    // A failed save is logged and nothing is rolled back: the tile stays unlocked in this session.
    if (SaveResult saved = SaveStore::Instance().Save(saveFileName, gameObject().Name(), view); !saved)
        Log::Error(saved.message);
}

Transform& StoreTileController::GetZoomOutHighlightTransform() {
    GameObject* zoom = zoomOutHighglightTransform.Get();
    return zoom ? zoom->transform : transform();
}

void StoreTileController::DeactivateEverything() {
    for (const auto& h : modelTransformList)
        if (GameObject* model = h.Get()) model->SetActive(false);
}

void StoreTileController::ActivateObject(GameObject*, float) {
    Prefs& prefs = Prefs::Instance();
    // The flag is set when the menu is scheduled, not when it opens, so a second tile unlocked
    // within the delay does not schedule it again.
    if (!prefs.GetFlag(kSeenUpgradeMenuPref, false)) {
        prefs.SetFlag(kSeenUpgradeMenuPref, true);
        Invoke("ShowUpgradeMenu", kUpgradeMenuDelay);
    }
    isUnlocked = true;
    masterIsUnlocked = true;
    GameManager* gm = GameManager::instance.Get();
    // Without a camera rig the unlock goes on, just with no zoom.
    if (CameraController* rig = gm ? gm->cameraInstance.Get() : nullptr)
        rig->ZoomOut(GetZoomOutHighlightTransform(), zoomOutHighglightTransform ? kZoomSeconds : kZoomOnTileSeconds);
    if (!modelTransformList.empty()) {
        SoundManager::PlayStoreTileUnlockSfx(transform().Position());
        for (size_t i = 0; i < modelTransformList.size(); ++i) {
            GameObject* model = modelTransformList[i].Get();
            // A missing model still uses up its index, so the models after it keep their own
            // effect and time slot.
            if (!model) continue;
            model->SetActive(true);
            auto* pop = model->GetComponent<ModelPlayParticle>();
            if (!pop) pop = model->AddComponent<ModelPlayParticle>();
            const Particletype kind = i < particleTypeList.size() ? particleTypeList[i] : Particletype::None;
            // Model i waits i * 0.3 s: four models start at 0, 0.3, 0.6 and 0.9 s, and the
            // obstacle refresh below follows at 1.2 s, one interval after the last start.
            pop->AnimateModelWithDelay(kind, static_cast<float>(i) * kModelPopInterval);
        }
        Invoke("ActivateNavMeshObstacles", static_cast<float>(modelTransformList.size()) * kModelPopInterval);
    }
    SaveData();
}

void StoreTileController::ShowUpgradeMenu() {
    GameManager* gm = GameManager::instance.Get();
    if (CanvasManager* hud = gm ? gm->canvasManagerInstance.Get() : nullptr) hud->OnPressUpgradeButton();
}

void StoreTileController::ActivateNavMeshObstacles() {
    for (const auto& h : navMeshObstacles)
        if (NavMeshObstacle* obstacle = h.Get()) {
            // Switching off first makes the enable a real change even for an obstacle that was
            // already on.
            obstacle->SetEnabled(false);
            obstacle->SetEnabled(true);
        }
}
