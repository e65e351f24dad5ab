/*
 * Keeps the goods catalogue, with price, quota, icon and mesh for each kind, and counts how many
 * goods of each kind were sold. Awake turns the catalogue file, or the child objects already
 * present, into a list indexed by kind, then loads the counters from the player file. At mart
 * start, SetCurrentScene picks that mart's goods and icons, and NewSceneStartListeningToSaveAgain
 * hooks the counters to the save broadcast. One claimed instance does the work, and the mart-start
 * calls are handed to it through Live. Counters change in memory first and reach storage through a
 * separate step.
 */
#include "game/goods/MyObjectManager.h"

#include <algorithm>
#include <climits>

#include "game/mart/EventManager.h"
#include "game/mart/GameManager.h"
#include "game/mart/PersistentSingleton.h"
#include "game/mart/ProgressManager.h"
#include "game/mart/SaveFiles.h"
#include "platform/scenes/Assets.h"
#include "platform/scenes/ContentDir.h"
#include "platform/core/Log.h"
#include "platform/storage/Prefs.h"
#include "platform/core/Text.h"
#include "game/goods/GoodsCatalogueFile.h"
#include "game/goods/MyObjectCash.h"

PLUMBURY_REGISTER_COMPONENT(MyObjectManager)

namespace {
// A kind's number is also its subscript in the lists, from 0 to kKinds - 1. Test with IsKind
// before casting to size_t, where a negative number would turn into a huge one.
int Index(MyObjectType type) { return static_cast<int>(type); }
bool IsKind(MyObjectType type) { return Index(type) >= 0 && Index(type) < MyObjectManager::kKinds; }
}  // namespace

void MyObjectManager::Fields(FieldVisitor& v) {
    v("catalogueFile", catalogueFile);
    v("saveKeyName", saveKeyName);
    v("thiefObjectCash", thiefObjectCash);
}

// Falls back to the called object when no instance is live, so callers never get null.
MyObjectManager* MyObjectManager::Live() {
    MyObjectManager* live = instance.Get();
    return live ? live : this;
}

// ---------------------------------------------------------------- Creation

void MyObjectManager::Awake() {
    // A manager that does not get the claim stops here with empty lists, which is why some methods
    // pass their call on to the live one.
    if (!PersistentSingleton::Claim(instance, *this)) return;

    GoodsCatalogueData data;
    // File rows become child objects, and without a file the existing children serve. Either way
    // GatherEntries reads children, so what follows does not depend on the source.
    const bool fromFile = !catalogueFile.Empty();
    if (fromFile) {
        const AssetLoad load = Assets::Load(catalogueFile.address);
        const TextAsset* text = load.Succeeded() && load.asset ? load.asset->Text() : nullptr;
        // After a failed read the data stays empty, and GatherEntries fills in a default entry for
        // every kind still undescribed.
        if (!text) {
            CatalogueError("goods catalogue: cannot read \"" + catalogueFile.address + "\" (" + load.error + ")");
            ContentDir::ReportFault(catalogueErrors_.back());
        } else {
            std::vector<std::string> errors;
            // Rows that were read are used even from a damaged file, and the parser's messages are
            // logged whether or not it reports success.
            if (!GoodsCatalogueFile::Parse(text->text, data, errors))
                ContentDir::ReportFault("goods catalogue \"" + text->path + "\" is damaged");
            for (const std::string& e : errors) CatalogueError("goods catalogue \"" + text->path + "\": " + e);
        }
        for (const GoodsRow& row : data.goods) {
            GameObject* child = Engine::Current().CreateObject(EnumName(row.kind), &gameObject());
            auto* entry = child->AddComponent<MyObject>();
            entry->objectType = row.kind;
            entry->SetRewardCents(row.priceCents);
            entry->demandQuota = row.demandQuota;
            entry->objectMeshAddressable = row.mesh;
        }
    }

    // Has to come before the mart lists, which fetch their entries with GetEntry from the list
    // built here.
    GatherEntries();

    if (fromFile) {
        // A mart's row may leave its icon empty; the icon from the kind's own row is then used.
        std::vector<AssetAddress> ownIcon(kKinds);
        for (const GoodsRow& row : data.goods) ownIcon[static_cast<size_t>(Index(row.kind))] = row.icon;
        // Every scene gets a mart object, even one without rows. SetCurrentScene finds marts by
        // position, so leaving one out would shift those after it.
        for (int scene = 0; scene < GoodsCatalogueFile::kScenes; ++scene) {
            GameObject* child =
                Engine::Current().CreateObject(std::string("Mart_") + EnumName(static_cast<MySceneType>(scene)), &gameObject());
            auto* mart = child->AddComponent<MartAddressable>();
            // A catalogue that could not be read has no per-mart lists: every mart then lists none.
            if (static_cast<size_t>(scene) >= data.marts.size()) continue;
            for (const MartGoodsRow& row : data.marts[static_cast<size_t>(scene)]) {
                mart->martObjectList.emplace_back(GetEntry(row.kind));
                mart->martSpriteAddressableList.push_back(row.icon.Empty() ? ownIcon[static_cast<size_t>(Index(row.kind))]
                                                                           : row.icon);
            }
        }
    }
    martAddressables.clear();
    for (MartAddressable* mart : GetComponentsInChildren<MartAddressable>()) martAddressables.emplace_back(mart);

    // Comes last because fresh counters are sized by the entry list.
    LoadData();
}

