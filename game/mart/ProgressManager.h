#pragma once
// The mart's progress manager: it brings the mart's save files into the save cache when the mart starts
// and is the only writer of the cached files to storage (the key-count guard, backups, the 60 s autosave,
// the "Save Failed" screen); it keeps the mart's progress record (levels, unlock counters, per-station
// amounts) and is the registry of the mart's stations, numbering shelves, factories, cashier desks, unlock
// mats and workers by their place under it and answering the unlock lists, the customers' demand list,
// the completion rate and the extra-cash amount. One per mart scene, on the object of ProgressionData and
// ShelfManager, above every station; created right after GameManager.
//
// The stations are held and asked as their own classes.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "game/mart/SharedTypes.h"
#include "platform/core/Engine.h"
#include "platform/storage/SaveStore.h"

class CanvasManager;
class CashierController;
class FactoryController;
class PlayerHumanController;
class PlayerWorkerAgentController;
class ShelfController;
class WorkerCashierController;

class ProgressManager : public Component {
    PLUMBURY_COMPONENT(ProgressManager, Component)
public:
    // Files and preference keys
    // The file names: SaveFiles.h for the shared ones, the mart table for the mart's own.
    static constexpr const char* kPlayerKeyCount = "NumSaveKeysPlayers";
    static constexpr const char* kLegacyKeyCount = "NumSaveKeys";  // read only
    static constexpr const char* kSaveFailedTitle = "Save Failed";
    static constexpr const char* kSaveFailedText = "Disk could be full. Please free up some space to save progress. {0}";

    // The info screen of a failed write, called with kSaveFailedTitle and the filled text. The HUD sets it;
    // until then a failure is only logged. The game goes on either way and the next save tries again.
    static inline std::function<void(const std::string& title, const std::string& text)> showSaveFailedScreen;
    // Shows the "Save Failed" screen for an I/O error's message (also used by the unlock mats).
    static void ShowSaveFailed(std::string_view errorMessage);

    // Saving state
    std::string _saveKeyName;
    std::string _saveFileName;          // the mart file, "<MySceneType name>.es3"
    std::string _saveProgressFileName;  // "PM" + the mart file
    std::string _saveMatFileName;       // "Mat<index>.es3"
    float _currentSaveGameTimer = 0;    // scaled seconds since the last autosave
    float _saveGameTimer = 60;          // scaled seconds between autosaves (editor)
    bool shouldSaveMatFile = false;     // the next autosave writes the mat file
    // Cash lying in a fresh mart (editor); each pile's preference flag, named by its object name, is
    // cleared when the player takes it.
    std::vector<Handle<GameObject>> initialCashList;
    bool hasFinishedCollectingFirstCash = false;
    bool stillNeedsToSaveInitialCash = true;
    // Set by DeleteCurrentMartData: nothing is written again while this mart runs.
    bool martJustGotDeleted = false;
    bool activateAll = false;  // from ProgressionData; nothing reads it

    // The record, saved in the progress file. Counters only grow.
    int speedUpMatUnlockBy = 0;  // editor; saved, not otherwise used
    std::vector<int> factoryOutputAmountList;  // goods on a factory's output mat, by factoryIndex
    std::vector<int> shelfAmountList;          // stock on a shelf, by shelfIndex
    std::vector<int> cashierDeskAmountList;    // cash on a desk, by cashierIndex
    int currentLevel = 0;                      // +1 per unlock step
    int currentMatUnlockLevel = 0;             // unlock mats paid
    int currentNumberOfShelves = 0;
    int currentNumberOfMachines = 0;
    int currentNumberOfAnimals = 0;
    int currentNumberOfPlantTomato = 0;
    int currentNumberOfPlantWheat = 0;
    int currentNumberOfCashiers = 0;
    int currentNumberOfPlantCoffee = 0;
    int currentNumberOfPlantCarrot = 0;
    int currentNumberOfPlantApple = 0;
    int currentNumberOfPlantRose = 0;
    int currentNumberOfPlantTulip = 0;
    int currentNumberOfPlantDaisy = 0;
    int currentNumberOfWorkerShelf = 0;
    int currentNumberOfWorkerCashier = 0;
    int currentNumberOfWorkerFarmer = 0;
    int currentNumberOfWorkerChef = 0;
    int lastMatActivateUnlockedIndex = 0;
    bool hasDoneFirstChecked = false;  // saved, not otherwise used
    bool hasCopiedAcrossLevel = false;

