/*
 * Keeps the mart's progress record and acts as the registry of the stations, mats and workers
 * under its object. Awake numbers the stations and then loads the save files, because the saved
 * amounts are matched to stations by index; Start adds mats, workers and the unlocked lists. From
 * then on stations report unlocks and amounts, which change the record in memory until SaveData
 * hands it to the save store and a file write stores it. Update does this on a timer, and other
 * code can ask for single files or all of them. Once the mart is deleted, martJustGotDeleted turns
 * the save methods into no-ops.
 */
#include "game/mart/ProgressManager.h"

#include "game/stations/MatActivateController.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <set>
#include <utility>

#include "game/hud/CanvasManager.h"
#include "game/mart/EventManager.h"
#include "game/mart/GameManager.h"
#include "game/mart/GameSingleton.h"
#include "game/mart/SaveFiles.h"
#include "game/people/CameraController.h"
#include "game/people/PlayerHumanController.h"
#include "game/people/PlayerWorkerAgentController.h"
#include "game/people/WorkerCashierController.h"
#include "game/stations/CashierController.h"
#include "game/stations/FactoryController.h"
#include "game/stations/ShelfController.h"
#include "game/stations/TrashBinController.h"
#include "platform/storage/AtomicFile.h"
#include "platform/core/Log.h"
#include "platform/storage/Prefs.h"
#include "platform/services/PublisherSdk.h"
#include "platform/core/Text.h"

PLUMBURY_REGISTER_COMPONENT(ProgressManager)

namespace {
// The record as the save store sees it: ProgressManager's own record fields.
struct RecordView {
    // A reference, so loading fills the manager's own fields directly and saving reads their
    // current values, with no second copy to keep in step.
    ProgressManager& owner;
    void Fields(FieldVisitor& v) { owner.RecordFields(v); }
};

// Files whose last write failed, by data directory: their cached copy holds what storage lacks, so a later
// mart start (travel) keeps that copy instead of reading the older file over it.
std::set<std::pair<std::string, std::string>>& UnsavedFiles() {
    static std::set<std::pair<std::string, std::string>> files;
    return files;
}

// The data directory is part of the key, so a failed write in one directory does not mark a file
// of the same name in another.
std::pair<std::string, std::string> UnsavedKey(const std::string& file) {
    return {SaveStore::Instance().DataDirectory().string(), file};
}

// Gives null both for an empty handle and for a component that is not a Link, so one check at the
// caller covers both.
template <class Link>
Link* LinkAt(const Handle<Component>& h) {
    return dynamic_cast<Link*>(h.Get());
}

// Narrows without wrapping: 3,000,000,000 becomes 2,147,483,647 rather than a negative number.
int Saturate(long long v) { return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX)); }

void ClampUp(int& v) { v = std::max(v, 0); }
}  // namespace

void ProgressManager::Fields(FieldVisitor& v) {
    v("_saveGameTimer", _saveGameTimer);
    v("initialCashList", initialCashList);
    v("speedUpMatUnlockBy", speedUpMatUnlockBy);
    v("ratioForExtraCash", ratioForExtraCash);
}

// Loading and saving both go through this one list, so they cannot drift apart. The strings are
// the names given to the visitor; renaming one, even the two with k__BackingField, would separate
// the field from records saved under the old name.
void ProgressManager::RecordFields(FieldVisitor& v) {
    v("speedUpMatUnlockBy", speedUpMatUnlockBy);
    v("factoryOutputAmountList", factoryOutputAmountList);
    v("shelfAmountList", shelfAmountList);
    v("cashierDeskAmountList", cashierDeskAmountList);
    v("currentLevel", currentLevel);
    v("currentMatUnlockLevel", currentMatUnlockLevel);
    v("currentNumberOfShelves", currentNumberOfShelves);
    v("currentNumberOfMachines", currentNumberOfMachines);
    v("currentNumberOfAnimals", currentNumberOfAnimals);
    v("currentNumberOfPlantTomato", currentNumberOfPlantTomato);
    v("currentNumberOfPlantWheat", currentNumberOfPlantWheat);
    v("currentNumberOfCashiers", currentNumberOfCashiers);
    v("currentNumberOfPlantCoffee", currentNumberOfPlantCoffee);
    v("currentNumberOfPlantCarrot", currentNumberOfPlantCarrot);
    v("currentNumberOfPlantApple", currentNumberOfPlantApple);
    v("currentNumberOfPlantRose", currentNumberOfPlantRose);
    v("currentNumberOfPlantTulip", currentNumberOfPlantTulip);
    v("currentNumberOfPlantDaisy", currentNumberOfPlantDaisy);
    v("currentNumberOfWorkerShelf", currentNumberOfWorkerShelf);
    v("currentNumberOfWorkerCashier", currentNumberOfWorkerCashier);
    v("currentNumberOfWorkerFarmer", currentNumberOfWorkerFarmer);
    v("currentNumberOfWorkerChef", currentNumberOfWorkerChef);
    v("<hasFinishedCollectingFirstCash>k__BackingField", hasFinishedCollectingFirstCash);
    v("lastMatActivateUnlockedIndex", lastMatActivateUnlockedIndex);
    v("<hasDoneFirstChecked>k__BackingField", hasDoneFirstChecked);
    v("stillNeedsToSaveInitialCash", stillNeedsToSaveInitialCash);
    v("hasCopiedAcrossLevel", hasCopiedAcrossLevel);
}

// ================================================================ Lifecycle

void ProgressManager::Awake() {
    // SaveBeforeQuit finds the running mart through this handle.
    if (GameManager* gm = GameManager::instance.Get()) gm->progressManagerInstance = Handle<ProgressManager>(this);
    _saveKeyName = GameManager::GetSaveKeyName(gameObject().Name());
    _saveFileName = GameManager::GetFileSaveName();
    _saveMatFileName = GameManager::GetMatFileSaveName();
    CollectStations();
    // LoadData uses all the names set in this method, so the last of them has to be known before
    // it runs.
    _saveProgressFileName = GameManager::GetProgressFileSaveName();
    LoadData();
    // Runs after loading, which can replace the lists. A record with 3 shelf amounts in a mart of
    // 5 shelves gets two zeros added at the end.
    ExtendAmountLists();
}

