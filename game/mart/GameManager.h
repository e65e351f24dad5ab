#pragma once
// The hub of one mart scene, created before every other component of it: the scene's identity, save keys
// and file names; the references through which every subsystem reaches the mart's managers; pause and
// resume; the cash booster; pooled goods, effects, billboards and world labels; mart names, icons and
// colours; the switch to the 3D map; the idle-income check; and the idle stamp and reminders when the app
// goes to the background.
//
// The mart's other managers (player, camera rig, HUD hub, shelf and customer managers) register themselves
// in their creation step (`GameManager::instance->canvasManagerInstance = this;`).

#include <string>
#include <string_view>
#include <vector>

#include "game/mart/MartLinks.h"
#include "game/mart/MyObjectPool.h"
#include "game/mart/PoolingController.h"
#include "game/mart/SceneTypes.h"
#include "game/mart/SharedTypes.h"
#include "platform/core/Engine.h"

class BoxController;
class CWRequirementController;
class CameraController;
class CanvasManager;
class CustomerManager;
class MatActivateUI;
class MyObjectController;
class ParticleSystem;
class PlayerHumanController;
class ProgressManager;
class ShelfManager;

class GameManager : public Component {
    PLUMBURY_COMPONENT(GameManager, Component)
public:
    // The manager of the running mart; null between marts and in the loading scene.
    static inline Handle<GameManager> instance;

    // Map mode
    bool mapMode = false;                  // the 3D map is shown; no car or thief spawns meanwhile
    Vec3 mapPosition{-200, 0, 0};          // where the map is placed
    float mapEarningPercentage = 0.1f;     // read by the player's first cash pick-up
    Handle<GameObject> map3DPrefab;        // editor-set: the city map template
    Handle<GameObject> mapInstance;        // the map once made

    // Cash pile icons by amount (editor-set, 11 entries). The marts' names, icons and colours are in the
    // mart table.
    std::vector<AssetAddress> cashIconList;

    // Capacity factor of factory inputs (the test menu changes it).
    float matInputCapacityForDebug = 1;

    // The mart's managers in the layers above; each sets its own in its creation step.
    Handle<PlayerHumanController> playerHumanInstance;
    Handle<CameraController> cameraInstance;
    Handle<CanvasManager> canvasManagerInstance;
    Handle<ShelfManager> shelfManagerInstance;
    Handle<CustomerManager> customerManagerInstance;
    Handle<ProgressManager> progressManagerInstance;

    // Effects and billboards (editor-set templates): particleList by Particletype, cwCommUIList by
    // CommUItype; the next-mart billboards of the van mats.
    std::vector<Handle<ParticleSystem>> particleList;
    std::vector<Handle<GameObject>> cwCommUIList;
    Handle<GameObject> NextMartVariantUI;
    Handle<GameObject> gotoNextMartVariantUI;
    Handle<PoolingController> poolingPrefab;        // the sub-pool template; a bare sub-pool when unset
    std::vector<Handle<PoolingController>> poolingList;  // one per effect or billboard kind, made on first use

    // World-space UI (editor-set templates and holders) and the labels made so far.
    Handle<GameObject> canvasWorldPrefab;
    Handle<GameObject> factoryUIPrefab;             // drop-off mat label
    Handle<GameObject> matActivateUIPrefab;         // unlock-mat price label
    Handle<GameObject> maxCanvasPrefab;             // carry-limit label
    Handle<GameObject> matUICanvasHolderTransform;
    Handle<GameObject> maxCanvasHolderTransform;
    Handle<GameObject> RVCanvasHolderTransform;
    std::vector<Handle<GameObject>> canvasWorldList;
    std::vector<Handle<GameObject>> canvasWorldMatActivateList;