// Kept as well as logged, so that the newest message can be passed on as a content fault.
void MyObjectManager::CatalogueError(const std::string& text) {
    catalogueErrors_.push_back(text);
    Log::Error(text);
}

// Sorts the entries found into one slot per kind. An entry found at position 3 that describes kind
// 5 goes to slot 5 with a warning; a second one for kind 5 is reported and dropped. Position is
// thus never trusted as the kind.
void MyObjectManager::GatherEntries() {
    std::vector<Handle<MyObject>> byKind(kKinds);
    const std::vector<MyObject*> found = GetComponentsInChildren<MyObject>();
    for (size_t i = 0; i < found.size(); ++i) {
        MyObject* entry = found[i];
        if (!IsKind(entry->objectType)) {
            CatalogueError(Format("goods catalogue: entry {0} (\"{1}\") describes no goods kind", static_cast<int>(i),
                                  entry->gameObject().Name()));
            continue;
        }
        Handle<MyObject>& slot = byKind[static_cast<size_t>(Index(entry->objectType))];
        if (slot) {
            CatalogueError(Format("goods catalogue: {0} is described twice; the first entry is kept",
                                  EnumName(entry->objectType)));
            continue;
        }
        if (Index(entry->objectType) != static_cast<int>(i))
            Log::Warning(Format("goods catalogue: entry {0} describes {1}; entries are looked up by kind",
                                static_cast<int>(i), EnumName(entry->objectType)));
        slot = Handle<MyObject>(entry);
    }

    std::string missing;
    int described = 0;
    // Kinds without an entry get one with default values. If two are absent, described ends at
    // kKinds - 2 and one message names both.
    for (int k = 0; k < kKinds; ++k) {
        if (byKind[static_cast<size_t>(k)]) {
            ++described;
            continue;
        }
        const auto kind = static_cast<MyObjectType>(k);
        if (!missing.empty()) missing += ", ";
        missing += EnumName(kind);
        GameObject* child = Engine::Current().CreateObject(EnumName(kind), &gameObject());
        auto* entry = child->AddComponent<MyObject>();
        entry->objectType = kind;
        byKind[static_cast<size_t>(k)] = Handle<MyObject>(entry);
    }
    if (described < kKinds)
        CatalogueError(Format("goods catalogue: {0} of {1} goods kinds are described; missing {2} (given price 1 and "
                              "quota 5)",
                              described, kKinds, missing));
    // From here on the list has exactly kKinds entries, and position k describes kind k.
    myObjectList = std::move(byKind);
}