// The order matters: CheckPlayerProgress counts the mats that NumberMats collects, and with an
// empty list it would report a completion rate without them.
void ProgressManager::Start() {
    NumberMats();
    RebuildUnlockLists();
    CheckPlayerProgress();
    // Catches up for a loaded record that already counts a machine; RegisterFactoryUnlock does the
    // same only at the moment a machine opens.
    if (!GameSingleton::ShouldSendNotification() && currentNumberOfMachines > 0)
        GameSingleton::ShouldStartSendingNotification();
    NumberWorkers();
    if (PlayerHumanController* player = Player(false))
        currentMartDoubleMaxIdleIncome = Saturate(2LL * player->GetCurrentSceneMaxIdleIncome());
}

void ProgressManager::Update() {
    // Scaled time: while the game is paused (time scale 0) the autosave waits.
    _currentSaveGameTimer += Time::DeltaTime();
    // The other full saves reset this timer too, so an autosave comes a whole interval after the
    // last of them, not at fixed times.
    if (_currentSaveGameTimer >= _saveGameTimer) {
        _currentSaveGameTimer = 0;
        SaveGame();
    }
}

// ================================================================ Loading

void ProgressManager::LoadData() {
    // Each file in its own guarded step, so one that fails is restored itself and the others still load.
    CacheSaveFile(SaveFiles::kLegacy, kLegacyKeyCount);
    CacheSaveFile(SaveFiles::kPlayer, kPlayerKeyCount);
    // The mart's own files use their file name as the preference key of their record count;
    // DeleteCurrentMartData relies on that when it clears the counts.
    CacheSaveFile(_saveFileName, _saveFileName);
    CacheSaveFile(_saveMatFileName, _saveMatFileName);
    CacheSaveFile(_saveProgressFileName, _saveProgressFileName);

    SaveStore& store = SaveStore::Instance();
    RecordView view{*this};
    std::string from;
    // The first file that holds the key is used and the later ones are not consulted, so the order
    // decides which record wins when several files hold one.
    for (const std::string& file : {_saveProgressFileName, _saveFileName, std::string(SaveFiles::kLegacy)}) {
        if (file.empty() || !store.KeyExists(file, _saveKeyName)) continue;
        (void)LoadRecord(file, _saveKeyName, view);
        from = file;
        break;
    }
    ValidateRecord();
    // A record found in the shared legacy file is saved under the mart's progress file at once.
    // After the next file write, later starts find it there first.
    if (from == SaveFiles::kLegacy) SaveData();
    SetOutInitialCash();
}

// Brings one file into the store's memory and then judges whether it is complete. An unreadable
// file is restored as damaged, while a readable one with too few records, or a missing one, is
// restored without being set aside.
void ProgressManager::CacheSaveFile(const std::string& file, const std::string& countKey) {
    if (file.empty()) return;
    SaveStore& store = SaveStore::Instance();
    // The copy in memory is newer than the file (its last write failed); reading the file would lose that.
    if (UnsavedFiles().count(UnsavedKey(file)) && store.FileExists(file)) return;
    SaveResult cached = store.Cache(file);
    if (!cached) {
        GameSingleton::SubmitFailSaveProgress("Save Failed", cached.message);
        RestoreFile(file, cached.message, true, countKey);
        return;
    }
    // What the file held when last written: its recorded key count, and what its backup holds.
    const int recorded = countKey.empty() ? 0 : Prefs::Instance().GetInt(countKey, 0);
    // The larger of the two counts is demanded. With 40 recorded and 42 in the backup, a file
    // holding 41 is restored. The inner max turns a negative count into 0 before the cast, which
    // would otherwise make it huge.
    const size_t expected = std::max(static_cast<size_t>(std::max(recorded, 0)), store.BackupKeyCount(file));
    const size_t held = store.FileExists(file) ? store.KeyCount(file) : 0;
    // A new file passes here: nothing recorded, no backup and nothing held gives 0 >= 0, so no
    // restore is tried.
    if (held >= expected) return;
    const std::string why = store.IsOnStorage(file)
                                ? Format("{0} holds {1} records where {2} were written", file, static_cast<int>(held),
                                         static_cast<int>(expected))
                                : Format("{0} is missing ({1} records were written)", file, static_cast<int>(expected));
    RestoreFile(file, why, false, countKey);
}

// Optionally moves the bad file away, then restores the backup and reads it back. The result is a
// success only when both the restore and the reading worked. `kept` returns a phrase about the
// set-aside file that callers add to their own log line.
SaveResult ProgressManager::RestoreFromBackup(const std::string& file, const std::string& why, bool setAside,
                                             std::string& kept) {
    SaveStore& store = SaveStore::Instance();
    if (setAside) {
        // Kept for inspection, and out of the way of the restored file (a directory would block it).
        std::string aside;
        SaveResult moved = store.SetAside(file, &aside);
        // A move that succeeds without naming a path adds nothing to the message, as there is no
        // kept file to point to.
        kept = moved ? (aside.empty() ? std::string() : "; the damaged file is kept as " + aside)
                     : "; the damaged file could not be kept aside (" + moved.message + ")";
    }
    SaveResult restored = store.RestoreBackup(file);
    if (restored) restored = store.Cache(file);
    if (restored) Log::Error(why + "; restored from its backup" + kept);
    return restored;
}

// Answers true only when the file has been restored from its backup and read again, so the caller
// can then retry the record.
bool ProgressManager::RestoreDamagedRecord(const std::string& file, const std::string& why) {
    // Without a usable backup the file stays where it is: its other records are still good.
    if (SaveStore::Instance().BackupKeyCount(file) == 0) return false;
    std::string kept;
    if (RestoreFromBackup(file, why, true, kept)) return true;
    // The file may already have been moved aside, so the copy in memory can be the only one left.
    // The mark keeps a later mart start from reading storage over it.
    UnsavedFiles().insert(UnsavedKey(file));
    return false;
}

void ProgressManager::LogFreshRecord(const std::string& why) {
    Log::Error(why + "; no usable backup, the record starts afresh");
}

