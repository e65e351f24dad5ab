// Tutorial tasks in a mart: tasks shown out of order or twice, a step counted by the wrong station, a task
// that never completes, a waiting task that shows the banner, a chain that runs for a group without a
// tutorial, a stored index lost at a restart or shared by two marts.

#include <memory>
#include <string>
#include <vector>

#include "game/hud/TaskBannerController.h"
#include "game/hud/TaskController.h"
#include "game/hud/TaskManager.h"
#include "game/mart/MyVantor.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "tests/people/CharacterTest.h"
#include "tests/people/CustomerMart.h"

namespace {

// Plays a four-task tutorial in a mart built in code and watches the banner, the tasks and the
// stored index. Start() throws the previous engine and mart away and builds new ones on the same
// data directory, so calling it twice in a test acts as a restart. Every test must call it before
// the other helpers, because the pointers are null until then. Step() and Walk() advance the game
// and record each new banner text in `seen`, while Stored() reads the progress that a restart
// would find.
constexpr Vec3 kBakeryAt{-10, 0, 6};
constexpr Vec3 kShelfAt{10, 0, -10};

// One row of the task table in Start(). A trigger of 0 means there is no amount to count, so the
// first event completes the task.
struct TaskSpec {
    const char* text;
    TaskAction action;
    const char* event;
    int trigger;
};

class TutorialTest : public ::testing::Test {
protected:
    void SetUp() override { Log::SetQuiet(true); }
    // The mart is dropped before the engine it refers to. The GameManager instance and the A/B
    // group are static and would carry over into the next test, so both are put back.
    void TearDown() override {
        cm.reset();
        engine.reset();
        GameManager::instance.Reset();
        MyVantor::ABTutorialType = ABTutorial::ControlTutorial;
        SaveStore::Open({});
        Log::SetQuiet(false);
    }

    // A fresh process on the same data directory, in that A/B group and mart.
    void Start(ABTutorial group, const std::string& scene = "Store1", int index = 1) {
        cm.reset();
        engine.reset();
        GameManager::instance.Reset();
        SaveStore::Open(env.Data());
        Prefs::Open(env.Data());
        // The group is static too, so it is set before the manager is created and the mart opened.
        MyVantor::ABTutorialType = group;
        engine = std::make_unique<Engine>();
        Random::Seed(4);
        cm = std::make_unique<CustomerMart>(*engine, scene, index);
        cm->AddScriptedDemand({MyObjectType::Tomato}, {1});
        cm->AddSpawnPoint({0, 0, 30});
        cm->AddExitPoint({0, 0, 30});
        bakery = cm->mart.AddOutputMat("Bakery", kBakeryAt, 4);
        shelf = cm->mart.AddShelf("BreadShelf", MyObjectType::Bread, 6, kShelfAt);
        MakeBanner();
        GameObject* managerObj = cm->mart.Add("TaskManager");
        const std::vector<TaskSpec> specs{{"Take the bread", TaskAction::PickUpFromMatOutput, "TaskBread", 0},
                                          {"Stock the shelf", TaskAction::DropOffToShelf, "TaskShelf", 3},
                                          {"Save 50 cash", TaskAction::WaitingForEnoughPlayerCash, "TaskCash", 50},
                                          {"Upgrade your carry", TaskAction::UpgradePlayer, "TaskUpgrade", 0}};
        // Matched to the specs by position, so the two lists need the same length and order.
        GameObject* focus[] = {&bakery->gameObject(), &shelf->gameObject(), cm->mart.playerObject, cm->mart.playerObject};
        tasks.clear();
        // The tasks are created under the manager in table order and before it gets its component.
        // The tests rely on tasks[i] being the task that currentTaskIndex i means.
        for (size_t i = 0; i < specs.size(); ++i) {
            auto* task = engine->CreateObject("Task" + std::to_string(i), managerObj)->AddComponent<TaskController>();
            task->taskDescription = specs[i].text;
            task->taskActionType = specs[i].action;
            task->eventListener = specs[i].event;
            task->triggerAmount = specs[i].trigger;
            task->focusTaskTransform = Handle<GameObject>(focus[i]);
            tasks.push_back(task);
        }
        manager = managerObj->AddComponent<TaskManager>();
        cm->Open();
        // Cleared on each start, so after a restart the list holds only what the new run has
        // shown.
        seen.clear();
    }

