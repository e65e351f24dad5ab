// Lifecycle order of components: creation, enable, start, update, disable and destroy, including objects
// activated later and objects made or destroyed during an update.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"

namespace {
// Drives an Engine through creation, activation, frames and destruction, and compares the hooks
// that ran with an exact list of lines. Each Recorder hook appends "label.Hook" through this
// shared pointer, which the fixture aims at its own log for the length of one test. A typical test
// sets up its objects, calls Take to drop the setup lines, acts, and calls Take again to compare
// the rest. Callbacks on a Recorder let a test create or destroy objects from inside a hook.
std::vector<std::string>* journal = nullptr;

// The pointer is null again after TearDown, while the fixture's engine is still to be destroyed; a
// hook that runs then is dropped.
void Note(const std::string& s) {
    if (journal) journal->push_back(s);
}

class Recorder : public Component {
    PLUMBURY_COMPONENT(Recorder, Component)
public:
    // Read each time a hook runs, so a label set after Awake leaves "r.Awake" in the log.
    std::string label = "r";
    // The callbacks run after their hook's own line is noted, so whatever they cause is logged
    // below it.
    std::function<void(Recorder&)> onUpdate;
    std::function<void(Recorder&)> onAwake;
    std::function<void()> onDestroyHook;

protected:
    void Awake() override { Note(label + ".Awake"); if (onAwake) onAwake(*this); }
    void OnEnable() override { Note(label + ".OnEnable"); }
    void Start() override { Note(label + ".Start"); }
    void Update() override { Note(label + ".Update"); if (onUpdate) onUpdate(*this); }
    void OnDisable() override { Note(label + ".OnDisable"); }
    void OnDestroy() override {
        Note(label + ".OnDestroy");
        if (onDestroyHook) onDestroyHook();
    }
};
PLUMBURY_REGISTER_COMPONENT(Recorder)

class First : public Recorder {
    // Adds no behaviour; a separate type lets a priority be set for "First" while plain Recorders
    // keep the default.
    PLUMBURY_COMPONENT(First, Recorder)
};
PLUMBURY_REGISTER_COMPONENT(First)

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { journal = &log; }
    void TearDown() override { journal = nullptr; }

    Recorder* Make(const std::string& label, GameObject* parent = nullptr) {
        // Labelled before activation, so that Awake already knows its name.
        GameObject* o = engine.CreateObject(label, parent);
        o->SetActive(false);
        auto* r = o->AddComponent<Recorder>();
        r->label = label;
        // Awake and OnEnable run inside this call, unless a parent is inactive.
        o->SetActive(true);
        return r;
    }
    // Empties the log as well, so each comparison sees only the lines since the previous call.
    std::vector<std::string> Take() {
        auto out = log;
        log.clear();
        return out;
    }

    // Declared before the engine, so it is destroyed after it.
    std::vector<std::string> log;
    Engine engine;
};

using Lines = std::vector<std::string>;

TEST_F(LifecycleTest, AwakeAndEnableAtCreationStartBeforeFirstUpdate) {
    // Start must run once, in the frame after creation, before the first Update.
    Make("a");
    EXPECT_EQ(Take(), (Lines{"a.Awake", "a.OnEnable"}));
    engine.Step();
    EXPECT_EQ(Take(), (Lines{"a.Start", "a.Update"}));
    engine.Step();
    EXPECT_EQ(Take(), (Lines{"a.Update"}));
}

TEST_F(LifecycleTest, InactiveObjectAwakesOnFirstActivationOnly) {
    // A component on an inactive object must not run anything until the object is activated.
    GameObject* o = engine.CreateObject("holder");
    o->SetActive(false);
    auto* r = o->AddComponent<Recorder>();
    r->label = "a";
    engine.Step();
    EXPECT_TRUE(Take().empty());
    o->SetActive(true);
    EXPECT_EQ(Take(), (Lines{"a.Awake", "a.OnEnable"}));
    engine.Step();
    o->SetActive(false);
    o->SetActive(true);
    engine.Step();
    // Reactivation brings back OnEnable alone: Awake and Start are not repeated.
    EXPECT_EQ(Take(), (Lines{"a.Start", "a.Update", "a.OnDisable", "a.OnEnable", "a.Update"}));
}

