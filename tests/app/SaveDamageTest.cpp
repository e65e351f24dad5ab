// One bad save or preference file used to crash every start, hang it, reset progress quietly or let the reset
// overwrite the good backup. Each file of a played installation is damaged in each way a device can damage
// it, and the executable is started on it: it must end normally, name the file among the report's errors,
// bring the file back from its backup, keep the other files' progress and leave every backup as good.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <tuple>

#include <nlohmann/json.hpp>

#include "platform/storage/SaveStore.h"
#include "tests/platform/SaveTestDir.h"

namespace {
namespace fs = std::filesystem;
using nlohmann::json;

constexpr const char* kPlayer = "Player.es3";
constexpr const char* kProgress = "PMStore1.es3";
constexpr const char* kPrefs = "prefs.json";
constexpr int kWheat = 0;
constexpr int kCarrot = 13;  // zeroed by the one-time Easter reset if its preference flag is lost
// Two autosaves: the second is the one that used to copy a reset file over the good backup.
constexpr const char* kRunSeconds = "130";

std::string Quote(const fs::path& p) { return "'" + p.string() + "'"; }

struct RunResult {
    int exitCode = -1;
    bool signalled = false;
    json report;
};

RunResult RunGame(const fs::path& data, const fs::path& report) {
    // `timeout` turns a hang into a failure instead of a stuck suite.
    const std::string cmd = "timeout 60 " + std::string(PLUMBURY_BINARY) + " --headless --seconds " + kRunSeconds +
                            " --data-dir " + Quote(data) + " --report " + Quote(report) + " >/dev/null 2>&1";
    const int status = std::system(cmd.c_str());
    RunResult r;
    r.signalled = WIFSIGNALED(status);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(report);
    if (in) r.report = json::parse(in, nullptr, false);
    return r;
}

json ReadDoc(const fs::path& path) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return json();
    return json::parse(SaveTestDir::ReadText(path), nullptr, false);
}

// The progress a played installation holds, written into a file or its backup alike.
void MarkProgress(const fs::path& path, const std::string& file) {
    json doc = ReadDoc(path);
    ASSERT_TRUE(doc.is_object()) << path;
    if (file == kPlayer) {
        json& sold = doc["records"]["MyObjectManager"]["objectTypeSoldList"];
        sold[kWheat] = 7;
        sold[kCarrot] = 9;
    } else if (file == kProgress) {
        doc["records"]["ProgressManager"]["currentLevel"] = 3;
    } else {
        doc["values"]["PCoup"] = 5;
    }
    SaveTestDir::WriteText(path, doc.dump(1) + "\n");
}

// Whether `doc` (a file or a backup) still holds the marked progress. `carrot` is false where the Easter
// reset flag itself was lost, so the reset rightly runs again.
bool HoldsProgress(const json& doc, const std::string& file, bool carrot = true) {
    if (!doc.is_object()) return false;
    if (file == kPlayer) {
        const json* sold = nullptr;
        if (doc.contains("records") && doc["records"].contains("MyObjectManager"))
            sold = &doc["records"]["MyObjectManager"]["objectTypeSoldList"];
        return sold && sold->is_array() && sold->size() > kCarrot && (*sold)[kWheat] == 7 &&
               (!carrot || (*sold)[kCarrot] == 9);
    }
    if (file == kProgress)
        return doc.contains("records") && doc["records"].contains("ProgressManager") &&
               doc["records"]["ProgressManager"].value("currentLevel", 0) == 3;
    return doc.contains("values") && doc["values"].value("PCoup", 0) == 5 && doc["values"].value("HasResetEas23", 0) == 1;
}

// Inserts `member` as the first entry of the file's records (saves) or values (preferences).
std::string InsertMember(const std::string& text, const std::string& file, const std::string& member) {
    const std::string key = file == kPrefs ? "\"values\": {" : "\"records\": {";
    std::string out = text;
    const size_t at = out.find(key);
    if (at != std::string::npos) out.insert(at + key.size(), member + ",");
    return out;
}

enum class Kind { Text, Directory, Fifo, Missing, MissingNoBackup };

struct Damage {
    const char* name;
    Kind kind;
    std::function<std::string(const std::string& text, const std::string& file)> make;
};