    // Other templates (editor-set): the packing box and its Valentine variant, the tutorial arrow.
    Handle<GameObject> boxPrefab;
    Handle<GameObject> boxValPrefab;
    Handle<GameObject> tutorialArrowPrefab;
    // Where tutorial arrows over stations stand, local to the station's arrow place (editor-set).
    Vec3 globalPosForArrowUI{0, 0, 0};
    // Where unlock-mat price labels stand, local to the mat's label place, unless the mat gives its own.
    Vec3 globalPosForMatActivateUI{0, 0, 0};

    // The mart's goods pool (editor-set).
    Handle<MyObjectPool> itemPool;

    bool cashBoosted = false;
    std::string sceneName;
    int sceneIndex = 0;  // build index, equal to the MySceneType value
    // The scene's files, from its row of the mart table; empty when the table has no row for it.
    std::string _saveFileName;
    std::string _saveMatCarFileName;
    std::string _saveMatFileName;
    std::string _saveProgressFileName;
    int extraDay = 0;  // days added in the test menu, read by the shop's day check

    void Fields(FieldVisitor& v) override;
    static void RegisterMethods(MethodTable& t);

    // Saving (on the instance; without one, the loading scene's rules)
    // The object name itself in the loading scene and the first mart, else "<name>_<scene name>".
    static std::string GetSaveKeyName(std::string_view objectName);
    static std::string GetFileSaveName();          // the mart's station file, "<MySceneType name>.es3"
    static std::string GetMatFileSaveName();       // "Mat<index>.es3"
    static std::string GetProgressFileSaveName();  // "PM" + the station file
    static std::string GetCarFileSaveName();       // "Car<scene name>.es3"

    // Cash booster. Overlapping boosts last until the later end; the desks glow for the whole time left.
    static void BoostCash(float duration);
    void NormalCash();
    static bool IsCashBoosted();
    // Seconds of game time the running cash boost still lasts; 0 without one.
    static float CashBoostRemaining();

    // Pause: time scale 0 (every scaled timer stands still) and the pause button; PauseGame also pauses the
    // music and mutes the effects, which ResumeGame undoes with time scale 1.
    static void PauseGame();
    static void PauseGameWithMusic();
    static void ResumeGame();

    // Scenes, directly by build index without the loading screen.
    static void LoadScene(int index);
    // A light haptic, the load, and time scale 1.
    static void RestartGameOnly(int index);

    // World-space UI. Label is the store layer's price label class (it has previousStateBeforeHiding).
    // TurnOff hides the holders, the world canvases and the labels, recording which labels were shown; a
    // second TurnOff before TurnOn records nothing, so TurnOn still brings back what was shown at first.
    // What was shown when they were hidden still has its owner: until TurnOn it is not handed out again.
    template <class Label = MatActivateUI>
    static void TurnOffWorldCanvas();
    template <class Label = MatActivateUI>
    static void TurnOnWorldCanvas();
    // The first hidden price label that nobody holds, else a new one facing the camera rig's UI camera.
    // Neither shown nor reset: the caller does both.
    GameObject* GetCanvasWorldMatActivateUIObject();
    template <class Label = MatActivateUI>
    Label* GetCanvasWorldMatActivateUI() {
        GameObject* obj = GetCanvasWorldMatActivateUIObject();
        return obj ? obj->GetComponent<Label>() : nullptr;
    }
    // The same for world canvases; the canvas's transform.
    Transform* GetCanvasWorld();

    // Pooled billboards, effects, goods and boxes, from one sub-pool per kind made on first use. Null, with
    // an error, when the kind has no template.
    GameObject* GetPooledCommUIObject(CommUItype type);
    template <class Billboard = CWRequirementController>
    Billboard* GetPooledCommUI(CommUItype type) {
        GameObject* obj = GetPooledCommUIObject(type);
        return obj ? obj->GetComponent<Billboard>() : nullptr;
    }
    // The caller places and plays it.
    ParticleSystem* GetPooledParticleSystem(Particletype type);
    // A pooled effect of that kind played afresh at `position`; nothing when the mart has none.
    static void PlayPooledParticleAt(Particletype type, Vec3 position);
    GameObject* GetPooledObjectObject(MyObjectType type);
    template <class Goods = MyObjectController>
    Goods* GetPooledObject(MyObjectType type) {
        GameObject* obj = GetPooledObjectObject(type);
        return obj ? obj->GetComponent<Goods>() : nullptr;
    }
    // A packing box (the Valentine variant in the Valentine mart); the game's baskets make their own.
    GameObject* GetPooledBoxObject();
    template <class Box = BoxController>
    Box* GetPooledBox() {
        GameObject* obj = GetPooledBoxObject();
        return obj ? obj->GetComponent<Box>() : nullptr;
    }

