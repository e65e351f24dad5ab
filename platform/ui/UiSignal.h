#pragma once
// Listener lists of UI widgets (a button's onClick, a slider's onValueChanged): calls set in content by
// method name, plus listeners added by code.

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Engine.h"

// One call set in content: a method, by its registered name, on a component. It takes no arguments; the
// widget's value reaches code listeners only.
struct PersistentCall {
    Handle<Component> target;
    std::string method;

    void Fields(FieldVisitor& v) {
        v("target", target);
        v("method", method);
    }
    // Calls the method when the target is alive; an unknown name is logged.
    void Invoke() const;
    // Empty when the call can run; otherwise what is wrong with it. A call without a target is allowed
    // (content may leave a slot empty) and does nothing.
    std::string Problem() const;
    // One log line for a call that cannot run, naming the widget and the signal that hold it.
    static void LogProblem(const Component& owner, const char* signalName, const std::string& problem);
};

// Calls first the content calls in their order, then the code listeners in the order they were added.
template <class... Args>
class UiSignal {
public:
    using Listener = std::function<void(Args...)>;
    using ListenerId = uint64_t;

    // Code listeners. An id stays valid until removed; 0 is never an id.
    ListenerId AddListener(Listener listener) {
        listeners_.push_back({++lastId_, std::move(listener)});
        return lastId_;
    }
    void RemoveListener(ListenerId id) {
        for (size_t i = 0; i < listeners_.size(); ++i)
            if (listeners_[i].first == id) {
                listeners_.erase(listeners_.begin() + static_cast<long>(i));
                return;
            }
    }
    // Removes the code listeners; the content calls stay.
    void RemoveAllListeners() { listeners_.clear(); }
    int ListenerCount() const { return static_cast<int>(listeners_.size()); }

    // A listener added while the signal runs is called from the next Invoke; one removed while it runs is
    // not called if it has not been yet.
    void Invoke(Args... args) {
        for (const PersistentCall& call : std::vector<PersistentCall>(persistentCalls)) call.Invoke();
        std::vector<ListenerId> ids;
        ids.reserve(listeners_.size());
        for (auto& l : listeners_) ids.push_back(l.first);
        for (ListenerId id : ids) {
            Listener* f = Find(id);
            if (!f) continue;
            Listener copy = *f;  // the listener may remove itself while it runs
            copy(args...);
        }
    }

    // Content calls, in the order they run.
    std::vector<PersistentCall> persistentCalls;

    void Fields(FieldVisitor& v) { v("calls", persistentCalls); }
    // Logs every content call that cannot run, naming the widget that owns the signal.
    void ValidateCalls(const Component& owner, const char* signalName) const {
        for (const PersistentCall& call : persistentCalls) {
            std::string problem = call.Problem();
            if (!problem.empty()) PersistentCall::LogProblem(owner, signalName, problem);
        }
    }

private:
    Listener* Find(ListenerId id) {
        for (auto& l : listeners_)
            if (l.first == id) return &l.second;
        return nullptr;
    }

    std::vector<std::pair<ListenerId, Listener>> listeners_;
    ListenerId lastId_ = 0;
};
