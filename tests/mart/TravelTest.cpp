// Travel from the first mart to the next: the van's fill-up and departure, the trip through the HUD with
// its save and booster hand-over, the trips that are refused or stopped, and a kill during a trip. The real
// game boots from the loading scene into the shipped first mart.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/hud/CanvasManager.h"
#include "game/mart/GameManager.h"
#include "game/mart/GameSingleton.h"
#include "game/mart/LoadingScreenController.h"
#include "game/mart/ProgressManager.h"
#include "game/offers/BoosterAdsController.h"
#include "game/people/PlayerHumanController.h"
#include "game/stations/MatNextMartMenucontroller.h"
#include "game/stations/MatNextStore.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/scenes/Scenes.h"
#include "platform/storage/SaveStore.h"
#include "tests/mart/AppTestEnv.h"

namespace {

constexpr int kFps = 60;

class TravelTest : public testing::Test {
protected:
    void SetUp() override { Log::SetQuiet(true); }
    void TearDown() override {
        engine_.reset();
        Log::SetQuiet(false);
    }
    // The app starts and opens its stored mart; false when none came.
    bool Boot(const char* expected = "Store1") {
        engine_.reset();
        engine_ = std::make_unique<Engine>();
        Scenes::LoadScene(0);
        engine_->Step();
        return StepUntilScene(expected, 20);
    }
    bool StepUntilScene(const std::string& name, double seconds) {
        return engine_->StepUntil(
            [&] {
                GameManager* gm = GameManager::instance.Get();
                return Scenes::ActiveSceneName() == name && gm && Hud() && !Hud()->startJournal.empty();
            },
            static_cast<int>(seconds * kFps));
    }
    void StepSeconds(double seconds) {
        for (int i = 0, n = static_cast<int>(seconds * kFps + 0.5); i < n; ++i) engine_->Step();
    }
    static CanvasManager* Hud() { return GameManager::instance->canvasManagerInstance.Get(); }
    static PlayerHumanController* Player() { return GameManager::instance->playerHumanInstance.Get(); }
    static ProgressManager* Pm() { return GameManager::instance->progressManagerInstance.Get(); }
    static BoosterAdsController* Boosters() {
        GameObject* holder = Hud()->boosterAdsIntance.Get();
        return holder ? holder->GetComponent<BoosterAdsController>() : nullptr;
    }
    static MatNextStore* Van() {
        Transform* t = Pm()->transform().Find("NextMartVan");
        return t ? t->gameObject().GetComponent<MatNextStore>() : nullptr;
    }
    // The van as its paid unlock mat leaves it: unlocked, and the mart file written.
    MatNextStore* UnlockVan() {
        MatNextStore* van = Van();
        if (!van) return nullptr;
        van->ActivateObject(nullptr, 0);
        Pm()->SaveSceneGame();
        StepSeconds(1);
        return van;
    }
    // The player steps on (true) or off (false) the van's mat, as its trigger contact does.
    static void Stand(MatNextStore& van, bool on) {
        if (on) {
            van.StartCountingUp();
            van.SteppedOnMatFillUp();
        } else {
            van.ResetCounter();
            van.SteppedAwayFromMatFillUp();
        }
    }
    int LoadingScreens() const { return static_cast<int>(engine_->FindObjectsOfType<LoadingScreenController>().size()); }

