#pragma once
// What the progress record (ProgressManager) and the unlock-chain builder (ProgressionData) ask of stations
// and managers not built yet. Each interface is mixed into the class named in its comment beside that
// class's own base (MasterController, MatController...) and goes when that class is built; until then the
// registry reaches it by a cross-cast on the component and passes by components that do not implement it.

#include <string>
#include <string_view>
#include <vector>

#include "game/mart/SharedTypes.h"
#include "platform/core/Fields.h"
#include "platform/core/Handle.h"

class GameObject;
class Transform;

// The van to the next mart (MatNextStore).
// Goes when the van is built (issue 18).
class NextMartVanLink {
public:
    virtual ~NextMartVanLink() = default;
};

// A store tile (StoreTileController).
// Goes when the store tiles are built (issue 18).
class StoreTileLink {
public:
    virtual ~StoreTileLink() = default;
    // What the camera frames when the tile unlocks: zoomOutHighglightTransform, or the tile itself.
    virtual Transform& GetZoomOutHighlightTransform() = 0;
};

// An unlock mat (MatActivateController and its kinds, all of them MasterControllers). The registry numbers
// and reads them; the chain builder prices them and wires what they show when paid. Prices and paid
// amounts are whole cash units.
// Goes when the unlock mats are built (issue 16).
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