// When the backup does not help, the cases below go from the most to the least that can be kept:
// the short file on storage, then the copy in memory, then nothing. Dropping the cache has to stay
// last, since it gives up the final copy.
void ProgressManager::RestoreFile(const std::string& file, const std::string& why, bool damaged,
                                  const std::string& countKey) {
    SaveStore& store = SaveStore::Instance();
    std::string kept;
    SaveResult restored = RestoreFromBackup(file, why, damaged, kept);
    if (restored) return;
    if (damaged) GameSingleton::SubmitFailSaveProgress("Restore Save Failed", restored.message);
    if (!damaged && store.IsOnStorage(file)) {
        // Readable but short: kept as it is, and the key-count guard keeps it from being written over.
        Log::Error(why + " and it could not be restored (" + restored.message + ")");
        return;
    }
    if (damaged && store.FileExists(file)) {
        // Read whole earlier in this run: that copy is the newest good state, and the next write stores it.
        UnsavedFiles().insert(UnsavedKey(file));
        Log::Error(why + "; no usable backup (" + restored.message + "), the copy read earlier is kept" + kept);
        return;
    }
    // No usable copy anywhere: the file starts afresh, and its old key count must not block the new one.
    store.DropCache(file);
    if (!countKey.empty()) Prefs::Instance().DeleteKey(countKey);
    Log::Error(why + "; no usable backup (" + restored.message + "), starting it afresh" + kept);
}

// Raises negative counts and amounts to 0 and sets no upper limit. lastMatActivateUnlockedIndex is
// left out because its reader already takes a negative index to mean that there is no such mat.
void ProgressManager::ValidateRecord() {
    for (int* v : {&currentLevel, &currentMatUnlockLevel, &currentNumberOfShelves, &currentNumberOfMachines,
                   &currentNumberOfAnimals, &currentNumberOfPlantTomato, &currentNumberOfPlantWheat,
                   &currentNumberOfCashiers, &currentNumberOfPlantCoffee, &currentNumberOfPlantCarrot,
                   &currentNumberOfPlantApple, &currentNumberOfPlantRose, &currentNumberOfPlantTulip,
                   &currentNumberOfPlantDaisy, &currentNumberOfWorkerShelf, &currentNumberOfWorkerCashier,
                   &currentNumberOfWorkerFarmer, &currentNumberOfWorkerChef})
        ClampUp(*v);
    for (std::vector<int>* list : {&factoryOutputAmountList, &shelfAmountList, &cashierDeskAmountList})
        for (int& amount : *list) ClampUp(amount);
}

// Decides which starting cash piles are shown. Once the record says collecting is finished, all
// are hidden without asking their flags.
void ProgressManager::SetOutInitialCash() {
    if (hasFinishedCollectingFirstCash) {
        for (const auto& h : initialCashList)
            if (GameObject* pile = h.Get()) pile->SetActive(false);
        return;
    }
    stillNeedsToSaveInitialCash = false;
    bool anyLeft = false;
    for (const auto& h : initialCashList) {
        GameObject* pile = h.Get();
        if (!pile) continue;
        // The flag is stored under the pile's object name and defaults to true, so a pile with no
        // flag yet is shown. Renaming a pile would bring it back, and piles with the same name
        // share one flag.
        const bool left = Prefs::Instance().GetFlag(pile->Name(), true);
        pile->SetActive(left);
        anyLeft = anyLeft || left;
    }
    // An empty list, or one with only empty handles, ends in the other branch and counts as
    // finished.
    if (anyLeft) stillNeedsToSaveInitialCash = true;
    else hasFinishedCollectingFirstCash = true;
}

// Only lengthens: a record with 5 amounts in a mart with 3 stations keeps all 5, so no saved
// amount is cut off.
void ProgressManager::ExtendAmountLists() {
    auto extend = [](std::vector<int>& list, size_t count) {
        if (list.size() < count) list.resize(count, 0);
    };
    extend(factoryOutputAmountList, factoryList.size());
    extend(shelfAmountList, shelfList.size());
    extend(cashierDeskAmountList, cashierDeskList.size());
}

// ================================================================ Writing

void ProgressManager::ShowSaveFailed(std::string_view errorMessage) {
    const std::string text = Format(kSaveFailedText, errorMessage);
    Log::Error(std::string(kSaveFailedTitle) + ": " + text);
    // The screen is an optional hook; the message has been logged by then, so it is not lost when
    // no hook is set.
    if (showSaveFailedScreen) showSaveFailedScreen(kSaveFailedTitle, text);
}

// Hands the record to the save store under this manager's key. Writing the file is a separate
// step, done by WriteProgressFile, so callers that need the record on storage must do both, in
// this order.
void ProgressManager::SaveData() {
    if (martJustGotDeleted || _saveProgressFileName.empty()) return;
    // The two flags exclude each other in a saved record, and being finished wins.
    if (hasFinishedCollectingFirstCash) stillNeedsToSaveInitialCash = false;
    RecordView view{*this};
    if (SaveResult saved = SaveStore::Instance().Save(_saveProgressFileName, _saveKeyName, view); !saved)
        Log::Error(saved.message);
}

SaveResult ProgressManager::WriteFile(const std::string& file) {
    SaveStore& store = SaveStore::Instance();
    // The store replaces a file atomically, so the old file stays whole until the new one is complete;
    // the file is never deleted first.
    SaveResult result = store.CreateBackup(file);
    // A failed backup ends the write here, so the file on storage is not replaced without a backup
    // of it. Such a file is then marked unsaved, as after a failed write.
    if (result) result = store.Store(file);
    if (result) UnsavedFiles().erase(UnsavedKey(file));
    else UnsavedFiles().insert(UnsavedKey(file));
    return result;
}

SaveResult ProgressManager::WriteProgressFile() {
    SaveResult written = WriteFile(_saveProgressFileName);
    // Not a guard (this file is written whatever it holds): the record that it existed, read at the next
    // start to tell a lost file from a new one.
    const int keys = static_cast<int>(SaveStore::Instance().KeyCount(_saveProgressFileName));
    // The count only rises here: with 5 recorded and 3 held now, 5 stays.
    if (written && Prefs::Instance().GetInt(_saveProgressFileName, 0) < keys)
        Prefs::Instance().SetInt(_saveProgressFileName, keys);
    return written;
}

