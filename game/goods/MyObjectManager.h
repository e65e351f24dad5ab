#pragma once
// The goods catalogue for the app's whole run: one entry per goods kind (price, demand quota, mesh and
// icon loaded on first use), the current mart's goods list with its icon addresses, and the goods-sold
// counters of all marts, kept in the player file. Lives on a persistent object of the loading scene.
//
// Its entries come from the children of its object, or, when `catalogueFile` names a text asset, from that
// content file (entries and per-mart lists are then made as children). Either way the catalogue checks at
// creation that every one of the 120 kinds is described exactly once: a kind left out is an error logged
// at once, and its entry is made with the defaults (price 1, quota 5), so that no lookup by kind can read
// past the list.

#include <string>
#include <vector>

#include "game/mart/MartAddressable.h"
#include "game/mart/SceneTypes.h"
#include "game/mart/SharedTypes.h"
#include "platform/core/Engine.h"
#include "platform/ui/Image.h"
#include "platform/visuals/MeshRenderer.h"
#include "platform/storage/SaveStore.h"
#include "game/goods/MyObject.h"

class MyObjectCash;

class MyObjectManager : public Component {
    PLUMBURY_COMPONENT(MyObjectManager, Component)
public:
    static constexpr int kKinds = static_cast<int>(MyObjectType::NumberOfTypes);

    // The one catalogue.
    static inline Handle<MyObjectManager> instance;

    // Editor-set
    // A text asset holding the catalogue (GoodsCatalogueFile's format); empty: the children are the entries.
    AssetAddress catalogueFile;
    std::string saveKeyName = "MyObjectManager";
    // The template of the note a thief drops.
    Handle<MyObjectCash> thiefObjectCash;

    // Entries by kind: entry i describes kind i.
    std::vector<Handle<MyObject>> myObjectList;
    // Goods sold per kind over all marts and all time [120 entries, or more from an old save].
    std::vector<int> objectTypeSoldList;
    // The current mart and its goods list: entry i of the second is the icon of entry i of the first.
    MySceneType currentSceneType = MySceneType::LoadingScene;
    std::vector<Handle<MyObject>> martObjectList;
    std::vector<AssetAddress> martAssetReferenceList;
    // One per build index, from the children in hierarchy order.
    std::vector<Handle<MartAddressable>> martAddressables;

    void Fields(FieldVisitor& v) override;

    // Catalogue
    MyObject* GetEntry(MyObjectType type) const;
    // The price as the float the entry holds; money is worked out with the two below.
    float GetObjectPrize(MyObjectType type) const;
    // The price in hundredths of a cash unit.
    int GetObjectPrizeCents(MyObjectType type) const;
    // What `count` goods of this kind sell for: ceil(price x count), exactly, saturating at the 32-bit
    // limit; 0 for no goods.
    int GetPriceForCount(MyObjectType type, int count) const;
    // Whole cash for an amount in hundredths, rounded up, saturating at the 32-bit limit.
    static int CeilCentsToCash(long long cents);
    int GetDemandQuota(int index) const;
    // The loaded icon, or empty before its first load completed.
    AssetAddress GetObjectIcon(MyObjectType type) const;
    // An image or renderer asked for one kind and then another (a reused good, a bubble showing a new
    // demand) gets the last kind it asked for, whichever load completes last.
    void SetObjectIcon(MyObjectType type, Image& inputImage);
    void SetObjectMesh(MyObjectType type, MeshRenderer& meshFilter);
    // The icon of a kind in the current mart's list; empty when the mart does not list it.
    AssetAddress GetAddressableSprite(MyObjectType inputObjectType) const;

    // Goods sold
    void AddSoldObject(MyObjectType type, int amount);
    int GetNumberOfObjectSold(MyObjectType type) const;

    // Mart start (GameManager, at every mart start)
    void SetCurrentScene(int index);
    void NewSceneStartListeningToSaveAgain();

    // Saving
    // Writes the counters into the cached player file; they reach storage with the player file.
    void SaveData();
    // Writes the cached player file to storage directly, showing "Save Failed" on an I/O error. The game
    // itself never calls it.
    SaveResult NewSaveGame();
    // The one-time reset of the Valentine counters; offered, not run at start.
    void CheckVal23Event();

    // What the creation check found wrong with the entries (empty when all 120 kinds are described once).
    const std::vector<std::string>& CatalogueErrors() const { return catalogueErrors_; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    // The record kept in the player file.
    struct SoldRecord {
        std::vector<int> objectTypeSoldList;
        void Fields(FieldVisitor& v) { v("objectTypeSoldList", objectTypeSoldList); }
    };
    // A one-time reset whose counters are zeroed at once and whose flag is set only once the player file
    // holding them has been written (by the mart's progress manager), so a quit before that runs it again.
    struct PendingReset {
        const char* flag;
        bool pending = false;
    };

    MyObjectManager* Live();
    void BuildFromFile();
    void GatherEntries();
    void LoadData();
    void ResetCounters(std::initializer_list<MyObjectType> kinds);
    void RunResetOnce(PendingReset& reset, std::initializer_list<MyObjectType> kinds);
    void FinishPendingResets();
    void CatalogueError(const std::string& text);

    PendingReset easterReset_{"HasResetEas23"};
    PendingReset valentineReset_{"HasResetVal23"};
    std::vector<std::string> catalogueErrors_;
};
