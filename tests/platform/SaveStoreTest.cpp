#include "platform/storage/SaveStore.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "tests/platform/SaveTestDir.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {
enum class Aisle { Fruit, Dairy, Frozen };
}  // namespace
PLUMBURY_ENUM_NAMES(Aisle, "Fruit", "Dairy", "Frozen");

namespace {
struct ShelfState {
    int level = 1;
    float fill = 0;
    void Fields(FieldVisitor& v) {
        v("level", level);
        v("fill", fill);
    }
    bool operator==(const ShelfState&) const = default;
};

struct MartRecord {
    int cash = 0;
    int64_t lifetimeCash = 0;
    float speed = 1;
    bool unlocked = false;
    std::string name = "Store1";
    Aisle aisle = Aisle::Fruit;
    std::vector<int> sold;
    ShelfState shelf;
    void Fields(FieldVisitor& v) {
        v("cash", cash);
        v("lifetimeCash", lifetimeCash);
        v("speed", speed);
        v("unlocked", unlocked);
        v("name", name);
        v("aisle", aisle);
        v("sold", sold);
        v("shelf", shelf);
    }
    bool operator==(const MartRecord&) const = default;
};

MartRecord Changed() {
    MartRecord r;
    r.cash = -1250;
    r.lifetimeCash = 9'000'000'000'123LL;
    r.speed = 0.1f;  // not exact in binary: must still come back bit for bit
    r.unlocked = true;
    r.name = "Caf\xC3\xA9 \"north\" \\ aisle";
    r.aisle = Aisle::Frozen;
    r.sold = {0, 7, -3, 2147483647};
    r.shelf = {4, 0.75f};
    return r;
}

constexpr const char* kPlayer = "Player.es3";

class SaveStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.Made());
        Log::SetQuiet(true);
        Log::ClearKept();
    }
    void TearDown() override { Log::SetQuiet(false); }

    fs::path DataFile(const std::string& name) const { return dir.Data() / name; }
    // Writes a record into a file on storage through a separate store, as an earlier run would have.
    void StoreEarlier(const std::string& file, MartRecord record) {
        SaveStore earlier(dir.Data());
        ASSERT_TRUE(earlier.Save(file, "Player", record));
        ASSERT_TRUE(earlier.Store(file));
    }

    SaveTestDir dir;
};

// Records: every field kind must come back unchanged through the file, or saves silently lose progress.
TEST_F(SaveStoreTest, RecordRoundTripsThroughStorage) {
    MartRecord saved = Changed();
    StoreEarlier(kPlayer, saved);

    SaveStore store(dir.Data());
    ASSERT_TRUE(store.Cache(kPlayer));
    MartRecord loaded;
    SaveResult r = store.Load(kPlayer, "Player", loaded);
    ASSERT_TRUE(r) << r.message;
    EXPECT_EQ(loaded, saved);
}

// Loaders must work from text alone, so that higher layers can test their records without a disk.
TEST_F(SaveStoreTest, RecordRoundTripsThroughTextWithoutDisk) {
    MartRecord saved = Changed();
    std::string text = SaveStore::Encode(json{{"Player", FieldsToJson(saved)}});

    SaveStore store;  // no data directory at all
    ASSERT_TRUE(store.CacheFromText(kPlayer, text));
    MartRecord loaded;
    ASSERT_TRUE(store.Load(kPlayer, "Player", loaded));
    EXPECT_EQ(loaded, saved);

    json doc = json::parse(text);
    EXPECT_EQ(doc["format"], "plumbury-save");
    EXPECT_EQ(doc["version"], SaveStore::kFormatVersion);
}

// A record written by an older version lacks newer fields; those must keep their defaults, not zero out.
TEST_F(SaveStoreTest, MissingFieldsAndKeysKeepDefaults) {
    SaveStore store;
    ASSERT_TRUE(store.CacheFromText(kPlayer, SaveStore::Encode(json{{"Player", {{"cash", 42}}}})));
    MartRecord loaded;
    ASSERT_TRUE(store.Load(kPlayer, "Player", loaded));
    MartRecord expected;
    expected.cash = 42;
    EXPECT_EQ(loaded, expected);

    MartRecord untouched = Changed();
    SaveResult missing = store.Load(kPlayer, "NoSuchKey", untouched);
    EXPECT_EQ(missing.error, SaveError::NotFound);
    EXPECT_EQ(untouched, Changed());
}