// Writes a file only if its copy in memory holds at least as many records as were last written, so
// a partly loaded copy cannot replace a fuller file. A skipped write returns a default SaveResult
// and leaves the recorded count alone.
SaveResult ProgressManager::WriteGuarded(const std::string& file, const std::string& countKey, bool callTrigger) {
    SaveStore& store = SaveStore::Instance();
    if (martJustGotDeleted || file.empty() || !store.FileExists(file)) return {};
    // Listeners run before the keys are counted, so records they add to the file are part of both
    // the check and the new count.
    if (callTrigger) EventManager::TriggerEvent("StartSavingPlayerFile");
    const size_t keys = store.KeyCount(file);
    const int recorded = Prefs::Instance().GetInt(countKey, 0);
    // With 40 recorded and 38 in memory the file is left as it is; with 41 it is written and the
    // count becomes 41. A negative count is treated as 0, because cast directly it would block
    // every write.
    if (keys < static_cast<size_t>(std::max(recorded, 0))) {
        Log::Warning(file + " not written: its copy holds " + std::to_string(keys) + " records where " +
                     std::to_string(recorded) + " were written last");
        return {};
    }
    SaveResult written = WriteFile(file);
    // Recorded only once the file holds them: a failed or killed write leaves the old count.
    if (written && static_cast<int>(keys) != recorded) Prefs::Instance().SetInt(countKey, static_cast<int>(keys));
    return written;
}

// Takes the results of a whole save so that the player sees at most one failure screen. If three
// files fail with I/O errors, the first one is shown and the other two are logged; errors of other
// kinds are logged only.
void ProgressManager::ReportWrites(const std::vector<SaveResult>& results) {
    bool shown = false;
    for (const SaveResult& r : results) {
        if (r) continue;
        if (!r.IsIoError()) {
            Log::Error(r.message);
        } else if (!shown) {
            ShowSaveFailed(r.message);
            shown = true;
        } else {
            Log::Error(r.message);
        }
    }
}

void ProgressManager::SavePlayerGame(bool callTrigger) {
    ReportWrites({WriteGuarded(SaveFiles::kPlayer, kPlayerKeyCount, callTrigger)});
}

// Writes the scene file as the store now holds it. SaveGame leaves this file out, so its changes
// reach storage through here or SaveAllFiles.
void ProgressManager::SaveSceneGame() { ReportWrites({WriteGuarded(_saveFileName, _saveFileName, false)}); }

void ProgressManager::SaveMatFile() { ReportWrites({WriteGuarded(_saveMatFileName, _saveMatFileName, false)}); }

// Does not call SaveData, so the file gets the record as it was last handed to the store, not the
// current counters.
void ProgressManager::SavePMFile() {
    if (martJustGotDeleted || _saveProgressFileName.empty() || !SaveStore::Instance().FileExists(_saveProgressFileName))
        return;
    ReportWrites({WriteProgressFile()});
}

// Writes the mat file whether or not it is marked. Unlike SaveGame it does not raise StartSaving,
// so it relies on the record fields being current already.
void ProgressManager::SaveAllFiles() {
    if (martJustGotDeleted) return;
    std::vector<SaveResult> results;
    SaveResult mat = WriteGuarded(_saveMatFileName, _saveMatFileName, false);
    results.push_back(mat);
    results.push_back(WriteGuarded(SaveFiles::kPlayer, kPlayerKeyCount, true));
    results.push_back(WriteGuarded(_saveFileName, _saveFileName, false));
    // The record first, so the levels of the mat just paid reach storage with the mat file.
    SaveData();
    if (!_saveProgressFileName.empty() && SaveStore::Instance().FileExists(_saveProgressFileName))
        results.push_back(WriteProgressFile());
    _currentSaveGameTimer = 0;
    // A mat file that did not reach storage stays marked, so the next autosave tries it again.
    if (mat) shouldSaveMatFile = false;
    // Reported last, so each file has had its attempt before a failure screen can appear.
    ReportWrites(results);
}

// Only marks the file; the write happens in the next SaveGame, so several mat changes between two
// saves cost one write.
void ProgressManager::ShouldSaveMatFile() { shouldSaveMatFile = true; }

// The regular save: the record, the player file and, when marked, the mat file. It returns true
// only if no attempted write failed.
bool ProgressManager::SaveGame() {
    if (martJustGotDeleted) {
        _currentSaveGameTimer = 0;
        // There is nothing left to save after a deletion, so callers are not told of a failure.
        return true;
    }
    // Raised before SaveData, so whatever listeners put into the record now is included in this
    // save.
    EventManager::TriggerEvent("StartSaving");
    SaveData();
    std::vector<SaveResult> results;
    results.push_back(WriteGuarded(SaveFiles::kPlayer, kPlayerKeyCount, true));
    if (!_saveProgressFileName.empty() && SaveStore::Instance().FileExists(_saveProgressFileName))
        results.push_back(WriteProgressFile());
    if (shouldSaveMatFile) {
        SaveResult mat = WriteGuarded(_saveMatFileName, _saveMatFileName, false);
        if (mat) shouldSaveMatFile = false;
        results.push_back(mat);
    }
    ReportWrites(results);
    _currentSaveGameTimer = 0;
    return std::all_of(results.begin(), results.end(), [](const SaveResult& r) { return static_cast<bool>(r); });
}

// Reaches the mart through the game manager, so with no manager or no running mart it does
// nothing.
void ProgressManager::SaveBeforeQuit() {
    GameManager* manager = GameManager::instance.Get();
    if (ProgressManager* progress = manager ? manager->progressManagerInstance.Get() : nullptr) progress->SaveGame();
}

void ProgressManager::ResetSaveGameTimer() { _currentSaveGameTimer = 0; }

// Removes each trace from which the mart could come back: the file, its backup, the cached copy,
// the unsaved mark and the recorded count. A failed deletion is logged and the remaining steps
// still run.
void ProgressManager::DeleteCurrentMartData() {
    SaveStore& store = SaveStore::Instance();
    for (const std::string& file : {_saveMatFileName, _saveProgressFileName, _saveFileName}) {
        if (file.empty()) continue;
        if (SaveResult deleted = store.Delete(file); !deleted) Log::Error(deleted.message);
        // Left behind, a backup would bring the deleted mart back at its next start.
        if (SaveResult deleted = store.DeleteBackup(file); !deleted) Log::Error(deleted.message);
        // Without this the cached copies would be written straight back by the next save.
        store.DropCache(file);
        UnsavedFiles().erase(UnsavedKey(file));
        // An old count left here would make the new, smaller file look incomplete, and
        // WriteGuarded would refuse to write it.
        Prefs::Instance().DeleteKey(file);
    }
    // The paid amounts kept beside the wallet would otherwise bring the deleted mats' payments back.
    MatActivateController::ForgetRecordedPayments();
    martJustGotDeleted = true;
    Log::Info("just deleted mart " + _saveFileName);
}

// ================================================================ Registry: numbering