TEST_F(LifecycleTest, ChildOfInactiveParentFollowsParent) {
    GameObject* parent = engine.CreateObject("p");
    parent->SetActive(false);
    // Make switches the child itself on, but the inactive parent still holds back its hooks.
    Make("c", parent);
    EXPECT_TRUE(Take().empty());
    parent->SetActive(true);
    EXPECT_EQ(Take(), (Lines{"c.Awake", "c.OnEnable"}));
}

TEST_F(LifecycleTest, ObjectMadeDuringUpdateStartsNextFrame) {
    // A list changed while it is walked must not run the newcomer in the same frame.
    Recorder* a = Make("a");
    // Without this flag the second frame would make another "b" and add its lines.
    bool made = false;
    a->onUpdate = [&](Recorder&) {
        if (!made) { made = true; Make("b"); }
    };
    Take();
    engine.Step();
    EXPECT_EQ(Take(), (Lines{"a.Start", "a.Update", "b.Awake", "b.OnEnable"}));
    engine.Step();
    // b.Start precedes a.Update because pending starts run before the frame's first Update.
    EXPECT_EQ(Take(), (Lines{"b.Start", "a.Update", "b.Update"}));
}

TEST_F(LifecycleTest, DestroyDuringUpdateIsFlushedAtFrameEnd) {
    Recorder* a = Make("a");
    Recorder* b = Make("b");
    // The raw pointer dangles once b is flushed; the handle turns false instead, which stops the
    // callback from using it in the second frame.
    Handle<Recorder> hb(b);
    a->onUpdate = [&](Recorder&) { if (hb) Destroy(&hb->gameObject()); };
    Take();
    engine.Step();
    EXPECT_EQ(Take(), (Lines{"a.Start", "b.Start", "a.Update", "b.Update", "b.OnDisable", "b.OnDestroy"}));
    EXPECT_FALSE(hb.IsAlive());
    engine.Step();
    EXPECT_EQ(Take(), (Lines{"a.Update"}));
}

TEST_F(LifecycleTest, DestroyRunsChildrenFirst) {
    Recorder* p = Make("p");
    Make("c", &p->gameObject());
    engine.Step();
    Take();
    Destroy(&p->gameObject());
    // Disabling goes from parent to child, destruction from child to parent.
    EXPECT_EQ(Take(), (Lines{"p.OnDisable", "c.OnDisable", "c.OnDestroy", "p.OnDestroy"}));
}

TEST_F(LifecycleTest, DestroyedInAwakeSkipsTheRestOfItsObject) {
    // A duplicate singleton destroys itself in Awake; its other components must not run.
    GameObject* o = engine.CreateObject("dup");
    o->SetActive(false);
    auto* a = o->AddComponent<Recorder>();
    a->label = "a";
    a->onAwake = [](Recorder& r) { Destroy(&r.gameObject()); };
    auto* b = o->AddComponent<Recorder>();
    b->label = "b";
    engine.Step();
    Take();
    o->SetActive(true);
    engine.Step();
    // a was never enabled, so it gets OnDestroy without OnDisable; b never awoke, so it gets
    // neither.
    EXPECT_EQ(Take(), (Lines{"a.Awake", "a.OnDestroy"}));
}

TEST_F(LifecycleTest, CreationPriorityOrdersASceneActivation) {
    // GameManager-style components must awake before every other component of the scene.
    engine.SetCreationPriority("First", -10);
    auto scene = std::make_unique<Scene>("S", 1);
    auto other = std::make_unique<GameObject>("o");
    // The object is in no active scene yet, so the label is still in time for Awake.
    other->AddComponent<Recorder>()->label = "other";
    auto firstObj = std::make_unique<GameObject>("f");
    firstObj->AddComponent<First>()->label = "first";
    // The plain Recorder goes in first, so root order alone would not put "first" ahead; the
    // priority of -10 does.
    scene->AddRoot(std::move(other));
    scene->AddRoot(std::move(firstObj));
    engine.ActivateScene(std::move(scene));
    EXPECT_EQ(Take(), (Lines{"first.Awake", "first.OnEnable", "other.Awake", "other.OnEnable"}));
}

