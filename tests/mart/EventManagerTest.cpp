// The event bus: changes to the listener list during a trigger, triggers without listeners, score values,
// and finding the next scene's bus after a load.

#include <gtest/gtest.h>

#include "game/mart/EventManager.h"

namespace {
// Records what the bus delivers. Hear and HearOther have the same signature, so a test can swap
// one for the other under the same event name, and Score collects the values of score events.
class Listener : public Component {
    PLUMBURY_COMPONENT(Listener, Component)
public:
    int heard = 0;
    int other = 0;
    std::vector<int> scores;
    // Runs inside Hear, after the count has gone up, which lets a test change the listener list in
    // the middle of a trigger. It may stay empty.
    std::function<void()> onHeard;
    void Hear() { ++heard; if (onHeard) onHeard(); }
    void HearOther() { ++other; }
    void Score(int v) { scores.push_back(v); }
};

class EventBusTest : public ::testing::Test {
protected:
    Engine engine;
    // Members are initialised in the order of declaration, so the engine must stay first: the bus
    // and both listeners are created through it.
    EventManager* bus = engine.CreateObject("EventManager")->AddComponent<EventManager>();
    Listener* a = engine.CreateObject("a")->AddComponent<Listener>();
    Listener* b = engine.CreateObject("b")->AddComponent<Listener>();
};

TEST_F(EventBusTest, TriggerWithoutListenersDoesNothingAndCreatesNothing) {
    EventManager::TriggerEvent("Nobody");
    EventManager::TriggerScoreEvent("Nobody", 3);
    EXPECT_FALSE(bus->HasEvent("Nobody"));
    // Removing a listener from an event that does not exist must pass quietly.
    EventManager::StopListening("Nobody", a, &Listener::Hear);  // never added
}

TEST_F(EventBusTest, ListenersRunInOrderAndTwiceWhenAddedTwice) {
    std::vector<std::string> order;
    a->onHeard = [&] { order.push_back("a"); };
    b->onHeard = [&] { order.push_back("b"); };
    EventManager::StartListening("StartSaving", a, &Listener::Hear);
    EventManager::StartListening("StartSaving", b, &Listener::Hear);
    EventManager::StartListening("StartSaving", a, &Listener::Hear);
    EventManager::TriggerEvent("StartSaving");
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "a"}));
    EventManager::StopListening("StartSaving", a, &Listener::Hear);
    // One StopListening call takes away a single entry. Three were added, two of them for a, so
    // two remain.
    EXPECT_EQ(bus->ListenerCount("StartSaving"), 2u);
}

TEST_F(EventBusTest, UnsubscribingDuringATriggerCountsFromTheNextOne) {
    // A shelf drops its listener while that very event runs; the others of this trigger still run.
    a->onHeard = [&] {
        EventManager::StopListening("FirstDropOff", a, &Listener::Hear);
        EventManager::StopListening("FirstDropOff", b, &Listener::Hear);
        EventManager::StartListening("FirstDropOff", b, &Listener::HearOther);
    };
    EventManager::StartListening("FirstDropOff", a, &Listener::Hear);
    EventManager::StartListening("FirstDropOff", b, &Listener::Hear);
    EventManager::TriggerEvent("FirstDropOff");
    EXPECT_EQ(a->heard, 1);
    EXPECT_EQ(b->heard, 1);
    EXPECT_EQ(b->other, 0);
    EventManager::TriggerEvent("FirstDropOff");
    EXPECT_EQ(a->heard, 1);
    EXPECT_EQ(b->heard, 1);
    EXPECT_EQ(b->other, 1);
}

TEST_F(EventBusTest, ScoreEventsCarryTheValueInTheirOwnNameSpace) {
    EventManager::StartListeningEventForScore("PlayerCash", a, &Listener::Score);
    EventManager::StartListening("PlayerCash", b, &Listener::Hear);
    // Both kinds of listener use the name PlayerCash, yet 1234 reaches only the score listener.
    EventManager::TriggerScoreEvent("PlayerCash", 1234);
    EXPECT_EQ(a->scores, (std::vector<int>{1234}));
    EXPECT_EQ(b->heard, 0);
    EventManager::StopListeningEventForScore("PlayerCash", a, &Listener::Score);
    EventManager::TriggerScoreEvent("PlayerCash", 5);
    EXPECT_EQ(a->scores.size(), 1u);
}

TEST_F(EventBusTest, DestroyedListenerIsSkipped) {
    EventManager::StartListening("Thief", a, &Listener::Hear);
    EventManager::StartListening("Thief", b, &Listener::Hear);
    // The object is destroyed without StopListening, so its entry is still registered when the
    // event fires. The test does not read a again after this.
    Destroy(&a->gameObject());
    EventManager::TriggerEvent("Thief");
    EXPECT_EQ(b->heard, 1);
}

TEST(EventBusSceneTest, NextScenesBusIsFoundAndStartsEmpty) {
    Engine engine;
    engine.CreateObject("EventManager")->AddComponent<EventManager>();
    auto* l = engine.CreateObject("l")->AddComponent<Listener>();
    EventManager::StartListening("MatIsCompleted", l, &Listener::Hear);
    EventManager* first = EventManager::Instance();

    auto next = std::make_unique<Scene>("Store2", 2);
    auto obj = std::make_unique<GameObject>("EventManager");
    obj->AddComponent<EventManager>();
    next->AddRoot(std::move(obj));
    // Ownership of the object passes to the scene and that of the scene to the engine, so the new
    // bus is complete before it becomes active.
    engine.ActivateScene(std::move(next));
    EventManager* second = EventManager::Instance();
    ASSERT_NE(second, nullptr);
    // Only the addresses are compared; first belonged to the replaced scene and is not
    // dereferenced.
    EXPECT_NE(second, first);
    EXPECT_EQ(second->ListenerCount("MatIsCompleted"), 0u);
    // The trigger must reach the new, empty bus without trouble, although the listener was
    // registered on the old one.
    EventManager::TriggerEvent("MatIsCompleted");
}

TEST(EventBusSceneTest, SceneWithoutBusHasNone) {
    Engine engine;
    auto* l = engine.CreateObject("l")->AddComponent<Listener>();
    // Without a bus the registration is dropped silently, so the trigger below has nobody to call.
    EventManager::StartListening("X", l, &Listener::Hear);
    EventManager::TriggerEvent("X");
    EXPECT_EQ(l->heard, 0);
    EXPECT_EQ(EventManager::Instance(), nullptr);
}
}  // namespace