const Damage kDamages[] = {
    {"Truncated", Kind::Text, [](const std::string& t, const std::string&) { return t.substr(0, t.size() / 2); }},
    {"Empty", Kind::Text, [](const std::string&, const std::string&) { return std::string(); }},
    {"NulBytes", Kind::Text, [](const std::string& t, const std::string&) { return std::string(t.size(), '\0'); }},
    {"RandomBytes", Kind::Text,
     [](const std::string& t, const std::string&) {
         std::mt19937 random(11);
         std::string out(t.size(), ' ');
         for (char& c : out) c = static_cast<char>(random() & 0xff);
         return out;
     }},
    {"WrongTypes", Kind::Text,
     [](const std::string& t, const std::string& file) {
         json doc = json::parse(t);
         if (file == kPlayer) doc["records"]["MyObjectManager"]["objectTypeSoldList"] = "many";
         else if (file == kProgress) doc["records"]["ProgressManager"]["currentLevel"] = "three";
         else doc["values"] = json::array({1, 2});
         return doc.dump(1);
     }},
    {"HugeNumber", Kind::Text,
     [](const std::string& t, const std::string& file) { return InsertMember(t, file, "\"Huge\": 1e999"); }},
    {"DeepNesting", Kind::Text,
     [](const std::string& t, const std::string& file) {
         return InsertMember(t, file, "\"Junk\": " + std::string(100000, '[') + std::string(100000, ']'));
     }},
    {"FiftyMegabytes", Kind::Text,
     [](const std::string& t, const std::string&) { return t + std::string(50u << 20, ' '); }},
    {"Directory", Kind::Directory, nullptr},
    {"Fifo", Kind::Fifo, nullptr},
    {"MissingWithBackup", Kind::Missing, nullptr},
    {"MissingWithoutBackup", Kind::MissingNoBackup, nullptr},
};

const char* const kFiles[] = {kPlayer, kProgress, kPrefs};

class SaveDamageTest : public testing::TestWithParam<std::tuple<const char*, Damage>> {
protected:
    // A played installation, made once: two starts (the second backs the preferences up) whose autosaves
    // wrote every save file and its backup, then the progress is marked in each.
    static void SetUpTestSuite() {
        played_ = new SaveTestDir();
        ASSERT_TRUE(played_->Made());
        for (int start = 0; start < 2; ++start)
            ASSERT_EQ(RunGame(played_->Data(), played_->Root() / "report.json").exitCode, 0);
        for (const char* file : kFiles) {
            ASSERT_TRUE(fs::exists(played_->Data() / file)) << file;
            ASSERT_TRUE(fs::exists(played_->Data() / (std::string(file) + ".bak"))) << file;
            MarkProgress(played_->Data() / file, file);
            MarkProgress(played_->Data() / (std::string(file) + ".bak"), file);
        }
    }
    static void TearDownTestSuite() {
        delete played_;
        played_ = nullptr;
    }

    static SaveTestDir* played_;
};

SaveTestDir* SaveDamageTest::played_ = nullptr;

TEST_P(SaveDamageTest, StartsWithTheBackupAndLosesNothing) {
    const std::string file = std::get<0>(GetParam());
    const Damage& damage = std::get<1>(GetParam());
    SaveTestDir dir;
    ASSERT_TRUE(dir.Made());
    fs::copy(played_->Data(), dir.Data(), fs::copy_options::recursive);
    const fs::path target = dir.Data() / file;
    const fs::path backup = dir.Data() / (file + ".bak");
    switch (damage.kind) {
        case Kind::Text: SaveTestDir::WriteText(target, damage.make(SaveTestDir::ReadText(target), file)); break;
        case Kind::Directory:
            fs::remove(target);
            SaveTestDir::WriteText(target / "inside", "x");
            break;
        case Kind::Fifo:
            fs::remove(target);
            ASSERT_EQ(::mkfifo(target.c_str(), 0644), 0);
            break;
        case Kind::Missing: fs::remove(target); break;
        case Kind::MissingNoBackup:
            fs::remove(target);
            fs::remove(backup);
            break;
    }

    const RunResult run = RunGame(dir.Data(), dir.Root() / "report.json");
    ASSERT_FALSE(run.signalled);
    ASSERT_EQ(run.exitCode, 0) << "124 is a hang";
    ASSERT_TRUE(run.report.is_object());

    // Preferences missing with no backup are a first start as far as anything can tell: no error to give.
    const bool firstStart = file == kPrefs && damage.kind == Kind::MissingNoBackup;
    if (!firstStart) {
        bool named = false;
        for (const json& line : run.report["errors"]) named = named || line.get<std::string>().find(file) != std::string::npos;
        EXPECT_TRUE(named) << run.report["errors"].dump(1);
    }

    const bool hadBackup = damage.kind != Kind::MissingNoBackup;
    if (hadBackup) {
        EXPECT_TRUE(HoldsProgress(ReadDoc(target), file)) << file << " did not come back from its backup";
    }
    for (const char* other : kFiles) {
        if (other == file) continue;
        // Without the preferences the one-time resets run again: the flags that prevent them are what was lost.
        EXPECT_TRUE(HoldsProgress(ReadDoc(dir.Data() / other), other, !firstStart)) << other << " lost progress";
        EXPECT_TRUE(HoldsProgress(ReadDoc(dir.Data() / (std::string(other) + ".bak")), other, !firstStart))
            << other << ".bak was overwritten by less";
    }
    if (hadBackup) {
        EXPECT_TRUE(HoldsProgress(ReadDoc(backup), file)) << file << ".bak was overwritten by less";
    }
}

INSTANTIATE_TEST_SUITE_P(FilesAndDamage, SaveDamageTest,
                         testing::Combine(testing::ValuesIn(kFiles), testing::ValuesIn(kDamages)), [](const auto& info) {
                             std::string name = std::string(std::get<0>(info.param)) + "_" + std::get<1>(info.param).name;
                             for (char& c : name)
                                 if (c == '.') c = '_';
                             return name;
                         });
}  // namespace
