// Save orchestration: a damaged, short or missing file must be restored from its backup without losing the
// other files or the progress record, a file must never be written below the key count it had, the count
// must move only once a write succeeded, the autosave must follow scaled time, and a full disk must show
// the "Save Failed" screen, let the game go on and lose nothing once space is back.

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/mart/ABMenuController.h"
#include "game/mart/ProgressManager.h"
#include "game/mart/SaveFiles.h"
#include "platform/core/Log.h"
#include "platform/storage/Prefs.h"
#include "platform/services/PublisherSdk.h"
#include "platform/storage/SaveStore.h"
#include "tests/mart/AppTestEnv.h"
#include "tests/mart/ProgressTestDoubles.h"
#include "tests/platform/SaveTestDir.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Each test runs a mart scene over a scratch data folder and compares three views of a save: the
// live store's cache, the files on storage, and the key counts kept in the preferences. Files,
// backups and preferences are laid down first, then NewMart builds a scene, stations are added to
// it, and Open loads. Saving then goes through ProgressManager, and the helpers read the result
// back from the cache or, with a separate reader, from storage. The store, the preferences and the
// screen hook are reached through statics, so SetUp and TearDown open and clear what the next test
// would otherwise inherit.
constexpr const char* kMartFile = "Store2.es3";
constexpr const char* kMatFile = "Mat2.es3";
constexpr const char* kProgressFile = "PMStore2.es3";
// The scene name is part of the key, as in "Mat_A_Store2" and "Tile_Store2" below, so the record
// belongs to the Store2 scene that NewMart builds by default.
constexpr const char* kRecordKey = "ProgressManager_Store2";

class SaveTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetQuiet(true);
        SaveStore::Open(env.Data());
        // Takes the place of the real screen and keeps each call as "title|text", so tests can
        // count the screens and search their wording. The hook is static and captures this
        // fixture, so TearDown has to empty it before the fixture goes.
        ProgressManager::showSaveFailedScreen = [this](const std::string& title, const std::string& text) {
            screens.push_back(title + "|" + text);
        };
    }
    void TearDown() override {
        // The mart was built on a reference to the engine, so it goes first.
        mart.reset();
        engine.reset();
        ProgressManager::showSaveFailedScreen = {};
        GameManager::instance.Reset();
        SaveStore::Open({});
        Log::SetQuiet(false);
    }

    // A mart scene ready for stations; Open() then runs the creation steps.
    PmMartScene& NewMart(const std::string& scene = "Store2", int index = 2) {
        // The old mart goes before the engine it refers to, and the new engine must exist before
        // the new mart. The save store is left open on purpose: calling this twice in one test
        // acts as travel, where unsaved cached records carry over. Relaunch is the way to drop
        // them.
        mart.reset();
        engine.reset();
        engine = std::make_unique<Engine>();
        mart = std::make_unique<PmMartScene>(*engine, scene, index);
        return *mart;
    }
    // The app quits and starts again: preferences read back, a fresh save cache.
    void Relaunch() {
        // Leaves no mart behind, so a test calls NewMart afterwards. Reopening the store is what
        // sets this apart from travel: only what reached storage can be loaded again.
        mart.reset();
        engine.reset();
        env.Relaunch();
        SaveStore::Open(env.Data());
    }

    // Files on storage, written as another run would have left them.
    void WriteFile(const std::string& file, const json& records) {
        // Encodes as the store does but writes straight to storage, so neither the cache nor the
        // key count in the preferences learns of it. Call it before Open, which is when the files
        // are loaded.
        SaveTestDir::WriteText(env.Data() / file, SaveStore::Encode(records));
    }
    void WriteBackup(const std::string& file, const json& records) {
        // The suffix goes after the whole name, giving "Store2.es3.bak".
        SaveTestDir::WriteText(env.Data() / (file + ".bak"), SaveStore::Encode(records));
    }
    static json Record(int level) {
        json r = json::object();
        r["currentLevel"] = level;
        r["currentMatUnlockLevel"] = level;
        return r;
    }
    // What storage holds under a key (null when the file or key is missing).
    json Stored(const std::string& file, const std::string& key) {
        // A second store on the same folder reads what is really on storage, whatever the running
        // store has cached. A null result can still be indexed: the json library turns it into an
        // object and yields null, so a missing record fails the comparison rather than stopping
        // the test run.
        SaveStore reader(env.Data());
        json out;
        if (!reader.Cache(file) || !reader.LoadJson(file, key, out)) return nullptr;
        return out;
    }
    // Counts keys on storage through its own reader. Zero can mean an empty file as well as one
    // that could not be cached.
    size_t StoredKeys(const std::string& file) {
        SaveStore reader(env.Data());
        if (!reader.Cache(file)) return 0;
        return reader.KeyCount(file);
    }
    // Returns the first field of each design event with this name, in the order recorded. Tests
    // use the size to count reports and the text to see which file was meant.
    std::vector<std::string> DesignEvents(const std::string& name) {
        std::vector<std::string> out;
        for (const auto& r : PublisherSdk::Instance().Records())
            if (r.value("event", "") == "design" && r.value("name", "") == name) out.push_back(r["fields"][0]);
        return out;
    }
    // The counterpart of Stored: it asks the live store, so it also sees records that no save has
    // written yet.
    json Cached(const std::string& file, const std::string& key) {
        json out;
        if (!SaveStore::Instance().LoadJson(file, key, out)) return nullptr;
        return out;
    }

    // Members are destroyed in reverse order, so the environment with its data folder outlives the
    // engine, and the engine outlives the mart.
    AppTestEnv env;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<PmMartScene> mart;
    std::vector<std::string> screens;
};