template <class Link>
std::vector<Handle<Component>> ProgressManager::Gather(bool includeInactive) const {
    std::vector<Handle<Component>> out;
    for (Link* link : GetComponentsInChildren<Link>(includeInactive))
        if (auto* c = dynamic_cast<Component*>(link)) out.emplace_back(c);
    return out;
}

// Gives each station its position in the hierarchy as its index, the same index the saved amount
// lists use. Reordering stations in the scene therefore shifts amounts: a shelf moved from place 2
// to place 0 would read the amount saved for the shelf that was first.
void ProgressManager::CollectStations() {
    // The shelf manager on this object lists the same shelves: every one under it, in hierarchy order.
    shelfList.clear();
    for (ShelfController* shelf : GetComponentsInChildren<ShelfController>(true)) shelfList.emplace_back(shelf);
    factoryList.clear();
    for (FactoryController* factory : GetComponentsInChildren<FactoryController>(true)) factoryList.emplace_back(factory);
    cashierDeskList.clear();
    for (CashierController* desk : GetComponentsInChildren<CashierController>(true)) cashierDeskList.emplace_back(desk);
    // This list takes only active workers, while NumberWorkers also takes inactive ones.
    // CheckPlayerProgress uses this list, so workers inactive at Awake do not add to its total.
    allWorkerList.clear();
    for (PlayerWorkerAgentController* w : GetComponentsInChildren<PlayerWorkerAgentController>(false)) allWorkerList.emplace_back(w);
    for (size_t i = 0; i < factoryList.size(); ++i) factoryList[i]->factoryIndex = static_cast<int>(i);
    for (size_t i = 0; i < shelfList.size(); ++i) shelfList[i]->shelfIndex = static_cast<int>(i);
    for (size_t i = 0; i < cashierDeskList.size(); ++i)
        if (CashierController* desk = cashierDeskList[i].Get()) desk->cashierIndex = static_cast<int>(i);
}

// lastMatActivateUnlockedIndex in the record points into this list, so a saved value stays right
// only while the order of the mats is unchanged.
void ProgressManager::NumberMats() {
    matActivateList = Gather<MatActivateController>(true);
    for (size_t i = 0; i < matActivateList.size(); ++i)
        LinkAt<MatActivateController>(matActivateList[i])->SetMatActivateIndex(static_cast<int>(i));
}

// Each worker list is numbered from 0 on its own, so a chef and a farmer can both have index 0,
// and an index means something only together with the worker type. Cashiers are collected but not
// numbered here.
void ProgressManager::NumberWorkers() {
    workerCashierList.clear();
    for (WorkerCashierController* c : GetComponentsInChildren<WorkerCashierController>(true)) workerCashierList.emplace_back(c);
    workerShelfList.clear();
    workerChefList.clear();
    workerFarmerList.clear();
    for (PlayerWorkerAgentController* w : GetComponentsInChildren<PlayerWorkerAgentController>(true)) {
        switch (w->GetWorkerType()) {
            case WorkerType::Chef: workerChefList.emplace_back(w); break;
            case WorkerType::Farmer: workerFarmerList.emplace_back(w); break;
            // Any type other than chef or farmer is treated as a shelf worker.
            default: workerShelfList.emplace_back(w); break;
        }
    }
    for (auto* list : {&workerShelfList, &workerChefList, &workerFarmerList})
        for (size_t i = 0; i < list->size(); ++i) (*list)[i]->SetWorkerIndex(static_cast<int>(i));
}

// Rebuilds from the stations' own state. The demand list has to come last, because
// IsFactoryUnlocked and IsShelfUnlocked search the two lists filled before it.
void ProgressManager::RebuildUnlockLists() {
    factoryUnlockedList.clear();
    for (const auto& h : factoryList)
        if (FactoryController* f = h.Get(); f && f->IsFactoryUnlocked()) factoryUnlockedList.push_back(h);
    shelfUnlockedList.clear();
    for (const auto& h : shelfList)
        if (ShelfController* s = h.Get(); s && s->IsShelfUnlocked()) shelfUnlockedList.push_back(h);
    workerShelfObjectDemandAvailableList.clear();
    for (int t = 0; t < static_cast<int>(MyObjectType::NumberOfTypes); ++t) {
        auto type = static_cast<MyObjectType>(t);
        if (IsFactoryUnlocked(type) && IsShelfUnlocked(type)) workerShelfObjectDemandAvailableList.push_back(type);
    }
}

// ================================================================ Registry: registration

namespace {
// Pairs the record field to raise with the name used in the progress event, so the two are chosen
// together.
struct FactoryCategory {
    int ProgressManager::*counter;
    const char* category;
};

// Goods without a case count as machines, so a new plant or animal product needs its own case or
// it would raise the machine counter. Egg and milk share the animal counter.
FactoryCategory CategoryOf(MyObjectType good) {
    switch (good) {
        case MyObjectType::Wheat: return {&ProgressManager::currentNumberOfPlantWheat, "Plant Wheat"};
        case MyObjectType::Tomato: return {&ProgressManager::currentNumberOfPlantTomato, "Plant Tomato"};
        case MyObjectType::Coffee: return {&ProgressManager::currentNumberOfPlantCoffee, "Plant Coffee"};
        case MyObjectType::Carrot: return {&ProgressManager::currentNumberOfPlantCarrot, "Plant Carrot"};
        case MyObjectType::AppleGreen: return {&ProgressManager::currentNumberOfPlantApple, "Plant Apple"};
        case MyObjectType::FlowerRose: return {&ProgressManager::currentNumberOfPlantRose, "Plant Rose"};
        case MyObjectType::FlowerTulip: return {&ProgressManager::currentNumberOfPlantTulip, "Plant Tulip"};
        case MyObjectType::FlowerDaisy: return {&ProgressManager::currentNumberOfPlantDaisy, "Plant Daisy"};
        case MyObjectType::Egg:
        case MyObjectType::Milk: return {&ProgressManager::currentNumberOfAnimals, "Animal"};
        default: return {&ProgressManager::currentNumberOfMachines, "Machine"};
    }
}

template <class T>
bool Contains(const std::vector<Handle<T>>& list, const T* c) {
    return std::any_of(list.begin(), list.end(), [&](const Handle<T>& h) { return h.Get() == c; });
}
}  // namespace