    AppTestEnv env_;
    std::unique_ptr<Engine> engine_;
};

TEST_F(TravelTest, TheLockedVanIsHiddenAndWithoutItsTrigger) {
    // Guards against a van that can be taken before its unlock mat is paid.
    ASSERT_TRUE(Boot());
    MatNextStore* van = Van();
    ASSERT_NE(van, nullptr);
    EXPECT_FALSE(van->isUnlocked);
    for (const auto& h : van->modelTransformList) EXPECT_FALSE(h->ActiveSelf()) << h->Name();
    EXPECT_FALSE(van->myCollider->Enabled());
    van->FillUpCompleted();
    EXPECT_FALSE(van->IsLeaving());
}

TEST_F(TravelTest, StandingTwoAndAHalfSecondsSendsTheVanAndSteppingOffStartsAgain) {
    // Guards against a van leaving before 2.5 s of standing or keeping the time of an interrupted stand.
    ASSERT_TRUE(Boot());
    MatNextStore* van = UnlockVan();
    ASSERT_NE(van, nullptr);
    for (const auto& h : van->modelTransformList) EXPECT_TRUE(h->ActiveSelf()) << h->Name();
    EXPECT_TRUE(van->myCollider->Enabled());
    Stand(*van, true);
    StepSeconds(2.4);
    EXPECT_FALSE(van->IsLeaving());
    Stand(*van, false);
    EXPECT_EQ(van->currentTimer, 0);
    Stand(*van, true);
    StepSeconds(2.4);
    EXPECT_FALSE(van->IsLeaving()) << "the interrupted stand counts from zero";
    StepSeconds(0.1);
    EXPECT_TRUE(van->IsLeaving());
}

TEST_F(TravelTest, TheVanTriggeredTwiceDrivesAndLoadsOnceAndArrivesInTheNextMart) {
    // Guards against a second completion (the pop-up, a second stand) starting a second drive and load.
    ASSERT_TRUE(Boot());
    MatNextStore* van = UnlockVan();
    ASSERT_NE(van, nullptr);
    const float startX = van->vanTransform->transform.LocalPosition().x;
    van->FillUpCompleted();
    van->FillUpCompleted();
    StepSeconds(1.0);
    van->FillUpCompleted();
    // 1 s delay, 1.5 s drive, then the 0.5 s fade.
    StepSeconds(1.45);
    EXPECT_FALSE(Hud()->IsTravelling());
    StepSeconds(0.1);
    EXPECT_TRUE(Hud()->IsTravelling());
    EXPECT_NEAR(van->vanTransform->transform.LocalPosition().x, startX + MatNextStore::kDriveDistance, 1e-3);
    StepSeconds(0.55);
    EXPECT_EQ(LoadingScreens(), 1);
    Log::ClearKept();
    ASSERT_TRUE(StepUntilScene("Store2", 10));
    for (const std::string& line : Log::KeptLines()) EXPECT_EQ(line.find("already"), std::string::npos) << line;
    EXPECT_EQ(GameManager::instance->sceneIndex, 2);
    EXPECT_TRUE(Player()->Record().hasUnlockedVan);
}

TEST_F(TravelTest, TheConfirmPopUpFadesInOnceAndItsGoButtonSendsTheVanOnce) {
    // Guards against a pop-up that restarts its fade every frame the player stands there, and a go press
    // that starts a second trip beside the fill-up's.
    ASSERT_TRUE(Boot());
    MatNextStore* van = UnlockVan();
    ASSERT_NE(van, nullptr);
    GameObject* tpl = engine_->CreateObject("NextMartPopUp");
    tpl->SetActive(false);
    auto* group = tpl->AddComponent<CanvasGroup>();
    tpl->AddComponent<MatNextMartMenucontroller>()->canvasGroup = Handle<CanvasGroup>(group);
    van->nextMartMenuPrefab = Handle<GameObject>(tpl);
    van->ShowMenu();
    MatNextMartMenucontroller* menu = van->nextMartMenuInstance.Get();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->transform().Parent(), &Hud()->belowCashHUDTransform->transform);
    StepSeconds(0.2);
    van->ShowMenu();
    EXPECT_EQ(van->nextMartMenuInstance.Get(), menu) << "made once";
    EXPECT_GT(menu->canvasGroup->alpha, 0.5f) << "the fade went on";
    StepSeconds(0.1);
    EXPECT_FLOAT_EQ(menu->canvasGroup->alpha, 1);
    menu->OnPressGoToNextMart();
    EXPECT_FALSE(menu->gameObject().ActiveSelf());
    EXPECT_TRUE(van->IsLeaving());
    van->FillUpCompleted();
    StepSeconds(3.1);
    EXPECT_EQ(LoadingScreens(), 1);
    ASSERT_TRUE(StepUntilScene("Store2", 10));
}

