// Thieves: a thief that comes at the wrong time or for the wrong desk, steals at the wrong pace or more than
// it may carry, cannot be caught by the net, loses or doubles notes (caught or not), or stays behind after
// its visit with the mart's pooled notes.

#include <memory>

#include "app/autoplay/Autoplayer.h"
#include "game/goods/MyObjectCash.h"
#include "game/people/ActivateThief.h"
#include "game/people/CatchThiefController.h"
#include "game/people/PlayerRadarDetector.h"
#include "game/people/ThiefCashAgentController.h"
#include "game/people/ThiefRadarController.h"
#include "platform/navigation/Navigation.h"
#include "platform/scenes/TemplateStore.h"
#include "tests/people/CharacterTest.h"
#include "tests/people/CustomerMart.h"
#include "tests/people/FixturePhysics.h"

namespace {

// Plays out robberies in a small mart built in code: a desk with a thief slot, a spawn slot 20
// units away and an exit, plus the net and the arrow that a chase switches on. The tests put notes
// on the desk, unlock thieves and step the engine while the thief goes from stealing through
// getting ready and escaping to caught or gone. They then compare the desk's count, the thief's
// load and the player's wallet to see where the notes went. The last tests rob a desk made from
// stored templates, and check the scatter directions and the arrow's size without a mart.
constexpr Vec3 kDeskAt{-15, 0, 0};
constexpr Vec3 kThiefSlotAt{-15, 0, 4};
constexpr Vec3 kThiefSpawnAt{-15, 0, 20};
constexpr Vec3 kExitAt{25, 0, 4};

class ThiefTest : public ::testing::Test {
protected:
    // The desk's slots, the director's exits, odds and template, and the player's chase handles
    // are all filled in before cm->Open() starts the mart. Only the probe's listener is added
    // afterwards, which is in time because the tests unlock thieves later still.
    void SetUp() override {
        Log::SetQuiet(true);
        SaveStore::Open(env.Data());
        Random::Seed(5);
        cm = std::make_unique<CustomerMart>(engine);
        desk = cm->AddDesk("Desk", kDeskAt);
        GameObject* slot = engine.CreateObject("ThiefSlot", &desk->gameObject());
        slot->transform.SetPosition(kThiefSlotAt);
        desk->thiefSlot = Handle<GameObject>(slot);
        GameObject* spawn = engine.CreateObject("ThiefSpawnSlot", &desk->gameObject());
        spawn->transform.SetPosition(kThiefSpawnAt);
        desk->thiefSpawnSlot = Handle<GameObject>(spawn);
        cm->AddScriptedDemand({MyObjectType::Tomato}, {1});
        cm->AddSpawnPoint({0, 0, 30});
        cm->AddExitPoint({0, 0, 30});
        GameObject* exit = cm->mart.Add("ThiefExit");
        exit->transform.SetPosition(kExitAt);
        D().thiefExitPointList.emplace_back(exit);
        D().thiefProbabilty = -1;  // every draw passes
        MakeTemplates();
        // The net: an object of its own that follows the player and is shown during a chase.
        net = cm->mart.Add("NetRing");
        FixturePhysics::TriggerBox(*net, {3, 2, 3}, {0, 1, 0});
        catcher = net->AddComponent<CatchThiefController>();
        catcher->followTransform = Handle<GameObject>(cm->mart.playerObject);
        P().Chase().dottedIndicatorObj = Handle<GameObject>(net);
        GameObject* radarObj = cm->mart.Add("ThiefRadar");
        // Hidden from the start, so a test that finds the arrow active knows that the chase
        // switched it on.
        radarObj->SetActive(false);
        radar = radarObj->AddComponent<ThiefRadarController>();
        P().Chase().thiefRadarInstance = Handle<ThiefRadarController>(radar);
        probe = cm->mart.Add("Probe")->AddComponent<EventProbe>();
        cm->Open();
        EventManager::StartListening("ThiefEscaped", probe, &EventProbe::OnPlain);
    }
    // The mart goes first, while SaveStore still points at this test's directory; the store is
    // moved off that directory only afterwards.
    void TearDown() override {
        cm.reset();
        SaveStore::Open({});
        Log::SetQuiet(false);
    }