// A good is in demand once both a factory and a shelf for it are open. Both unlock paths call
// this, so whichever opens second adds the good, and the search keeps it from being listed twice.
void ProgressManager::AddDemandIfSold(MyObjectType type) {
    auto& demand = workerShelfObjectDemandAvailableList;
    if (std::find(demand.begin(), demand.end(), type) != demand.end()) return;
    if (IsFactoryUnlocked(type) && IsShelfUnlocked(type)) demand.push_back(type);
}

// Must be called once per unlock: the list below ignores a repeated factory, but the counter rises
// with each call. Opening a second tomato plant raises the counter from 1 to 2 and sends "Number
// Of Plant Tomato" with 2. The record is not saved here and waits for the next save.
void ProgressManager::RegisterFactoryUnlock(FactoryController& factory) {
    const MyObjectType good = factory.GetOutputObjectType();
    const FactoryCategory category = CategoryOf(good);
    int& counter = this->*category.counter;
    ++counter;
    categoryBD = Format("Number Of {0}", category.category);
    GameSingleton::SubmitGAProgressionCompleted(categoryBD, counter);

    // Comparing member pointers tells whether the good fell into the machine category, which
    // includes tomato sauce.
    if (category.counter == &ProgressManager::currentNumberOfMachines) {
        if (!GameSingleton::ShouldSendNotification()) GameSingleton::ShouldStartSendingNotification();
        if (good == MyObjectType::TomatoSauce) {
            if (CanvasManager* hud = Hud()) hud->UpdateDailySpinButton(true);
            PublisherSdk::Instance().RequestRatingPrompt();
        }
    }

    // Has to come before AddDemandIfSold, which looks for the factory in this list.
    if (!Contains(factoryUnlockedList, &factory)) factoryUnlockedList.emplace_back(&factory);
    AddDemandIfSold(good);

    // The badge depends on the factory's own type, not on the category of its good used above.
    // Clearing the flag makes the matching upgrade menu count as unseen again.
    const FactoryType kind = factory.GetFactoryType();
    if (kind == FactoryType::Animal || kind == FactoryType::Machine) {
        Prefs::Instance().SetFlag(kind == FactoryType::Animal ? "HasSeenAnimalUpgradeMenu" : "HasSeenFactoryUpgradeMenu", false);
        if (CanvasManager* hud = Hud()) hud->TurnOnUpgradeButtonNotif();
    }
}

void ProgressManager::RegisterShelfUnlock(ShelfController& shelf) {
    ++currentNumberOfShelves;
    const MyObjectType good = shelf.GetShelfObjectType();
    const GameManager* gm = GameManager::instance.Get();
    // The rolling offer is tied to the wheat shelf of the scene with index 1; in other scenes this
    // shelf opens without it.
    if (good == MyObjectType::Wheat && gm && gm->sceneIndex == 1)
        if (CanvasManager* hud = Hud()) hud->UpdateRollingOffer(true);
    if (!Contains(shelfUnlockedList, &shelf)) shelfUnlockedList.emplace_back(&shelf);
    AddDemandIfSold(good);
}

// Desks have no unlocked list to maintain, so only the counter changes. It is handed to the store
// at once, unlike the counters of shelves and factories.
void ProgressManager::RegisterCashierUnlock() {
    ++currentNumberOfCashiers;
    GameSingleton::SubmitGAProgressionCompleted("Number Of Cashier", currentNumberOfCashiers);
    SaveData();
}

// The shared path of the four worker counters. The counter is raised first, because both the event
// total and the saved record must include the new worker.
void ProgressManager::RaiseWorkerCounter(int& counter, bool clearsUpgradeBadge) {
    ++counter;
    if (clearsUpgradeBadge) {
        Prefs::Instance().SetFlag("HasSeenWorkerUpgradeMenu", false);
        if (CanvasManager* hud = Hud()) hud->TurnOnUpgradeButtonNotif();
    }
    SubmitWorkerData();
    SaveData();
}

void ProgressManager::IncreaseNumberOfWorkerShelf() { RaiseWorkerCounter(currentNumberOfWorkerShelf, true); }
void ProgressManager::IncreaseNumberOfWorkerChef() { RaiseWorkerCounter(currentNumberOfWorkerChef, true); }
void ProgressManager::IncreaseNumberOfWorkerFarmer() { RaiseWorkerCounter(currentNumberOfWorkerFarmer, true); }
// Passes false, so a new cashier does not bring up the upgrade badge as the other workers do.
void ProgressManager::IncreaseNumberOfWorkerCashier() { RaiseWorkerCounter(currentNumberOfWorkerCashier, false); }

void ProgressManager::SubmitWorkerData() {
    // Added as long long because four large int counters can exceed the int range; the sum is
    // limited again when it is sent.
    const long long workers = static_cast<long long>(currentNumberOfWorkerShelf) + currentNumberOfWorkerCashier +
                              currentNumberOfWorkerFarmer + currentNumberOfWorkerChef;
    GameSingleton::SubmitGAProgressionCompleted("Number Of Worker", Saturate(workers));
}

// The event carries the level just finished, before the increment: at level 7 it sends 7 and the
// record then holds 8.
void ProgressManager::NextLevelMatUnlock(int matIndex, int pricePaid) {
    lastMatActivateUnlockedIndex = matIndex;
    GameSingleton::SubmitGAProgressionCompleted("MatUnlock", currentMatUnlockLevel);
    ++currentMatUnlockLevel;
}

// As with the mats, the event gets the count before it is raised. Without a player it sends 0, and
// the mart's own level still rises.
void ProgressManager::NextLevel() {
    PlayerHumanController* player = Player(true);
    GameSingleton::SubmitGAProgressionCompleted("OverallLevel", player ? player->GetNumberOfProgressedLevel() : 0);
    if (player) player->IncreaseNumberOfProgressLevel(1);
    ++currentLevel;
}

// Runs its step once per record: the saved flag prevents a repeat, and a mart still at level 0
// leaves the flag unset.
void ProgressManager::PlayerCheckCopiedLevelProgress() {
    if (currentLevel > 0 && !hasCopiedAcrossLevel) {
        hasCopiedAcrossLevel = true;
        SaveData();
    }
}

// ================================================================ Registry: queries

const std::vector<MyObjectType>& ProgressManager::GetObjectDemandAvailableList() {
    // An empty list may be a true answer too, so until the first good is both made and sold each
    // call rebuilds. The returned reference is the live list, which a later unlock can extend, so
    // callers should not keep iterators into it.
    if (workerShelfObjectDemandAvailableList.empty()) RebuildUnlockLists();
    return workerShelfObjectDemandAvailableList;
}