    // Needs the mart and its HUD, and runs before the mart opens so that the banner is already
    // registered there when the tasks start.
    void MakeBanner() {
        GameObject* obj = cm->mart.Add("TaskBanner");
        GameObject* panel = engine->CreateObject("Panel", obj);
        banner = obj->AddComponent<TaskBannerController>();
        banner->panelTransform = Handle<GameObject>(panel);
        banner->descriptionTMP = Handle<Label>(engine->CreateObject("Description", panel)->AddComponent<Label>());
        banner->progressTMP = Handle<Label>(engine->CreateObject("Progress", panel)->AddComponent<Label>());
        banner->buttonImage = Handle<Image>(engine->CreateObject("Button", panel)->AddComponent<Image>());
        cm->mart.hud->taskBannerInstance = Handle<GameObject>(obj);
    }

    // Steps, noting every new banner text shown (panel not at scale 0).
    void Step(double seconds) {
        // Adding 0.5 rounds to the nearest frame: 0.9 s becomes 54 frames even if the product
        // falls slightly below 54.
        const int frames = static_cast<int>(seconds * 60 + 0.5);
        for (int i = 0; i < frames; ++i) {
            engine->Step();
            Note();
        }
    }
    void Note() {
        const std::string& text = banner->descriptionTMP->text;
        const bool shown = banner->panelTransform->transform.LocalScale().x > 0.01f;
        // A text is added only when it differs from the last one, so a banner standing for 90
        // frames counts once. A text that returns after another is added again, which is how the
        // tests notice a task shown twice.
        if (shown && !text.empty() && (seen.empty() || seen.back() != text)) seen.push_back(text);
    }
    bool Walk(Vec3 to, const std::function<bool()>& until) {
        // The stop condition is wrapped so that banner texts are noted during the walk as well;
        // otherwise one shown and hidden on the way would be missed.
        const bool ok = cm->mart.WalkTo(to, 900, 0.25f, [&] {
            Note();
            return until();
        });
        return ok;
    }
    PlayerHumanController& P() { return *cm->mart.player; }
    // The default of -1 tells "nothing stored" apart from a stored index of 0.
    int Stored() { return Prefs::Instance().GetInt(manager->ProgressKey(), -1); }

    // The pick-up and shelf tasks, played by the player; `tutorial`: the chain runs.
    void PlayFirstTwoTasks(bool tutorial = true) {
        Step(1.5);
        // Four loaves against a trigger amount of 3: the shelf receives one more than the task
        // needs, and the progress must still stop at "3/3".
        cm->mart.FillOutputMat(*bakery, std::vector<MyObjectType>(4, MyObjectType::Bread));
        // A failed ASSERT leaves only this helper, so the calling test goes on with its own
        // checks.
        ASSERT_TRUE(Walk(kBakeryAt, [&] { return P().carryingCount == 4; }));
        Step(1.5);
        if (tutorial) {
            EXPECT_EQ(manager->currentTaskIndex, 1);
            EXPECT_EQ(banner->progressTMP->text, "0/3");
        }
        ASSERT_TRUE(Walk(shelf->matShelfInstance->transform().Position(), [&] { return P().carryingCount == 0; }));
        Step(0.2);
        if (tutorial) {
            EXPECT_TRUE(tasks[1]->isCompleted);
            EXPECT_EQ(banner->progressTMP->text, "3/3") << "counted past its trigger amount";
        }
        Step(1.5);
    }