// ---------------------------------------------------------------- First run and the key-count guard

TEST_F(SaveTest, FirstRunCachesNothingAndThePlayersFirstOwnSaveStartsThePlayerFile) {
    PmMartScene& m = NewMart();
    PlayerHumanController* player = m.AddPlayer();
    m.Open();
    engine->Step();
    SaveStore& store = SaveStore::Instance();
    for (const char* f : {SaveFiles::kLegacy, kMartFile, kMatFile, kProgressFile})
        EXPECT_FALSE(store.FileExists(f)) << f;
    // The player's own first save is its start step (the mart's completion record): cached, not yet stored.
    EXPECT_TRUE(store.FileExists(SaveFiles::kPlayer, SaveLocation::Cache));
    EXPECT_FALSE(store.FileExists(SaveFiles::kPlayer, SaveLocation::Storage));
    // The count describes a completed write, and nothing has been written so far.
    EXPECT_FALSE(Prefs::Instance().HasKey(ProgressManager::kPlayerKeyCount));

    m.pm->SaveGame();
    EXPECT_EQ(Stored(kProgressFile, kRecordKey)["currentLevel"], 0);
    EXPECT_EQ(Stored(SaveFiles::kPlayer, "Player")["cashAmount"], 0);
    // The file holds the single key "Player", so its count is 1.
    EXPECT_EQ(Prefs::Instance().GetInt(ProgressManager::kPlayerKeyCount), 1);

    player->Wallet().cashAmount = 9;
    player->SaveData();
    m.pm->SaveGame();
    EXPECT_EQ(Stored(SaveFiles::kPlayer, "Player")["cashAmount"], 9);
    // Saving the wallet again replaces the value under the same key, so the count stays at 1.
    EXPECT_EQ(Prefs::Instance().GetInt(ProgressManager::kPlayerKeyCount), 1);
    EXPECT_TRUE(screens.empty());
    EXPECT_TRUE(DesignEvents("Save Failed").empty());
}

// Pairs a file with the preference that holds its last written key count. The player file has a
// preference name of its own, while the mart and mat files use their file name as the key.
struct GuardedFile {
    const char* file;
    const char* countKey;
};

class ShortFileTest : public SaveTest, public ::testing::WithParamInterface<GuardedFile> {
protected:
    // Builds keys K0 to K(n-1), so Keys(41) holds everything in Keys(40) plus K40, and the two
    // differ only in length.
    static json Keys(int n) {
        json r = json::object();
        for (int i = 0; i < n; ++i) r["K" + std::to_string(i)] = i;
        return r;
    }
    // Every writer that could store the file.
    void Write(ProgressManager& pm) {
        // Held as a std::string so that the comparisons below look at the text. Two plain
        // character pointers would compare addresses, which need not match for equal literals.
        const std::string file = GetParam().file;
        if (file == kMatFile) pm.SaveMatFile();
        else if (file == kMartFile) pm.SaveSceneGame();
        else pm.SavePlayerGame(true);
        // Runs after the file's own writer as well, so that a guard present on only one of the two
        // paths is noticed.
        pm.SaveAllFiles();
    }
};

