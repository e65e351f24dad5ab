#include "platform/storage/Prefs.h"

#include <cfloat>
#include <string>

#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "tests/platform/SaveTestDir.h"

namespace fs = std::filesystem;

namespace {
// A prefs.json holding one entry "k" with the given JSON value text.
std::string FileWith(const std::string& valueJson) {
    return R"({"format": "plumbury-prefs", "version": 1, "values": {"k": )" + valueJson + "}}";
}

class PrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.Made());
        Log::SetQuiet(true);
        Log::ClearKept();
    }
    void TearDown() override { Log::SetQuiet(false); }

    fs::path PrefsFile() const { return dir.Data() / "prefs.json"; }
    bool ErrorLogged(const std::string& part) const {
        for (const std::string& line : Log::ErrorLines())
            if (line.find(part) != std::string::npos) return true;
        return false;
    }

    SaveTestDir dir;
};

// Flags: every subsystem relies on "true only when the stored integer is 1, absent gives the default".
struct FlagCase {
    const char* name;
    const char* stored;  // JSON value text, or null when the key is absent
    bool defaultValue;
    bool expected;
};

class PrefsFlagTest : public PrefsTest, public ::testing::WithParamInterface<FlagCase> {};

TEST_P(PrefsFlagTest, FlagReadsTrueOnlyForStoredOne) {
    const FlagCase& c = GetParam();
    if (c.stored) SaveTestDir::WriteText(PrefsFile(), FileWith(c.stored));
    Prefs prefs(dir.Data());
    EXPECT_EQ(prefs.GetFlag("k", c.defaultValue), c.expected);
    EXPECT_TRUE(Log::ErrorLines().empty());
}