    // Registry, in hierarchy order under this object (inactive stations included unless noted)
    std::vector<Handle<FactoryController>> factoryList;
    std::vector<Handle<ShelfController>> shelfList;
    std::vector<Handle<CashierController>> cashierDeskList;
    std::vector<Handle<PlayerWorkerAgentController>> allWorkerList;  // shelvers, chefs, farmers active at creation
    std::vector<Handle<PlayerWorkerAgentController>> workerShelfList;
    std::vector<Handle<WorkerCashierController>> workerCashierList;
    std::vector<Handle<PlayerWorkerAgentController>> workerFarmerList;
    std::vector<Handle<PlayerWorkerAgentController>> workerChefList;
    std::vector<Handle<Component>> matActivateList;    // the unlock mats (MatActivateController)
    std::vector<Handle<FactoryController>> factoryUnlockedList;
    std::vector<Handle<ShelfController>> shelfUnlockedList;
    std::vector<MyObjectType> workerShelfObjectDemandAvailableList;  // the goods customers may ask for
    int currentMartDoubleMaxIdleIncome = 0;
    float ratioForExtraCash = 0.5f;  // editor; read as a decimal of up to four places
    int matActivatePrice = 0;        // the last price seen by the extra-cash scan
    std::string categoryBD;

    void Fields(FieldVisitor& v) override;
    // The progress record's fields, in the order written.
    void RecordFields(FieldVisitor& v);

    // Saving
    // Writes the record into the progress file's cached copy.
    void SaveData();
    // Caches the mart's files (legacy, player, mart, mat, progress), restoring any that fails to load or
    // has lost keys from its backup, then loads the record and sets out the initial cash.
    void LoadData();
    // The one way a save file is brought into the cache, for every reader (the goods catalogue reads the
    // player file through it before any mart starts). A file that cannot be read whole, or holds fewer
    // records than its key count or its backup say it held (missing included), comes back from its
    // backup; only without a usable copy does it start afresh, the bad one kept aside. Each case is an
    // error naming the file. `countKey` is the preference holding its key count (empty: none).
    static void CacheSaveFile(const std::string& file, const std::string& countKey);
    // Loads the record under `key` of a cached save file whole, for every reader: a record of the wrong shape
    // makes the file damaged, so it comes back from its backup and is read again; without a usable backup
    // the record keeps its defaults (never half a record) and the file's other records stay. Errors name
    // the file. NotFound when the key is not there.
    template <class Record>
    static SaveResult LoadRecord(const std::string& file, const std::string& key, Record& record);
    // The guarded writers: nothing without a cached copy; nothing when the copy holds fewer keys than
    // were last written (logged). `callTrigger` first lets the player and the goods catalogue save.
    void SavePlayerGame(bool callTrigger);
    void SaveSceneGame();
    void SaveMatFile();
    // The progress file, without the key-count guard.
    void SavePMFile();
    // Mat, player, mart and progress files (the record written into its copy first), then the timer reset.
    void SaveAllFiles();
    void ShouldSaveMatFile();
    // The autosave: "StartSaving", the record, the player and progress files, the mat file when marked.
    // False when a file could not be written (the failure is reported as every write failure is).
    bool SaveGame();
    // A normal quit on a desktop (the window closed, SIGTERM, SIGINT): the running mart saves as the
    // autosave does, so closing the window does not lose the play since the last autosave. Nothing without
    // a mart.
    static void SaveBeforeQuit();
    void ResetSaveGameTimer();
    const std::string& GetProgressFileName() const { return _saveProgressFileName; }
    // Test menu: removes the mart's mat, progress and mart files, their cached copies and key counts.
    void DeleteCurrentMartData();

    // Registration, from the stations when they are activated
    void RegisterFactoryUnlock(FactoryController& factory);
    void RegisterShelfUnlock(ShelfController& shelf);
    void RegisterCashierUnlock();
    void IncreaseNumberOfWorkerShelf();
    void IncreaseNumberOfWorkerChef();
    void IncreaseNumberOfWorkerFarmer();
    void IncreaseNumberOfWorkerCashier();
    // "Number Of Worker" with the sum of the four worker counters.
    void SubmitWorkerData();
    // An unlock mat was paid in full: its index, then one more level.
    void NextLevelMatUnlock(int matIndex, int pricePaid);
    void NextLevel();
    void PlayerCheckCopiedLevelProgress();

