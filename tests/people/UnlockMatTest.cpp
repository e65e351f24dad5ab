// Unlock mats paid by the real player: a mat that completes before its last coin lands or never, targets
// not shown, a waiting mat that shows early or never, a partly paid mat that forgets its payment at a
// restart, and paid cash lost or counted twice when the process dies between the wallet's write and the
// mat's.

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <thread>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "game/mart/SaveFiles.h"
#include "game/stations/MatActivateController.h"
#include "game/hud/CWRequirementController.h"
#include "game/stations/MatActivateUI.h"
#include "game/stations/MatUnlockUpgradeController.h"
#include "game/stations/SlotController.h"
#include "platform/core/Log.h"
#include "platform/storage/Prefs.h"
#include "platform/storage/SaveStore.h"
#include "platform/ui/Label.h"
#include "tests/mart/AppTestEnv.h"
#include "tests/people/CharacterTest.h"

namespace {

constexpr Vec3 kMatAt{8, 0, 0};
constexpr Vec3 kSecondAt{-8, 0, 0};

// One run of the fixture mart on the data directory: an unlock mat (with a price label) in front of the
// player, a plain target it shows, and optionally a second mat that waits for the first.
struct MatRun {
    Engine engine;
    std::unique_ptr<CharacterMart> mart;
    MatActivateController* mat = nullptr;
    MatActivateController* second = nullptr;
    GameObject* target = nullptr;
    Label* labelText = nullptr;

    MatRun(int price, bool withSecond = false, int secondPrice = 50) {
        mart = std::make_unique<CharacterMart>(engine);
        GameObject* labelTemplate = mart->Add("PriceLabel");
        labelTemplate->SetActive(false);
        auto* label = labelTemplate->AddComponent<MatActivateUI>();
        GameObject* standard = engine.CreateObject("Standard", labelTemplate);
        auto* variant = standard->AddComponent<MatUI>();
        variant->cashTMP = engine.CreateObject("Cash", standard)->AddComponent<Label>();
        label->standardMat = variant;
        mart->gm->matActivateUIPrefab = labelTemplate;

        target = mart->Add("Target");
        target->SetActive(false);
        mat = MakeMat("Unlock", kMatAt, price);
        mat->isUnlocked = true;
        mat->objectToActivateList = {Handle<GameObject>(target)};
        if (withSecond) {
            second = MakeMat("Second", kSecondAt, secondPrice);
            second->matToBeCheckedList = {Handle<MatActivateController>(mat)};
        }
        mart->Open();
    }

    MatActivateController* MakeMat(const std::string& name, Vec3 at, int price) {
        auto* m = mart->AddMat<MatActivateController>(name, PlayerController::kInputMatLayer, at);
        m->objectTypeReq = price;
        engine.CreateObject("CashSlot", &m->gameObject())->AddComponent<SlotActivateController>();
        return m;
    }

    PlayerHumanController& P() { return *mart->player; }
    // Walks onto the mat and waits there until it has grown in under the player.
    bool WalkOn(Vec3 at = kMatAt) {
        auto on = [&] { return !P().matInputControllerList.empty(); };
        return mart->WalkTo(at, 600, 0.25f, on) && engine.StepUntil(on, 60 * 3);
    }
    int LabelNumber() const {
        MatActivateUI* ui = mat->matActivateUIInstance.Get();
        MatUI* variant = ui ? ui->currentMatUI.Get() : nullptr;
        Label* text = variant ? variant->cashTMP.Get() : nullptr;
        return text ? std::stoi(text->text) : -1;
    }
};

class UnlockMatTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetQuiet(true);
        Open();
    }
    void TearDown() override {
        run.reset();
        SaveStore::Open({});
        Prefs::Open({});
        Log::SetQuiet(false);
    }
    // A fresh process on the same data directory: nothing of the last run but what reached storage.
    void Open() {
        SaveStore::Open(env.Data());
        Prefs::Open(env.Data());
    }
    MatRun& Start(int price, int cash, bool withSecond = false) {
        run = std::make_unique<MatRun>(price, withSecond);
        if (cash > 0) run->P().Wallet().cashAmount = cash;
        return *run;
    }
    MatRun& Restart(int price, bool withSecond = false) {
        run.reset();
        Open();
        run = std::make_unique<MatRun>(price, withSecond);
        return *run;
    }

    AppTestEnv env;
    std::unique_ptr<MatRun> run;
};