TEST_P(ShortFileTest, ACopyWithFewerKeysThanLastWrittenIsNeverWritten) {
    WriteFile(GetParam().file, Keys(40));
    // The recorded count is one above what the file holds, so the loaded copy looks as if it had
    // lost a key.
    Prefs::Instance().SetInt(GetParam().countKey, 41);
    const std::string before = SaveTestDir::ReadText(env.Data() / GetParam().file);
    PmMartScene& m = NewMart();
    m.Open();
    engine->Step();
    EXPECT_EQ(SaveStore::Instance().KeyCount(GetParam().file), 40u);  // no backup to restore from
    Write(*m.pm);
    // Comparing the whole text also catches a rewrite that keeps the same forty keys.
    EXPECT_EQ(SaveTestDir::ReadText(env.Data() / GetParam().file), before);
    // The count must not drop to 40 to match the short copy, or the next save would accept that
    // copy as complete.
    EXPECT_EQ(Prefs::Instance().GetInt(GetParam().countKey), 41);
    // Holding back a short copy is not a failed write, so the player is not told that the disk is
    // full.
    EXPECT_TRUE(screens.empty());
}

TEST_P(ShortFileTest, ACopyWithFewerKeysIsRestoredSilentlyFromAFullBackup) {
    WriteFile(GetParam().file, Keys(40));
    WriteBackup(GetParam().file, Keys(41));
    Prefs::Instance().SetInt(GetParam().countKey, 41);
    PmMartScene& m = NewMart();
    m.Open();
    // No step has run yet, so the restore is part of Open. The cache and the file on storage must
    // both have the 41 keys by now.
    EXPECT_EQ(SaveStore::Instance().KeyCount(GetParam().file), 41u);
    EXPECT_EQ(StoredKeys(GetParam().file), 41u);
    // The short file could still be read, so unlike a damaged one it is replaced without a report.
    EXPECT_TRUE(DesignEvents("Save Failed").empty());
    Write(*m.pm);
    EXPECT_EQ(StoredKeys(GetParam().file), 41u);
}

// Test names may hold only letters, digits and underscores, so the name function cuts at the first
// dot: "Store2.es3" becomes "Store2".
INSTANTIATE_TEST_SUITE_P(Files, ShortFileTest,
                         ::testing::Values(GuardedFile{"Player.es3", "NumSaveKeysPlayers"},
                                           GuardedFile{"Store2.es3", "Store2.es3"}, GuardedFile{"Mat2.es3", "Mat2.es3"}),
                         [](const ::testing::TestParamInfo<GuardedFile>& info) {
                             std::string n = info.param.file;
                             return n.substr(0, n.find('.'));
                         });

// ---------------------------------------------------------------- Damaged files

class DamagedFileTest : public SaveTest, public ::testing::WithParamInterface<const char*> {
protected:
    // Every file whole, "main" on storage and "backup" in its backup; the record at level 7, 5 in the backup.
    void WriteAll() {
        for (const char* f : {SaveFiles::kLegacy, SaveFiles::kPlayer, kMartFile, kMatFile, kProgressFile}) {
            // The marker tells which copy was loaded, since the two are otherwise alike apart from
            // the level in the progress file.
            json main = {{"Marker", "main"}}, backup = {{"Marker", "backup"}};
            if (std::string(f) == kProgressFile) {
                main[kRecordKey] = Record(7);
                backup[kRecordKey] = Record(5);
            }
            WriteFile(f, main);
            WriteBackup(f, backup);
        }
    }
};

TEST_P(DamagedFileTest, IsRestoredFromItsOwnBackupAndTheOtherFilesStillLoad) {
    WriteAll();
    // As a std::string it compares by text with the file names in the loop below.
    const std::string damaged = GetParam();
    // A save cut off in the middle of a key, as an interrupted write could leave it. It starts
    // like a real one but is not complete JSON.
    SaveTestDir::WriteText(env.Data() / damaged, "{\"format\": \"plumbury-save\", \"records\": {\"Mar");
    PmMartScene& m = NewMart();
    m.Open();
    for (const char* f : {SaveFiles::kLegacy, SaveFiles::kPlayer, kMartFile, kMatFile, kProgressFile})
        EXPECT_EQ(Cached(f, "Marker"), f == damaged ? "backup" : "main") << f;
    // The level comes from the progress file alone, so it falls back to 5 only when that file is
    // the damaged one. Damage to another file must leave it at 7.
    EXPECT_EQ(m.pm->currentLevel, damaged == kProgressFile ? 5 : 7);
    // One report for the one damaged file. A second would mean that a whole file had been taken
    // for damaged too.
    ASSERT_EQ(DesignEvents("Save Failed").size(), 1u);
    EXPECT_NE(DesignEvents("Save Failed")[0].find(damaged), std::string::npos);
    EXPECT_TRUE(DesignEvents("Restore Save Failed").empty());
    // Restoring only the cache would leave the damaged text on storage for the next start to trip
    // over.
    EXPECT_EQ(Stored(damaged, "Marker"), "backup");  // storage holds a whole file again
}