void MyObjectManager::LoadData() {
    SaveStore& store = SaveStore::Instance();
    // Created in the loading scene, before any mart: the player file is brought in through the same checks
    // and restore as the mart's files, or the counters would be read from a file about to be restored.
    if (!store.FileExists(SaveFiles::kPlayer)) ProgressManager::CacheSaveFile(SaveFiles::kPlayer, ProgressManager::kPlayerKeyCount);
    // An absent key and a record that fails to load end alike: the counters start at zero.
    bool loaded = false;
    if (store.KeyExists(SaveFiles::kPlayer, saveKeyName)) {
        SoldRecord record;
        if (ProgressManager::LoadRecord(SaveFiles::kPlayer, saveKeyName, record)) {
            objectTypeSoldList = std::move(record.objectTypeSoldList);
            loaded = true;
        }
    }
    if (!loaded) objectTypeSoldList.assign(myObjectList.size(), 0);
    // A saved list shorter than kKinds is padded with zeros, keeping the counts it has; a longer
    // one is kept whole.
    if (objectTypeSoldList.size() < static_cast<size_t>(kKinds)) objectTypeSoldList.resize(kKinds, 0);
}

// ---------------------------------------------------------------- Start: one-time resets

void MyObjectManager::Start() {
    // A manager without the claim has empty counters and must not save them over the real ones.
    if (instance.Get() != this) return;
    Prefs& prefs = Prefs::Instance();
    if (!prefs.GetFlag("sugarForHal", false)) {
        prefs.SetFlag("sugarForHal", true);
        ResetCounters({MyObjectType::Sugar});
    }
    RunResetOnce(easterReset_,
                 {MyObjectType::Carrot, MyObjectType::EggEaster01, MyObjectType::EggEaster02, MyObjectType::EggEaster03});
}

// Runs when asked from outside, not at Start, and may reach any manager. The live one's counters
// and pending mark are used.
void MyObjectManager::CheckVal23Event() {
    MyObjectManager* self = Live();
    self->RunResetOnce(self->valentineReset_, {MyObjectType::FlowerTulip, MyObjectType::FlowerBouquet,
                                               MyObjectType::FlowerDaisy, MyObjectType::FlowerRose});
}

// Kinds beyond the list are skipped. A negative number becomes huge in the cast, so the same test
// covers it.
void MyObjectManager::ResetCounters(std::initializer_list<MyObjectType> kinds) {
    for (MyObjectType k : kinds)
        if (static_cast<size_t>(Index(k)) < objectTypeSoldList.size()) objectTypeSoldList[static_cast<size_t>(Index(k))] = 0;
}

// Zeroes the counters in memory and marks the reset as pending, but leaves the flag unset. If the
// game ends before storage confirms the zeros, the reset is simply done again in the next run.
void MyObjectManager::RunResetOnce(PendingReset& reset, std::initializer_list<MyObjectType> kinds) {
    if (Prefs::Instance().GetFlag(reset.flag, false)) return;
    ResetCounters(kinds);
    reset.pending = true;
    FinishPendingResets();
}

// Tried right after a reset and again at each mart start, until it succeeds. SaveData hands the
// counters to the save store, SavePlayerGame writes the player file, and the result is then read
// back.
void MyObjectManager::FinishPendingResets() {
    if (!easterReset_.pending && !valentineReset_.pending) return;
    // The loading scene has no progress manager; the write waits for the first mart.
    GameManager* gm = GameManager::instance.Get();
    ProgressManager* progress = gm ? gm->progressManagerInstance.Get() : nullptr;
    if (!progress) return;
    SaveData();
    progress->SavePlayerGame(false);

    // The flag is set only when storage holds the zeroed counters; a refused write tries again next mart.
    SoldRecord stored;
    SaveStore& store = SaveStore::Instance();
    // Storage is named explicitly because the store's own copy was filled by SaveData just now and
    // would match even after a refused write. The whole list is compared, so one match confirms
    // both resets.
    if (!store.KeyExists(SaveFiles::kPlayer, saveKeyName, SaveLocation::Storage) ||
        !store.Load(SaveFiles::kPlayer, saveKeyName, stored, SaveLocation::Storage) ||
        stored.objectTypeSoldList != objectTypeSoldList)
        return;
    for (PendingReset* reset : {&easterReset_, &valentineReset_}) {
        if (!reset->pending) continue;
        Prefs::Instance().SetFlag(reset->flag, true);
        reset->pending = false;
    }
}

