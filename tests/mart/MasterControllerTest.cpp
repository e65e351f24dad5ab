// The station base: an unlock mat must give an already unlocked target its price and rest area but never a
// second activation, a target without a station is only switched on, and the base's operations do nothing.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/mart/MasterController.h"
#include "game/mart/SoundManager.h"
#include "platform/audio/Audio.h"
#include "platform/core/Log.h"
#include "platform/storage/Prefs.h"

namespace {

// A station that writes down every call the mat makes, with its object's active state at the time.
class RecordingStation : public MasterController {
    PLUMBURY_COMPONENT(RecordingStation, MasterController)
public:
    // Kept in the order of the calls, so a comparison checks the order as well as what was called.
    std::vector<std::string> calls;
    GameObject* activator = nullptr;
    Transform* restArea = nullptr;
    // Starts at a value that no test passes, so a delay that never arrived can be told apart.
    float delay = -1;
    bool activeWhenActivated = false;

    void UpdateUpgradePrice(int price) override { calls.push_back("price:" + std::to_string(price)); }
    void SetWorkerRestArea(Transform* area) override {
        calls.push_back("rest");
        restArea = area;
    }
    // Notes the active state at the moment of the call, since afterwards it could not be told
    // whether the object was switched on before or after.
    void ActivateObject(GameObject* theActivator, float anyDelay) override {
        calls.push_back("activate");
        activator = theActivator;
        delay = anyDelay;
        activeWhenActivated = gameObject().ActiveSelf();
        // The mat's protocol reads this flag to decide on activation. Without it a second mat
        // would activate the station again.
        masterIsUnlocked = true;
    }
};

// `calls` is the exact sequence expected, and `unlocked` counts only when there is a station.
struct TargetCase {
    const char* name;
    bool hasStation;
    bool unlocked;
    std::vector<std::string> calls;
    bool activeAfter;
};

class ActivateTargetTest : public ::testing::TestWithParam<TargetCase> {
protected:
    Engine engine;
};

TEST_P(ActivateTargetTest, FollowsTheUnlockMatProtocol) {
    const TargetCase& c = GetParam();
    GameObject* mat = engine.CreateObject("MatActivate");
    GameObject* target = engine.CreateObject("Shelf1");
    RecordingStation* station = nullptr;
    if (c.hasStation) {
        station = target->AddComponent<RecordingStation>();
        station->masterIsUnlocked = c.unlocked;
    }
    // Switched off first, so `activeAfter` shows whether ActivateTarget itself switched the target
    // on.
    target->SetActive(false);

    MasterController::ActivateTarget(*target, *mat, 250, 0.4f);

    EXPECT_EQ(target->ActiveSelf(), c.activeAfter);
    // A plain target has no calls to check; its active state was the whole test.
    if (!station) return;
    EXPECT_EQ(station->calls, c.calls);
    // The rest area is the mat's own transform, and it is given to locked and unlocked stations
    // alike.
    EXPECT_EQ(station->restArea, &mat->transform);
    if (!c.unlocked) {
        EXPECT_EQ(station->activator, mat);
        EXPECT_FLOAT_EQ(station->delay, 0.4f);
        // The object must be switched on before ActivateObject runs, not by it.
        EXPECT_TRUE(station->activeWhenActivated);
    }
}

// The unlocked station stays switched off: it gets its price and rest area, but ActivateTarget
// neither activates it nor turns its object on.
INSTANTIATE_TEST_SUITE_P(
    Targets, ActivateTargetTest,
    ::testing::Values(TargetCase{"PlainObject", false, false, {}, true},
                      TargetCase{"LockedStation", true, false, {"price:250", "rest", "activate"}, true},
                      TargetCase{"UnlockedStation", true, true, {"price:250", "rest"}, false}),
    [](const ::testing::TestParamInfo<TargetCase>& info) { return std::string(info.param.name); });

TEST(MasterControllerBaseTest, PayingASecondMatForTheSameStationDoesNotActivateItAgain) {
    Engine engine;
    GameObject* first = engine.CreateObject("Mat1");
    GameObject* second = engine.CreateObject("Mat2");
    GameObject* target = engine.CreateObject("Worker");
    auto* station = target->AddComponent<RecordingStation>();
    target->SetActive(false);
    MasterController::ActivateTarget(*target, *first, 100, 0);
    MasterController::ActivateTarget(*target, *second, 300, 0);
    // The first call unlocks the station, so the second adds only a price and a rest area. The
    // rest area then belongs to the second mat, while the activator is still the first.
    EXPECT_EQ(station->calls, (std::vector<std::string>{"price:100", "rest", "activate", "price:300", "rest"}));
    EXPECT_EQ(station->restArea, &second->transform);
    EXPECT_EQ(station->activator, first);
}

TEST(MasterControllerBaseTest, TheBaseOperationsChangeNothing) {
    Engine engine;
    // Drops lines kept from earlier tests, so the check at the end sees only what the base
    // operations log.
    Log::ClearKept();
    GameObject* obj = engine.CreateObject("Tile");
    auto* station = obj->AddComponent<MasterController>();
    GameObject* mat = engine.CreateObject("Mat");
    station->ActivateObject(mat, 1);
    station->SetWorkerRestArea(&mat->transform);
    station->UpdateUpgradePrice(5);
    station->ShowMenu();
    station->DeactivateEverything();
    station->StartCountingUp();
    station->ResetCounter();
    station->SteppedOnMatFillUp();
    station->SteppedAwayFromMatFillUp();
    // Even ActivateObject leaves the flag alone in the base, so a derived station has to set it
    // itself, as RecordingStation does.
    EXPECT_FALSE(station->masterIsUnlocked);
    EXPECT_FALSE(station->masterIsCompletedAndShouldBeTurnedOff);
    EXPECT_TRUE(obj->ActiveSelf());
    EXPECT_TRUE(Log::KeptLines().empty());
}

TEST(MasterControllerBaseTest, TheUnlockSoundPlaysAtTheStation) {
    Engine engine;
    // Preferences are shared between tests, so values left by another test are removed before the
    // sound is played.
    Prefs::Instance().DeleteAll();
    Audio::Get().RegisterClip(AudioClip{"sfx/unlock", 0.3f});
    auto* sound = engine.CreateObject("SoundManager")->AddComponent<SoundManager>();
    sound->unlockSFX = {"sfx/unlock"};
    GameObject* shelf = engine.CreateObject("Shelf");
    // Away from the origin, where the SoundManager's object was left, so a sound played at the
    // manager's place would fail the position check.
    shelf->transform.SetPosition({4, 0, -2});
    shelf->AddComponent<MasterController>()->PlayUnlockSFX();
    auto plays = Audio::Get().PlaysOf("sfx/unlock");
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_TRUE(plays[0].oneShot);
    EXPECT_EQ(plays[0].position, (Vec3{4, 0, -2}));
}

}  // namespace
