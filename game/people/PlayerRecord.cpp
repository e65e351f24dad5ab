/*
 * Keeps the player's progress: a completion count for each mart, the van flags that open the next
 * marts, and the extra cash record. RecordFields is the one list of what is saved. The save store
 * walks it through PlayerRecordView, and RecordIntFinder walks it to turn a field name from the
 * mart table into a pointer to that counter. The wallet's amounts and the two carrier levels live
 * in other components but are saved in the same record. OnMartStart or UpdateCompletionRate sets
 * the current scene, which IncreaseNumberOfProgressLevel then counts for.
 */
#include "game/people/PlayerRecord.h"

#include <algorithm>
#include <string>

#include "game/mart/CashMath.h"
#include "game/mart/EventManager.h"
#include "game/mart/GameManager.h"
#include "game/mart/GameSingleton.h"
#include "game/mart/MartTable.h"
#include "game/mart/ProgressManager.h"
#include "game/hud/CanvasManager.h"
#include "game/people/PlayerHumanController.h"
#include "game/people/PlayerWallet.h"
#include "platform/core/Log.h"
#include "platform/storage/SaveStore.h"

PLUMBURY_REGISTER_COMPONENT(PlayerRecord)

namespace {
using PR = PlayerRecord;

// The van flag of mart n at index n - 1.
constexpr bool PR::*kVanFlags[13] = {
    &PR::hasUnlockedVan,       &PR::hasUnlockedVanMart2,  &PR::hasUnlockedVanMart3,  &PR::hasUnlockedVanMart4,
    &PR::hasUnlockedVanMart5,  &PR::hasUnlockedVanMart6,  &PR::hasUnlockedVanMart7,  &PR::hasUnlockedVanMart8,
    &PR::hasUnlockedVanMart9,  &PR::hasUnlockedVanMart10, &PR::hasUnlockedVanMart11, &PR::hasUnlockedVanMart12,
    &PR::hasUnlockedVanMart13,
};

// The regular mart's number from the mart table (1 for Store1 .. 14 for Store14); 0 for any other scene.
int MartNumber(MySceneType scene) {
    const MartEntry* mart = MartTable::Of(scene);
    return mart ? mart->number : 0;
}

// Finds an int field of the saved record by its key.
class RecordIntFinder : public FieldVisitor {
public:
    // Keeps only a view of the key, so the text must outlive the finder.
    explicit RecordIntFinder(std::string_view key) : key_(key) {}
    void Visit(const char* name, const FieldRef& field) override {
        // The kind is tested before the cast, so a bool or float of the same name is never taken
        // for an int. The first match wins.
        if (!found && field.kind == FieldKind::Int && key_ == name) found = static_cast<int*>(field.ptr);
    }
    int* found = nullptr;

private:
    std::string_view key_;
};

bool IsSeasonal(MySceneType scene) { return GameManager::IsSeasonalMart(static_cast<int>(scene)); }

// The record as the save store sees it.
struct PlayerRecordView {
    PlayerRecord& owner;
    void Fields(FieldVisitor& v) { owner.RecordFields(v); }
};
}  // namespace

// ================================================================ Fields

void PlayerRecord::Fields(FieldVisitor& v) {
    v("martMaxIdleIncomeList", martMaxIdleIncomeList);
}