INSTANTIATE_TEST_SUITE_P(PrefsFlags, PrefsFlagTest,
                         ::testing::Values(FlagCase{"One", "1", false, true},
                                           FlagCase{"Zero", "0", true, false},
                                           FlagCase{"Two", "2", true, false},
                                           FlagCase{"MinusOne", "-1", true, false},
                                           FlagCase{"AbsentDefaultTrue", nullptr, true, true},
                                           FlagCase{"AbsentDefaultFalse", nullptr, false, false},
                                           FlagCase{"TextOneGivesDefault", "\"1\"", false, false},
                                           FlagCase{"FloatOneGivesDefault", "1.0", false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Setting a flag must store the integers 1 and 0 that other readers of the key expect.
TEST_F(PrefsTest, SetFlagStoresOneOrZero) {
    Prefs prefs(dir.Data());
    ASSERT_TRUE(prefs.SetFlag("HasSeenUpgradeMenu", true));
    EXPECT_EQ(prefs.GetInt("HasSeenUpgradeMenu"), 1);
    ASSERT_TRUE(prefs.SetFlag("HasSeenUpgradeMenu", false));
    EXPECT_EQ(prefs.GetInt("HasSeenUpgradeMenu", 7), 0);
    EXPECT_FALSE(prefs.GetFlag("HasSeenUpgradeMenu", true));
}

// A key read as another type must give the caller's default, not a converted value.
TEST_F(PrefsTest, TypeMismatchGivesTheDefault) {
    Prefs prefs;
    ASSERT_TRUE(prefs.LoadFromText(
        R"({"format": "plumbury-prefs", "version": 1, "values": {"huge": 10000000000, "text": "12", "float": 2.0, "int": 3}})"));
    EXPECT_EQ(prefs.GetInt("text", -1), -1);
    EXPECT_EQ(prefs.GetInt("float", -1), -1);
    EXPECT_EQ(prefs.GetInt("huge", -1), -1);
    EXPECT_EQ(prefs.GetFloat("int", -1), -1);
    EXPECT_EQ(prefs.GetFloat("text", -1), -1);
    EXPECT_EQ(prefs.GetString("int", "none"), "none");
    EXPECT_EQ(prefs.GetString("float", "none"), "none");
    EXPECT_EQ(prefs.GetInt("int"), 3);
    EXPECT_EQ(prefs.GetFloat("float"), 2.0f);
    EXPECT_EQ(prefs.GetString("text"), "12");
    EXPECT_EQ(prefs.GetInt("absent", 42), 42);
}

// Every change must be on storage when the setter returns: the game never saves preferences itself.
TEST_F(PrefsTest, ChangesAreDurableAtOnce) {
    {
        Prefs prefs(dir.Data());
        EXPECT_EQ(prefs.Count(), 0u);
        ASSERT_TRUE(prefs.SetInt("PCoup", 12));
        ASSERT_TRUE(prefs.SetFloat("Volume", 0.1f));
        ASSERT_TRUE(prefs.SetFloat("Tiny", 1e-7f));
        ASSERT_TRUE(prefs.SetFloat("Big", FLT_MAX));
        ASSERT_TRUE(prefs.SetString("Mart1IdleIncomeNew", "03 02 2024 10:15:00"));
        ASSERT_TRUE(prefs.SetString("Odd", "quote \" slash \\ caf\xC3\xA9"));
        ASSERT_TRUE(prefs.SetInt("Gone", 5));
        ASSERT_TRUE(prefs.DeleteKey("Gone"));
    }
    Prefs prefs(dir.Data());
    EXPECT_EQ(prefs.GetInt("PCoup"), 12);
    EXPECT_EQ(prefs.GetFloat("Volume"), 0.1f);
    EXPECT_EQ(prefs.GetFloat("Tiny"), 1e-7f);
    EXPECT_EQ(prefs.GetFloat("Big"), FLT_MAX);
    EXPECT_EQ(prefs.GetString("Mart1IdleIncomeNew"), "03 02 2024 10:15:00");
    EXPECT_EQ(prefs.GetString("Odd"), "quote \" slash \\ caf\xC3\xA9");
    EXPECT_FALSE(prefs.HasKey("Gone"));
    EXPECT_TRUE(prefs.HasKey("PCoup"));
    EXPECT_EQ(prefs.Count(), 6u);

    ASSERT_TRUE(prefs.DeleteAll());
    EXPECT_EQ(Prefs(dir.Data()).Count(), 0u);
}

// NaN and infinity have no JSON form; accepting one would damage the whole file.
TEST_F(PrefsTest, NonFiniteFloatsAreRefused) {
    Prefs prefs(dir.Data());
    ASSERT_TRUE(prefs.SetFloat("Volume", 0.5f));
    EXPECT_FALSE(prefs.SetFloat("Volume", __builtin_nanf("")));
    EXPECT_FALSE(prefs.SetFloat("Volume", __builtin_inff()));
    EXPECT_EQ(Prefs(dir.Data()).GetFloat("Volume"), 0.5f);
}

// A damaged file must not crash the game or be silently overwritten: it is logged, set aside, and the
// readable entries are kept.
struct CorruptCase {
    const char* name;
    std::string text;
    size_t readable;
};

class PrefsCorruptTest : public PrefsTest, public ::testing::WithParamInterface<CorruptCase> {};

TEST_P(PrefsCorruptTest, DamagedFileIsLoggedKeptAsideAndReplaced) {
    const CorruptCase& c = GetParam();
    SaveTestDir::WriteText(PrefsFile(), c.text);
    Prefs prefs(dir.Data());
    EXPECT_TRUE(ErrorLogged("prefs.json is damaged")) << (Log::ErrorLines().empty() ? "" : Log::ErrorLines()[0]);
    EXPECT_EQ(prefs.Count(), c.readable);
    EXPECT_EQ(SaveTestDir::ReadText(dir.Data() / "prefs.json.corrupt"), c.text);
    EXPECT_FALSE(fs::exists(PrefsFile()));

    ASSERT_TRUE(prefs.SetInt("PCoup", 2));
    Log::ClearKept();
    Prefs reopened(dir.Data());
    EXPECT_EQ(reopened.GetInt("PCoup"), 2);
    EXPECT_TRUE(Log::ErrorLines().empty());
}

INSTANTIATE_TEST_SUITE_P(
    PrefsFiles, PrefsCorruptTest,
    ::testing::Values(CorruptCase{"Empty", "", 0}, CorruptCase{"Garbage", "\x01\x02\x03 nope", 0},
                      CorruptCase{"Truncated", R"({"format": "plumbury-prefs", "version": 1, "values": {"a": 1)", 0},
                      CorruptCase{"Array", "[1, 2, 3]", 0},
                      CorruptCase{"OtherFormat", R"({"format": "plumbury-save", "version": 1, "values": {}})", 0},
                      CorruptCase{"NewerVersion", R"({"format": "plumbury-prefs", "version": 9, "values": {}})", 0},
                      CorruptCase{"HugeNumber", R"({"format": "plumbury-prefs", "version": 1, "values": {"a": 1e999}})", 0},
                      CorruptCase{"TooDeep", std::string(50000, '[') + std::string(50000, ']'), 0}),
    [](const auto& info) { return std::string(info.param.name); });

// One unreadable value used to cost the whole file, and with it the last mart and the one-time reset flags.
TEST_F(PrefsTest, AnUnreadableValueDropsThatValueOnly) {
    const std::string text =
        R"({"format": "plumbury-prefs", "version": 1, "values": {"LastSceneIndex_V15": 3, "b": [1], "c": "x"}})";
    SaveTestDir::WriteText(PrefsFile(), text);
    {
        Prefs prefs(dir.Data());
        EXPECT_TRUE(ErrorLogged("prefs.json is damaged"));
        EXPECT_EQ(prefs.Count(), 2u);
        EXPECT_EQ(SaveTestDir::ReadText(dir.Data() / "prefs.json.corrupt"), text);
    }
    Log::ClearKept();
    Prefs reopened(dir.Data());
    EXPECT_EQ(reopened.GetInt("LastSceneIndex_V15"), 3);
    EXPECT_EQ(reopened.GetString("c"), "x");
    EXPECT_TRUE(Log::ErrorLines().empty());
}

// A damaged or missing file used to start the game without preferences although a good copy could exist.
class PrefsBackupTest : public PrefsTest, public ::testing::WithParamInterface<CorruptCase> {};

TEST_P(PrefsBackupTest, ComesBackFromTheBackupOfTheLastGoodStart) {
    {
        Prefs prefs(dir.Data());
        ASSERT_TRUE(prefs.SetInt("LastSceneIndex_V15", 3));
        ASSERT_TRUE(prefs.SetFlag("HasResetEas23", true));
    }
    { Prefs readBack(dir.Data()); }  // a start that read the file whole refreshes the backup
    const CorruptCase& c = GetParam();
    if (c.readable == 0) SaveTestDir::WriteText(PrefsFile(), c.text);
    else fs::remove(PrefsFile());
    Log::ClearKept();
    Prefs prefs(dir.Data());
    EXPECT_TRUE(ErrorLogged("prefs.json is")) << c.name;
    EXPECT_EQ(prefs.GetInt("LastSceneIndex_V15"), 3);
    EXPECT_TRUE(prefs.GetFlag("HasResetEas23", false));
    Log::ClearKept();
    Prefs reopened(dir.Data());
    EXPECT_EQ(reopened.GetInt("LastSceneIndex_V15"), 3);
    EXPECT_TRUE(Log::ErrorLines().empty());
}

INSTANTIATE_TEST_SUITE_P(
    PrefsFiles, PrefsBackupTest,
    ::testing::Values(CorruptCase{"Truncated", R"({"format": "plumbury-prefs", "version": 1, "values": {"a": 1)", 0},
                      CorruptCase{"HugeNumber", R"({"format": "plumbury-prefs", "version": 1, "values": {"a": 1e999}})", 0},
                      CorruptCase{"Missing", "", 1}),
    [](const auto& info) { return std::string(info.param.name); });

// A second damaged file must not replace the first one kept aside.
TEST_F(PrefsTest, EachDamagedFileIsKept) {
    SaveTestDir::WriteText(PrefsFile(), "first");
    { Prefs prefs(dir.Data()); }
    SaveTestDir::WriteText(PrefsFile(), "second");
    { Prefs prefs(dir.Data()); }
    EXPECT_EQ(SaveTestDir::ReadText(dir.Data() / "prefs.json.corrupt"), "first");
    EXPECT_EQ(SaveTestDir::ReadText(dir.Data() / "prefs.json.corrupt2"), "second");
}

// A full disk must be reported, keep the value in memory, leave the old file whole, and the next write
// must store everything.
TEST_F(PrefsTest, FailedWriteIsReportedAndCaughtUpLater) {
    Prefs prefs(dir.Data());
    ASSERT_TRUE(prefs.SetInt("PCoup", 1));
    prefs.FailNextWrites(1);
    EXPECT_FALSE(prefs.SetInt("PCoup", 2));
    EXPECT_TRUE(ErrorLogged("No space left"));
    EXPECT_EQ(prefs.GetInt("PCoup"), 2);
    EXPECT_EQ(Prefs(dir.Data()).GetInt("PCoup"), 1);
    EXPECT_FALSE(fs::exists(dir.Data() / "prefs.json.tmp"));

    ASSERT_TRUE(prefs.SetInt("FixedJoystick", 1));
    Prefs reopened(dir.Data());
    EXPECT_EQ(reopened.GetInt("PCoup"), 2);
    EXPECT_EQ(reopened.GetInt("FixedJoystick"), 1);
}

// The game's access point follows Open; without one, preferences live in memory and nothing is written.
TEST_F(PrefsTest, InstanceFollowsOpen) {
    Prefs::Open(dir.Data()).SetInt("PCoup", 9);
    EXPECT_EQ(Prefs::Instance().GetInt("PCoup"), 9);
    EXPECT_EQ(Prefs::Instance().FilePath(), PrefsFile());
    EXPECT_EQ(Prefs(dir.Data()).GetInt("PCoup"), 9);

    Prefs::Open({});
    EXPECT_TRUE(Prefs::Instance().FilePath().empty());
    EXPECT_FALSE(Prefs::Instance().HasKey("PCoup"));
    EXPECT_TRUE(Prefs::Instance().SetInt("PCoup", 1));
    EXPECT_EQ(Prefs::Instance().GetInt("PCoup"), 1);
    Prefs::Open({});
}

// A temporary file left by a killed write must not linger or be mistaken for the preferences.
TEST_F(PrefsTest, StaleTemporaryFileIsRemovedAtOpen) {
    SaveTestDir::WriteText(dir.Data() / "prefs.json.tmp", "half a write");
    Prefs prefs(dir.Data());
    EXPECT_FALSE(fs::exists(dir.Data() / "prefs.json.tmp"));
    EXPECT_EQ(prefs.Count(), 0u);
    EXPECT_TRUE(Log::ErrorLines().empty());
}
}  // namespace

TEST_F(PrefsTest, AGroupOfChangesReachesTheFileInOneWriteOrNotAtAll) {
    // Guards against two values that belong together (a reward and its receipt) stored apart by a crash
    // or a full disk between two writes.
    Prefs prefs(dir.Data());
    prefs.BeginGroup();
    EXPECT_TRUE(prefs.SetInt("Coupons", 7));
    EXPECT_TRUE(prefs.SetFlag("Receipt", true));
    EXPECT_FALSE(Prefs(dir.Data()).HasKey("Coupons")) << "nothing written while the group is open";
    prefs.FailNextWrites(1);
    EXPECT_FALSE(prefs.EndGroup());
    EXPECT_FALSE(Prefs(dir.Data()).HasKey("Receipt")) << "the failed write stored neither";
    prefs.BeginGroup();
    prefs.BeginGroup();
    prefs.SetInt("Coupons", 8);
    EXPECT_TRUE(prefs.EndGroup());
    EXPECT_FALSE(Prefs(dir.Data()).HasKey("Coupons")) << "an inner group does not write";
    EXPECT_TRUE(prefs.EndGroup());
    Prefs reread(dir.Data());
    EXPECT_EQ(reread.GetInt("Coupons", 0), 8);
    EXPECT_TRUE(reread.GetFlag("Receipt", false));
}