// ---------------------------------------------------------------- Mart start and saving

void MyObjectManager::SetCurrentScene(int index) {
    MyObjectManager* self = Live();
    if (self != this) return self->SetCurrentScene(index);
    // Emptied before the lookup, so an index without a mart does not go on showing the previous
    // mart's icons.
    martObjectList.clear();
    martAssetReferenceList.clear();
    // An index out of range leaves the previous scene type in place.
    if (index >= 0 && index < GoodsCatalogueFile::kScenes) currentSceneType = static_cast<MySceneType>(index);
    MartAddressable* mart =
        index >= 0 && static_cast<size_t>(index) < martAddressables.size() ? martAddressables[static_cast<size_t>(index)].Get() : nullptr;
    if (!mart) {
        Log::Warning(Format("goods catalogue: no goods list for build index {0}; its goods show no icons", index));
        return;
    }
    // The two lists run in parallel: GetAddressableSprite takes the icon at the position where it
    // finds the goods entry.
    for (MyObject* entry : mart->MartObjects<MyObject>()) martObjectList.emplace_back(entry);
    martAssetReferenceList = mart->martSpriteAddressableList;
}

void MyObjectManager::NewSceneStartListeningToSaveAgain() {
    // The live manager must be the listener; any other would save its own counters when the
    // broadcast comes.
    MyObjectManager* self = Live();
    if (self != this) return self->NewSceneStartListeningToSaveAgain();
    // Called at every mart start; a second call in one scene must not save twice per broadcast.
    EventManager::StopListening("StartSavingPlayerFile", this, &MyObjectManager::SaveData);
    EventManager::StartListening("StartSavingPlayerFile", this, &MyObjectManager::SaveData);
    // A reset made in the loading scene had no progress manager to write it, so it gets another
    // try here.
    FinishPendingResets();
}

// Hands a copy of the counters to the save store; writing the file is left to NewSaveGame or the
// progress manager. As a broadcast handler it returns nothing, so a failure is logged.
void MyObjectManager::SaveData() {
    SoldRecord record{objectTypeSoldList};
    SaveResult result = SaveStore::Instance().Save(SaveFiles::kPlayer, saveKeyName, record);
    if (!result) Log::Error("goods catalogue: the goods-sold counters were not saved (" + result.message + ")");
}

SaveResult MyObjectManager::NewSaveGame() {
    SaveData();
    SaveResult result = SaveStore::Instance().Store(SaveFiles::kPlayer);
    // The player sees a message for input and output errors only; other failures go back to the
    // caller in the result.
    if (!result && result.IsIoError()) ProgressManager::ShowSaveFailed(result.message);
    return result;
}

// Ends the subscription so that a later broadcast does not call a destroyed manager.
void MyObjectManager::OnDestroy() {
    EventManager::StopListening("StartSavingPlayerFile", this, &MyObjectManager::SaveData);
}

// ---------------------------------------------------------------- Lookups

MyObject* MyObjectManager::GetEntry(MyObjectType type) const {
    if (!IsKind(type) || static_cast<size_t>(Index(type)) >= myObjectList.size()) return nullptr;
    return myObjectList[static_cast<size_t>(Index(type))].Get();
}

float MyObjectManager::GetObjectPrize(MyObjectType type) const {
    const MyObject* entry = GetEntry(type);
    return entry ? entry->GetRewardAmount() : 0.0f;
}

int MyObjectManager::GetObjectPrizeCents(MyObjectType type) const {
    const MyObject* entry = GetEntry(type);
    return entry ? entry->GetRewardCents() : 0;
}