// The names here are also what the mart table's record names are matched against, so renaming a
// completion field means changing the table as well. Without a player on the object, the wallet
// and level fields are left out.
void PlayerRecord::RecordFields(FieldVisitor& v) {
    PlayerHumanController* player = Owner();
    v("numberOfProgressedLevel", numberOfProgressedLevel);
    v("cashSpentOnUpgrades", cashSpentOnUpgrades);
    v("mart1Completion", mart1Completion);
    v("mart2Completion", mart2Completion);
    v("mart3Completion", mart3Completion);
    v("mart4Completion", mart4Completion);
    v("mart5Completion", mart5Completion);
    v("mart6Completion", mart6Completion);
    v("mart7Completion", mart7Completion);
    v("mart8Completion", mart8Completion);
    v("mart9Completion", mart9Completion);
    v("mart10Completion", mart10Completion);
    v("mart11Completion", mart11Completion);
    v("mart12Completion", mart12Completion);
    v("mart13Completion", mart13Completion);
    v("mart14Completion", mart14Completion);
    v("martAnnivCompletion", martAnnivCompletion);
    v("martChristCompletion", martChristCompletion);
    v("martCNYCompletion", martCNYCompletion);
    v("martValCompletion", martValCompletion);
    v("martEasCompletion", martEasCompletion);
    v("firstDropOff", firstDropOff);
    v("firstPickUp", firstPickUp);
    if (player) player->Wallet().RecordFields(v);
    v("highestExtraCash", highestExtraCash);
    v("hasUnlockedVan", hasUnlockedVan);
    v("hasUnlockedVanMart2", hasUnlockedVanMart2);
    v("hasUnlockedVanMart3", hasUnlockedVanMart3);
    v("hasUnlockedVanMart4", hasUnlockedVanMart4);
    v("hasUnlockedVanMart5", hasUnlockedVanMart5);
    v("hasUnlockedVanMart6", hasUnlockedVanMart6);
    v("hasUnlockedVanMart7", hasUnlockedVanMart7);
    v("hasUnlockedVanMart8", hasUnlockedVanMart8);
    v("hasUnlockedVanMart9", hasUnlockedVanMart9);
    v("hasUnlockedVanMart10", hasUnlockedVanMart10);
    v("hasUnlockedVanMart11", hasUnlockedVanMart11);
    v("hasUnlockedVanMart12", hasUnlockedVanMart12);
    v("hasUnlockedVanMart13", hasUnlockedVanMart13);
    v("hasCoffeeBeenRefunded", hasCoffeeBeenRefunded);
    if (player) {
        v("currentStackLevel", player->currentStackLevel);
        v("currentSpeedLevel", player->currentSpeedLevel);
    }
}

// ================================================================ Lookups

PlayerHumanController* PlayerRecord::Owner() const { return GetComponent<PlayerHumanController>(); }

// The running GameManager's index comes first; the scene's build index stands in while there is no
// manager, and 0 when there is no scene either.
int PlayerRecord::SceneIndex() const {
    if (GameManager* gm = GameManager::instance.Get()) return gm->sceneIndex;
    const Scene* scene = gameObject().GetScene();
    return scene ? scene->BuildIndex() : 0;
}

// Points at the live counter, so writing through it changes the record: a table entry whose record
// is "mart3Completion" gives the address of mart3Completion. Null when the scene has no entry or
// its entry names no field, so callers must check.
int* PlayerRecord::CompletionOf(MySceneType scene) {
    const MartEntry* mart = MartTable::Of(scene);
    if (!mart || mart->record.empty()) return nullptr;
    RecordIntFinder finder(mart->record);
    RecordFields(finder);
    if (!finder.found)
        Log::Error(std::string("player: the mart table gives ") + EnumName(scene) + " the record field " + mart->record +
                   ", which the player's record does not have");
    return finder.found;
}

const int* PlayerRecord::CompletionOf(MySceneType scene) const {
    return const_cast<PlayerRecord*>(this)->CompletionOf(scene);
}

// The total reported by UpdateCompletionRate holds for the current scene only; other scenes, and a
// current one with a negative total, use the table's default.
int PlayerRecord::TotalOf(MySceneType scene) const {
    if (currentSceneTotal_ >= 0 && scene == currentSceneType) return currentSceneTotal_;
    const MartEntry* mart = MartTable::Of(scene);
    return mart ? mart->defaultTotal : 0;
}

// Mart 1 maps to index 0 and mart 13 to index 12. Mart 14, and the 0 that MartNumber gives other
// scenes, have no flag and get null.
bool* PlayerRecord::VanFlag(int martNumber) {
    return martNumber >= 1 && martNumber <= 13 ? &(this->*kVanFlags[martNumber - 1]) : nullptr;
}

const bool* PlayerRecord::VanFlag(int martNumber) const { return const_cast<PlayerRecord*>(this)->VanFlag(martNumber); }

// ================================================================ Saving