    // Unlock and demand lists
    // Rebuilt first when empty; may still be empty, so callers drawing from it must check.
    const std::vector<MyObjectType>& GetObjectDemandAvailableList();
    bool IsFactoryUnlocked(MyObjectType type) const;
    bool IsShelfUnlocked(MyObjectType type) const;
    // The first shelf holding the good is full with nobody waiting (false without such a shelf).
    bool IsShelfFull(MyObjectType type) const;
    // The first shelf holding the good, or null.
    ShelfController* GetShelfFor(MyObjectType type) const;
    bool HasUnlockedBlender() const;
    bool HasUnlockedWheatShelf() const;
    // Appends, for each good in order, every factory of factoryList making it (of that kind only, for the
    // drop-off list): the workers' routes.
    void AssignFactorySourceListFor(std::vector<Handle<FactoryController>>& list, const std::vector<MyObjectType>& types) const;
    void AssignFactoryDropOffListFor(std::vector<Handle<FactoryController>>& list, const std::vector<MyObjectType>& types,
                                     FactoryType kind) const;

    // Per-station amounts; an index outside a list reads 0, and writing there extends it.
    int GetFactoryAmount(int index) const;
    void FactoryAmount(int amount, int index);
    int GetShelfAmount(int index) const;
    void ShelfAmount(int amount, int index);
    int GetCashierCashAmount(int index) const;
    void CashierCashAmount(int amount, int index);

    // Other queries
    bool IsAnyMachineOrAnimalUnlocked() const;
    // The first active cashier desk under this object, or null.
    Transform* GetCashierTransform() const;
    // The camera highlights the first active trash bin under this object at once (nothing without one).
    void ShowTrashBin();
    // The base of every extra-cash reward: half the cheapest open mat's price, never below what it was
    // before (the player's highestExtraCash ratchets up), capped by twice the mart's max idle income.
    int GetCurrentMinimumMatActivateCost();
    // Hands the mart's steps and steps made to the player.
    void CheckPlayerProgress();

    // Mart-wide boosts
    void ActivateCashierBoostParticle(float duration);
    void DeactivateCashierBoostParticle();
    void SpeedUpAllFactoryBy(float amount, float duration);
    // Every active shelver, chef and farmer gets `amount` more speed and every active hired cashier its
    // doubled pace, for `duration` seconds of game time; a worker hired meanwhile joins for the time left.
    void SpeedUpAllWorkersBy(float amount, float duration);
    // Seconds of game time left on the running worker boost; 0 when none runs.
    float WorkerBoostRemaining() const;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    // Saving
    static void RestoreFile(const std::string& file, const std::string& why, bool damaged, const std::string& countKey);
    static SaveResult RestoreFromBackup(const std::string& file, const std::string& why, bool setAside, std::string& kept);
    // True when the file now holds its backup's records.
    static bool RestoreDamagedRecord(const std::string& file, const std::string& why);
    static void LogFreshRecord(const std::string& why);
    SaveResult WriteGuarded(const std::string& file, const std::string& countKey, bool callTrigger);
    SaveResult WriteFile(const std::string& file);
    SaveResult WriteProgressFile();
    void ReportWrites(const std::vector<SaveResult>& results);
    void ValidateRecord();
    void SetOutInitialCash();
    void ExtendAmountLists();

    // Registry
    template <class Link>
    std::vector<Handle<Component>> Gather(bool includeInactive) const;
    void CollectStations();
    void NumberMats();
    void NumberWorkers();
    void RebuildUnlockLists();
    void AddDemandIfSold(MyObjectType type);
    void RaiseWorkerCounter(int& counter, bool clearsUpgradeBadge);
    double workerBoostEnd_ = 0;  // scaled time at which the running worker boost ends
    // The mart's player. `required`: the call cannot do its work without one, so a missing player is
    // reported once; the start step only copies numbers to a player that is there.
    PlayerHumanController* Player(bool required) const;
    CanvasManager* Hud() const;
};

template <class Record>
SaveResult ProgressManager::LoadRecord(const std::string& file, const std::string& key, Record& record) {
    SaveStore& store = SaveStore::Instance();
    const nlohmann::json defaults = FieldsToJson(record);
    SaveResult loaded = store.Load(file, key, record);
    if (loaded || loaded.error == SaveError::NotFound) return loaded;
    FieldsFromJson(defaults, record);
    if (RestoreDamagedRecord(file, loaded.message)) {
        loaded = store.KeyExists(file, key) ? store.Load(file, key, record) : SaveResult{};
        if (loaded) return loaded;
        FieldsFromJson(defaults, record);
    }
    LogFreshRecord(loaded.message);
    return loaded;
}
