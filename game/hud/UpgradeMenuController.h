#pragma once
// The upgrade menu of one mart: three pages behind three tabs (machines, animal pens, workers with the
// player character first), one row per station with its stack and speed buttons. The HUD hub makes it on
// the first press of the upgrade button and afterwards only shows it; rows are made on the first showing
// of their page and refreshed on every later one. After an upgrade the menu turns see-through for a moment
// while the camera shows what was upgraded.
//
// Preference flags "HasSeenFactoryUpgradeMenu", "HasSeenAnimalUpgradeMenu", "HasSeenWorkerUpgradeMenu"
// (read with the default true; the progress record clears them when something new can be upgraded) drive
// the tab badges; this menu only sets them.

#include <vector>

#include "game/mart/SceneTypes.h"
#include "platform/core/Engine.h"

class CanvasGroup;
class FactoryController;
class FactoryUpgradeCombine;
class PlayerController;
class WorkerUpgradeCombine;

class UpgradeMenuController : public Component {
    PLUMBURY_COMPONENT(UpgradeMenuController, Component)
public:
    static constexpr const char* kSeenFactoryPref = "HasSeenFactoryUpgradeMenu";
    static constexpr const char* kSeenAnimalPref = "HasSeenAnimalUpgradeMenu";
    static constexpr const char* kSeenWorkerPref = "HasSeenWorkerUpgradeMenu";
    static constexpr float kBadgeSeconds = 0.25f;
    static constexpr float kPulseScale = 1.2f;
    static constexpr float kPulseSeconds = 0.25f;
    static constexpr float kFadeSeconds = 0.01f;
    static constexpr float kSeeThroughSeconds = 2.5f;  // while the camera shows the upgrade

    // Editor-set
    Handle<CanvasGroup> myCanvasGroup;
    Handle<GameObject> factoryHolderObj, animalHolderObj, workerHolderObj;  // the pages
    Handle<GameObject> factoryNotifTransform, animalNotifTransform, workerNotifTransform;  // tab badges
    Handle<GameObject> factoryTransformSlot, animalTransformSlot, workerTransformSlot;  // row parents
    Handle<FactoryUpgradeCombine> factoryUpgradeCombinePrefab, animalUpgradeCombinePrefab;
    Handle<WorkerUpgradeCombine> workerUpgradeCombinePrefab, playerUpgradeCombinePrefab;
    // The row templates of the A/B group that always offers cash.
    Handle<WorkerUpgradeCombine> newWorkerUpgradeCombinePrefab;
    Handle<FactoryUpgradeCombine> newFactoryUpgradeCombinePrefab, newAnimalUpgradeCombinePrefab;
    Handle<WorkerUpgradeCombine> newPlayerUpgradeCombinePrefab;
    Handle<GameObject> factoryTabObj, animalTabObj, workerTabObj;
    Handle<GameObject> arrowSlotCloseButton_2;
    Handle<GameObject> closeButtonTransform;
    float rowSpacing = 0;  // rows are laid one under another this far apart (UI units); 0 leaves them as made

    // State
    std::vector<Handle<FactoryController>> _factoryList;
    std::vector<Handle<PlayerController>> _workerList;  // the player character, then every worker
    std::vector<Handle<FactoryUpgradeCombine>> _factoryUpgradeHolders;
    std::vector<Handle<FactoryController>> _machineList, _animalList;
    std::vector<Handle<FactoryUpgradeCombine>> _animalUpgradeHolders;
    std::vector<Handle<WorkerUpgradeCombine>> _workerHolders;
    bool _isWorkerOn = false;
    bool _isAnimalOn = true;
    Handle<GameObject> arrowSlotPlayerUpgradeButton_1;  // taken from the player's row
    MySceneType sceneType = MySceneType::LoadingScene;

    void Fields(FieldVisitor& v) override;
    static void RegisterMethods(MethodTable& t);

    // Buttons
    void OnPressFactoryButton();
    void OnPressAnimalButton();
    void OnPressWorkerButton();
    void OnPressCloseButton();

    // Every holder calls this after an upgrade.
    void UpgradeSuccessful();

    // Every row refreshed (the menu does so each time it is shown).
    void RefreshRows();

protected:
    void Awake() override;
    void OnEnable() override;

private:
    void Show();
    void MakeFactoryRows();
    void MakeAnimalRows();
    void MakeWorkerRows();
    void ShowPage(const Handle<GameObject>& page);
    // Lays the row made as the `index`-th of its page below the earlier ones.
    void PlaceRow(GameObject& row, size_t index) const;
    static bool Shown(const Handle<GameObject>& obj);
    static void SetShown(const Handle<GameObject>& obj, bool shown);
    static void BadgeOn(const Handle<GameObject>& badge);
    static void BadgeOff(const Handle<GameObject>& badge);
    // The page's badge by its flag: seen (or the page is showing) hides it and sets the flag.
    static void BadgeByFlag(const char* pref, const Handle<GameObject>& page, const Handle<GameObject>& badge);
    GameObject* PlayerStackButton();

    bool animalTabAllowed_ = true;  // false in marts that never show pens on this menu
    bool awoken_ = false;
};