    // Everything here hangs under a holder that is switched off, so the templates take no part in
    // the mart themselves; the director and the catalogue only hold handles to them.
    void MakeTemplates() {
        GameObject* holder = cm->mart.Add("ThiefTemplates");
        holder->SetActive(false);
        GameObject* thief = engine.CreateObject("Thief", holder);
        thief->SetLayer(ThiefCashAgentController::kThiefLayer);
        auto* agent = thief->AddComponent<NavMeshAgent>();
        agent->acceleration = 60;
        FixturePhysics::TriggerBox(*thief, {1, 2, 1}, {0, 1, 0});
        GameObject* stack = engine.CreateObject("CashSlot", thief);
        stack->transform.SetLocalPosition({0, 2, 0});
        auto* robber = thief->AddComponent<ThiefCashAgentController>();
        robber->cashSlotTransform = Handle<GameObject>(stack);
        D().thiefPrefab = Handle<GameObject>(thief);

        GameObject* dropped = engine.CreateObject("ThiefCash", holder);
        dropped->AddComponent<MyObjectCash>()->myObjectType = MyObjectType::Coin;
        cm->catalogue->thiefObjectCash = Handle<MyObjectCash>(dropped->GetComponent<MyObjectCash>());
    }

    CustomerManager& D() { return *cm->director; }
    PlayerHumanController& P() { return *cm->mart.player; }
    // Looks the thief up afresh on each call, since thieves come and go during a test. Returns
    // null when none is in the mart, so callers check before use.
    ThiefCashAgentController* Thief() {
        Transform* t = D().GetThief();
        return t ? t->gameObject().GetComponent<ThiefCashAgentController>() : nullptr;
    }
    // Notes on the desk's pile, counted by the desk as well.
    void PutNotesOnDesk(int notes) {
        cm->mart.FillCashPile(*cm->piles.front(), notes);
        // The pile's list and the desk's number are separate records, so both have to rise by the
        // same amount. The uncaught-thief test compares them after a robbery: 25 notes less 20
        // must leave 5 in each.
        desk->IncreaseCashOnDeskBy(notes);
    }
    // Unlocks thieves and runs the clock out; the thief then stands at the desk.
    ThiefCashAgentController* ThiefAtDesk() {
        D().IncreaseTheNumberOfThief();
        // Two seconds beyond the spawn interval, so the draw has been made and the thief created
        // before the lookup below.
        cm->mart.StepSeconds(D().thiefSpawnTimer + 2);
        ThiefCashAgentController* thief = Thief();
        if (!thief) return nullptr;
        if (!cm->StepUntil([&] { return thief->thiefState == ThiefState::StealingCash; }, 600)) {
            // ADD_FAILURE with a return is used because the fatal ASSERT macros work only in
            // functions returning void. The caller gets null and stops at its own ASSERT_NE.
            ADD_FAILURE() << "the thief did not reach the desk; state " << EnumName(thief->thiefState);
            return nullptr;
        }
        return thief;
    }
    // Steers the player straight at the thief until `until` holds.
    bool ChaseThief(const std::function<bool()>& until, int maxFrames = 900) {
        for (int i = 0; i < maxFrames; ++i) {
            if (until()) return true;
            Transform* t = D().GetThief();
            if (!t) break;
            // The direction is worked out again each frame from the two current positions, so the
            // player follows a thief that turns or speeds up instead of running to where it was.
            cm->mart.StepWithInput(cm->mart.InputFor(t->Position() - cm->mart.playerObject->transform.Position()));
        }
        cm->mart.Release();
        // Asked once more, because the condition may have come true in the last frame stepped, or
        // in the one after which the director had no thief left.
        return until();
    }