    // Cash pile icon; an out-of-range entry gives an empty value, with a warning.
    AssetAddress GetCashIcon(int cashAmount) const;
    static int CashIconIndex(int cashAmount);
    // Mart names, icons and colours from the mart table: of a scene, of this scene, and of the mart this
    // scene's van goes to. A scene without a row gives empty values (the table logs it).
    std::string GetMartName(MySceneType scene) const;
    AssetAddress GetMartIconForScene(MySceneType scene) const;
    AssetAddress GetMartIcon() const;
    std::string GetNextMartName() const;
    Color GetNextMartColor() const;
    AssetAddress GetNextMartIcon() const;
    // The seasonal marts (by the mart table), which are never stored as the mart to open at the next start.
    static bool IsSeasonalMart(int buildIndex);

    // 3D map (the HUD's map buttons)
    void GoIntoMapMode();
    void GoIntoPlayMode();

    // Idle income and the background
    // Opens the welcome-back manage menu when a mart's idle stamp is at least 3 h old (not under either
    // 3D-map A/B group); unreadable stamps are skipped.
    void CheckManageMenuIncome();
    // "QuitTimeStamp": the device's local time in 100 ns ticks since 1601-01-01, as decimal text.
    static void UpdateIdleTimeStamp();
    static int64_t FileTimeTicks(int64_t localMillisSince1970);

    static constexpr int kIdleIncomeSeconds = 10800;
    static constexpr const char* kIdleStampPattern = "dd MM yyyy HH:mm:ss";

protected:
    void Awake() override;
    void Start() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool focused) override;

private:
    PoolingController* MakeSubPool(std::string_view name);
    void SetWorldCanvasHoldersActive(bool active);
    // The world canvases and labels shown at the moment they are hidden keep their owners.
    void HoldShownWorldUi();
    bool IsHeldWhileHidden(const GameObject& obj) const;
    void FaceUiCamera(GameObject& obj) const;
    CanvasManager* Hud() const;
    // The registered player; a missing one is reported once, naming the field.
    PlayerHumanController* Player() const;

    bool worldCanvasHidden_ = false;
    std::vector<ObjectId> heldWhileHidden_;
    double cashBoostEnd_ = 0;  // scaled time at which the running cash boost ends
    Handle<PoolingController> boxPool_;
};

template <class Label>
void GameManager::TurnOffWorldCanvas() {
    GameManager* gm = instance.Get();
    if (!gm) return;
    const bool record = !gm->worldCanvasHidden_;
    if (record) gm->HoldShownWorldUi();
    gm->SetWorldCanvasHoldersActive(false);
    for (auto& h : gm->canvasWorldMatActivateList) {
        GameObject* obj = h.Get();
        if (!obj) continue;
        if (record)
            if (Label* label = obj->GetComponent<Label>()) label->previousStateBeforeHiding = obj->ActiveSelf();
        obj->SetActive(false);
    }
}

template <class Label>
void GameManager::TurnOnWorldCanvas() {
    GameManager* gm = instance.Get();
    if (!gm) return;
    gm->SetWorldCanvasHoldersActive(true);
    for (auto& h : gm->canvasWorldMatActivateList) {
        GameObject* obj = h.Get();
        if (!obj) continue;
        if (Label* label = obj->GetComponent<Label>(); label && label->previousStateBeforeHiding) obj->SetActive(true);
    }
    gm->heldWhileHidden_.clear();
}