INSTANTIATE_TEST_SUITE_P(Files, DamagedFileTest,
                         ::testing::Values("SaveFile.es3", "Player.es3", "Store2.es3", "Mat2.es3", "PMStore2.es3"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             std::string n = info.param;
                             return n.substr(0, n.find('.'));
                         });

TEST_F(SaveTest, ADamagedFileWithoutBackupIsKeptAsideAndWrittenAfresh) {
    WriteFile(kProgressFile, {{kRecordKey, Record(7)}});
    // No backup is written beside it, so the restore has nothing to work with and both events are
    // expected below.
    SaveTestDir::WriteText(env.Data() / "Player.es3", "not a save file");
    PmMartScene& m = NewMart();
    PlayerHumanController* player = m.AddPlayer();
    m.Open();
    EXPECT_EQ(DesignEvents("Save Failed").size(), 1u);
    EXPECT_EQ(DesignEvents("Restore Save Failed").size(), 1u);
    // The unreadable text is kept under a new name, so writing a fresh player file does not
    // destroy it.
    EXPECT_EQ(SaveTestDir::ReadText(env.Data() / "Player.es3.corrupt"), "not a save file");
    EXPECT_EQ(m.pm->currentLevel, 7);  // the progress file after it still loaded
    player->Wallet().cashAmount = 4;
    player->SaveData();
    m.pm->SaveGame();
    // No key count was set for the player file in this test, so the guard does not hold back a new
    // file with few keys.
    EXPECT_EQ(Stored("Player.es3", "Player")["cashAmount"], 4);
}

// ---------------------------------------------------------------- Legacy take-over

TEST_F(SaveTest, ARecordOnlyInTheLegacyFileIsCopiedIntoTheProgressFile) {
    WriteFile(SaveFiles::kLegacy, {{kRecordKey, Record(3)}});
    PmMartScene& m = NewMart();
    m.Open();
    EXPECT_EQ(m.pm->currentLevel, 3);
    // Open copies the record into the cache only. Storage has no progress record until SavePMFile
    // writes one.
    EXPECT_EQ(Cached(kProgressFile, kRecordKey)["currentLevel"], 3);
    EXPECT_EQ(Stored(kProgressFile, kRecordKey), nullptr);
    m.pm->SavePMFile();
    EXPECT_EQ(Stored(kProgressFile, kRecordKey)["currentLevel"], 3);
    // The legacy file is never written.
    EXPECT_FALSE(fs::exists(env.Data() / "SaveFile.es3.bak"));
}

TEST_F(SaveTest, TheProgressFilesRecordComesBeforeTheMartFilesAndTheLegacyOnes) {
    // Each file holds a different level, so the level read after Open names the file it came from.
    WriteFile(SaveFiles::kLegacy, {{kRecordKey, Record(1)}});
    WriteFile(kMartFile, {{kRecordKey, Record(2)}});
    WriteFile(kProgressFile, {{kRecordKey, Record(3)}});
    PmMartScene& m = NewMart();
    m.Open();
    EXPECT_EQ(m.pm->currentLevel, 3);
}