    AppTestEnv env;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<CustomerMart> cm;
    MatOutputController* bakery = nullptr;
    ShelfController* shelf = nullptr;
    TaskBannerController* banner = nullptr;
    TaskManager* manager = nullptr;
    std::vector<TaskController*> tasks;
    std::vector<std::string> seen;
};

TEST_F(TutorialTest, InATutorialGroupTheTasksAdvanceInOrderAsThePlayerPlaysAndTheIndexSurvivesARestart) {
    Start(ABTutorial::TutorialWithArrow);
    PlayFirstTwoTasks();
    // The stored number is the index of the next task to run: with tasks 0 and 1 done it is 2.
    EXPECT_EQ(Stored(), 2);
    EXPECT_EQ(manager->currentTaskIndex, 2);
    // The cash task only waits: the banner stays hidden while it runs.
    EXPECT_FALSE(banner->isBannerActive);
    EXPECT_EQ(banner->panelTransform->transform.LocalScale(), Vec3::Zero());

    // Killed and started again: the chain goes on at the cash task.
    Start(ABTutorial::TutorialWithArrow);
    Step(1.5);
    EXPECT_EQ(manager->currentTaskIndex, 2);
    // Completion isn't restored on the new task objects; the chain passes over the finished tasks
    // by its index alone.
    EXPECT_FALSE(tasks[0]->isCompleted);
    EXPECT_EQ(banner->taskInstance.Get(), tasks[2]);
    // 60 is above the 50 the cash task waits for, so the task can end within a few frames.
    P().GiveExtraCash(60, 0);
    Step(0.1);
    EXPECT_TRUE(tasks[2]->isCompleted);
    EXPECT_EQ(Stored(), 2) << "a waiting task's end is not stored";
    Step(1.5);
    EXPECT_EQ(banner->taskInstance.Get(), tasks[3]);
    P().UpgradeCarryingLimit();
    Step(1.5);
    EXPECT_TRUE(tasks[3]->isCompleted);
    // The index goes from 2 to 4, because finishing the last task also moves it past the waiting
    // task. 4 equals the number of tasks, so the next start finds nothing left to run.
    EXPECT_EQ(Stored(), 4);
    EXPECT_EQ(seen, (std::vector<std::string>{"Upgrade your carry"}));

    // With every task done nothing is shown or armed again.
    Start(ABTutorial::TutorialWithArrow);
    Step(2);
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(banner->taskInstance.Get(), nullptr);
}

TEST_F(TutorialTest, EachBannerTextIsShownOnceInOrder) {
    Start(ABTutorial::TutorialWithNoArrow);
    PlayFirstTwoTasks();
    P().GiveExtraCash(60, 0);
    Step(1.5);
    P().UpgradeCarryingLimit();
    Step(1.5);
    for (TaskController* task : tasks) EXPECT_TRUE(task->isCompleted) << task->taskDescription;
    // Three texts for four tasks: the cash task runs between the last two without showing its own.
    EXPECT_EQ(seen, (std::vector<std::string>{"Take the bread", "Stock the shelf", "Upgrade your carry"}));
}

TEST_F(TutorialTest, AGroupWithoutTutorialRunsNoTask) {
    Start(ABTutorial::ControlTutorial);
    // The player makes the same moves as in the tutorial groups, so the stations are really used
    // and a chain that was wrongly running would show it.
    PlayFirstTwoTasks(false);
    EXPECT_FALSE(manager->gameObject().ActiveSelf());
    for (TaskController* task : tasks) EXPECT_FALSE(task->isCompleted);
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(Stored(), -1);
    EXPECT_FALSE(bakery->enableTriggerEvent) << "a station armed for a tutorial that does not run";
}

TEST_F(TutorialTest, TwoMartsWithManagersOfOneNameKeepTheirOwnIndex) {
    Start(ABTutorial::TutorialTBA);
    PlayFirstTwoTasks();
    // Makes sure the first mart has left progress behind; without it the second mart's 0 would
    // prove nothing.
    EXPECT_EQ(Stored(), 2);
    Start(ABTutorial::TutorialTBA, "Store2", 2);
    // Both manager objects have the same name, so the key must hold more than that name to keep
    // the two marts apart.
    EXPECT_NE(manager->ProgressKey(), "TaskManager");
    Step(1.5);
    EXPECT_EQ(manager->currentTaskIndex, 0) << "the second mart took the first mart's progress";
    EXPECT_EQ(banner->taskInstance.Get(), tasks[0]);
}

// One run of a single counting task: how often its event fires, and what the banner and the task
// should say about it.
struct StepCase {
    const char* name;
    int trigger;
    int firings;
    std::vector<std::string> progress;  // the banner's progress text after each firing
    bool completed;
};

// WithParamInterface adds only the parameter. TestWithParam would bring in a second
// ::testing::Test base beside the one TutorialTest already has.
class TaskStepTest : public TutorialTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(TaskStepTest, EachFiringCountsOneStepUpToTheTriggerAmountAndNoneAfterIt) {
    Start(ABTutorial::ControlTutorial);  // the mart's own chain stays off
    const StepCase& c = GetParam();
    // Created outside the manager and activated by hand, so nothing but this test drives it.
    auto* task = engine->CreateObject("LoneTask")->AddComponent<TaskController>();
    task->taskDescription = "Count";
    task->taskActionType = TaskAction::ProductionToMatoutputInputManual;
    task->eventListener = "TaskCount";
    task->triggerAmount = c.trigger;
    banner->SetTask(*task, TaskType::Onboarding);
    task->ActivateTask(*banner);
    // Without a trigger amount there is nothing to count, so the progress text is empty and fully
    // transparent.
    EXPECT_EQ(banner->progressTMP->text, c.trigger > 0 ? "0/" + std::to_string(c.trigger) : "");
    EXPECT_FLOAT_EQ(banner->progressTMP->color.a, c.trigger > 0 ? 1.0f : 0.0f);
    for (int i = 0; i < c.firings; ++i) {
        EventManager::TriggerEvent("TaskCount");
        if (static_cast<size_t>(i) < c.progress.size()) {
            // Read straight after the event with no frame stepped between, so the count has to
            // change within the event call itself.
            EXPECT_EQ(banner->progressTMP->text, c.progress[static_cast<size_t>(i)]) << i;
        }
    }
    EXPECT_EQ(task->isCompleted, c.completed);
    EXPECT_EQ(banner->isBannerActive, !c.completed);
}

// The third case fires five times for three steps: the text stays at "3/3" and the task stays
// completed.
INSTANTIATE_TEST_SUITE_P(
    Steps, TaskStepTest,
    ::testing::Values(StepCase{"ThreeStepsComplete", 3, 3, {"1/3", "2/3", "3/3"}, true},
                      StepCase{"TwoOfThreeDoNot", 3, 2, {"1/3", "2/3"}, false},
                      StepCase{"AFiringAfterCompletionChangesNothing", 3, 5, {"1/3", "2/3", "3/3", "3/3", "3/3"}, true},
                      StepCase{"NoTriggerAmountCompletesOnTheFirst", 0, 1, {""}, true}),
    [](const ::testing::TestParamInfo<StepCase>& info) { return std::string(info.param.name); });

TEST_F(TutorialTest, AnUpgradeTaskForAPlayerWhoUpgradedAlreadyCompletesASecondAfterItIsShown) {
    Start(ABTutorial::TutorialWithArrow);
    // The first Start() is needed only to learn the manager's key. With 3 stored there, the second
    // one begins at the upgrade task.
    Prefs::Instance().SetInt(manager->ProgressKey(), 3);
    Start(ABTutorial::TutorialWithArrow);
    // Set before the first step, so the upgrade is already there when the task is shown and no
    // upgrade event will come to complete it.
    P().currentStackLevel = 1;
    Step(0.9);
    EXPECT_FALSE(tasks[3]->isCompleted);
    // Together with the 0.9 s above this makes 1.1 s, so the completion has to fall between frames
    // 54 and 66, around the one-second mark.
    Step(0.2);
    EXPECT_TRUE(tasks[3]->isCompleted);
    EXPECT_EQ(Stored(), 4);
}

}  // namespace
