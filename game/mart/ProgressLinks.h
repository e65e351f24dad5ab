#pragma once
// What the progress record (ProgressManager) and the unlock-chain builder (ProgressionData) ask of the
// stations and managers of the layers above (store, characters, screens), which build on the foundation
// and so cannot be included here. Each interface is mixed into the class named in its comment beside that
// class's own base (MasterController, MatController, PlayerController...), so those hierarchies stay as
// they are; the foundation reaches it by a cross-cast on the component and passes by components that do
// not implement it.

#include <string>
#include <string_view>
#include <vector>

#include "game/mart/SharedTypes.h"
#include "platform/core/Fields.h"
#include "platform/core/Handle.h"

class GameObject;
class Transform;

// A hired carrier: shelf stocker, chef or farmer (PlayerWorkerAgentController and its kinds).
class WorkerLink {
public:
    virtual ~WorkerLink() = default;
    virtual WorkerType GetWorkerType() const = 0;  // Shelf, Chef or Farmer
    virtual int GetStackLevel() const = 0;         // currentStackLevel (the carry level)
    virtual int GetSpeedLevel() const = 0;         // currentSpeedLevel
    virtual void SetWorkerIndex(int index) = 0;    // workerIndex
    virtual std::string GetWorkerName() const = 0;              // workerName
    virtual AssetAddress GetWorkerStackIconSprite() const = 0;  // workerStackSpriteIcon
};

// A hired cashier (WorkerCashierController).
class HiredCashierLink {
public:
    virtual ~HiredCashierLink() = default;
};

// The van to the next mart (MatNextStore).
class NextMartVanLink {
public:
    virtual ~NextMartVanLink() = default;
};

// A store tile (StoreTileController).
class StoreTileLink {
public:
    virtual ~StoreTileLink() = default;
    // What the camera frames when the tile unlocks: zoomOutHighglightTransform, or the tile itself.
    virtual Transform& GetZoomOutHighlightTransform() = 0;
};

// A trash bin (TrashBinController).
class TrashBinLink {
public:
    virtual ~TrashBinLink() = default;
};

// An unlock mat (MatActivateController and its kinds, all of them MasterControllers). The registry numbers
// and reads them; the chain builder prices them and wires what they show when paid. Prices and paid
// amounts are whole cash units.
class UnlockMatLink {
public:
    virtual ~UnlockMatLink() = default;

    // Registry
    virtual void SetMatActivateIndex(int index) = 0;  // matActivateIndex
    virtual bool IsMatUnlocked() const = 0;           // isUnlocked
    virtual bool IsMatCompleted() const = 0;          // isCompletedAndShouldBeTurnedOff
    virtual ProgressType GetProgressType() const = 0; // progressType

    // Price and payment
    virtual int GetPrice() const = 0;                 // objectTypeReq
    virtual void SetPrice(int price) = 0;
    virtual int GetCurrentProgress() const = 0;       // currentProgress: cash paid so far
    virtual void SetCurrentProgress(int paid) = 0;
    virtual void SetMatUnlocked(bool unlocked) = 0;

    // What paying the mat shows (objectToActivateList) and what the camera then highlights
    virtual std::vector<Handle<GameObject>> GetObjectToActivateList() const = 0;
    virtual void SetObjectToActivateList(std::vector<Handle<GameObject>> objects) = 0;
    virtual GameObject* GetObjectToHighlight() const = 0;
    virtual void SetObjectToHighlight(GameObject* target) = 0;
    virtual GameObject* GetSecondObjectToHighlight() const = 0;
    virtual void SetSecondObjectToHighlight(GameObject* target) = 0;

    // The card of an upgrade mat (MatUnlockUpgradeController): the localization term of the name shown and
    // the picture. Plain mats have no card.
    virtual void SetUpgradeCard(std::string_view upgradeType, const AssetAddress& upgradeImage) {}
};

// The player character (PlayerHumanController): its levels and the current mart's record.
class ProgressPlayerLink {
public:
    virtual ~ProgressPlayerLink() = default;
    virtual void UpdateCompletionRate(int total, int progress) = 0;
    virtual int GetHighestExtraCash() const = 0;  // highestExtraCash
    virtual void SetHighestExtraCash(int amount) = 0;
    virtual int GetNumberOfProgressedLevel() const = 0;  // numberOfProgressedLevel
    virtual void IncreaseNumberOfProgressLevel(int amount) = 0;
    virtual int GetCurrentSceneMaxIdleIncome() const = 0;
};

// The HUD hub (CanvasManager): the buttons and badges a registration switches on.
class ProgressHudLink {
public:
    virtual ~ProgressHudLink() = default;
    virtual void UpdateDailySpinButton(bool on) = 0;
    virtual void UpdateRollingOffer(bool on) = 0;
    virtual void TurnOnUpgradeButtonNotif() = 0;
};

// The camera rig (CameraController): a highlight at once.
class HighlightCameraLink {
public:
    virtual ~HighlightCameraLink() = default;
    virtual void ImmediateHighlightFor(Transform& tracking) = 0;
};
