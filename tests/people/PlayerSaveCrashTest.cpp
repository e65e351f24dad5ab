// A spend the game has finished must survive the process being killed right after it: the restarted mart
// shows the cash that spend left, never an older amount that would give the player back what was spent
// (nor a torn file that wipes the wallet).

#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <thread>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/core/Log.h"
#include "platform/storage/Prefs.h"
#include "platform/storage/SaveStore.h"
#include "tests/people/CharacterMart.h"
#include "tests/mart/AppTestEnv.h"

namespace {

constexpr int kKills = 25;
constexpr int kStartCash = 1000000;
constexpr int kMaxSpendsPerChild = 100000;  // bounds the child should the parent never kill it
constexpr int kMaxKillDelayMicros = 4000;

// Runs in the forked child: opens the mart on the data directory and spends 1 cash per frame, sending the
// wallet after every spend has returned, until killed.
[[noreturn]] void SpendUntilKilled(const std::filesystem::path& data, int reportFd) {
    SaveStore::Open(data);
    Prefs::Open(data);
    Engine engine;
    CharacterMart mart(engine);
    mart.Open();
    PlayerHumanController& player = *mart.player;
    if (player.Wallet().cashAmount == 0) player.GiveExtraCashNoAnim(kStartCash);
    for (int i = 0; i < kMaxSpendsPerChild; ++i) {
        if (!player.ReduceCashImmediateSave(1)) _exit(2);
        const int cash = player.Wallet().cashAmount;
        if (::write(reportFd, &cash, sizeof cash) != static_cast<ssize_t>(sizeof cash)) _exit(3);
        engine.Step();
    }
    _exit(0);
}

// The cash a restarted mart shows.
int RestartedCash(const std::filesystem::path& data) {
    SaveStore::Open(data);
    Prefs::Open(data);
    Engine engine;
    CharacterMart mart(engine);
    mart.Open();
    return mart.player->Wallet().cashAmount;
}

TEST(PlayerSaveCrashTest, AKillRightAfterASpendKeepsTheSpentCash) {
    AppTestEnv env;
    Log::SetQuiet(true);
    std::mt19937 random(20240907);
    std::uniform_int_distribution<int> reportsBeforeKill(1, 6);
    std::uniform_int_distribution<int> delayMicros(0, kMaxKillDelayMicros);

    int lastSeen = kStartCash;
    for (int kill = 0; kill < kKills; ++kill) {
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            SpendUntilKilled(env.Data(), fds[1]);
        }
        ::close(fds[1]);
        const int want = reportsBeforeKill(random);
        int reports = 0, cash = 0, reported = -1;
        while (reports < want && ::read(fds[0], &cash, sizeof cash) == static_cast<ssize_t>(sizeof cash)) {
            reported = cash;
            ++reports;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(random)));
        ::kill(child, SIGKILL);
        // Spends reported after the ones counted above are finished too.
        while (::read(fds[0], &cash, sizeof cash) == static_cast<ssize_t>(sizeof cash)) reported = cash;
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ::close(fds[0]);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the child ended by itself (exit " << (WIFEXITED(status) ? WEXITSTATUS(status) : -1) << ")";
        ASSERT_EQ(reports, want) << "the child stopped reporting at kill " << kill;

        const int restarted = RestartedCash(env.Data());
        // The last reported spend is on storage; one more may have finished its write unreported.
        EXPECT_TRUE(restarted == reported || restarted == reported - 1)
            << "kill " << kill << ": reported " << reported << ", restarted with " << restarted;
        EXPECT_LT(restarted, lastSeen) << "a restart gave back cash already spent";
        lastSeen = restarted;
    }
    SaveStore::Open({});
    Prefs::Open({});
    Log::SetQuiet(false);
}

}  // namespace