void PlayerRecord::LoadData() {
    // The object's name becomes the save key, so renaming the player's object makes the load look
    // for another record. When no record exists the fields keep their present values, and the
    // repair below still runs.
    PlayerHumanController* player = Owner();
    if (!player) return;
    player->saveKeyName = player->gameObject().Name();
    EventManager::StartListening("StartSavingPlayerFile", this, &PlayerRecord::SaveData);
    SaveStore& store = SaveStore::Instance();
    if (store.KeyExists(kPlayerFile, player->saveKeyName)) {
        PlayerRecordView view{*this};
        (void)ProgressManager::LoadRecord(kPlayerFile, player->saveKeyName, view);
    }
    // Nothing in a wallet or a level count is ever below zero; a record that says so is repaired here.
    player->Wallet().RepairAfterLoad();
    player->currentStackLevel = std::max(player->currentStackLevel, 0);
    player->currentSpeedLevel = std::max(player->currentSpeedLevel, 0);
}

// Nothing is written while the save key is empty, which keeps an object that has no key yet from
// storing its defaults. A failed save is logged, and the caller is not told.
void PlayerRecord::SaveData() {
    PlayerHumanController* player = Owner();
    if (!player || player->saveKeyName.empty()) return;
    PlayerRecordView view{*this};
    if (SaveResult saved = SaveStore::Instance().Save(kPlayerFile, player->saveKeyName, view); !saved) Log::Error(saved.message);
}

// The record goes into the cache first, so that the file written next holds the latest values.
void PlayerRecord::SavePlayerFileNow() {
    SaveData();
    if (PlayerHumanController* player = Owner())
        if (ProgressManager* pm = player->Progress()) pm->SavePlayerGame(false);
}

// ================================================================ Mart start

void PlayerRecord::OnMartStart() {
    currentSceneType = static_cast<MySceneType>(SceneIndex());
    // HasUnlocked reads the van of mart 12 for mart 13, so without this flag it would answer no
    // for the very mart being played.
    if (currentSceneType == MySceneType::Store13 && !hasUnlockedVanMart12) {
        hasUnlockedVanMart12 = true;
        SaveData();
    }
    if (!GameSingleton::ShouldSendNotification() && hasUnlockedVan) GameSingleton::ShouldStartSendingNotification();
}

// ================================================================ Progress

void PlayerRecord::IncreaseNumberOfProgressLevel(int amount) {
    // Added as long long, so the sum cannot overflow before it is brought back into the range of
    // int.
    numberOfProgressedLevel = CashMath::Saturate(static_cast<long long>(numberOfProgressedLevel) + amount);
    int* completion = CompletionOf(currentSceneType);
    // A scene without a counter still saves, because the overall number above has changed.
    if (!completion) {
        SaveData();
        return;
    }
    *completion = CashMath::Saturate(static_cast<long long>(*completion) + amount);
    // floor(rate x 100) in whole numbers: a float rate of 29/100 would floor to 28.
    const int total = TotalOf(currentSceneType);
    // 7 steps of 9 give 700 / 9 = 77, and 12 of 9 give 133, held to 100. A negative count is taken
    // as 0, and a mart with no total reports 100 once anything is made.
    const long long percent =
        total > 0 ? std::clamp<long long>(100LL * std::max(*completion, 0) / total, 0, 100) : (*completion > 0 ? 100 : 0);
    PlayerHumanController* player = Owner();
    const int coupons = player ? player->Wallet().couponAmount : 0;
    GameSingleton::SubmitDesignEvent("MartCompletion", std::to_string(percent), std::to_string(coupons));
    SaveData();
}

// Replaces the count instead of adding to it. The scene is set first because TotalOf applies the
// stored total only to currentSceneType. That total is not among the saved fields, so it has to be
// reported again in each session.
void PlayerRecord::UpdateCompletionRate(int total, int progress) {
    currentSceneType = static_cast<MySceneType>(SceneIndex());
    if (int* c = CompletionOf(currentSceneType)) {
        currentSceneTotal_ = total;
        *c = progress;
    }
    SaveData();
}

int PlayerRecord::GetCompletion(MySceneType sceneType) const {
    const int* c = CompletionOf(sceneType);
    return c ? *c : 0;
}