TEST_F(SaveTest, AmountListsGrowToTheStationsAndOddValuesAreMended) {
    json record = Record(2);
    // One amount for three shelves: the stored 4 must stay with the first shelf and the other two
    // start at 0.
    record["shelfAmountList"] = {4};
    record["currentNumberOfShelves"] = -3;
    WriteFile(kProgressFile, {{kRecordKey, record}});
    PmMartScene& m = NewMart();
    // The stations are added before Open because the lists are sized to the stations found there.
    for (const char* s : {"Shelf_1", "Shelf_2", "Shelf_3"}) m.AddShelf(s);
    m.AddFactory("Machine_1");
    m.Open();
    EXPECT_EQ(m.pm->shelfAmountList, (std::vector<int>{4, 0, 0}));
    // The record has no list for machines at all, so the list is made from nothing with one zero
    // for the one machine. With no cash desks, theirs stays empty.
    EXPECT_EQ(m.pm->factoryOutputAmountList, (std::vector<int>{0}));
    EXPECT_TRUE(m.pm->cashierDeskAmountList.empty());
    // The stored count of -3 is brought up to 0.
    EXPECT_EQ(m.pm->currentNumberOfShelves, 0);
    // Index 7 lies past the three shelves and has to read as 0 rather than reach outside the list.
    EXPECT_EQ(m.pm->GetShelfAmount(7), 0);
}

// ---------------------------------------------------------------- Autosave

TEST_F(SaveTest, TheAutosaveRunsEverySixtySecondsOfScaledTimeAndWaitsWhilePaused) {
    PmMartScene& m = NewMart();
    auto* listener = m.Add("Listener", m.root)->AddComponent<PmSaveListener>();
    m.Open();
    engine->StepSeconds(59);
    EXPECT_EQ(listener->startSaving, 0);
    // With the time scale at 0 the next 120 seconds add nothing to the timer, which stays at 59.
    engine->SetTimeScale(0);  // a rewarded video
    engine->StepSeconds(120);
    EXPECT_EQ(listener->startSaving, 0);
    engine->SetTimeScale(1);
    // Scaled time is now 59 + 1.2 = 60.2 seconds, just past the first interval.
    engine->StepSeconds(1.2);
    EXPECT_EQ(listener->startSaving, 1);
    // The second interval runs from the first save at about 60, so it stands near 58.2 here. The
    // 2.2 seconds that follow take it to about 60.4 and bring the second save.
    engine->StepSeconds(58);
    EXPECT_EQ(listener->startSaving, 1);
    engine->StepSeconds(2.2);
    EXPECT_EQ(listener->startSaving, 2);
}

// Closing the window used to lose everything since the last autosave: a quit saves as the autosave does.
TEST_F(SaveTest, AQuitBeforeTheFirstAutosaveSavesAsTheAutosaveDoes) {
    ProgressManager::SaveBeforeQuit();  // no mart yet: nothing to save, nothing breaks
    PmMartScene& m = NewMart();
    auto* listener = m.Add("Listener", m.root)->AddComponent<PmSaveListener>();
    m.Open();
    engine->StepSeconds(10);
    // Changed in memory only, so the level can reach storage only if the quit gathers the current
    // state itself.
    m.pm->currentLevel = 4;
    ASSERT_FALSE(fs::exists(env.Data() / kProgressFile));
    ProgressManager::SaveBeforeQuit();
    // The listener is asked to save once, as in an autosave, so stations can hand over their
    // records before the files are written.
    EXPECT_EQ(listener->startSaving, 1);
    EXPECT_EQ(Stored(kProgressFile, kRecordKey)["currentLevel"], 4);
}

TEST_F(SaveTest, TheAutosaveWritesTheMatFileOnlyWhenMarkedAndNeverTheMartFile) {
    PmMartScene& m = NewMart();
    m.AddStation<PmMat>("Mat_A");
    // Keeps its value in the mart file, so there is something that an unwanted write of that file
    // would store.
    m.Add("Tile", m.pmObject)->AddComponent<PmMartFileStation>()->value = 3;
    m.Open();
    engine->Step();
    m.pm->SaveGame();
    EXPECT_TRUE(fs::exists(env.Data() / kProgressFile));
    EXPECT_FALSE(fs::exists(env.Data() / kMatFile));
    EXPECT_FALSE(fs::exists(env.Data() / kMartFile));
    m.pm->ShouldSaveMatFile();
    m.pm->SaveGame();
    EXPECT_TRUE(fs::exists(env.Data() / kMatFile));
    // The write clears the mark, so later autosaves skip the mat file until something marks it
    // again.
    EXPECT_FALSE(m.pm->shouldSaveMatFile);
    EXPECT_FALSE(fs::exists(env.Data() / kMartFile));
    // The mart file is written only when asked for directly. The value lands under the object's
    // name joined with the scene's.
    m.pm->SaveSceneGame();
    EXPECT_EQ(Stored(kMartFile, "Tile_Store2"), 3);
}

