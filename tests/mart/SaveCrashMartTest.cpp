// A mart killed at any instant while it saves must start again from whole files: every file loads (from
// itself or its backup), and the unlocks completed, the cash and the lifetime cash never fall below what
// storage held at the last save that finished before the kill.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "game/mart/ProgressManager.h"
#include "platform/storage/AtomicFile.h"
#include "platform/core/Log.h"
#include "platform/storage/Prefs.h"
#include "platform/services/PublisherSdk.h"
#include "platform/storage/SaveStore.h"
#include "tests/mart/ProgressTestDoubles.h"
#include "tests/platform/SaveTestDir.h"

namespace fs = std::filesystem;

namespace {

constexpr int kKills = 60;
constexpr int kMats = 8;
constexpr int kPrices[kMats] = {5, 8, 12, 20, 30, 45, 60, 80};
constexpr float kAutosaveSeconds = 3.0f / 60.0f;  // every third frame
constexpr int kMaxFramesPerChild = 200000;        // bounds the child should the parent never kill it
constexpr int kMaxKillDelayMicros = 3000;
constexpr const char* kFiles[] = {"Player.es3", "Store2.es3", "Mat2.es3", "PMStore2.es3"};

// What a save left on storage; sent over the pipe as it is.
struct Durable {
    int cash = 0;
    int lifetime = 0;
    int completed = 0;     // mats paid, from the mat file
    int unlockLevel = 0;   // currentMatUnlockLevel, from the progress record

    // Cash spent on unlocks counts as kept: paying converts cash into an unlock at the same value.
    long long Worth() const {
        long long spent = 0;
        for (int i = 0; i < completed && i < kMats; ++i) spent += kPrices[i];
        return cash + spent;
    }
};

// The fixture mart: a player, a row of unlock mats paid in order and one station of the mart file.
struct CrashMart {
    std::unique_ptr<PmMartScene> scene;
    PlayerHumanController* player = nullptr;
    std::vector<PmMat*> mats;

