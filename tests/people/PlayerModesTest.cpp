// The player's other modes: map mode that leaves the stack or MAX label in sight or pays map coins as
// notes, a thief chase that keeps working mats or stops short of the wrong point, a trash-bin hint shown to
// the wrong players (tomatoes, mixed stacks, other A/B groups, twice), a tutorial upgrade that never fires
// its event, and animation states that do not follow walking and carrying.

#include <cmath>

#include "game/hud/HatManager.h"
#include "game/mart/MyVantor.h"
#include "game/people/CustomerManager.h"
#include "game/people/ThiefRadarController.h"
#include "platform/visuals/MeshRenderer.h"
#include "tests/people/CharacterTest.h"
#include "tests/people/FixturePhysics.h"

namespace {

// Each test builds its mats, shelves and markers first and then calls mart->Open(). After that it
// drives the player by walking, stepping time or calling P() directly, and reads the result from
// the live objects.
class ModesTest : public CharacterTest {
protected:
    // Lays a good in the open, on the layer the player collects loose goods from, with a trigger
    // box whose centre is half a unit above the good's origin. The player takes it by walking
    // through it, with no mat involved.
    MyObjectController* Loose(MyObjectType type, Vec3 at) {
        MyObjectController* good = mart->MakeGood(type);
        good->gameObject().SetLayer(PlayerController::kLooseGoodsLayer);
        good->transform().SetPosition(at);
        FixturePhysics::TriggerBox(good->gameObject(), {1, 1, 1}, {0, 0.5f, 0});
        return good;
    }
};

// ---------------------------------------------------------------- Map mode

TEST_F(ModesTest, InMapModeTheVanHidesTheStackAndPaysMapCoinsAShareOfTheCheapestMat) {
    // The stack has to be full before the van takes over, because only a full stack shows the MAX
    // label that map mode must then hide. The mat holds exactly the 33 breads needed.
    MatOutputController* source = mart->AddOutputMat("Oven", {6, 0, 0});
    GameObject* marker = mart->AddTrigger("Store2Marker", PlayerController::kMapMarkerLayer, {26, 0, 20});
    mart->AddCameraRig();
    mart->Open();
    mart->FillOutputMat(*source, std::vector<MyObjectType>(33, MyObjectType::Bread));
    ASSERT_TRUE(mart->WalkTo({6, 0, 0}, 600, 0.25f, [&] { return P().carryingCount == 33; }));
    // Covers a walk that ends before the last bread has reached the stack.
    ASSERT_TRUE(engine.StepUntil([&] { return P().carryingCount == 33; }, 200));
    ASSERT_TRUE(P().IsMaxShown());
    // Taken before the mode changes, since map mode moves the stack; the return to play mode must
    // restore exactly this position.
    const Vec3 stackHome = mart->stack->transform.LocalPosition();

    P().GoIntoMapMode({20, 0, 20});
    mart->StepSeconds(0.2);
    EXPECT_TRUE(P().IsInMapMode());
    EXPECT_FALSE(mart->body->ActiveSelf());
    EXPECT_TRUE(mart->van->ActiveSelf());
    EXPECT_NEAR(mart->playerObject->transform.Position().x, 20, 0.01f);
    // The stack is hidden by sinking it to a local y of -100, not by switching it off, so its
    // height is what tells whether it is hidden. The thief chase does the same.
    EXPECT_FLOAT_EQ(mart->stack->transform.LocalPosition().y, -100);
    EXPECT_FALSE(P().IsMaxShown()) << "the MAX label over a hidden stack";
    EXPECT_EQ(P().maxTransform->transform.LocalScale(), Vec3::Zero());
    EXPECT_TRUE(P().JoystickTutorialIsOn());

    // Cost and cash are both read before the coin is laid, so the difference further down is the
    // coin's pay alone.
    const int cost = mart->pm->GetCurrentMinimumMatActivateCost();
    const int before = P().Wallet().cashAmount;
    // The coin lies at x 23, between the van at 20 and the marker at 26, so a single walk first
    // collects it and then enters the marker.
    Loose(MyObjectType::Coin, {23, 0, 20});
    ASSERT_TRUE(mart->WalkTo({26, 0, 20}));
    mart->StepFrames(2);
    // Adding 9 before the integer division rounds up: a cost of 40 gives 49 / 10 = 4, while 41
    // gives 50 / 10 = 5.
    EXPECT_EQ(P().Wallet().cashAmount - before, (cost + 9) / 10) << "a map coin pays ceil(10% of the cheapest mat)";
    GameObject* card = mart->hud->martMenuInstance.instance.Get();
    ASSERT_NE(card, nullptr) << "no mart card for the marker";
    EXPECT_TRUE(card->ActiveSelf());
    EXPECT_TRUE(mart->rig->mart3DCam->gameObject().ActiveSelf());
    EXPECT_EQ(mart->rig->mart3DCam->Follow(), &marker->transform);
    EXPECT_FALSE(mart->hud->joystickTutorialObj->ActiveSelf()) << "driving hides the joystick hint";
    ASSERT_TRUE(mart->WalkTo({20, 0, 20}));
    mart->StepFrames(2);
    EXPECT_FALSE(card->ActiveSelf());
    // Leaving the marker only switches the card off. The same instance stays in its slot.
    EXPECT_EQ(mart->hud->martMenuInstance.instance.Get(), card);
    mart->StepSeconds(1.2);
    // A second store on the same data folder has to read the file itself, so a gain held only in
    // the running game's cache would not pass. The default of -1 makes a missing cashAmount fail
    // as well.
    SaveStore fresh(env.Data());
    nlohmann::json record;
    ASSERT_TRUE(fresh.Cache("Player.es3") && fresh.LoadJson("Player.es3", "Player", record));
    EXPECT_EQ(record.value("cashAmount", -1), P().Wallet().cashAmount) << "a map coin's gain was never saved";

    P().GoIntoPlayMode();
    mart->StepSeconds(0.3);
    EXPECT_TRUE(mart->body->ActiveSelf());
    EXPECT_FALSE(mart->van->ActiveSelf());
    EXPECT_EQ(mart->stack->transform.LocalPosition(), stackHome);
    // The 33 breads are still carried, so the label has to return together with the stack.
    EXPECT_TRUE(P().IsMaxShown());
}

// ---------------------------------------------------------------- Thief chase

TEST_F(ModesTest, AChaseStopsMatWorkAndACatchStopsFiveUnitsShortThenEndsAfterTheFreeze) {
    auto* customers = mart->Add("CustomerManager")->AddComponent<CustomerManager>();
    GameObject* thief = mart->Add("Thief");
    thief->transform.SetPosition({-12, 0, 0});
    customers->thiefTemp = Handle<GameObject>(thief);
    auto* radar = mart->Add("ThiefRadar")->AddComponent<ThiefRadarController>();
    // Switched off by hand so that finding it active later proves the chase turned it on.
    radar->gameObject().SetActive(false);
    P().Chase().thiefRadarInstance = Handle<ThiefRadarController>(radar);
    TestUnlockMat* mat = mart->AddUnlockMat("Unlock", {8, 0, 0}, 100);
    mart->Open();
    // Ten times the mat's price, so an empty payment list cannot be put down to a lack of cash.
    P().Wallet().cashAmount = 1000;

    EventManager::TriggerEvent("Thief");
    mart->StepSeconds(0.3);
    EXPECT_TRUE(P().isChasingThiefMode);
    EXPECT_TRUE(radar->gameObject().ActiveSelf());
    EXPECT_EQ(radar->thiefTransform.Id(), thief->Id());
    EXPECT_EQ(P().Chase().netTransform->transform.LocalScale(), Vec3::One());
    EXPECT_TRUE(P().Chase().dottedIndicatorObj->ActiveSelf());
    EXPECT_FLOAT_EQ(mart->stack->transform.LocalPosition().y, -100);
    EXPECT_EQ(mart->animator->TriggerCount("Running_Net"), 1);

    ASSERT_TRUE(mart->WalkTo({8, 0, 0}, 600, 0.25f, [&] { return mat->steppedOn > 0; }));
    // Long enough for a payment to show: in PlayerPayingTest the first one comes 85 frames after
    // stepping on, which is within two seconds.
    mart->StepSeconds(3);
    EXPECT_TRUE(mat->payments.empty()) << "paid while chasing a thief";

    // Puts the player on the thief's line at x 0. With the thief at x -12 and a stop five units
    // short, the catch must end at -12 + 5 = -7.
    ASSERT_TRUE(mart->WalkTo({0, 0, 0}));
    P().CaughtThief(thief->transform);
    EXPECT_TRUE(P().isControlTakenAway);
    mart->StepSeconds(0.8);
    EXPECT_NEAR(mart->playerObject->transform.Position().x, -7, 0.05f);
    EXPECT_NEAR(mart->playerObject->transform.Position().z, 0, 0.05f);
    EXPECT_EQ(mart->animator->TriggerCount("CatchThief"), 1);
    // With the 0.8 s already stepped this makes 2.4 s since the catch, just past the 2.25 s that
    // the freeze and the net take together.
    mart->StepSeconds(1.6);  // 2 s freeze, then the net's 0.25 s
    EXPECT_FALSE(P().isChasingThiefMode);
    EXPECT_FALSE(P().isControlTakenAway);
    EXPECT_FALSE(radar->gameObject().ActiveSelf());
    EXPECT_EQ(P().Chase().netTransform->transform.LocalScale(), Vec3::Zero());
    EXPECT_FALSE(P().Chase().dottedIndicatorObj->ActiveSelf());
    EXPECT_NE(mart->stack->transform.LocalPosition().y, -100);
}

// ---------------------------------------------------------------- The trash-bin hint

struct HintCase {
    // One row of the table: the fields up to alreadyTaught set up the scene, and shown is the
    // expected outcome. The name becomes part of the test's name, so it must be unique and made of
    // letters and digits.
    const char* name;
    ABTutorial group;
    MyObjectType good;
    bool mixed;
    bool shelfFull;
    bool alreadyTaught;
    bool shown;
};

// Lets a failing case print its name instead of the raw bytes of the struct.
std::ostream& operator<<(std::ostream& os, const HintCase& c) { return os << c.name; }

class TrashHintTest : public ModesTest, public ::testing::WithParamInterface<HintCase> {};

// Fills the stack from a mat, then looks just before and just after the 5 s wait. The wait runs
// from the moment the stack is full, so nothing may step the engine between the last StepUntil and
// the 4.9 s.
TEST_P(TrashHintTest, TheHintShowsOnceToTutorialGroupsForAFullStackOfOneGoodWhoseShelfIsFull) {
    const HintCase& c = GetParam();
    MyVantor::ABTutorialType = c.group;
    if (c.alreadyTaught) Prefs::Instance().SetInt("HaveTaughtTrashBin", 1);
    ShelfController* shelf = mart->AddShelf("Shelf", c.good);
    MatOutputController* source = mart->AddOutputMat("Source", {6, 0, 0});
    mart->Open();
    if (c.shelfFull) shelf->UpdateShelfAmountWith(shelf->shelfMaxAmount);  // stocked to the top, nobody waiting
    std::vector<MyObjectType> goods(33, c.good);
    // One milk among the breads keeps the count at 33, so the stack is still full and only the mix
    // can hold the hint back.
    if (c.mixed) goods[5] = MyObjectType::Milk;
    mart->FillOutputMat(*source, goods);
    ASSERT_TRUE(mart->WalkTo({6, 0, 0}, 600, 0.25f, [&] { return P().carryingCount == 33; }));
    ASSERT_TRUE(engine.StepUntil([&] { return P().carryingCount == 33; }, 200));
    // The hub opens the hint screen by its address.
    CanvasManager* hub = mart->hud;
    // A screen still loading counts as asked for, so the result does not depend on how many frames
    // the load takes.
    auto hintAsked = [hub] { return hub->hintMenuScreen.loading || hub->hintMenuScreen.instance ? 1 : 0; };
    Log::ClearKept();
    // 4.9 s and then 0.2 s more bracket the 5 s limit: nothing at 4.9, the hint at 5.1.
    mart->StepSeconds(4.9);
    EXPECT_EQ(hintAsked(), 0) << "the hint waits 5 s";
    mart->StepSeconds(0.2);
    EXPECT_EQ(hintAsked(), c.shown ? 1 : 0);
    if (c.shown) {
        // This is the same key that the alreadyTaught case sets beforehand, and it is what stops a
        // second showing.
        EXPECT_EQ(Prefs::Instance().GetInt("HaveTaughtTrashBin"), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TrashHintTest,
    ::testing::Values(HintCase{"ArrowGroupBread", ABTutorial::TutorialWithArrow, MyObjectType::Bread, false, true, false, true},
                      HintCase{"TbaGroupWheat", ABTutorial::TutorialTBA, MyObjectType::Wheat, false, true, false, true},
                      HintCase{"ControlGroup", ABTutorial::ControlTutorial, MyObjectType::Bread, false, true, false, false},
                      HintCase{"Tomatoes", ABTutorial::TutorialWithArrow, MyObjectType::Tomato, false, true, false, false},
                      HintCase{"MixedStack", ABTutorial::TutorialWithNoArrow, MyObjectType::Bread, true, true, false, false},
                      HintCase{"ShelfNotFull", ABTutorial::TutorialWithArrow, MyObjectType::Bread, false, false, false, false},
                      HintCase{"AlreadyTaught", ABTutorial::TutorialWithArrow, MyObjectType::Bread, false, true, true, false}),
    [](const ::testing::TestParamInfo<HintCase>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- Tutorial triggers and animation

TEST_F(ModesTest, ACarryUpgradeWaitedForByATaskFiresItsEventAndSavesThePlayer) {
    mart->Open();
    EventProbe* probe = mart->Add("Probe")->AddComponent<EventProbe>();
    EventManager::StartListening("UpgradeTaskDone", probe, &EventProbe::OnPlain);
    // Names the event that later upgrades fire. An upgrade does not clear it; only
    // DeactivateTrigger does, so the probe counts 1, then 2, then stays at 2.
    P().SetTriggerWhenCompleted("UpgradeTaskDone");
    EXPECT_TRUE(mart->hud->upgradeButtonHolderObj->ActiveSelf());
    EXPECT_TRUE(mart->hud->arrowSlotPlayerUpgrade_1->ActiveSelf());
    P().UpgradeCarryingLimit();
    EXPECT_EQ(probe->plain, 1);
    EXPECT_FALSE(mart->hud->arrowSlotPlayerUpgrade_1->ActiveSelf()) << "the upgrade button still called for";
    P().UpgradeCarryingLimit();
    EXPECT_EQ(probe->plain, 2) << "the flag stays until the task is done";
    P().DeactivateTrigger();
    P().UpgradeCarryingLimit();
    EXPECT_EQ(probe->plain, 2);
}

TEST_F(ModesTest, AnimationStatesFollowWalkingAndCarrying) {
    Loose(MyObjectType::Wheat, {5, 0, 0});
    mart->Open();
    Animator& a = *mart->animator;
    mart->StepWithInput(mart->InputFor({1, 0, 0}));
    // A second walking frame shows that the trigger fires on the change into walking and not on
    // each frame.
    mart->StepWithInput(mart->InputFor({1, 0, 0}));
    EXPECT_EQ(a.TriggerCount("Walking"), 1);
    EXPECT_TRUE(a.GetBool("isWalking"));
    EXPECT_FALSE(a.GetBool("isCarrying"));
    // The wheat at x 5 lies on the way to x 8, so it is picked up in mid-walk.
    ASSERT_TRUE(mart->WalkTo({8, 0, 0}));
    EXPECT_EQ(P().carryingCount, 1);
    EXPECT_EQ(a.TriggerCount("WalkingCarry"), 1) << "taking the first item while walking";
    EXPECT_TRUE(a.GetBool("isCarrying"));
    mart->StepFrames(2);
    EXPECT_EQ(a.TriggerCount("IdleCarry"), 1);
    EXPECT_TRUE(a.GetBool("isIdle"));
    EXPECT_FALSE(a.GetBool("isWalking"));
    EXPECT_FLOAT_EQ(a.GetFloat("PlayerSpeedMultiplier"), 10.0f / 23.0f);
}

TEST_F(ModesTest, TheChosenHatIsPutOnAtStartAndAgainWhenTheCustomiseScreenAsks) {
    // Guards against the player keeping its old hat after a choice, or the cash text going stale.
    GameObject* catalogue = mart->Add("HatManager");
    // Kept inactive until the hats below have their names and meshes, so that the manager starts
    // with a complete catalogue.
    catalogue->SetActive(false);
    auto* hats = catalogue->AddComponent<HatManager>();
    for (auto [name, mesh] : {std::pair{HatName::HatEmpty, "mesh/hat/HatEmpty"}, std::pair{HatName::HatClerk, "mesh/hat/HatClerk"},
                              std::pair{HatName::HatChef, "mesh/hat/HatChef"}}) {
        auto* hat = mart->Add(EnumName(name), catalogue)->AddComponent<HatController>();
        hat->hatNameForPreference = name;
        hat->hatMeshAddressable = AssetAddress{mesh};
    }
    catalogue->SetActive(true);
    GameObject* holder = mart->Add("HatMesh", mart->playerObject);
    auto* mesh = holder->AddComponent<MeshRenderer>();
    P().hatMesh = Handle<GameObject>(holder);
    mart->Open();
    mart->StepFrames(2);
    // No choice has been made yet, so this is the hat worn by default.
    EXPECT_EQ(mesh->mesh.address, "mesh/hat/HatClerk");
    hats->SetPreferredHat(2);
    // Written straight into the wallet, which leaves the counter's text to be refreshed by the
    // UpdateHatPreference call.
    P().Wallet().cashAmount = 77;
    P().UpdateHatPreference(true);
    mart->StepFrames(2);
    EXPECT_EQ(mesh->mesh.address, "mesh/hat/HatChef");
    EXPECT_EQ(mart->CashText(), 77);
    // The instance is static and would otherwise carry over into the next test.
    HatManager::instance.Reset();
}

TEST_F(ModesTest, AnUpgradeTextShowsOverItsSlotAfterTheEffectsDelayAndGoesAfterThreeSeconds) {
    GameObject* textTemplate = mart->Add("CarryUpgradeText");
    textTemplate->SetActive(false);
    GameObject* slot = mart->Add("TextSlot", mart->playerObject);
    slot->transform.SetLocalPosition({0, 4, 0});
    P().upgradeCarryTextPrefab = Handle<GameObject>(textTemplate);
    P().upgradeTextSlotTransform = Handle<GameObject>(slot);
    GameObject* effect = mart->Add("UpgradeEffect", mart->playerObject);
    auto* ps = effect->AddComponent<ParticleSystem>();
    // Without this the effect could start by itself, and IsPlaying below would say nothing about
    // the upgrade.
    ps->playOnAwake = false;
    P().upgradePS = Handle<ParticleSystem>(ps);
    mart->Open();
    P().UpgradeCarryingLimit();
    // 0.35 s and then 0.45 s bracket the 0.4 s delay.
    mart->StepSeconds(0.35);
    EXPECT_FALSE(P().upgradeCarryTextObj) << "the text came before the effect's 0.4 s";
    mart->StepSeconds(0.1);
    ASSERT_TRUE(P().upgradeCarryTextObj);
    EXPECT_TRUE(P().upgradeCarryTextObj->ActiveSelf());
    EXPECT_TRUE(ps->IsPlaying());
    // The slot is a child of the player, so walking moves it, and a text left at its starting
    // place would show.
    ASSERT_TRUE(mart->WalkTo({4, 0, 0}));
    EXPECT_EQ(P().upgradeCarryTextObj->transform.Position(), slot->transform.Position()) << "the text left its slot";
    mart->StepSeconds(3);
    EXPECT_FALSE(P().upgradeCarryTextObj->ActiveSelf());
}

// Runs the same fixture as the Store13 scene. Name and index are overridden together because both
// must mean the same mart.
class Mart13Test : public ModesTest {
protected:
    std::string SceneName() const override { return "Store13"; }
    int SceneIndex() const override { return static_cast<int>(MySceneType::Store13); }
};

TEST_F(Mart13Test, ReachingMartThirteenRecordsTheVanOfMartTwelve) {
    // Opening the scene is the only step: arriving alone must write both records, with no purchase
    // or walk.
    mart->Open();
    EXPECT_TRUE(P().Record().hasUnlockedVanMart12);
    EXPECT_TRUE(P().HasUnlocked(MySceneType::Store13));
}

}  // namespace