TEST_F(TravelTest, BoostersWithTimeLeftArriveWithTheSameTimeLeft) {
    // Guards against boosters lost, shortened or restarted at full length by travelling.
    ASSERT_TRUE(Boot());
    BoosterAdsController* boosters = Boosters();
    ASSERT_NE(boosters, nullptr);
    boosters->RewardMachineBooster(42.5f);
    boosters->RewardCustomerBooster(10);
    ASSERT_TRUE(Hud()->LoadScene(2, false));
    EXPECT_FLOAT_EQ(GameSingleton::GetMachineBoosterRemainingTimer(), 42.5f);
    EXPECT_FLOAT_EQ(GameSingleton::GetCustomerBoosterRemainingTimer(), 10.0f);
    EXPECT_EQ(GameSingleton::GetPlayerBoosterRemainingTimer(), 0);
    ASSERT_TRUE(StepUntilScene("Store2", 10));
    BoosterAdsController* next = Boosters();
    ASSERT_NE(next, nullptr);
    EXPECT_NEAR(next->GetMachineBoosterTimer(), 42.5f, 2.0f / kFps);
    EXPECT_NEAR(next->GetCustomerBoosterTimer(), 10.0f, 2.0f / kFps);
    EXPECT_LE(next->GetPlayerBoosterTimer(), 0);
    EXPECT_EQ(GameSingleton::GetMachineBoosterRemainingTimer(), 0) << "handed over once";
}

TEST_F(TravelTest, TheFadeTakesTheDestinationsColourOrKeepsTheOverlaysOwn) {
    // Guards against a fade to a colour read past the end of the colour list.
    ASSERT_TRUE(Boot());
    Image* overlay = Hud()->mainOverlay.Get();
    ASSERT_NE(overlay, nullptr);
    const Color own{0.2f, 0.3f, 0.4f, 0};
    overlay->color = own;
    Hud()->loadingScreenBackgroundColor.resize(2);
    ASSERT_TRUE(Hud()->LoadScene(6, false));
    StepSeconds(0.25);
    EXPECT_TRUE(overlay->gameObject().ActiveSelf());
    EXPECT_FLOAT_EQ(overlay->color.r, own.r);
    EXPECT_FLOAT_EQ(overlay->color.b, own.b);
    EXPECT_GT(overlay->color.a, 0.3f);
    EXPECT_LT(overlay->color.a, 1.0f) << "half-way through the 0.5 s fade";
    ASSERT_TRUE(StepUntilScene("Store4", 10));
}

TEST_F(TravelTest, AnIndexOutsideTheBuildIsRefusedBeforeAnythingChanges) {
    // Guards against a trip that saves, hides the HUD and then hangs on a loading screen for ever.
    ASSERT_TRUE(Boot());
    Boosters()->RewardMachineBooster(30);
    for (int index : {-1, 0, 22, 99}) {
        SCOPED_TRACE(index);
        EXPECT_FALSE(Hud()->LoadScene(index, true));
        EXPECT_FALSE(Hud()->IsTravelling());
        EXPECT_EQ(GameSingleton::GetMachineBoosterRemainingTimer(), 0);
    }
    StepSeconds(1);
    EXPECT_EQ(LoadingScreens(), 0);
    EXPECT_TRUE(Hud()->gameObject().ActiveSelf());
    EXPECT_FALSE(Hud()->mainOverlay->gameObject().ActiveSelf());
    EXPECT_EQ(Scenes::ActiveSceneName(), "Store1");
}