// Searches the registered unlocks, not the whole station list, so a factory counts only after
// RegisterFactoryUnlock or RebuildUnlockLists has entered it. Empty handles are passed over.
bool ProgressManager::IsFactoryUnlocked(MyObjectType type) const {
    return std::any_of(factoryUnlockedList.begin(), factoryUnlockedList.end(), [&](const Handle<FactoryController>& h) {
        const FactoryController* f = h.Get();
        return f && f->GetOutputObjectType() == type;
    });
}

bool ProgressManager::IsShelfUnlocked(MyObjectType type) const {
    return std::any_of(shelfUnlockedList.begin(), shelfUnlockedList.end(), [&](const Handle<ShelfController>& h) {
        const ShelfController* s = h.Get();
        return s && s->GetShelfObjectType() == type;
    });
}

// Returns the first matching shelf in hierarchy order, locked or not; callers that need an open
// one must check it themselves.
ShelfController* ProgressManager::GetShelfFor(MyObjectType type) const {
    for (const auto& h : shelfList)
        if (ShelfController* s = h.Get(); s && s->GetShelfObjectType() == type) return s;
    return nullptr;
}

// A good without a shelf is reported as not full, so false does not prove that there is a shelf to
// fill.
bool ProgressManager::IsShelfFull(MyObjectType type) const {
    const ShelfController* shelf = GetShelfFor(type);
    return shelf && shelf->WorkerShouldSkip();
}

bool ProgressManager::HasUnlockedBlender() const {
    for (const auto& h : factoryList)
        if (const FactoryController* f = h.Get(); f && f->GetOutputObjectType() == MyObjectType::TomatoSauce)
            return f->IsFactoryUnlocked();
    return false;
}

bool ProgressManager::HasUnlockedWheatShelf() const {
    const ShelfController* shelf = GetShelfFor(MyObjectType::Wheat);
    return shelf && shelf->IsShelfUnlocked();
}

namespace {
// Appends without clearing the list, grouped in the order of `types`, and includes locked
// factories. A null `kind` accepts each factory type. For types {Egg, Milk} the egg factories come
// first, wherever they stand in the hierarchy.
void AppendFactoriesMaking(const std::vector<Handle<FactoryController>>& factories, std::vector<Handle<FactoryController>>& list,
                           const std::vector<MyObjectType>& types, const FactoryType* kind) {
    for (MyObjectType type : types)
        for (const auto& h : factories) {
            const FactoryController* f = h.Get();
            if (f && f->GetOutputObjectType() == type && (!kind || f->GetFactoryType() == *kind)) list.push_back(h);
        }
}
}  // namespace

void ProgressManager::AssignFactorySourceListFor(std::vector<Handle<FactoryController>>& list,
                                                 const std::vector<MyObjectType>& types) const {
    AppendFactoriesMaking(factoryList, list, types, nullptr);
}

void ProgressManager::AssignFactoryDropOffListFor(std::vector<Handle<FactoryController>>& list,
                                                  const std::vector<MyObjectType>& types, FactoryType kind) const {
    AppendFactoriesMaking(factoryList, list, types, &kind);
}

namespace {
// An index outside the list reads as 0, the same as a station with nothing stored, so callers need
// no check of their own.
int ReadAmount(const std::vector<int>& list, int index) {
    return index >= 0 && static_cast<size_t>(index) < list.size() ? list[static_cast<size_t>(index)] : 0;
}

// Writing index 5 into a list of 3 grows it to 6, with zeros at 3 and 4. A negative index is
// ignored and a negative amount is stored as 0.
void WriteAmount(std::vector<int>& list, int amount, int index) {
    if (index < 0) return;
    if (static_cast<size_t>(index) >= list.size()) list.resize(static_cast<size_t>(index) + 1, 0);
    list[static_cast<size_t>(index)] = std::max(amount, 0);
}
}  // namespace

int ProgressManager::GetFactoryAmount(int index) const { return ReadAmount(factoryOutputAmountList, index); }
// This and the two other setters below change memory only; the amount reaches the store with the
// next SaveData.
void ProgressManager::FactoryAmount(int amount, int index) { WriteAmount(factoryOutputAmountList, amount, index); }
int ProgressManager::GetShelfAmount(int index) const { return ReadAmount(shelfAmountList, index); }
void ProgressManager::ShelfAmount(int amount, int index) { WriteAmount(shelfAmountList, amount, index); }
int ProgressManager::GetCashierCashAmount(int index) const { return ReadAmount(cashierDeskAmountList, index); }
void ProgressManager::CashierCashAmount(int amount, int index) { WriteAmount(cashierDeskAmountList, amount, index); }

bool ProgressManager::IsAnyMachineOrAnimalUnlocked() const {
    return currentNumberOfAnimals > 0 || currentNumberOfMachines > 0;
}

Transform* ProgressManager::GetCashierTransform() const {
    CashierController* desk = GetComponentInChildren<CashierController>(false);
    return desk ? &desk->transform() : nullptr;
}

// A mart without a bin is accepted silently, while a missing camera is reported.
void ProgressManager::ShowTrashBin() {
    TrashBinController* bin = GetComponentInChildren<TrashBinController>(false);
    if (!bin) return;
    const GameManager* gm = GameManager::instance.Get();
    CameraController* camera = gm ? gm->cameraInstance.Get() : nullptr;
    if (!camera) {
        if (gm) gm->ReportMissingReference("cameraInstance");
        return;
    }
    camera->ImmediateHighlightFor(bin->transform());
}

// Measures completion in steps: one per mat and six for each listed worker and each machine or
// animal factory. With 20 mats, 3 workers and 4 machines the total is 20 + 18 + 24 = 62. Locked
// factories count towards the total too.
void ProgressManager::CheckPlayerProgress() {
    long long total = static_cast<long long>(matActivateList.size()) + 6LL * static_cast<long long>(allWorkerList.size());
    long long done = 0;
    for (const auto& h : matActivateList)
        if (auto* mat = LinkAt<MatActivateController>(h); mat && mat->IsMatCompleted()) ++done;
    for (const auto& h : factoryList) {
        const FactoryController* f = h.Get();
        // Plants and other factory types add nothing to either side of the rate.
        if (!f || (f->GetFactoryType() != FactoryType::Machine && f->GetFactoryType() != FactoryType::Animal)) continue;
        total += 6;
        // A factory at speed level 2 and factory level 1 contributes 3 of its 6 steps.
        done += static_cast<long long>(f->currentFactorySpeedLevel) + f->currentFactoryLevel;
    }
    for (const auto& h : allWorkerList)
        if (const PlayerWorkerAgentController* w = h.Get()) done += static_cast<long long>(w->GetSpeedLevel()) + w->GetStackLevel();
    if (PlayerHumanController* player = Player(false)) player->UpdateCompletionRate(Saturate(total), Saturate(done));
}

