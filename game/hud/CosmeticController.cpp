/*
 * Keeps one catalogue item's unlock progress in step with its save file: read once on waking,
 * written after each unlock or watched video. Ownership is a wider question than the saved flag
 * and is worked out afresh at each call of IsOwned.
 */
#include "game/hud/CosmeticController.h"

#include "game/hud/CanvasManager.h"
#include "game/hud/PrizeReceipts.h"
#include "game/mart/GameManager.h"
#include "platform/core/Log.h"
#include "platform/core/Text.h"
#include "platform/storage/SaveStore.h"
#include "platform/ui/Image.h"

PLUMBURY_REGISTER_COMPONENT(CosmeticController)

namespace {
// The record as the file holds it: two fields of the item.
struct Record {
    // Limits the saved data to RecordFields. Saving through Fields would put the prices in the
    // file too, and old saves would then override new prices.
    CosmeticController* item;
    void Fields(FieldVisitor& v) { item->RecordFields(v); }
};
}  // namespace

void CosmeticController::Fields(FieldVisitor& v) {
    v("cashCost", cashCost);
    v("adCost", adCost);
    v("isUnlocked", isUnlocked);
    v("currentAdCost", currentAdCost);
}

void CosmeticController::RecordFields(FieldVisitor& v) {
    v("isUnlocked", isUnlocked);
    v("currentAdCost", currentAdCost);
}

void CosmeticController::Awake() {
    // The key has to be set before LoadData uses it. Renaming the object leaves its saved progress
    // behind under the old name.
    saveKeyName = gameObject().Name();
    LoadData();
}

void CosmeticController::LoadData() {
    SaveStore& store = SaveStore::Instance();
    const char* file = SaveFileName();
    if (!store.FileExists(file)) {
        SaveResult cached = store.Cache(file);
        if (!cached && cached.error != SaveError::NotFound) Log::Warning(cached.message);
    }
    // An item with no record yet keeps the values it was set up with.
    if (!store.KeyExists(file, saveKeyName)) return;
    Record record{this};
    if (SaveResult r = store.Load(file, saveKeyName, record); !r) Log::Warning(r.message);
}

bool CosmeticController::NewSaveGame() {
    Record record{this};
    SaveResult r = SaveStore::Instance().Save(SaveFileName(), saveKeyName, record, SaveLocation::Storage);
    if (r) return true;
    if (r.IsIoError()) {
        GameManager* gm = GameManager::instance.Get();
        if (CanvasManager* hud = gm ? gm->canvasManagerInstance.Get() : nullptr)
            hud->ShowInfoScreen("Save Failed",
                                Format("Disk could be full. Please free up some space to save progress. {0}", r.message));
        else Log::Warning("Save Failed: " + r.message);
    } else {
        Log::Warning(r.message);
    }
    return false;
}

bool CosmeticController::IsOwned() const {
    // A receipt counts even while isUnlocked is still false. For an object HatChef in Hat.es3 its
    // name is "Hat.es3_HatChef".
    return isUnlocked || OwnedByCatalogue() || PrizeReceipts::IsPaid(PurchaseReceipt());
}

void CosmeticController::Unlock() {
    isUnlocked = true;
    NewSaveGame();
}

void CosmeticController::IncreaseCurrentWatchAd() {
    ++currentAdCost;
    // With adCost 3, the first two videos save counts 1 and 2, and the third unlocks the item.
    if (currentAdCost >= adCost) isUnlocked = true;
    NewSaveGame();
}

void CosmeticController::AssignSprite(Image& image) {
    Handle<Image> target(&image);
    // The icon may arrive after the image has been destroyed, hence the handle.
    icon.Request(
        [target](const AssetAddress& a) {
            if (Image* img = target.Get()) img->sprite = a;
        },
        this);
}
