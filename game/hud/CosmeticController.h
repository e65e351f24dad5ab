#pragma once
// What a hat and a skin of the catalogues share: the price in cash or videos, the unlock state and the
// videos watched so far, kept in the catalogue's own save file under the item's object name.

#include <string>

#include "game/hud/AssetOnDemand.h"
#include "platform/core/Engine.h"

class Image;

class CosmeticController : public Component {
    PLUMBURY_COMPONENT(CosmeticController, Component)
public:
    int cashCost = 0;
    int adCost = 0;         // videos (or coupons) needed
    bool isUnlocked = false;
    int currentAdCost = 0;  // videos watched so far
    std::string saveKeyName;

    void Fields(FieldVisitor& v) override;
    // The saved record: the unlock state and the videos watched.
    void RecordFields(FieldVisitor& v);

    // Owned by its cost type or by name whatever the file says, unlocked, or paid for: a purchase's receipt
    // is written with the cash it took, so a purchase killed before the item's own file was written holds.
    bool IsOwned() const;
    std::string PurchaseReceipt() const { return std::string(SaveFileName()) + "_" + saveKeyName; }
    virtual bool OwnedByCatalogue() const { return false; }
    // The catalogue's save file ("Hat.es3", "Skin.es3").
    virtual const char* SaveFileName() const { return ""; }
    // Position in the catalogue, set by the manager.
    int index = 0;

    // Unlocks
    void Unlock();
    // One more video; unlocked when the count reaches the price. Saved either way.
    void IncreaseCurrentWatchAd();

    // Saving: written straight to the file; an I/O error shows "Save Failed" and the item stays as it is
    // in memory. Returns whether the record reached storage.
    bool NewSaveGame();
    void LoadData();

    // The icon on `image`, loaded on first need.
    void AssignSprite(Image& image);

    AssetOnDemand icon;

protected:
    void Awake() override;
};