// Finds the cheapest open mat, falls back if there is none, keeps the result from dropping below
// the highest earlier one, limits it by the mart's idle income and takes the configured share. It
// changes state on the way: the player's highest value and matActivatePrice.
int ProgressManager::GetCurrentMinimumMatActivateCost() {
    bool open = false;
    long long m = 0;
    for (const auto& h : matActivateList) {
        auto* mat = LinkAt<MatActivateController>(h);
        if (!mat || !mat->IsMatUnlocked() || mat->IsMatCompleted() || mat->GetProgressType() == ProgressType::Completed)
            continue;
        // The member keeps the price of the last open mat looked at, not the lowest; the minimum
        // is in m.
        matActivatePrice = mat->GetPrice();
        if (!open || matActivatePrice < m) m = matActivatePrice;
        open = true;
    }
    // An open mat of price 0 is still an open mat: only the absence of one falls back.
    if (!open) {
        // The saved index is checked at both ends because it comes from the record and the mart
        // may hold fewer mats. Without a usable mat the doubled idle income stands in.
        MatActivateController* last = lastMatActivateUnlockedIndex >= 0 &&
                                      static_cast<size_t>(lastMatActivateUnlockedIndex) < matActivateList.size()
                                  ? LinkAt<MatActivateController>(matActivateList[static_cast<size_t>(lastMatActivateUnlockedIndex)])
                                  : nullptr;
        m = last ? last->GetPrice() : currentMartDoubleMaxIdleIncome;
    }
    // The highest value only rises: with 300 stored, a price of 500 stores 500, and a later price
    // of 200 still gives 500. Without a player the price is used as found.
    if (PlayerHumanController* player = Player(true)) {
        if (m >= player->GetHighestExtraCash()) player->SetHighestExtraCash(Saturate(m));
        else m = player->GetHighestExtraCash();
    }
    // The idle income is the ceiling: with 800 and m at 500 the base is 500, with 400 it is 400.
    const long long base = std::min<long long>(currentMartDoubleMaxIdleIncome, m);
    // The ratio as the decimal the designer typed (0.5, 0.35): a float ratio times a price would round 0.3
    // x 100 up to 31.
    const long long ratio = std::llround(static_cast<double>(ratioForExtraCash) * 10000.0);
    const long long scaled = ratio * base;
    // Rounds up to whole cash. A ratio of 0.35 and a base of 501 give 1,753,500, which is 175.35
    // and becomes 176. The negative case drops the fraction towards zero, which is also upward.
    const long long result = scaled >= 0 ? (scaled + 9999) / 10000 : -((-scaled) / 10000);
    return Saturate(result);
}

// ================================================================ Boosts

void ProgressManager::ActivateCashierBoostParticle(float duration) {
    for (const auto& h : cashierDeskList)
        if (CashierController* desk = h.Get(); desk && desk->masterIsUnlocked) desk->BoostCashier(duration);
}

// Uses the same test as the activation, so a desk unlocked in between is also told to resume.
void ProgressManager::DeactivateCashierBoostParticle() {
    for (const auto& h : cashierDeskList)
        if (CashierController* desk = h.Get(); desk && desk->masterIsUnlocked) desk->ResumeToNormal();
}

void ProgressManager::SpeedUpAllFactoryBy(float amount, float duration) {
    // Handles can still resolve while an object waits for destruction, so those factories are
    // passed over.
    for (const auto& h : factoryUnlockedList)
        if (FactoryController* f = h.Get(); f && !f->gameObject().IsDestroyQueued()) f->SpeedUpFactoryBy(amount, duration);
}

void ProgressManager::SpeedUpAllWorkersBy(float amount, float duration) {
    const double now = Engine::Current().Time();
    // A shorter boost does not cut a longer one: 60 seconds given at time 100 end at 160, and 30
    // more given at 110 leave that end unchanged. A negative duration counts as 0.
    workerBoostEnd_ = std::max(workerBoostEnd_, now + std::max(duration, 0.0f));
    // Inactive workers are skipped and get no boost here; the end time kept above still tells how
    // long the boost lasts.
    for (const auto* list : {&workerShelfList, &workerChefList, &workerFarmerList})
        for (const auto& h : *list)
            if (PlayerWorkerAgentController* w = h.Get(); w && w->gameObject().ActiveInHierarchy()) w->BoostSpeedBy(amount, duration);
    // Cashiers receive only the duration; the amount does not apply to them.
    for (const auto& h : workerCashierList)
        if (WorkerCashierController* c = h.Get(); c && c->gameObject().ActiveInHierarchy()) c->BoostWorkingSpeed(duration);
}

float ProgressManager::WorkerBoostRemaining() const {
    // The booster badge on the HUD, or a boost given some other way (the daily spin, an offer).
    const CanvasManager* hud = Hud();
    const float badge = hud ? hud->GetWorkerBosterTimer() : 0;
    // The longer of the two counts: with an end at 160, a time of 130 and 10 on the badge, 30
    // remain. The result is never below 0, even after the boost has ended.
    return std::max(badge, static_cast<float>(std::max(0.0, workerBoostEnd_ - Engine::Current().Time())));
}

// ================================================================ Player and HUD

PlayerHumanController* ProgressManager::Player(bool required) const {
    // A missing player gives null either way; `required` only decides whether it is also reported,
    // so callers must check the pointer in both cases.
    const GameManager* gm = GameManager::instance.Get();
    PlayerHumanController* player = gm ? gm->playerHumanInstance.Get() : nullptr;
    if (!player && required && gm) gm->ReportMissingReference("playerHumanInstance");
    return player;
}

// Null whenever the manager or the HUD is absent, and not reported, so unlocks still register
// without a HUD and only the badge and button updates are left out.
CanvasManager* ProgressManager::Hud() const {
    const GameManager* gm = GameManager::instance.Get();
    return gm ? gm->canvasManagerInstance.Get() : nullptr;
}