TEST_F(UnlockMatTest, PaidInFullItShowsItsTargetCountsALevelSavesAndHides) {
    MatRun& r = Start(2500, 10000);
    ASSERT_TRUE(r.WalkOn());
    EXPECT_EQ(r.P().theDropIncreaseAmount, 3) << "a price of 2,500 steps the paying amount by 3";
    int completedEvents = 0;
    auto* probe = r.mart->Add("Probe")->AddComponent<EventProbe>();
    EventManager::StartListening(MatActivateController::kCompletedEvent, probe, &EventProbe::OnPlain);
    // The last coin is sent before it lands: the mat is not done until then.
    ASSERT_TRUE(r.engine.StepUntil([&] { return r.mat->RemainingAmountForCash() == 0; }, 60 * 60));
    EXPECT_FALSE(r.mat->isCompletedAndShouldBeTurnedOff);
    EXPECT_FALSE(r.target->ActiveSelf());
    ASSERT_TRUE(r.engine.StepUntil([&] { return r.mat->isCompletedAndShouldBeTurnedOff; }, 60));
    completedEvents = probe->plain;
    EXPECT_EQ(completedEvents, 1);
    EXPECT_TRUE(r.target->ActiveSelf()) << "a target without a delay shows at once";
    EXPECT_FALSE(r.mat->gameObject().ActiveSelf());
    EXPECT_EQ(r.P().Wallet().cashAmount, 7500);
    EXPECT_EQ(r.mart->pm->currentMatUnlockLevel, 1);
    EXPECT_EQ(r.mart->pm->currentLevel, 1);
    EXPECT_FALSE(r.P().isOnInputCashMat);

    // Everything on storage: the next start keeps it paid, shows the target and never shows the mat.
    MatRun& again = Restart(2500);
    again.engine.Step();
    EXPECT_TRUE(again.mat->isCompletedAndShouldBeTurnedOff);
    EXPECT_FALSE(again.mat->gameObject().ActiveSelf());
    EXPECT_TRUE(again.target->ActiveSelf());
    EXPECT_EQ(again.P().Wallet().cashAmount, 7500);
}

TEST_F(UnlockMatTest, PartlyPaidItKeepsThePaymentAcrossARestartAndResumes) {
    MatRun& r = Start(1000, 400);
    ASSERT_TRUE(r.WalkOn());
    ASSERT_TRUE(r.engine.StepUntil([&] { return r.P().Wallet().cashAmount == 0; }, 60 * 60));
    r.mart->StepSeconds(1);
    EXPECT_EQ(r.mat->currentProgress, 400);
    EXPECT_EQ(r.LabelNumber(), 600);
    ASSERT_TRUE(r.mart->WalkTo({0, 0, 0}));
    r.mart->StepFrames(2);
    r.mart->pm->SaveGame();  // the autosave

    MatRun& again = Restart(1000);
    again.mart->StepSeconds(2);  // the mat grows in and its label appears
    EXPECT_EQ(again.mat->currentProgress, 400);
    EXPECT_FALSE(again.mat->isCompletedAndShouldBeTurnedOff);
    EXPECT_TRUE(again.mat->gameObject().ActiveSelf());
    EXPECT_EQ(again.LabelNumber(), 600);
    EXPECT_EQ(again.P().Wallet().cashAmount, 0);

    again.P().Wallet().cashAmount = 700;
    ASSERT_TRUE(again.WalkOn());
    ASSERT_TRUE(again.engine.StepUntil([&] { return again.mat->isCompletedAndShouldBeTurnedOff; }, 60 * 60));
    EXPECT_EQ(again.P().Wallet().cashAmount, 100) << "only the 600 still owed was taken";
    EXPECT_TRUE(again.target->ActiveSelf());
}

TEST_F(UnlockMatTest, AnAutosaveWhileStandingOnTheMatKeepsThePaymentWithTheWallet) {
    // The mat is never left, so it never marks its file; the autosave still writes the wallet.
    MatRun& r = Start(100000, 3000);
    ASSERT_TRUE(r.WalkOn());
    r.mart->StepSeconds(4);
    const int paid = r.mat->currentProgress;
    ASSERT_GT(paid, 0);
    ASSERT_EQ(r.P().Wallet().cashAmount, 3000 - paid);
    r.mart->pm->SaveGame();
    const int wallet = r.P().Wallet().cashAmount;
    const int paidAtSave = r.mat->currentProgress;

    MatRun& again = Restart(100000);
    EXPECT_EQ(again.P().Wallet().cashAmount + again.mat->currentProgress, 3000) << "cash lost or counted twice";
    EXPECT_EQ(again.P().Wallet().cashAmount, wallet);
    EXPECT_EQ(again.mat->currentProgress, paidAtSave);
}