// The share is capped at 1: 3 of 4 gives 0.75 and 12 of 9 gives 1. A scene without a counter gives
// 0.
float PlayerRecord::GetCompletionRate(MySceneType sceneType) const {
    const int* c = CompletionOf(sceneType);
    if (!c) return 0;
    const int t = TotalOf(sceneType);
    // A mart whose table has no steps counts as done once anything was made in it.
    if (t <= 0) return *c > 0 ? 1.0f : 0.0f;
    return std::min(static_cast<float>(static_cast<double>(*c) / t), 1.0f);
}

// ================================================================ Marts opened and idle income

int PlayerRecord::GetMaxIdleIncome(MySceneType sceneType) const {
    const int n = MartNumber(sceneType);
    // Number 0 is turned away first, since n - 1 would wrap to a huge index. A mart past the end
    // of the list also earns 0.
    if (n == 0 || static_cast<size_t>(n) > martMaxIdleIncomeList.size()) return 0;
    return martMaxIdleIncomeList[static_cast<size_t>(n - 1)];
}

int PlayerRecord::GetCurrentSceneMaxIdleIncome() const {
    const auto scene = static_cast<MySceneType>(SceneIndex());
    // Seasonal marts get a flat amount instead of an entry from the list, which is indexed by
    // regular mart number.
    if (IsSeasonal(scene)) return 1000;
    return GetMaxIdleIncome(scene);
}

// A mart is opened by the van of the one before it: mart 5 reads the flag of mart 4. Mart 1 has
// none before it and is always open.
bool PlayerRecord::HasUnlocked(MySceneType inputSceneType) const {
    const int n = MartNumber(inputSceneType);
    if (n == 1) return true;
    // Every scene that is not a regular mart reads the thirteenth mart's van.
    if (n == 0) return *VanFlag(13);
    const bool* flag = VanFlag(n - 1);
    return flag && *flag;
}

// The same question asked one mart earlier, so mart 5 reads the flag of mart 3. For mart 2 the
// previous one is mart 1, which is always open.
bool PlayerRecord::HasUnlockedPreviousMart(MySceneType inputSceneType) const {
    const int n = MartNumber(inputSceneType);
    if (n == 1 || n == 2) return true;
    if (n == 0) return *VanFlag(12);
    const bool* flag = VanFlag(n - 2);
    return flag && *flag;
}

void PlayerRecord::UnlockVan() {
    const auto scene = static_cast<MySceneType>(SceneIndex());
    // Mart 14 and scenes that are not regular marts have no flag; the call then sets none but
    // still saves.
    if (bool* flag = VanFlag(MartNumber(scene))) *flag = true;
    if (scene == MySceneType::Store1) {
        if (!GameSingleton::ShouldSendNotification()) GameSingleton::ShouldStartSendingNotification();
        if (CanvasManager* hud = PlayerHumanController::MartHud()) hud->UnlockEvent();
    }
    SaveData();
}

// Raises the flags only; the notification and HUD steps that UnlockVan takes in the first mart are
// not run here.
void PlayerRecord::UnlockAllMarts() {
    for (int n = 1; n <= 13; ++n) *VanFlag(n) = true;
    SaveData();
}

// ================================================================ Extra cash

void PlayerRecord::SetHighestExtraCash(int inputExtraCash) { highestExtraCash = std::max(highestExtraCash, inputExtraCash); }

// Finds the highest van flag set among marts 1 to 12 and takes the list entry at that index, which
// belongs to the mart that van opens. With the third van as the highest, k is 3 and the entry is
// that of mart 4; gaps below it do not matter. With none set, k stays 0 and mart 1's entry is the
// cap. A list too short gives 0.
void PlayerRecord::UpdateHighestExtraCashCap() {
    int k = 0;
    for (int n = 12; n >= 1; --n)
        if (*VanFlag(n)) {
            k = n;
            break;
        }
    highestExtraCashCap = static_cast<size_t>(k) < martMaxIdleIncomeList.size() ? martMaxIdleIncomeList[static_cast<size_t>(k)] : 0;
}

// The cap is not saved, so UpdateHighestExtraCashCap has to run before this after a load, and
// again when a new van raises it. The stored record is not cut: 500 under a cap of 300 gives 300
// now and 500 once the cap allows it.
int PlayerRecord::GetHighestExtraCashWithCap() const { return std::min(highestExtraCash, highestExtraCashCap); }
