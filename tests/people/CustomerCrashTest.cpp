// Desk cash and the player's cash must reach storage together: a process killed at any moment during
// sales, and restarted, never shows more cash (desk plus wallet) than customers ever paid, and never less
// than the last save held (a restored desk paying a note twice, or a payment lost, would break one bound).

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
#include "tests/mart/AppTestEnv.h"
#include "tests/people/CustomerMart.h"

namespace {

constexpr int kKills = 16;
constexpr int kMaxFramesPerChild = 60 * 600;  // bounds the child should the parent never kill it
constexpr int kMaxKillDelayMicros = 3000;

void BuildShop(CustomerMart& cm) {
    cm.AddShelf("ShelfTomato", MyObjectType::Tomato, {-6, 0, 10});
    cm.AddShelf("ShelfEgg", MyObjectType::Egg, {6, 0, 10});
    cm.AddDesk("Desk", {0, 0, -6});
    cm.AddScriptedDemand({MyObjectType::Tomato}, {2});
    cm.AddScriptedDemand({MyObjectType::Egg, MyObjectType::Tomato}, {3, 1});
    cm.director->startProceduralFromIndex = 0;
    cm.AddSpawnPoint({0, 0, 20});
    cm.AddExitPoint({0, 0, -25});
    cm.PlaceCustomers(4);
    cm.mart.pm->_saveGameTimer = 1.5f;  // autosave often, so kills fall around writes
}

// Opens the mart with dear goods, so that the desk often holds more than the 80 notes a restart draws.
void OpenShop(CustomerMart& cm) {
    cm.Open();
    cm.catalogue->GetEntry(MyObjectType::Tomato)->SetRewardCents(450);
    cm.catalogue->GetEntry(MyObjectType::Egg)->SetRewardCents(320);
    for (CustomerAgentController* c : cm.ActiveCustomers()) c->matCustomer->CalculateRewardAmount();
}

// Desk plus wallet in a freshly started mart.
int RestartedTotal(const std::filesystem::path& data) {
    SaveStore::Open(data);
    Prefs::Open(data);
    Engine engine;
    CustomerMart cm(engine);
    BuildShop(cm);
    OpenShop(cm);
    return cm.desks[0]->cashAmountOnDesk + cm.mart.player->Wallet().cashAmount;
}

// Runs in the forked child: sells, the player serving at the desk and, when `collects`, going to its pile
// now and then; after every frame sends what customers have paid in this run, until killed.
[[noreturn]] void SellUntilKilled(const std::filesystem::path& data, int reportFd, unsigned seed, bool collects) {
    SaveStore::Open(data);
    Prefs::Open(data);
    Engine engine;
    Random::Seed(seed);
    CustomerMart cm(engine);
    BuildShop(cm);
    OpenShop(cm);
    const int salesAtStart = cm.director->storeSales;
    const Vec3 desk = cm.desks[0]->transform().Position();
    const Vec3 pile = cm.piles[0]->transform().Position();
    for (int frame = 0; frame < kMaxFramesPerChild; ++frame) {
        const Vec3 target = collects && (frame / 240) % 3 == 2 ? pile : desk;
        Vec3 to = target - cm.mart.playerObject->transform.Position();
        to.y = 0;
        cm.Restock();
        if (to.Length() < 0.3f) cm.mart.Release(), engine.Step();
        else cm.mart.StepWithInput(cm.mart.InputFor(to.Normalized()));
        const int paid = cm.director->storeSales - salesAtStart;
        if (::write(reportFd, &paid, sizeof paid) != static_cast<ssize_t>(sizeof paid)) _exit(3);
    }
    _exit(0);
}

TEST(CustomerCrashTest, DeskAndWalletNeverExceedWhatWasPaidNorFallBelowTheLastSave) {
    AppTestEnv env;
    Log::SetQuiet(true);
    std::mt19937 random(20241230);
    std::uniform_int_distribution<int> framesBeforeKill(200, 2400);
    std::uniform_int_distribution<int> delayMicros(0, kMaxKillDelayMicros);

    long long everPaid = 0;
    int lastTotal = 0;
    int killedWithSales = 0;
    for (int kill = 0; kill < kKills; ++kill) {
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            SellUntilKilled(env.Data(), fds[1], static_cast<unsigned>(kill) + 1, kill % 3 == 2);
        }
        ::close(fds[1]);
        const int want = framesBeforeKill(random);
        int frames = 0, paid = 0, reported = 0;
        while (frames < want && ::read(fds[0], &paid, sizeof paid) == static_cast<ssize_t>(sizeof paid)) {
            reported = paid;
            ++frames;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(random)));
        ::kill(child, SIGKILL);
        while (::read(fds[0], &paid, sizeof paid) == static_cast<ssize_t>(sizeof paid)) reported = paid;
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ::close(fds[0]);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the child ended by itself (exit " << (WIFEXITED(status) ? WEXITSTATUS(status) : -1) << ")";
        ASSERT_EQ(frames, want) << "the child stopped reporting at kill " << kill;
        // A payment is made after the frame's autosave ran, so every saved note was reported first.
        everPaid += reported;
        if (reported > 0) ++killedWithSales;

        const int total = RestartedTotal(env.Data());
        EXPECT_LE(total, everPaid) << "kill " << kill << ": more cash than customers paid";
        EXPECT_GE(total, lastTotal) << "kill " << kill << ": less cash than the last save held";
        lastTotal = total;
    }
    EXPECT_GT(killedWithSales, kKills / 2) << "too few runs sold anything to test";
    EXPECT_GT(lastTotal, 0);
    SaveStore::Open({});
    Prefs::Open({});
    Log::SetQuiet(false);
}

}  // namespace