TEST_F(SaveTest, APaidMatsSaveWritesEveryFileWithTheNewLevels) {
    PmMartScene& m = NewMart();
    PlayerHumanController* player = m.AddPlayer();
    auto* mat = m.AddStation<PmMat>("Mat_A");
    mat->objectTypeReq = 10;
    m.Add("Tile", m.pmObject)->AddComponent<PmMartFileStation>();
    m.Open();
    engine->Step();
    player->SaveData();
    m.pm->SaveGame();  // every station's record is in the cache now
    player->Wallet().cashAmount = 15;
    m.pm->ShouldSaveMatFile();
    // The payment is made by hand because the test completes the mat directly: 15 - 10 leaves the
    // 5 expected in the player file.
    player->Wallet().cashAmount -= 10;
    mat->Complete();
    EXPECT_EQ(Stored(kMatFile, "Mat_A_Store2")["isCompletedAndShouldBeTurnedOff"], true);
    EXPECT_EQ(Stored("Player.es3", "Player")["cashAmount"], 5);
    EXPECT_NE(Stored(kMartFile, "Tile_Store2"), nullptr);
    // The record's new levels are written with the mat, not only at the next autosave.
    EXPECT_EQ(Stored(kProgressFile, kRecordKey)["currentMatUnlockLevel"], 1);
    EXPECT_EQ(Stored(kProgressFile, kRecordKey)["currentLevel"], 1);
    EXPECT_FALSE(m.pm->shouldSaveMatFile);
    // The timer starts over after this full save, so the next autosave is a whole interval away.
    EXPECT_EQ(m.pm->_currentSaveGameTimer, 0);
}

// ---------------------------------------------------------------- Initial cash

struct PileCase {
    const char* name;
    std::vector<bool> flags;  // preference of each pile; absent when true
    bool recordFinished;
    // Runs parallel to flags, one expected state for each pile, so both lists need the same
    // length.
    std::vector<bool> active;
    bool finished;
    bool stillNeedsToSave;
};

class InitialCashTest : public SaveTest, public ::testing::WithParamInterface<PileCase> {};

TEST_P(InitialCashTest, PilesShowByTheirFlagsUntilTheFirstCashIsDone) {
    const PileCase& c = GetParam();
    if (c.recordFinished) {
        json r = Record(0);
        // This exact spelling, brackets included, is the key in the stored record. It is read back
        // under the same name at the end.
        r["<hasFinishedCollectingFirstCash>k__BackingField"] = true;
        WriteFile(kProgressFile, {{kRecordKey, r}});
    }
    for (size_t i = 0; i < c.flags.size(); ++i)
        if (!c.flags[i]) Prefs::Instance().SetFlag("InitialCash_" + std::to_string(i), false);
    PmMartScene& m = NewMart();
    std::vector<GameObject*> piles;
    for (size_t i = 0; i < c.flags.size(); ++i) {
        piles.push_back(m.Add("InitialCash_" + std::to_string(i), m.root));
        // The list has to be filled before Open, which decides there which piles to show.
        m.pm->initialCashList.emplace_back(piles.back());
    }
    m.Open();
    for (size_t i = 0; i < piles.size(); ++i) EXPECT_EQ(piles[i]->ActiveSelf(), c.active[i]) << i;
    EXPECT_EQ(m.pm->hasFinishedCollectingFirstCash, c.finished);
    m.pm->SaveGame();
    EXPECT_EQ(Stored(kProgressFile, kRecordKey)["stillNeedsToSaveInitialCash"], c.stillNeedsToSave);
    EXPECT_EQ(Stored(kProgressFile, kRecordKey)["<hasFinishedCollectingFirstCash>k__BackingField"], c.finished);
}