// A field of the wrong shape must be reported as damage, and must not stop the other fields loading.
TEST_F(SaveStoreTest, WrongShapedFieldIsCorruptAndOthersStillLoad) {
    SaveStore store;
    ASSERT_TRUE(store.CacheFromText(
        kPlayer, SaveStore::Encode(json{{"Player", {{"cash", "lots"}, {"speed", 2.5}}}, {"Flat", 3}})));
    MartRecord loaded;
    SaveResult r = store.Load(kPlayer, "Player", loaded);
    EXPECT_TRUE(r.IsCorrupt());
    EXPECT_NE(r.message.find("cash"), std::string::npos) << r.message;
    EXPECT_EQ(loaded.cash, 0);
    EXPECT_EQ(loaded.speed, 2.5f);

    EXPECT_TRUE(store.Load(kPlayer, "Flat", loaded).IsCorrupt());  // a bare number is not a record
}

// Single values: save code stores counters, flags and lists under keys of their own.
TEST_F(SaveStoreTest, SingleValuesRoundTrip) {
    SaveStore store(dir.Data());
    const std::vector<int> sold{3, 0, 12};
    const std::map<std::string, int> demand{{"Apple", 3}, {"Milk", 1}};
    ASSERT_TRUE(store.SaveValue("Car1.es3", "count", 17, SaveLocation::Storage));
    ASSERT_TRUE(store.SaveValue("Car1.es3", "ratio", 0.3f, SaveLocation::Storage));
    ASSERT_TRUE(store.SaveValue("Car1.es3", "label", std::string("van"), SaveLocation::Storage));
    ASSERT_TRUE(store.SaveValue("Car1.es3", "done", true, SaveLocation::Storage));
    ASSERT_TRUE(store.SaveValue("Car1.es3", "sold", sold, SaveLocation::Storage));
    ASSERT_TRUE(store.SaveValue("Car1.es3", "demand", demand, SaveLocation::Storage));

    SaveStore later(dir.Data());
    int count = 0;
    float ratio = 0;
    std::string label;
    bool done = false;
    std::vector<int> soldBack;
    std::map<std::string, int> demandBack;
    EXPECT_TRUE(later.LoadValue("Car1.es3", "count", count, SaveLocation::Storage));
    EXPECT_TRUE(later.LoadValue("Car1.es3", "ratio", ratio, SaveLocation::Storage));
    EXPECT_TRUE(later.LoadValue("Car1.es3", "label", label, SaveLocation::Storage));
    EXPECT_TRUE(later.LoadValue("Car1.es3", "done", done, SaveLocation::Storage));
    EXPECT_TRUE(later.LoadValue("Car1.es3", "sold", soldBack, SaveLocation::Storage));
    EXPECT_TRUE(later.LoadValue("Car1.es3", "demand", demandBack, SaveLocation::Storage));
    EXPECT_EQ(count, 17);
    EXPECT_EQ(ratio, 0.3f);
    EXPECT_EQ(label, "van");
    EXPECT_TRUE(done);
    EXPECT_EQ(soldBack, sold);
    EXPECT_EQ(demandBack, demand);
}

// A stored value of another type or out of range must not be converted into a plausible wrong number.
struct MismatchCase {
    const char* name;
    json stored;
    int asType;  // 0 int, 1 unsigned, 2 bool, 3 int list, 4 text
};

class SaveStoreMismatchTest : public ::testing::TestWithParam<MismatchCase> {};

TEST_P(SaveStoreMismatchTest, WrongTypeIsCorruptAndLeavesTheTargetAlone) {
    const MismatchCase& c = GetParam();
    SaveStore store;
    ASSERT_TRUE(store.SaveJson(kPlayer, "v", c.stored));
    SaveResult r;
    switch (c.asType) {
        case 0: { int v = 5; r = store.LoadValue(kPlayer, "v", v); EXPECT_EQ(v, 5); break; }
        case 1: { unsigned v = 5; r = store.LoadValue(kPlayer, "v", v); EXPECT_EQ(v, 5u); break; }
        case 2: { bool v = true; r = store.LoadValue(kPlayer, "v", v); EXPECT_TRUE(v); break; }
        case 3: { std::vector<int> v{9}; r = store.LoadValue(kPlayer, "v", v); EXPECT_EQ(v, std::vector<int>{9}); break; }
        default: { std::string v = "keep"; r = store.LoadValue(kPlayer, "v", v); EXPECT_EQ(v, "keep"); break; }
    }
    EXPECT_TRUE(r.IsCorrupt()) << r.message;
}