TEST_F(UnlockMatTest, AMatFileWrittenAheadOfTheWalletDoesNotCountThePaymentTwice) {
    // A station upgrade writes the mat file first and the player file second; dying between the two must
    // leave the older wallet and the older paid amount together.
    MatRun& r = Start(100000, 3000);
    ASSERT_TRUE(r.WalkOn());
    r.mart->StepSeconds(3);
    r.mart->pm->SaveGame();
    const int walletBefore = r.P().Wallet().cashAmount;
    r.mart->StepSeconds(2);
    ASSERT_LT(r.P().Wallet().cashAmount, walletBefore);
    EventManager::TriggerEvent("StartSaving");
    r.mart->pm->SaveMatFile();  // the mat file reaches storage; the process dies before the player file

    MatRun& again = Restart(100000);
    EXPECT_EQ(again.P().Wallet().cashAmount, walletBefore);
    EXPECT_EQ(again.P().Wallet().cashAmount + again.mat->currentProgress, 3000);
}

TEST_F(UnlockMatTest, StoppedWithTheLastCoinInTheAirTheMatCompletesAtTheNextStart) {
    // Paid in full but never completed: neither paid again nor left open for good, and its level counted.
    MatRun& r = Start(300, 1000);
    ASSERT_TRUE(r.WalkOn());
    ASSERT_TRUE(r.engine.StepUntil([&] { return r.mat->RemainingAmountForCash() == 0; }, 60 * 30));
    ASSERT_FALSE(r.mat->isCompletedAndShouldBeTurnedOff);
    r.mart->pm->SaveGame();

    MatRun& again = Restart(300);
    EXPECT_EQ(again.P().Wallet().cashAmount, 700);
    EXPECT_FALSE(again.mat->isCompletedAndShouldBeTurnedOff);
    again.mart->StepSeconds(2);
    EXPECT_TRUE(again.mat->isCompletedAndShouldBeTurnedOff);
    EXPECT_TRUE(again.target->ActiveSelf());
    EXPECT_FALSE(again.mat->gameObject().ActiveSelf());
    EXPECT_EQ(again.mart->pm->currentMatUnlockLevel, 1);
    EXPECT_EQ(again.P().Wallet().cashAmount, 700);

    MatRun& third = Restart(300);
    third.mart->StepSeconds(2);
    EXPECT_EQ(third.mart->pm->currentMatUnlockLevel, 1) << "the level was counted twice";
    EXPECT_FALSE(third.mat->gameObject().ActiveSelf());
}

TEST_F(UnlockMatTest, AMatWaitingForAnotherAppearsOnlyOnceThatOneIsPaid) {
    MatRun& r = Start(40, 1000, true);
    r.second->ActivateObject(nullptr, 0);
    r.mart->StepFrames(2);
    EXPECT_FALSE(r.second->isUnlocked) << "its prerequisite is open";
    EXPECT_FALSE(r.second->gameObject().ActiveSelf());
    ASSERT_TRUE(r.WalkOn());
    ASSERT_TRUE(r.engine.StepUntil([&] { return r.mat->isCompletedAndShouldBeTurnedOff; }, 60 * 30));
    EXPECT_TRUE(r.second->isUnlocked);
    EXPECT_TRUE(r.second->gameObject().ActiveSelf());
    EXPECT_TRUE(r.second->IsRequestingCash);
}

TEST_F(UnlockMatTest, TheSpecialConditionMatKeepsItsCompletionUnderItsOwnKey) {
    MatRun& r = Start(40, 0);
    auto* special = r.mart->AddMat<MatSpecialConditionActivateController>("Special", PlayerController::kInputMatLayer, kSecondAt);
    special->objectTypeReq = 10;
    r.mart->StepFrames(2);
    special->isCompletedAndShouldBeTurnedOff = true;
    special->SaveData();
    nlohmann::json record;
    ASSERT_TRUE(SaveStore::Instance().LoadJson(GameManager::GetMatFileSaveName(), special->SaveKeyName, record));
    EXPECT_EQ(record.value("isCompletedAndShouldBeTurnOff", false), true);
    EXPECT_FALSE(record.contains("isCompletedAndShouldBeTurnedOff"));
}

