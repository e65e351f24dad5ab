#pragma once
// The mart's name-keyed publish/subscribe bus: plain events and score events carrying one integer.
// Publishers know nothing of subscribers; listeners are methods bound to their objects.

#include <array>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Engine.h"

class EventManager : public Component {
    PLUMBURY_COMPONENT(EventManager, Component)
public:
    // A listener: its object, an identity for removal, and the call. Calls to a destroyed object are skipped.
    template <class Arg>
    struct Listener {
        ObjectId owner;
        std::array<char, 16> method{};  // the member pointer's bytes, so the same method can be removed
        std::function<void(Arg)> call;
        bool Same(const Listener& o) const { return owner == o.owner && method == o.method; }
    };
    struct NoArg {};

    // Plain events
    template <class C>
    static void StartListening(std::string_view eventName, C* object, void (C::*method)());
    template <class C>
    static void StopListening(std::string_view eventName, C* object, void (C::*method)());
    static void TriggerEvent(std::string_view eventName);

    // Score events (their own name space)
    template <class C>
    static void StartListeningEventForScore(std::string_view eventName, C* object, void (C::*method)(int));
    template <class C>
    static void StopListeningEventForScore(std::string_view eventName, C* object, void (C::*method)(int));
    static void TriggerScoreEvent(std::string_view eventName, int score);

    // The bus in use: the scene's EventManager, found again after a scene load; null in a scene without one.
    static EventManager* Instance();
    size_t ListenerCount(std::string_view eventName) const;
    size_t ScoreListenerCount(std::string_view eventName) const;
    bool HasEvent(std::string_view eventName) const { return eventDictionary.count(eventName) > 0; }

private:
    template <class C, class M>
    static std::array<char, 16> MethodKey(M method) {
        static_assert(sizeof(M) <= 16, "member pointer too large");
        std::array<char, 16> key{};
        std::memcpy(key.data(), &method, sizeof(M));
        return key;
    }
    static EventManager* KnownInstance();
    void AddPlain(std::string_view name, Listener<NoArg> l);
    void RemovePlain(std::string_view name, const Listener<NoArg>& l);
    void AddScore(std::string_view name, Listener<int> l);
    void RemoveScore(std::string_view name, const Listener<int>& l);

    std::map<std::string, std::vector<Listener<NoArg>>, std::less<>> eventDictionary;
    std::map<std::string, std::vector<Listener<int>>, std::less<>> scoreEventDictionary;
};

template <class C>
void EventManager::StartListening(std::string_view eventName, C* object, void (C::*method)()) {
    EventManager* bus = Instance();
    if (!bus || !object) return;
    Handle<C> h(object);
    bus->AddPlain(eventName, {object->Id(), MethodKey<C>(method), [h, method](NoArg) {
                                  if (C* o = h.Get()) (o->*method)();
                              }});
}

template <class C>
void EventManager::StopListening(std::string_view eventName, C* object, void (C::*method)()) {
    EventManager* bus = KnownInstance();
    if (!bus || !object) return;
    bus->RemovePlain(eventName, {object->Id(), MethodKey<C>(method), {}});
}

template <class C>
void EventManager::StartListeningEventForScore(std::string_view eventName, C* object, void (C::*method)(int)) {
    EventManager* bus = Instance();
    if (!bus || !object) return;
    Handle<C> h(object);
    bus->AddScore(eventName, {object->Id(), MethodKey<C>(method), [h, method](int v) {
                                  if (C* o = h.Get()) (o->*method)(v);
                              }});
}

template <class C>
void EventManager::StopListeningEventForScore(std::string_view eventName, C* object, void (C::*method)(int)) {
    EventManager* bus = KnownInstance();
    if (!bus || !object) return;
    bus->RemoveScore(eventName, {object->Id(), MethodKey<C>(method), {}});
}
