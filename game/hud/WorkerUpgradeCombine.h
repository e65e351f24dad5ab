#pragma once
// One row of the upgrade menu's worker page: a hired worker's icon, name and the goods it handles, its
// stack and speed buttons and, where the row has one, the button that pauses and resumes the worker.
// PlayerUpgradeCombine is the player character's row, with the stack button only.

#include <string>
#include <vector>

#include "game/mart/SharedTypes.h"
#include "platform/core/Engine.h"

class Image;
class Label;
class PlayerController;
class UpgradeMenuController;
class WorkerUpgradeHolder;

class WorkerUpgradeCombine : public Component {
    PLUMBURY_COMPONENT(WorkerUpgradeCombine, Component)
public:
    // Editor-set
    Handle<Label> workerNameTMP;
    Handle<Image> iconImage;
    Handle<GameObject> pauseButtonObj;  // may be absent
    Handle<GameObject> pauseImageObj;
    Handle<GameObject> resumeImageObj;
    Handle<WorkerUpgradeHolder> stackWorkerUpgradeHolder;
    Handle<WorkerUpgradeHolder> speedWorkerUpgradeHolder;
    Handle<GameObject> arrowSlotForUpgradeButton;  // the row's hint arrow
    std::vector<Handle<Image>> responsibleImages;   // the goods the worker handles

    // Bound
    Handle<PlayerController> workerInstance;
    std::string translatedName;

    void Fields(FieldVisitor& v) override;
    static void RegisterMethods(MethodTable& t);

    void SetWorker(PlayerController& worker, UpgradeMenuController* menu);
    virtual void SetPlayer(PlayerController& player, UpgradeMenuController* menu);
    virtual void UpdateHolder();
    void OnPressPauseAndResumeButton();
    void UpdateWorkerActiveState();

protected:
    void SetIcon(PlayerController& worker);
    void FillResponsibilities(PlayerController& worker);
    void ShowName(PlayerController& worker);
};

class PlayerUpgradeCombine : public WorkerUpgradeCombine {
    PLUMBURY_COMPONENT(PlayerUpgradeCombine, WorkerUpgradeCombine)
public:
    void SetPlayer(PlayerController& player, UpgradeMenuController* menu) override;
    void UpdateHolder() override;
};