TEST_F(LifecycleTest, StartPriorityOrdersStarts) {
    engine.SetStartPriority("First", 5);
    Make("a");
    // Created between a and b, yet priority 5 moves its Start behind both.
    auto* f = engine.CreateObject("f")->AddComponent<First>();
    f->label = "first";
    Make("b");
    Take();
    engine.Step();
    auto lines = Take();
    // Ends the test here if lines are lacking, before lines[2] is read out of range.
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ((Lines{lines[0], lines[1], lines[2]}), (Lines{"a.Start", "b.Start", "first.Start"}));
}

TEST_F(LifecycleTest, DisabledComponentStartsWhenEnabled) {
    Recorder* a = Make("a");
    a->SetEnabled(false);
    EXPECT_EQ(Take(), (Lines{"a.Awake", "a.OnEnable", "a.OnDisable"}));
    engine.Step();
    EXPECT_TRUE(Take().empty());
    a->SetEnabled(true);
    engine.Step();
    // Start stayed pending while the component was disabled and runs in the first frame after
    // enabling.
    EXPECT_EQ(Take(), (Lines{"a.OnEnable", "a.Start", "a.Update"}));
}

TEST_F(LifecycleTest, SceneActivationDestroysOldObjectsButNotPersistentOnes) {
    Recorder* keep = Make("keep");
    Make("gone");
    DontDestroyOnLoad(&keep->gameObject());
    engine.Step();
    Take();
    engine.ActivateScene(std::make_unique<Scene>("Next", 2));
    // The old objects go during ActivateScene itself, without a Step, and the persistent one is
    // not even disabled.
    EXPECT_EQ(Take(), (Lines{"gone.OnDisable", "gone.OnDestroy"}));
    engine.Step();
    EXPECT_EQ(Take(), (Lines{"keep.Update"}));
    EXPECT_EQ(engine.ActiveScene().Name(), "Next");
}

TEST_F(LifecycleTest, DestroyFromOnDestroyOutsideAFrameIsQueuedNotNested) {
    // A hook destroying more while a flush runs must not free objects under the running flush.
    Recorder* a = Make("a");
    Recorder* b = Make("b");
    Recorder* c = Make("c", &b->gameObject());
    Handle<Recorder> hb(b), hc(c);
    // b is asked for twice, by a's hook and again by its own child while b is being destroyed, yet
    // its lines appear once.
    a->onDestroyHook = [&] { Destroy(&hb->gameObject()); };
    c->onDestroyHook = [&] { Destroy(&hb->gameObject()); };
    Take();
    Destroy(&a->gameObject());
    EXPECT_FALSE(hb.IsAlive());
    EXPECT_FALSE(hc.IsAlive());
    EXPECT_EQ(Take(), (Lines{"a.OnDisable", "a.OnDestroy", "b.OnDisable", "c.OnDisable", "c.OnDestroy", "b.OnDestroy"}));
}

TEST_F(LifecycleTest, SceneSwitchMarksEveryOldObjectBeforeAnyGoes) {
    Recorder* a = Make("a");
    Recorder* b = Make("b");
    // Starts true, so the test also fails if the hook never runs.
    bool bLookedAliveToA = true;
    a->onDestroyHook = [&] { bLookedAliveToA = !b->IsDestroyQueued(); };
    engine.ActivateScene(std::make_unique<Scene>("Next", 2));
    EXPECT_FALSE(bLookedAliveToA);
}

TEST_F(LifecycleTest, DelayedDestroyWaitsScaledTime) {
    Recorder* a = Make("a");
    Destroy(&a->gameObject(), 0.5f);
    Handle<Recorder> h(a);
    // 0.45 s falls short of the 0.5 s delay; the next 0.1 s brings the total to 0.55 s, past it.
    engine.StepSeconds(0.45);
    EXPECT_TRUE(h.IsAlive());
    engine.StepSeconds(0.1);
    EXPECT_FALSE(h.IsAlive());
}
}  // namespace