INSTANTIATE_TEST_SUITE_P(SaveStoreValues, SaveStoreMismatchTest,
                         ::testing::Values(MismatchCase{"TextAsInt", "12", 0},
                                           MismatchCase{"FractionAsInt", 1.5, 0},
                                           MismatchCase{"TooBigForInt", 3'000'000'000LL, 0},
                                           MismatchCase{"NegativeAsUnsigned", -1, 1},
                                           MismatchCase{"NumberAsBool", 1, 2},
                                           MismatchCase{"MixedList", json::array({1, "a"}), 3},
                                           MismatchCase{"FractionInList", json::array({1, 2.5}), 3},
                                           MismatchCase{"NumberAsText", 7, 4}),
                         [](const auto& info) { return std::string(info.param.name); });

// Keys: the foundation's key-count guard depends on exact counts of the cached copy.
TEST_F(SaveStoreTest, KeysAreListedAndCounted) {
    SaveStore store;
    MartRecord r;
    ASSERT_TRUE(store.Save("Store1.es3", "Shelf_2", r));
    ASSERT_TRUE(store.Save("Store1.es3", "Desk_1", r));
    ASSERT_TRUE(store.Save("Store1.es3", "Shelf_10", r));
    ASSERT_TRUE(store.Save("Store1.es3", "Desk_1", r));  // same key again: no new key

    EXPECT_EQ(store.Keys("Store1.es3"), (std::vector<std::string>{"Desk_1", "Shelf_10", "Shelf_2"}));
    EXPECT_EQ(store.KeyCount("Store1.es3"), 3u);
    EXPECT_TRUE(store.KeyExists("Store1.es3", "Shelf_10"));
    EXPECT_FALSE(store.KeyExists("Store1.es3", "Shelf_1"));
    EXPECT_EQ(store.KeyCount("Mat1.es3"), 0u);
    EXPECT_TRUE(store.Keys("Mat1.es3").empty());
    EXPECT_FALSE(store.KeyExists("Mat1.es3", "Shelf_10"));
}

// Cached style: saving into the cache must not reach the disk until the file is stored.
TEST_F(SaveStoreTest, SavingIntoTheCacheLeavesStorageAlone) {
    SaveStore store(dir.Data());
    ASSERT_TRUE(store.Cache(kPlayer));  // first run: nothing on storage, nothing cached
    EXPECT_FALSE(store.FileExists(kPlayer));

    MartRecord r;
    r.cash = 10;
    ASSERT_TRUE(store.Save(kPlayer, "Player", r));
    EXPECT_TRUE(store.FileExists(kPlayer));
    EXPECT_FALSE(store.FileExists(kPlayer, SaveLocation::Storage));
    EXPECT_FALSE(fs::exists(DataFile(kPlayer)));

    ASSERT_TRUE(store.Store(kPlayer));
    EXPECT_TRUE(store.FileExists(kPlayer, SaveLocation::Storage));

    r.cash = 20;
    ASSERT_TRUE(store.Save(kPlayer, "Player", r));
    MartRecord onDisk, inCache;
    ASSERT_TRUE(store.Load(kPlayer, "Player", onDisk, SaveLocation::Storage));
    ASSERT_TRUE(store.Load(kPlayer, "Player", inCache));
    EXPECT_EQ(onDisk.cash, 10);
    EXPECT_EQ(inCache.cash, 20);
}

// Caching again replaces the copy with storage; a failed cache must keep the copy it had.
TEST_F(SaveStoreTest, CachingAgainReloadsAndAFailedCacheKeepsTheCopy) {
    MartRecord earlier;
    earlier.cash = 5;
    StoreEarlier(kPlayer, earlier);

    SaveStore store(dir.Data());
    ASSERT_TRUE(store.Cache(kPlayer));
    MartRecord r;
    r.cash = 99;
    ASSERT_TRUE(store.Save(kPlayer, "Player", r));
    ASSERT_TRUE(store.Cache(kPlayer));
    ASSERT_TRUE(store.Load(kPlayer, "Player", r));
    EXPECT_EQ(r.cash, 5);

    SaveTestDir::WriteText(DataFile(kPlayer), "{\"format\": \"plumbury-save\", \"vers");
    EXPECT_TRUE(store.Cache(kPlayer).IsCorrupt());
    EXPECT_TRUE(store.KeyExists(kPlayer, "Player"));

    EXPECT_EQ(store.Store("Mat1.es3").error, SaveError::NotFound);  // nothing cached to store
}

// Backups: a damaged file must come back from its backup, and its cached copy with it.
TEST_F(SaveStoreTest, CorruptFileIsRestoredFromBackup) {
    SaveStore store(dir.Data());
    MartRecord good = Changed();
    ASSERT_TRUE(store.Save(kPlayer, "Player", good));
    ASSERT_TRUE(store.Store(kPlayer));
    ASSERT_TRUE(store.CreateBackup(kPlayer));
    EXPECT_TRUE(fs::exists(DataFile("Player.es3.bak")));

    std::string text = SaveTestDir::ReadText(DataFile(kPlayer));
    SaveTestDir::WriteText(DataFile(kPlayer), text.substr(0, text.size() / 2));  // torn by a bad disk
    SaveStore next(dir.Data());
    EXPECT_TRUE(next.Cache(kPlayer).IsCorrupt());
    EXPECT_FALSE(next.FileExists(kPlayer));

    ASSERT_TRUE(next.RestoreBackup(kPlayer));
    ASSERT_TRUE(next.Cache(kPlayer));
    MartRecord loaded;
    ASSERT_TRUE(next.Load(kPlayer, "Player", loaded));
    EXPECT_EQ(loaded, good);

    // Restoring over a cached copy reloads it.
    MartRecord changed;
    ASSERT_TRUE(next.Save(kPlayer, "Player", changed));
    ASSERT_TRUE(next.RestoreBackup(kPlayer));
    ASSERT_TRUE(next.Load(kPlayer, "Player", loaded));
    EXPECT_EQ(loaded, good);
}

// A restore that cannot work must say so with its own error, and must not touch the file.
TEST_F(SaveStoreTest, RestoreWithoutUsableBackupIsATypedError) {
    MartRecord earlier;
    earlier.cash = 3;
    StoreEarlier(kPlayer, earlier);
    const std::string before = SaveTestDir::ReadText(DataFile(kPlayer));

    SaveStore store(dir.Data());
    EXPECT_EQ(store.RestoreBackup(kPlayer).error, SaveError::NotFound);
    SaveTestDir::WriteText(DataFile("Player.es3.bak"), "not a save");
    EXPECT_EQ(store.RestoreBackup(kPlayer).error, SaveError::Corrupt);
    EXPECT_EQ(SaveTestDir::ReadText(DataFile(kPlayer)), before);
}

// A damaged file must never replace the last good backup, or the one way back is lost too.
TEST_F(SaveStoreTest, DamagedFileDoesNotReplaceGoodBackup) {
    MartRecord earlier;
    earlier.cash = 8;
    StoreEarlier(kPlayer, earlier);
    SaveStore store(dir.Data());
    ASSERT_TRUE(store.CreateBackup(kPlayer));
    const std::string backup = SaveTestDir::ReadText(DataFile("Player.es3.bak"));

    SaveTestDir::WriteText(DataFile(kPlayer), "\x01\x02garbage");
    ASSERT_TRUE(store.CreateBackup(kPlayer));
    EXPECT_EQ(SaveTestDir::ReadText(DataFile("Player.es3.bak")), backup);

    ASSERT_TRUE(store.Delete(kPlayer));
    ASSERT_TRUE(store.CreateBackup(kPlayer));  // nothing to back up: backup stays
    EXPECT_EQ(SaveTestDir::ReadText(DataFile("Player.es3.bak")), backup);
}

// Damaged files of every kind must read as Corrupt, never as an empty or partial file.
struct CorruptCase {
    const char* name;
    std::string text;
};

class SaveStoreCorruptTest : public SaveStoreTest, public ::testing::WithParamInterface<CorruptCase> {};

TEST_P(SaveStoreCorruptTest, DamagedFileIsCorruptNotIo) {
    SaveTestDir::WriteText(DataFile("Store1.es3"), GetParam().text);
    SaveStore store(dir.Data());
    SaveResult cached = store.Cache("Store1.es3");
    EXPECT_EQ(cached.error, SaveError::Corrupt);
    EXPECT_NE(cached.message.find("Store1.es3"), std::string::npos) << cached.message;
    EXPECT_FALSE(store.FileExists("Store1.es3"));

    json value;
    EXPECT_EQ(store.LoadJson("Store1.es3", "Player", value, SaveLocation::Storage).error, SaveError::Corrupt);
    EXPECT_EQ(store.CacheFromText("Store1.es3", GetParam().text).error, SaveError::Corrupt);
}

std::string ValidText() { return SaveStore::Encode(json{{"Player", {{"cash", 1}}}}); }

INSTANTIATE_TEST_SUITE_P(
    SaveStoreFiles, SaveStoreCorruptTest,
    ::testing::Values(
        CorruptCase{"Empty", ""},
        CorruptCase{"Truncated", ValidText().substr(0, ValidText().size() - 4)},
        CorruptCase{"NotJson", "hello"},
        CorruptCase{"Binary", std::string("\0\xff\xfe\x01", 4)},
        CorruptCase{"Array", "[1, 2]"},
        CorruptCase{"OtherFormat", R"({"format": "notes", "version": 1, "records": {}})"},
        CorruptCase{"NoVersion", R"({"format": "plumbury-save", "records": {}})"},
        CorruptCase{"NewerVersion", R"({"format": "plumbury-save", "version": 2, "records": {}})"},
        CorruptCase{"RecordsNotObject", R"({"format": "plumbury-save", "version": 1, "records": []})"}),
    [](const auto& info) { return std::string(info.param.name); });

// A full disk must surface as an I/O error (the "Save Failed" screen) and leave the old file whole.
TEST_F(SaveStoreTest, InjectedWriteFailureIsIoAndKeepsTheOldFile) {
    SaveStore store(dir.Data());
    MartRecord r;
    r.cash = 1;
    ASSERT_TRUE(store.Save(kPlayer, "Player", r));
    ASSERT_TRUE(store.Store(kPlayer));
    const std::string before = SaveTestDir::ReadText(DataFile(kPlayer));

    r.cash = 2;
    ASSERT_TRUE(store.Save(kPlayer, "Player", r));
    store.FailNextWrites(3);
    SaveResult stored = store.Store(kPlayer);
    EXPECT_TRUE(stored.IsIoError());
    EXPECT_NE(stored.message.find("No space left"), std::string::npos) << stored.message;
    EXPECT_TRUE(store.CreateBackup(kPlayer).IsIoError());
    EXPECT_TRUE(store.Save("Hat.es3", "Cap", r, SaveLocation::Storage).IsIoError());
    EXPECT_EQ(SaveTestDir::ReadText(DataFile(kPlayer)), before);
    EXPECT_FALSE(fs::exists(DataFile("Player.es3.tmp")));
    EXPECT_FALSE(fs::exists(DataFile("Player.es3.bak")));
    EXPECT_FALSE(fs::exists(DataFile("Hat.es3")));

    ASSERT_TRUE(store.Store(kPlayer));  // the disk has room again: the next save goes through
    MartRecord loaded;
    ASSERT_TRUE(store.Load(kPlayer, "Player", loaded, SaveLocation::Storage));
    EXPECT_EQ(loaded.cash, 2);
}

// Real system errors must take the I/O path too, not pass for damaged files.
TEST_F(SaveStoreTest, RealSystemErrorsAreIo) {
    SaveTestDir::WriteText(dir.Root() / "plain-file", "x");
    SaveStore store(dir.Root() / "plain-file" / "data");  // a data directory that cannot exist
    MartRecord r;
    ASSERT_TRUE(store.Save(kPlayer, "Player", r));
    EXPECT_TRUE(store.Store(kPlayer).IsIoError());
    EXPECT_TRUE(store.Save(kPlayer, "Player", r, SaveLocation::Storage).IsIoError());

    SaveStore noDirectory;
    ASSERT_TRUE(noDirectory.Save(kPlayer, "Player", r));
    EXPECT_TRUE(noDirectory.Store(kPlayer).IsIoError());
    EXPECT_TRUE(noDirectory.RestoreBackup(kPlayer).IsIoError());

    // A directory where the file should be is no save file: damaged, so that it is restored from the backup.
    fs::create_directories(DataFile(kPlayer));
    SaveStore blocked(dir.Data());
    EXPECT_TRUE(blocked.Cache(kPlayer).IsCorrupt());
}

// Direct style: owners that write their own files must hit storage at once and keep each other's keys.
TEST_F(SaveStoreTest, DirectSavesWriteAtOnceAndKeepOtherKeys) {
    SaveStore store(dir.Data());
    MartRecord cap, crown;
    cap.unlocked = true;
    crown.cash = 30;
    ASSERT_TRUE(store.Save("Hat.es3", "Cap", cap, SaveLocation::Storage));
    ASSERT_TRUE(store.Save("Hat.es3", "Crown", crown, SaveLocation::Storage));
    EXPECT_FALSE(store.FileExists("Hat.es3"));  // direct saves make no cached copy

    SaveStore later(dir.Data());
    EXPECT_EQ(later.KeyCount("Hat.es3", SaveLocation::Storage), 2u);
    EXPECT_TRUE(later.KeyExists("Hat.es3", "Cap", SaveLocation::Storage));
    MartRecord loaded;
    ASSERT_TRUE(later.Load("Hat.es3", "Crown", loaded, SaveLocation::Storage));
    EXPECT_EQ(loaded, crown);

    // A cached copy of the same file follows direct saves.
    ASSERT_TRUE(later.Cache("Hat.es3"));
    crown.cash = 31;
    ASSERT_TRUE(later.Save("Hat.es3", "Crown", crown, SaveLocation::Storage));
    ASSERT_TRUE(later.Load("Hat.es3", "Crown", loaded));
    EXPECT_EQ(loaded.cash, 31);
}

// A damaged direct-style file must not block its owner's saves forever, nor vanish without a trace.
TEST_F(SaveStoreTest, DamagedDirectFileIsSetAsideAndRewritten) {
    SaveTestDir::WriteText(DataFile("ShopMenu.es3"), "{\"format\": \"plum");
    SaveStore store(dir.Data());
    EXPECT_FALSE(store.KeyExists("ShopMenu.es3", "ShopMenu", SaveLocation::Storage));

    MartRecord shop;
    shop.cash = 4;
    ASSERT_TRUE(store.Save("ShopMenu.es3", "ShopMenu", shop, SaveLocation::Storage));
    EXPECT_EQ(SaveTestDir::ReadText(DataFile("ShopMenu.es3.corrupt")), "{\"format\": \"plum");
    MartRecord loaded;
    ASSERT_TRUE(store.Load("ShopMenu.es3", "ShopMenu", loaded, SaveLocation::Storage));
    EXPECT_EQ(loaded.cash, 4);
    EXPECT_FALSE(Log::ErrorLines().empty());
}

// Delete removes the file from storage only; the backup stays for a later restore.
TEST_F(SaveStoreTest, DeleteRemovesOnlyTheFile) {
    SaveStore store(dir.Data());
    MartRecord r;
    ASSERT_TRUE(store.Save("Mat1.es3", "Mat_1", r));
    ASSERT_TRUE(store.Store("Mat1.es3"));
    ASSERT_TRUE(store.CreateBackup("Mat1.es3"));
    ASSERT_TRUE(store.Delete("Mat1.es3"));
    EXPECT_FALSE(store.FileExists("Mat1.es3", SaveLocation::Storage));
    EXPECT_TRUE(store.FileExists("Mat1.es3"));
    EXPECT_TRUE(fs::exists(DataFile("Mat1.es3.bak")));
    EXPECT_TRUE(store.Delete("Mat1.es3"));  // already gone: fine

    store.DropCache("Mat1.es3");
    EXPECT_FALSE(store.FileExists("Mat1.es3"));
}

// Temporary files of killed writes are removed when a store opens; other files are left alone.
TEST_F(SaveStoreTest, StaleTemporaryFilesAreRemovedAtOpen) {
    SaveTestDir::WriteText(DataFile("Player.es3.tmp"), "half");
    SaveTestDir::WriteText(DataFile("Player.es3.bak.tmp"), "half");
    SaveTestDir::WriteText(DataFile("notes.txt"), "mine");
    SaveTestDir::WriteText(DataFile("prefs.json.tmp"), "not the store's");
    SaveStore store(dir.Data());
    EXPECT_FALSE(fs::exists(DataFile("Player.es3.tmp")));
    EXPECT_FALSE(fs::exists(DataFile("Player.es3.bak.tmp")));
    EXPECT_TRUE(fs::exists(DataFile("notes.txt")));
    EXPECT_TRUE(fs::exists(DataFile("prefs.json.tmp")));
}

// The game's access point follows Open, and without one storage is refused rather than guessed.
TEST_F(SaveStoreTest, InstanceFollowsOpen) {
    SaveStore::Open(dir.Data());
    EXPECT_EQ(SaveStore::Instance().DataDirectory(), dir.Data());
    MartRecord r;
    ASSERT_TRUE(SaveStore::Instance().Save(kPlayer, "Player", r));
    ASSERT_TRUE(SaveStore::Instance().Store(kPlayer));
    EXPECT_TRUE(fs::exists(DataFile(kPlayer)));

    SaveStore::Open({});
    EXPECT_FALSE(SaveStore::Instance().FileExists(kPlayer));
    EXPECT_TRUE(SaveStore::Instance().Cache(kPlayer).IsIoError());
}

// Names: a file name that could leave the data directory or clash with the store's own files must be
// refused by every operation, and nothing outside the directory may be read, written or removed.
struct NameCase {
    const char* label;
    std::string name;
};

class SaveStoreNameTest : public SaveStoreTest, public ::testing::WithParamInterface<NameCase> {};

TEST_P(SaveStoreNameTest, ClimbingOrReservedNamesAreRefused) {
    const std::string& name = GetParam().name;
    const std::string outside = SaveStore::Encode(json{{"Player", {{"cash", 1}}}});
    SaveTestDir::WriteText(dir.Root() / "escape.es3", outside);
    SaveTestDir::WriteText(dir.Root() / "escape.es3.bak", outside);
    fs::create_directories(dir.Data());

    SaveStore store(dir.Data());
    MartRecord r;
    json value;
    EXPECT_EQ(store.Cache(name).error, SaveError::BadName);
    EXPECT_EQ(store.CacheFromText(name, outside).error, SaveError::BadName);
    EXPECT_EQ(store.Save(name, "Player", r).error, SaveError::BadName);
    EXPECT_EQ(store.Save(name, "Player", r, SaveLocation::Storage).error, SaveError::BadName);
    EXPECT_EQ(store.LoadJson(name, "Player", value, SaveLocation::Storage).error, SaveError::BadName);
    EXPECT_EQ(store.Store(name).error, SaveError::BadName);
    EXPECT_EQ(store.CreateBackup(name).error, SaveError::BadName);
    EXPECT_EQ(store.RestoreBackup(name).error, SaveError::BadName);
    EXPECT_EQ(store.Delete(name).error, SaveError::BadName);
    EXPECT_FALSE(store.FileExists(name));
    EXPECT_FALSE(store.FileExists(name, SaveLocation::Storage));
    EXPECT_FALSE(store.KeyExists(name, "Player", SaveLocation::Storage));
    EXPECT_EQ(store.KeyCount(name), 0u);

    EXPECT_EQ(SaveTestDir::ReadText(dir.Root() / "escape.es3"), outside);
    EXPECT_EQ(SaveTestDir::ReadText(dir.Root() / "escape.es3.bak"), outside);
    EXPECT_TRUE(fs::is_empty(dir.Data()));
}

INSTANTIATE_TEST_SUITE_P(
    SaveStoreNames, SaveStoreNameTest,
    ::testing::Values(NameCase{"Empty", ""}, NameCase{"Dot", "."}, NameCase{"DotDot", ".."},
                      NameCase{"Parent", "../escape.es3"}, NameCase{"DeepParent", "data/../../escape.es3"},
                      NameCase{"Absolute", "/tmp/escape.es3"}, NameCase{"Subfolder", "sub/Player.es3"},
                      NameCase{"Backslash", "..\\escape.es3"}, NameCase{"Backup", "Player.es3.bak"},
                      NameCase{"Temporary", "Player.es3.tmp"}, NameCase{"SetAside", "Player.es3.corrupt"},
                      NameCase{"Preferences", "prefs.json"}, NameCase{"LineBreak", "line\nbreak.es3"},
                      NameCase{"Nul", std::string("Player\0/../x", 12)},
                      NameCase{"TooLong", std::string(250, 'a') + ".es3"}),
    [](const auto& info) { return std::string(info.param.label); });

// The game's own names must all pass the check.
TEST(SaveStoreGameNames, AreAccepted) {
    for (const char* name : {"Player.es3", "Store1.es3", "PMStore1.es3", "Mat12.es3", "CarStore3.es3",
                             "Hat.es3", "Skin.es3", "ShopMenu.es3", "Event.es3", "SaveFile.es3"})
        EXPECT_TRUE(SaveStore::IsValidFileName(name)) << name;
}
}  // namespace