    // Members are destroyed in reverse order, so the mart would go before the engine it was built
    // on, and the engine before the environment that provides the data directory.
    AppTestEnv env;
    Engine engine;
    std::unique_ptr<CustomerMart> cm;
    // These pointers are borrowed from objects made in the engine, are set by SetUp and must not
    // be used once cm is reset.
    CashierController* desk = nullptr;
    GameObject* net = nullptr;
    CatchThiefController* catcher = nullptr;
    ThiefRadarController* radar = nullptr;
    EventProbe* probe = nullptr;
};

TEST_F(ThiefTest, AThiefStealsOneNoteEveryFifthOfASecondAndTheNetReturnsEveryNoteToThePlayer) {
    PutNotesOnDesk(12);
    const int cashBefore = P().Wallet().cashAmount;
    ThiefCashAgentController* thief = ThiefAtDesk();
    ASSERT_NE(thief, nullptr);
    EXPECT_EQ(D().currentThiefSpawnedOnGame, 1);
    EXPECT_NEAR(thief->transform().Position().x, kThiefSlotAt.x, 1.0f);
    EXPECT_NEAR(thief->transform().Position().z, kThiefSlotAt.z, 1.0f);

    // One note per 0.2 s: ten frames short of a second leaves four or five taken, never six.
    cm->mart.StepSeconds(1.0);
    EXPECT_GE(thief->carryingCount, 4);
    EXPECT_LE(thief->carryingCount, 5);
    // A stolen note moves from the desk to the thief, so the two counts add up to 12 however many
    // have been taken by this frame.
    EXPECT_EQ(thief->carryingCount + desk->cashAmountOnDesk, 12);
    ASSERT_TRUE(cm->StepUntil([&] { return thief->thiefState == ThiefState::GettingReadyToEscape; }, 300));
    EXPECT_EQ(thief->carryingCount, 12);
    EXPECT_EQ(desk->cashAmountOnDesk, 0);
    // With the desk empty the thief still waits for a moment, and the chase must not begin during
    // that pause.
    EXPECT_FALSE(P().isChasingThiefMode);

    // Two seconds later it runs and the chase starts.
    ASSERT_TRUE(cm->StepUntil([&] { return thief->thiefState == ThiefState::Escaping; }, 130));
    // A few frames are allowed between the change of state and the checks that the player, the net
    // and the arrow have all joined the chase.
    cm->mart.StepSeconds(0.3);
    EXPECT_TRUE(P().isChasingThiefMode);
    EXPECT_TRUE(net->ActiveSelf());
    EXPECT_TRUE(radar->gameObject().ActiveSelf());
    EXPECT_EQ(radar->thiefTransform.Id(), thief->gameObject().Id());

    ASSERT_TRUE(ChaseThief([&] { return thief->thiefState == ThiefState::GotCaught; }));
    EXPECT_FALSE(net->ActiveSelf()) << "the net's trigger stays on after a catch";
    EXPECT_TRUE(P().isControlTakenAway);
    thief->GotCaught(2, P());  // a second touch changes nothing
    // From here on the raw pointer may outlive its object. The handle reads empty once the thief
    // is destroyed, so it can be tested without touching the thief.
    Handle<ThiefCashAgentController> gone(thief);

    // The loot scatters, lands and flies to the player; the thief is gone 1.5 s after the catch.
    cm->mart.StepSeconds(3);
    // The whole loot goes to the wallet, 12 notes for 12 cash, and none returns to the desk, as
    // the next line checks.
    EXPECT_EQ(P().Wallet().cashAmount, cashBefore + 12);
    EXPECT_EQ(desk->cashAmountOnDesk, 0);
    EXPECT_FALSE(gone.Get()) << "a finished thief stays in the mart";
    EXPECT_EQ(D().GetThief(), nullptr);
    EXPECT_EQ(D().currentThiefSpawnedOnGame, 0);
    EXPECT_EQ(D().numberOfThievesCaught, 1);
    // The event marks the end of a visit, caught or not: the uncaught thief's test expects the
    // same count of one.
    EXPECT_EQ(probe->plain, 1);
    EXPECT_FALSE(P().isChasingThiefMode);
    // The note template still exists under its switched-off holder. Passing false leaves inactive
    // objects out, so this counts only notes lying about in the mart.
    EXPECT_EQ(engine.FindObjectsOfType<MyObjectCash>(false).size(), 0u) << "scattered notes left lying";
}

// The scripted player, by the joystick alone: it keeps to a thief at the desk and nets it once it runs.
TEST_F(ThiefTest, TheScriptedPlayerStaysOnAThiefAndNetsItWhenItRuns) {
    PutNotesOnDesk(12);
    ThiefCashAgentController* thief = ThiefAtDesk();
    ASSERT_NE(thief, nullptr);
    Autoplayer bot(1);
    bool ran = false;
    // At most 1800 frames, which is 30 seconds at 60 frames a second, and it ends early at the
    // first catch.
    for (int i = 0; i < 60 * 30 && D().numberOfThievesCaught == 0; ++i) {
        // The bot sets its input before the step, so the frame that follows already moves the
        // player by it.
        bot.BeforeFrame(engine);
        engine.Step();
        // Escaping is a passing state, so having seen it is remembered in a flag. The thief is
        // looked up each time because it may have left.
        if (Thief()) ran = ran || Thief()->thiefState == ThiefState::Escaping;
    }
    EXPECT_TRUE(ran) << "caught before it ran: the net was on before the chase";
    EXPECT_EQ(D().numberOfThievesCaught, 1);
    cm->mart.StepSeconds(3);
    EXPECT_EQ(D().GetThief(), nullptr);
}

TEST_F(ThiefTest, AnUncaughtThiefTakesTwentyNotesAndTheRestStayOnTheDesk) {
    PutNotesOnDesk(25);
    const int cashBefore = P().Wallet().cashAmount;
    // Taken after the notes are on the desk, so the pool's size at the end can be compared with
    // one that already includes all 25.
    const int poolBefore = static_cast<int>(cm->mart.gm->itemPool->managed_list.size());
    ThiefCashAgentController* thief = ThiefAtDesk();
    ASSERT_NE(thief, nullptr);
    // Twenty notes at 0.2 s each take 4 seconds, well within the 600 frames allowed.
    ASSERT_TRUE(cm->StepUntil([&] { return thief->thiefState == ThiefState::GettingReadyToEscape; }, 600));
    EXPECT_EQ(thief->carryingCount, 20);
    // A copy of the handles, made while the thief exists; its own list goes with it when it
    // leaves.
    std::vector<Handle<MyObjectController>> loot = thief->carryingObjectList;
    Handle<ThiefCashAgentController> gone(thief);

    ASSERT_TRUE(cm->StepUntil([&] { return !gone.Get(); }, 900));
    EXPECT_EQ(desk->cashAmountOnDesk, 5);
    EXPECT_EQ(cm->piles.front()->myObjectList.size(), 5u);
    EXPECT_EQ(P().Wallet().cashAmount, cashBefore);
    EXPECT_EQ(D().numberOfThievesCaught, 0);
    EXPECT_EQ(D().currentThiefSpawnedOnGame, 0);
    EXPECT_EQ(probe->plain, 1);
    // The stolen notes are the mart's pooled goods: switched off and kept, not destroyed with the thief.
    for (const Handle<MyObjectController>& h : loot) {
        // Fatal on purpose: the next line follows the handle, which must not happen if the note
        // was destroyed.
        ASSERT_TRUE(h.Get());
        EXPECT_FALSE(h->gameObject().ActiveSelf());
    }
    EXPECT_EQ(static_cast<int>(cm->mart.gm->itemPool->managed_list.size()), poolBefore);

    // The clock runs again: the next thief comes for the rest after another interval.
    PutNotesOnDesk(10);
    // The two waits lie on either side of the interval: 10 seconds before its end there must be no
    // thief, and after 20 more, 10 seconds past it, there must be one.
    cm->mart.StepSeconds(D().thiefSpawnTimer - 10);
    EXPECT_EQ(D().GetThief(), nullptr);
    cm->mart.StepSeconds(20);
    EXPECT_NE(D().GetThief(), nullptr);
}

TEST_F(ThiefTest, TheUnlockStepSwitchesThievesOnAndAGuardedDeskGetsNone) {
    GameObject* step = cm->mart.Add("ThiefUnlock");
    // This test doesn't call IncreaseTheNumberOfThief; the step's activation alone has to raise
    // the number of unlocked thieves from 0 to 1.
    step->AddComponent<ActivateThief>()->ActivateObject(nullptr, 0);
    EXPECT_EQ(D().currentNumberOfThiefUnlocked, 1);
    PutNotesOnDesk(30);
    // The desk's sphere notices the player, not a worker on the same layer.
    GameObject* sphere = engine.CreateObject("Sphere", &desk->gameObject());
    sphere->SetLayer(0);
    FixturePhysics::TriggerBox(*sphere, {8, 2, 8}, {0, 1, 0});
    sphere->AddComponent<PlayerRadarDetector>();
    GameObject* worker = cm->mart.Add("Worker");
    // The worker shares the player's layer and stands on the desk itself, so a detector that went
    // by layer alone would report it as the player.
    worker->SetLayer(PlayerController::kCarrierLayer);
    FixturePhysics::CarrierBody(*worker);
    worker->transform.SetPosition(kDeskAt);
    cm->mart.StepFrames(3);
    EXPECT_FALSE(desk->isPlayerAroundTheSphereCollider);
    // Three units from the desk's centre is still inside the box of 8 made above.
    ASSERT_TRUE(cm->mart.WalkTo(kDeskAt + Vec3{0, 0, -3}, 600, 0.5f));
    cm->mart.StepFrames(3);
    EXPECT_TRUE(desk->isPlayerAroundTheSphereCollider);
    cm->mart.StepSeconds(D().thiefSpawnTimer + 1);
    EXPECT_EQ(D().GetThief(), nullptr);
    ASSERT_TRUE(cm->mart.WalkTo({20, 0, -20}));
    cm->mart.StepFrames(3);
    EXPECT_FALSE(desk->isPlayerAroundTheSphereCollider);
    // No new interval is waited for here. The clock ran out while the player stood guard, so the
    // walk away and a few frames are enough for the thief to come.
    cm->mart.StepFrames(2);
    EXPECT_NE(D().GetThief(), nullptr);
}

// The shipped templates: a thief made from the thief template robs a desk made from the desk template, and
// the desk's sphere keeps thieves away while the player stands by it.
TEST(ThiefTemplateTest, TheThiefTemplateRobsATemplateDeskThatThePlayerDoesNotGuard) {
    Log::SetQuiet(true);
    AppTestEnv env;
    SaveStore::Open(env.Data());
    TemplateStore templates;
    Engine engine;
    Random::Seed(3);
    {
        // The mart lives in an inner block so that it is destroyed before the store is moved off
        // the data directory below, the same order as in the fixture's TearDown.
        CustomerMart cm(engine);
        std::string error;
        GameObject* thiefTemplate = templates.Root("Thief", error);
        GameObject* deskTemplate = templates.Root("CashierDesk", error);
        ASSERT_TRUE(thiefTemplate && deskTemplate) << error;
        EXPECT_EQ(thiefTemplate->Layer(), ThiefCashAgentController::kThiefLayer);
        ASSERT_NE(deskTemplate->GetComponentInChildren<PlayerRadarDetector>(true), nullptr);
        CashierController* desk = cm.AddDeskFrom(*deskTemplate, "Desk", {-20, 0, -10});
        cm.AddScriptedDemand({MyObjectType::Tomato}, {1});
        cm.AddSpawnPoint({0, 0, 30});
        GameObject* exit = cm.mart.Add("ThiefExit");
        exit->transform.SetPosition({25, 0, 10});
        cm.director->thiefExitPointList.emplace_back(exit);
        cm.director->thiefPrefab = Handle<GameObject>(thiefTemplate);
        cm.director->thiefProbabilty = -1;
        cm.Open();
        // A desk made from a template brings its own cash pile, so the notes go there, and the
        // desk's number is raised to match.
        cm.mart.FillCashPile(*desk->matCashOutputInstance, 15);
        desk->IncreaseCashOnDeskBy(15);
        cm.director->IncreaseTheNumberOfThief();

        ASSERT_TRUE(cm.mart.WalkTo({-20, 0, -13}, 900, 0.5f));
        cm.mart.StepFrames(3);
        EXPECT_TRUE(desk->isPlayerAroundTheSphereCollider);
        cm.mart.StepSeconds(cm.director->thiefSpawnTimer + 2);
        EXPECT_EQ(cm.director->GetThief(), nullptr) << "a thief came for the desk the player stands at";

        ASSERT_TRUE(cm.mart.WalkTo({20, 0, 20}, 900, 0.5f));
        ASSERT_TRUE(cm.StepUntil([&] { return cm.director->GetThief() != nullptr; }, 10));
        auto* thief = cm.director->GetThief()->gameObject().GetComponent<ThiefCashAgentController>();
        ASSERT_NE(thief, nullptr);
        Handle<ThiefCashAgentController> gone(thief);
        // The 1200 frames have to cover the walk to the desk, 15 notes at 0.2 s, which is 3
        // seconds, and the two-second pause before the run.
        ASSERT_TRUE(cm.StepUntil([&] { return thief->thiefState == ThiefState::Escaping; }, 1200));
        EXPECT_EQ(thief->carryingCount, 15);
        EXPECT_EQ(desk->cashAmountOnDesk, 0);
        ASSERT_TRUE(cm.StepUntil([&] { return !gone.Get(); }, 1200)) << "the thief never reached its exit";
        EXPECT_EQ(cm.director->currentThiefSpawnedOnGame, 0);
    }
    SaveStore::Open({});
    Log::SetQuiet(false);
}

// A note's index and the direction it should fly in. Ten directions make a full turn, so each
// index adds 36 degrees: index 1 gives cos 36 = 0.809 and sin 36 = 0.588, and index 5 gives 180
// degrees, so x is -1.
struct FanCase {
    int index;
    Vec3 direction;
};

class ScatterFanTest : public ::testing::TestWithParam<FanCase> {};

TEST_P(ScatterFanTest, NotesFlyOutInTenDirectionsPerTurn) {
    const Vec3 d = ThiefCashAgentController::ScatterDirection(GetParam().index);
    EXPECT_NEAR(d.x, GetParam().direction.x, 1e-4f);
    EXPECT_NEAR(d.y, 0, 1e-6f);
    // Only the size of z is compared, so the fan may turn either way round.
    EXPECT_NEAR(std::abs(d.z), std::abs(GetParam().direction.z), 1e-4f);
    EXPECT_NEAR(d.Length(), 1, 1e-5f);
}

// Indices 10 and 15 are in the second turn and must repeat the directions of 0 and 5.
INSTANTIATE_TEST_SUITE_P(Fan, ScatterFanTest,
                         ::testing::Values(FanCase{0, {1, 0, 0}}, FanCase{5, {-1, 0, 0}}, FanCase{10, {1, 0, 0}},
                                           FanCase{1, {0.809017f, 0, 0.587785f}}, FanCase{15, {-1, 0, 0}}));

TEST(ThiefRadarTest, TheArrowIsFullSizeFromFifteenUnitsAndForgetsTheThiefWhenHidden) {
    Engine engine;
    GameObject* thief = engine.CreateObject("Thief");
    GameObject* arrowObj = engine.CreateObject("Arrow");
    auto* arrow = arrowObj->AddComponent<ThiefRadarController>();
    arrow->StartTrackingThief(thief->transform);
    struct Case { float x; float scale; };
    // The expected size is the distance divided by 15, capped at 1: 30 units would give 2 but
    // stays at 1, 7.5 gives 0.5 and 3 gives 0.2. The arrow is never moved from where it was
    // created, so x serves as the distance.
    for (Case c : {Case{30, 1}, Case{15, 1}, Case{7.5f, 0.5f}, Case{3, 0.2f}}) {
        thief->transform.SetPosition({c.x, 0, 0});
        engine.Step();
        EXPECT_NEAR(arrowObj->transform.LocalScale().x, c.scale, 1e-4f) << c.x;
    }
    // Switching the object off is all that happens here, so that alone must drop the thief and
    // stop the following.
    arrowObj->SetActive(false);
    EXPECT_FALSE(arrow->thiefTransform);
    EXPECT_FALSE(arrow->shouldStartFollow);
}

}  // namespace