TEST_F(UnlockMatTest, AnUpgradeMatShowsItsCardWithTheCashStillNeededAndLetsItGoWhenPaid) {
    MatRun& r = Start(40, 0);
    // The card template: a pooled worker card with one entry template.
    GameObject* entry = r.mart->Add("Entry");
    entry->SetActive(false);
    auto* holder = entry->AddComponent<CWHolderController>();
    holder->requirementTMP = r.engine.CreateObject("Amount", entry)->AddComponent<Label>();
    GameObject* cardTemplate = r.mart->Add("WorkerCard");
    cardTemplate->SetActive(false);
    auto* cardTpl = cardTemplate->AddComponent<CWUpgradeRequirementController>();
    cardTpl->requirementHolderObj = entry;
    cardTpl->workerText = r.engine.CreateObject("Name", cardTemplate)->AddComponent<Label>();
    r.mart->gm->cwCommUIList.resize(static_cast<size_t>(CommUItype::NumberOfCommUI));
    r.mart->gm->cwCommUIList[static_cast<size_t>(CommUItype::UnlockWorkerUI)] = cardTemplate;

    auto* upgrade = r.mart->AddMat<MatUnlockUpgradeController>("Worker", PlayerController::kInputMatLayer, kSecondAt);
    upgrade->objectTypeReq = 120;
    upgrade->SetUpgradeCard("SHELVER", {"icon/worker"});
    r.engine.CreateObject("CashSlot", &upgrade->gameObject())->AddComponent<SlotActivateController>();
    r.mart->StepFrames(1);
    upgrade->ActivateObject(nullptr, 0);
    r.mart->StepSeconds(1);
    CWRequirementController* card = upgrade->cwRequirementInstance.Get();
    ASSERT_NE(card, nullptr);
    EXPECT_TRUE(card->gameObject().ActiveSelf());
    ASSERT_EQ(card->cWHolderControllerList.size(), 1u);
    EXPECT_EQ(card->EntryAt(0)->requirementTMP->text, "120");
    EXPECT_EQ(static_cast<CWUpgradeRequirementController*>(card)->workerText->text, "SHELVER");

    r.P().Wallet().cashAmount = 500;
    ASSERT_TRUE(r.WalkOn(kSecondAt));
    ASSERT_TRUE(r.engine.StepUntil([&] { return upgrade->isCompletedAndShouldBeTurnedOff; }, 60 * 30));
    EXPECT_FALSE(card->gameObject().ActiveSelf()) << "the card goes back to its pool";
    EXPECT_EQ(upgrade->cwRequirementInstance.Get(), nullptr);
    EXPECT_EQ(r.P().Wallet().cashAmount, 380);
}

// ---------------------------------------------------------------- Killed while paying

constexpr int kStartCash = 1000000;
constexpr int kKillPrice = 600000;
constexpr int kKills = 10;

// The child: the mart on the data directory, the player on the mat paying, autosaves every few frames and
// now and then a station-style save (the mat file written first, ahead of the wallet), until killed. Reports the frame count.
[[noreturn]] void PayUntilKilled(const std::filesystem::path& data, int reportFd) {
    SaveStore::Open(data);
    Prefs::Open(data);
    MatRun r(kKillPrice);
    r.mart->pm->_saveGameTimer = 0.1f;
    if (!r.WalkOn()) _exit(2);
    for (int frame = 0; frame < 100000; ++frame) {
        r.engine.Step();
        if (frame % 7 == 0) {
            EventManager::TriggerEvent("StartSaving");
            r.mart->pm->SaveAllFiles();
        }
        if (::write(reportFd, &frame, sizeof frame) != static_cast<ssize_t>(sizeof frame)) _exit(3);
    }
    _exit(0);
}

TEST_F(UnlockMatTest, KilledAtRandomMomentsWhilePayingNoCashIsLostOrCountedTwice) {
    {
        MatRun& first = Start(kKillPrice, 0);
        first.P().GiveExtraCashNoAnim(kStartCash);
        first.mart->pm->SaveGame();
    }
    run.reset();
    std::mt19937 random(20261230);
    std::uniform_int_distribution<int> framesBeforeKill(20, 240);
    std::uniform_int_distribution<int> delayMicros(0, 3000);
    int lastPaid = 0;
    for (int kill = 0; kill < kKills; ++kill) {
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            PayUntilKilled(env.Data(), fds[1]);
        }
        ::close(fds[1]);
        const int want = framesBeforeKill(random);
        int frame = 0, reports = 0;
        while (reports < want && ::read(fds[0], &frame, sizeof frame) == static_cast<ssize_t>(sizeof frame)) ++reports;
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(random)));
        ::kill(child, SIGKILL);
        while (::read(fds[0], &frame, sizeof frame) == static_cast<ssize_t>(sizeof frame)) {
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ::close(fds[0]);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child ended by itself";

        MatRun& again = Restart(kKillPrice);
        const int cash = again.P().Wallet().cashAmount;
        const int paid = again.mat->currentProgress;
        EXPECT_EQ(cash + paid, kStartCash) << "kill " << kill << ": wallet " << cash << ", paid " << paid;
        EXPECT_GE(paid, lastPaid) << "kill " << kill << ": a payment on storage went missing";
        EXPECT_FALSE(again.mat->isCompletedAndShouldBeTurnedOff);
        lastPaid = paid;
        run.reset();
    }
    EXPECT_GT(lastPaid, 0) << "the children never paid";
}

}  // namespace