    explicit CrashMart(Engine& engine) {
        scene = std::make_unique<PmMartScene>(engine, "Store2", 2);
        player = scene->AddPlayer();
        for (int i = 0; i < kMats; ++i) {
            PmMat* mat = scene->AddStation<PmMat>("Mat_" + std::to_string(i));
            mat->objectTypeReq = kPrices[i];
            mats.push_back(mat);
        }
        scene->AddStation<PmMartFileStation>("Tile");
        scene->pm->_saveGameTimer = kAutosaveSeconds;
        scene->Open();
        engine.Step();
    }
    int Completed() const {
        int n = 0;
        for (PmMat* m : mats) n += m->isCompletedAndShouldBeTurnedOff ? 1 : 0;
        return n;
    }
};

// Storage as a next start reads it, on a store of its own.
Durable ReadStored(const fs::path& dir) {
    SaveStore reader(dir);
    Durable d;
    nlohmann::json value;
    if (reader.Cache("Player.es3") && reader.LoadJson("Player.es3", "Player", value)) {
        d.cash = value.value("cashAmount", 0);
        d.lifetime = value.value("<lifeTimeCashAmount>k__BackingField", 0);
    }
    if (reader.Cache("Mat2.es3"))
        for (int i = 0; i < kMats; ++i)
            if (reader.LoadJson("Mat2.es3", "Mat_" + std::to_string(i) + "_Store2", value) &&
                value.value("isCompletedAndShouldBeTurnedOff", false))
                ++d.completed;
    if (reader.Cache("PMStore2.es3") && reader.LoadJson("PMStore2.es3", "ProgressManager_Store2", value))
        d.unlockLevel = value.value("currentMatUnlockLevel", 0);
    return d;
}

// Runs in the forked child: starts the mart from storage, earns, pays mats as soon as it can, and reports
// what storage holds after every frame that saved.
[[noreturn]] void PlayUntilKilled(const fs::path& dir, int reportFd) {
    Log::SetQuiet(true);
    SaveStore::Open(dir);
    Prefs::Open(dir);
    Engine engine;
    CrashMart mart(engine);
    for (int frame = 0; frame < kMaxFramesPerChild; ++frame) {
        mart.player->AddCash(3);
        bool paid = false;
        const int next = mart.Completed();
        if (next < kMats && mart.player->Wallet().cashAmount >= kPrices[next]) {
            mart.player->Wallet().cashAmount -= kPrices[next];
            mart.mats[static_cast<size_t>(next)]->Complete();
            paid = true;
        }
        engine.Step();
        if (paid || mart.scene->pm->_currentSaveGameTimer == 0) {
            Durable d = ReadStored(dir);
            if (::write(reportFd, &d, sizeof d) != static_cast<ssize_t>(sizeof d)) _exit(4);
        }
    }
    _exit(0);
}

bool ReadReport(int fd, Durable& out) {
    char* p = reinterpret_cast<char*>(&out);
    size_t got = 0;
    while (got < sizeof out) {
        ssize_t n = ::read(fd, p + got, sizeof out - got);
        if (n <= 0) return false;
        got += static_cast<size_t>(n);
    }
    return true;
}

TEST(SaveCrashMart, KillsAtRandomMomentsNeverLoseAFinishedSave) {
    SaveTestDir dir;
    ASSERT_TRUE(dir.Made());
    Log::SetQuiet(true);
    std::mt19937 random(20250611);
    std::uniform_int_distribution<int> reportsBeforeKill(1, 5);
    std::uniform_int_distribution<int> delayMicros(0, kMaxKillDelayMicros);

    Durable last;  // the latest state a finished save was seen to hold
    int maxCompleted = 0;
    int killsDuringWrite = 0;
    for (int kill = 0; kill < kKills; ++kill) {
        int pipeFds[2];
        ASSERT_EQ(::pipe(pipeFds), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipeFds[0]);
            PlayUntilKilled(dir.Data(), pipeFds[1]);
        }
        ::close(pipeFds[1]);
        const int waitFor = reportsBeforeKill(random);
        int reports = 0;
        Durable report;
        while (reports < waitFor && ReadReport(pipeFds[0], report)) {
            ++reports;
            last = report;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ::close(pipeFds[0]);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "child ended by itself (exit " << (WIFEXITED(status) ? WEXITSTATUS(status) : -1) << ") at kill " << kill;
        ASSERT_EQ(reports, waitFor) << "child stopped reporting at kill " << kill;

        for (const char* f : kFiles)
            for (const std::string& name : {std::string(f), std::string(f) + ".bak"})
                if (fs::exists(AtomicFile::TempPathFor(dir.Data() / name))) ++killsDuringWrite;

        // The next start.
        PublisherSdk::Instance().Reset();
        SaveStore::Open(dir.Data());
        Prefs::Open(dir.Data());
        {
            Engine engine;
            CrashMart mart(engine);
            for (const char* f : kFiles) {
                if (fs::exists(dir.Data() / f) || fs::exists(dir.Data() / (std::string(f) + ".bak"))) {
                    EXPECT_TRUE(SaveStore::Instance().FileExists(f)) << f << " did not load after kill " << kill;
                }
            }
            for (const auto& r : PublisherSdk::Instance().Records())
                EXPECT_NE(r.value("event", ""), "design") << r.dump() << " after kill " << kill;
            Durable loaded{mart.player->Wallet().cashAmount, mart.player->Wallet().lifeTimeCashAmount, mart.Completed(),
                           mart.scene->pm->currentMatUnlockLevel};
            EXPECT_GE(loaded.completed, last.completed) << "an unlock went missing at kill " << kill;
            EXPECT_GE(loaded.unlockLevel, last.unlockLevel) << "the record lost a level at kill " << kill;
            EXPECT_GE(loaded.lifetime, last.lifetime) << "lifetime cash went missing at kill " << kill;
            EXPECT_GE(loaded.Worth(), last.Worth()) << "cash went missing at kill " << kill;
            EXPECT_LE(loaded.unlockLevel, loaded.completed) << "a level without its mat at kill " << kill;
            maxCompleted = std::max(maxCompleted, loaded.completed);
            last = loaded;  // the child goes on from here
        }
        GameManager::instance.Reset();
        SaveStore::Open({});
        Prefs::Open({});
        if (HasFailure()) break;
    }
    Log::SetQuiet(false);
    RecordProperty("matsCompleted", maxCompleted);
    RecordProperty("killsDuringWrite", killsDuringWrite);
    EXPECT_GT(maxCompleted, 0) << "the runs never got as far as paying a mat";
}

// A restore is itself a write: a kill in the first start after one (while the restored file is written back,
// or the next autosave refreshes the backup) must not cost what the backup held. Each round damages one file
// of a played mart, starts it, kills it at a random moment and checks the start after that.
TEST(SaveCrashMart, AKillInTheFirstStartAfterARestoreKeepsTheBackupsProgress) {
    constexpr int kRounds = 30;
    SaveTestDir dir;
    ASSERT_TRUE(dir.Made());
    Log::SetQuiet(true);
    std::mt19937 random(20261230);
    std::uniform_int_distribution<int> reportsBeforeKill(0, 2);
    std::uniform_int_distribution<int> delayMicros(0, kMaxKillDelayMicros);

    auto playThenKill = [&](int waitFor, int delay) {
        int pipeFds[2];
        if (::pipe(pipeFds) != 0) return false;
        pid_t child = ::fork();
        if (child < 0) return false;
        if (child == 0) {
            ::close(pipeFds[0]);
            PlayUntilKilled(dir.Data(), pipeFds[1]);
        }
        ::close(pipeFds[1]);
        Durable report;
        for (int reports = 0; reports < waitFor && ReadReport(pipeFds[0], report);) ++reports;
        std::this_thread::sleep_for(std::chrono::microseconds(delay));
        ::kill(child, SIGKILL);
        int status = 0;
        const bool reaped = ::waitpid(child, &status, 0) == child;
        ::close(pipeFds[0]);
        return reaped && WIFSIGNALED(status);
    };

    // A played mart whose files and backups hold progress.
    ASSERT_TRUE(playThenKill(40, 0));
    const fs::path played = dir.Root() / "played";
    fs::copy(dir.Data(), played, fs::copy_options::recursive);
    // The fixture's player never starts its own file, so the mart's three files are the ones at stake.
    const char* const martFiles[] = {"PMStore2.es3", "Mat2.es3", "Store2.es3"};
    for (const char* f : martFiles) ASSERT_TRUE(fs::exists(played / (std::string(f) + ".bak"))) << f;

    for (int round = 0; round < kRounds; ++round) {
        fs::remove_all(dir.Data());
        fs::copy(played, dir.Data(), fs::copy_options::recursive);
        const std::string damaged = martFiles[round % 3];
        const std::string text = SaveTestDir::ReadText(dir.Data() / damaged);
        SaveTestDir::WriteText(dir.Data() / damaged, text.substr(0, text.size() / 2));
        // What the backup holds: the damaged file comes back as that.
        fs::path backupOnly = dir.Root() / "backup";
        fs::remove_all(backupOnly);
        fs::create_directories(backupOnly);
        for (const char* f : martFiles) fs::copy_file(dir.Data() / (std::string(f) + ".bak"), backupOnly / f);
        const Durable expected = ReadStored(backupOnly);
        ASSERT_GT(expected.completed, 0) << "the played mart paid no mat";
        ASSERT_GT(expected.unlockLevel, 0) << "the played mart's record holds no level";

        ASSERT_TRUE(playThenKill(reportsBeforeKill(random), delayMicros(random))) << "round " << round;

        PublisherSdk::Instance().Reset();
        SaveStore::Open(dir.Data());
        Prefs::Open(dir.Data());
        {
            Engine engine;
            CrashMart mart(engine);
            for (const char* f : martFiles)
                EXPECT_TRUE(SaveStore::Instance().FileExists(f)) << f << " did not load in round " << round;
            EXPECT_GE(mart.scene->pm->currentMatUnlockLevel, expected.unlockLevel) << damaged << ", round " << round;
            EXPECT_GE(mart.Completed(), expected.completed) << damaged << ", round " << round;
        }
        GameManager::instance.Reset();
        SaveStore::Open({});
        Prefs::Open({});
        if (HasFailure()) break;
    }
    Log::SetQuiet(false);
}

}  // namespace