// Rounds up to whole cash: 250 cents give 2 + 1 = 3, while 200 give 2. Zero or less gives 0, and a
// result too large for int is capped at INT_MAX.
int MyObjectManager::CeilCentsToCash(long long cents) {
    if (cents <= 0) return 0;
    const long long cash = cents / 100 + (cents % 100 != 0 ? 1 : 0);
    return cash > INT_MAX ? INT_MAX : static_cast<int>(cash);
}

// Rounds the total once, not each piece: three goods at 150 cents make 450, so 5 cash, where
// rounding each would give 6. The product is formed in 64 bits so that a large count does not
// overflow.
int MyObjectManager::GetPriceForCount(MyObjectType type, int count) const {
    if (count <= 0) return 0;
    return CeilCentsToCash(static_cast<long long>(GetObjectPrizeCents(type)) * count);
}

// Takes a plain number, so the range is tested before it is turned into a kind.
int MyObjectManager::GetDemandQuota(int index) const {
    const MyObject* entry = index >= 0 && index < kKinds ? GetEntry(static_cast<MyObjectType>(index)) : nullptr;
    return entry ? entry->demandQuota : 0;
}

AssetAddress MyObjectManager::GetObjectIcon(MyObjectType type) const {
    const MyObject* entry = GetEntry(type);
    return entry ? entry->icon : AssetAddress{};
}

// An image should wait for one kind at a time. Requests left with other kinds are withdrawn first,
// or an icon that loads late could replace the one asked for now. For an unknown kind the old
// requests are still withdrawn, but no new one is made.
void MyObjectManager::SetObjectIcon(MyObjectType type, Image& inputImage) {
    MyObject* entry = GetEntry(type);
    for (const Handle<MyObject>& h : myObjectList)
        if (MyObject* other = h.Get(); other && other != entry && !other->queingImageList.empty()) other->ForgetIconRequest(inputImage);
    if (entry) entry->SetObjectIcon(inputImage);
}

// Same rule for meshes. It matters when SetType gives a reused good another kind while its earlier
// mesh is still awaited.
void MyObjectManager::SetObjectMesh(MyObjectType type, MeshRenderer& meshFilter) {
    MyObject* entry = GetEntry(type);
    for (const Handle<MyObject>& h : myObjectList)
        if (MyObject* other = h.Get(); other && other != entry && !other->meshFilterList.empty()) other->ForgetMeshRequest(meshFilter);
    if (entry) entry->SetObjectMesh(meshFilter);
}

// The first match decides. A kind this mart does not list, or one with no icon at its position,
// gives an empty address.
AssetAddress MyObjectManager::GetAddressableSprite(MyObjectType inputObjectType) const {
    for (size_t i = 0; i < martObjectList.size(); ++i) {
        const MyObject* entry = martObjectList[i].Get();
        if (entry && entry->objectType == inputObjectType)
            return i < martAssetReferenceList.size() ? martAssetReferenceList[i] : AssetAddress{};
    }
    return {};
}

// ---------------------------------------------------------------- Goods sold

void MyObjectManager::AddSoldObject(MyObjectType type, int amount) {
    if (!IsKind(type)) return;
    const auto i = static_cast<size_t>(Index(type));
    // Makes room when a sale arrives before the counters are loaded or sized.
    if (objectTypeSoldList.size() <= i) objectTypeSoldList.resize(kKinds, 0);
    // Added in 64 bits and then clamped: a counter at INT_MAX - 1 that receives 5 stops at INT_MAX
    // and does not wrap to a negative number.
    const long long sum = static_cast<long long>(objectTypeSoldList[i]) + amount;
    objectTypeSoldList[i] = static_cast<int>(std::clamp<long long>(sum, INT_MIN, INT_MAX));
}

int MyObjectManager::GetNumberOfObjectSold(MyObjectType type) const {
    const auto i = static_cast<size_t>(Index(type));
    // IsKind is tested first, so the subscript computed above is not used for a value that is no
    // kind.
    return IsKind(type) && i < objectTypeSoldList.size() ? objectTypeSoldList[i] : 0;
}