// In "SomeTaken" one remaining pile keeps the first cash unfinished. In "RecordSaysDone" the
// record wins over flags that would still show both piles. The initial cash still needs saving
// exactly in the two cases that are not finished.
INSTANTIATE_TEST_SUITE_P(
    Piles, InitialCashTest,
    ::testing::Values(PileCase{"FreshMart", {true, true, true}, false, {true, true, true}, false, true},
                      PileCase{"SomeTaken", {false, true, false}, false, {false, true, false}, false, true},
                      // All taken before the record was saved: the flags alone tell it.
                      PileCase{"AllTakenBeforeTheFirstSave", {false, false, false}, false, {false, false, false}, true, false},
                      PileCase{"RecordSaysDone", {true, true}, true, {false, false}, true, false}),
    [](const ::testing::TestParamInfo<PileCase>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- Full disk

TEST_F(SaveTest, AFullDiskShowsSaveFailedTheGameGoesOnAndTheNextSaveAfterSpaceIsBackHasEverything) {
    PmMartScene& m = NewMart();
    PlayerHumanController* player = m.AddPlayer();
    m.Open();
    // Shortens the autosave interval to half a second, so that each 0.6 second stretch below takes
    // in one autosave.
    m.pm->_saveGameTimer = 0.5f;
    player->Wallet().cashAmount = 10;
    player->SaveData();
    engine->StepSeconds(0.6);
    ASSERT_EQ(Stored("Player.es3", "Player")["cashAmount"], 10);
    ASSERT_EQ(Prefs::Instance().GetInt(ProgressManager::kPlayerKeyCount), 1);

    // Far more failures than the autosaves below can use up, so the disk stays full until the
    // count is set back to 0.
    SaveStore::Instance().FailNextWrites(1000);
    // SaveData is not called after this change, so the 25 must be picked up by the autosave
    // itself.
    player->Wallet().cashAmount = 25;
    // A new record in the player file while the disk is full: its count must not be recorded yet.
    ASSERT_TRUE(SaveStore::Instance().SaveValue("Player.es3", "MyObjectManager", 1));
    engine->StepSeconds(0.6);
    ASSERT_EQ(screens.size(), 1u);
    const std::string prefix = "Save Failed|Disk could be full. Please free up some space to save progress. ";
    // Searching backwards from position 0 can match only at the very start, so this checks that
    // the text begins with the prefix.
    EXPECT_EQ(screens[0].rfind(prefix, 0), 0u) << screens[0];
    EXPECT_NE(screens[0].find("Player.es3"), std::string::npos) << screens[0];
    EXPECT_GT(screens[0].size(), prefix.size());
    EXPECT_EQ(Stored("Player.es3", "Player")["cashAmount"], 10);
    // The cache now has two keys but storage still has one. A count of 2 recorded here would make
    // the good file on storage look short at the next start.
    EXPECT_EQ(Prefs::Instance().GetInt(ProgressManager::kPlayerKeyCount), 1);

    engine->StepSeconds(2);  // the game goes on, each autosave trying again
    // Two seconds hold about four intervals of 0.5, so with the first screen at least three must
    // have been shown.
    EXPECT_GE(screens.size(), 3u);
    player->Wallet().cashAmount = 30;

    SaveStore::Instance().FailNextWrites(0);
    const size_t shown = screens.size();
    engine->StepSeconds(0.6);
    EXPECT_EQ(screens.size(), shown);
    EXPECT_EQ(Stored("Player.es3", "Player")["cashAmount"], 30);
    // The write succeeded, so the count moves to 2 for "Player" and "MyObjectManager". The record
    // added while the disk was full was not lost.
    EXPECT_EQ(Prefs::Instance().GetInt(ProgressManager::kPlayerKeyCount), 2);
}

TEST_F(SaveTest, TravellingWhileTheDiskIsFullKeepsTheUnsavedCopyForTheNextMart) {
    PmMartScene& m = NewMart();
    PlayerHumanController* player = m.AddPlayer();
    m.Open();
    player->Wallet().cashAmount = 10;
    player->SaveData();
    m.pm->SaveGame();
    SaveStore::Instance().FailNextWrites(1000);
    player->Wallet().cashAmount = 40;
    m.pm->SaveGame();  // the travel step's save
    ASSERT_FALSE(screens.empty());

    // Replaces the scene but not the save store. Storage still says 10, so the 40 can come only
    // from the cached copy that was never written.
    PmMartScene& next = NewMart("Store3", 3);
    PlayerHumanController* arrived = next.AddPlayer();
    next.Open();
    EXPECT_EQ(arrived->Wallet().cashAmount, 40);
    SaveStore::Instance().FailNextWrites(0);
    next.pm->SaveGame();
    EXPECT_EQ(Stored("Player.es3", "Player")["cashAmount"], 40);
}

// ---------------------------------------------------------------- Test menu

TEST_F(SaveTest, DeletingTheMartRemovesItsFilesAndCountsAndNothingWritesThemBack) {
    PmMartScene& m = NewMart();
    PlayerHumanController* player = m.AddPlayer();
    m.AddStation<PmMat>("Mat_A");
    m.Add("Tile", m.pmObject)->AddComponent<PmMartFileStation>();
    m.Open();
    engine->Step();
    player->SaveData();
    m.pm->SaveGame();
    // SaveGame leaves the mart file alone, so this call is needed for all three files to exist
    // before the deletion.
    m.pm->SaveAllFiles();
    for (const char* f : {kMartFile, kMatFile, kProgressFile}) {
        ASSERT_TRUE(fs::exists(env.Data() / f)) << f;
    }
    ASSERT_TRUE(Prefs::Instance().HasKey(kMatFile));

    m.pm->DeleteCurrentMartData();
    EXPECT_TRUE(m.pm->martJustGotDeleted);
    for (const char* f : {kMartFile, kMatFile, kProgressFile}) {
        EXPECT_FALSE(fs::exists(env.Data() / f)) << f;
        EXPECT_FALSE(SaveStore::Instance().FileExists(f)) << f;
        EXPECT_FALSE(Prefs::Instance().HasKey(f)) << f;
    }
    // Both ways of saving run in the scene that is still open, whose stations could otherwise put
    // their records straight back.
    m.pm->SaveGame();
    m.pm->SaveAllFiles();
    for (const char* f : {kMartFile, kMatFile, kProgressFile}) EXPECT_FALSE(fs::exists(env.Data() / f)) << f;
    // The wallet belongs to the player and not to the mart, so its file survives.
    EXPECT_TRUE(fs::exists(env.Data() / "Player.es3"));

    Relaunch();
    PmMartScene& again = NewMart();
    again.Open();
    EXPECT_EQ(again.pm->currentLevel, 0);
    EXPECT_FALSE(again.pm->martJustGotDeleted);
}

TEST_F(SaveTest, TheTestMenusDeleteStartsTheMartFreshAndTheNextAutosaveDoesNotBringItBack) {
    // Guards against a deletion undone by the cached copies at the next autosave, or by a backup at the
    // next start.
    PmMartScene& m = NewMart();
    PlayerHumanController* player = m.AddPlayer();
    m.AddStation<PmMat>("Mat_A");
    ABMenuController* menu = m.Add("TestMenu")->AddComponent<ABMenuController>();
    m.Open();
    engine->Step();
    m.pm->currentLevel = 4;
    player->SaveData();
    m.pm->SaveGame();
    m.pm->SaveAllFiles();
    m.pm->SaveGame();  // a second write leaves backups behind
    ASSERT_EQ(Stored(kProgressFile, kRecordKey)["currentLevel"], 4);

    menu->OnPressDeleteMartSaveFile();
    // 61 * 60 steps at 60 a second make 61 seconds, one more than the autosave interval.
    for (int i = 0; i < 61 * 60; ++i) engine->Step();  // past the next autosave
    m.pm->SaveAllFiles();
    for (const char* f : {kMartFile, kMatFile, kProgressFile}) {
        EXPECT_FALSE(fs::exists(env.Data() / f)) << f;
        // A backup left behind would be enough to restore the deleted mart, so it has to go with
        // its file.
        EXPECT_FALSE(fs::exists(env.Data() / (std::string(f) + ".bak"))) << f;
    }

    Relaunch();
    PmMartScene& again = NewMart();
    again.Open();
    EXPECT_EQ(again.pm->currentLevel, 0);
}

// Every failed write used to read as a full disk; the screen keeps those words, and its {0} names the cause
// the system gave, so a read-only folder or a missing permission tells itself apart.
TEST_F(SaveTest, SaveFailedNamesTheCauseOfTheFailedWrite) {
    PmMartScene& m = NewMart();
    m.Open();
    for (int error : {EACCES, EROFS}) {
        // Cleared for each error, so the count of one below refers to this round alone.
        screens.clear();
        SaveStore::Instance().FailNextWrites(10, error);
        m.pm->SaveGame();
        ASSERT_EQ(screens.size(), 1u);
        // The expected text comes from the same system call table as the cause, so the test does
        // not depend on how a platform words the error.
        EXPECT_NE(screens[0].find(std::strerror(error)), std::string::npos) << screens[0];
        EXPECT_NE(screens[0].find(kProgressFile), std::string::npos) << screens[0];
    }
}

}  // namespace
