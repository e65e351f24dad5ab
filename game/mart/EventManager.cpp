/*
 * Keeps two maps from event name to listeners and calls a list in the order of subscription. The
 * static triggers find the bus through Instance, which caches it in a handle shared by the whole
 * program. Subscribing the same method twice makes two entries, and a removal takes out at most
 * one.
 */
#include "game/mart/EventManager.h"

#include <algorithm>

PLUMBURY_REGISTER_COMPONENT(EventManager)

namespace {
Handle<EventManager> eventManager;
}  // namespace

// Returns the cached bus without searching, so unsubscribing does nothing once that bus is gone.
EventManager* EventManager::KnownInstance() { return eventManager.Get(); }

EventManager* EventManager::Instance() {
    // A bus queued for destruction still resolves but is not accepted from the cache. The search
    // result replaces the cached handle, even when it is null.
    if (EventManager* known = eventManager.Get(); known && !known->gameObject().IsDestroyQueued()) return known;
    if (!Engine::HasCurrent()) return nullptr;
    EventManager* found = Engine::Current().FindFirstObjectOfType<EventManager>(true);
    eventManager = found;
    return found;
}

size_t EventManager::ListenerCount(std::string_view eventName) const {
    auto it = eventDictionary.find(eventName);
    return it == eventDictionary.end() ? 0 : it->second.size();
}

size_t EventManager::ScoreListenerCount(std::string_view eventName) const {
    auto it = scoreEventDictionary.find(eventName);
    return it == scoreEventDictionary.end() ? 0 : it->second.size();
}

void EventManager::AddPlain(std::string_view name, Listener<NoArg> l) {
    auto it = eventDictionary.find(name);
    if (it == eventDictionary.end()) it = eventDictionary.emplace(std::string(name), std::vector<Listener<NoArg>>{}).first;
    it->second.push_back(std::move(l));
}

void EventManager::RemovePlain(std::string_view name, const Listener<NoArg>& l) {
    auto it = eventDictionary.find(name);
    if (it == eventDictionary.end()) return;
    auto& list = it->second;
    auto pos = std::find_if(list.begin(), list.end(), [&](auto& x) { return x.Same(l); });
    // The name stays in the map with an empty list, so HasEvent remains true after the last
    // removal.
    if (pos != list.end()) list.erase(pos);
}

void EventManager::AddScore(std::string_view name, Listener<int> l) {
    auto it = scoreEventDictionary.find(name);
    if (it == scoreEventDictionary.end())
        it = scoreEventDictionary.emplace(std::string(name), std::vector<Listener<int>>{}).first;
    it->second.push_back(std::move(l));
}

void EventManager::RemoveScore(std::string_view name, const Listener<int>& l) {
    auto it = scoreEventDictionary.find(name);
    if (it == scoreEventDictionary.end()) return;
    auto& list = it->second;
    auto pos = std::find_if(list.begin(), list.end(), [&](auto& x) { return x.Same(l); });
    if (pos != list.end()) list.erase(pos);
}

void EventManager::TriggerEvent(std::string_view eventName) {
    EventManager* bus = Instance();
    if (!bus) return;
    auto it = bus->eventDictionary.find(eventName);
    if (it == bus->eventDictionary.end()) return;
    // Listeners may subscribe or unsubscribe while this runs; that counts from the next trigger.
    auto snapshot = it->second;
    for (auto& l : snapshot) l.call(NoArg{});
}

void EventManager::TriggerScoreEvent(std::string_view eventName, int score) {
    EventManager* bus = Instance();
    if (!bus) return;
    auto it = bus->scoreEventDictionary.find(eventName);
    if (it == bus->scoreEventDictionary.end()) return;
    // Copied as in TriggerEvent, since a listener changing the list would invalidate the loop. One
    // removed during the loop is still called this time if its object lives.
    auto snapshot = it->second;
    for (auto& l : snapshot) l.call(score);
}