TEST_F(TravelTest, AFailedSaveKeepsThePlayerInTheMartWithTheSaveFailedScreen) {
    // Guards against a trip that goes on after its save failed, losing the play since the last save.
    ASSERT_TRUE(Boot());
    MatNextStore* van = UnlockVan();
    ASSERT_NE(van, nullptr);
    Player()->GiveExtraCashNoAnim(50);
    Log::ClearKept();
    SaveStore::Instance().FailNextWrites(1000);
    van->FillUpCompleted();
    StepSeconds(3);
    SaveStore::Instance().FailNextWrites(0);
    EXPECT_FALSE(Hud()->IsTravelling());
    EXPECT_EQ(LoadingScreens(), 0);
    bool shown = false;
    for (const std::string& line : Log::KeptLines()) shown = shown || line.find("Save Failed") != std::string::npos;
    EXPECT_TRUE(shown);
    StepSeconds(1);
    EXPECT_EQ(Scenes::ActiveSceneName(), "Store1");
    EXPECT_TRUE(Hud()->gameObject().ActiveSelf());
    EXPECT_FALSE(van->IsLeaving());
    EXPECT_NEAR(Player()->transform().LocalScale().x, 1, 1e-3) << "the player is back";
    EXPECT_FALSE(Player()->isControlTakenAway);
    // With space back the van can be taken again.
    van->FillUpCompleted();
    ASSERT_TRUE(StepUntilScene("Store2", 10));
}

TEST_F(TravelTest, KilledDuringTheTripTheAppRestartsInAConsistentMartWithNothingLost) {
    // Guards against a kill between the trip's save and the next mart's start losing cash or the van.
    ASSERT_TRUE(Boot());
    MatNextStore* van = UnlockVan();
    ASSERT_NE(van, nullptr);
    Player()->GiveExtraCashNoAnim(77);
    const int cash = Player()->GetCashAmount();
    van->FillUpCompleted();
    StepSeconds(2.5 + 0.5 + 0.5);  // drive, fade, half of the loading screen's wait
    ASSERT_TRUE(Hud()->IsTravelling());
    engine_.reset();  // killed
    env_.Relaunch();
    ASSERT_TRUE(Boot("Store1"));
    EXPECT_EQ(Player()->GetCashAmount(), cash);
    EXPECT_TRUE(Player()->Record().hasUnlockedVan);
    ASSERT_NE(Van(), nullptr);
    EXPECT_TRUE(Van()->isUnlocked) << "the van is there to be taken again";
    EXPECT_TRUE(Van()->myCollider->Enabled());
}

// The next mart of every scene, as the van takes the player there.
struct NextCase {
    int scene;
    int next;
};

class NextMartTable : public testing::TestWithParam<NextCase> {};

TEST_P(NextMartTable, TheVanOfEachSceneGoesToItsNextMart) {
    // Guards against a van that skips a mart, goes to a seasonal mart, or leaves the last mart for nowhere.
    EXPECT_EQ(static_cast<int>(CanvasManager::NextMartOf(static_cast<MySceneType>(GetParam().scene))), GetParam().next);
}

INSTANTIATE_TEST_SUITE_P(
    EveryScene, NextMartTable,
    testing::Values(NextCase{0, 1}, NextCase{1, 2}, NextCase{2, 3}, NextCase{3, 6}, NextCase{4, 1}, NextCase{5, 1},
                    NextCase{6, 7}, NextCase{7, 8}, NextCase{8, 9}, NextCase{9, 10}, NextCase{10, 11},
                    NextCase{11, 12}, NextCase{12, 14}, NextCase{13, 1}, NextCase{14, 16}, NextCase{15, 1},
                    NextCase{16, 18}, NextCase{17, 1}, NextCase{18, 20}, NextCase{19, 1}, NextCase{20, 1},
                    NextCase{21, 1}),
    [](const testing::TestParamInfo<NextCase>& info) { return EnumName(static_cast<MySceneType>(info.param.scene)); });

}  // namespace
