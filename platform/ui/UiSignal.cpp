/*
 * Runs and checks the calls that content binds by method name, looking the name up in the target's
 * method table each time.
 */
#include "platform/ui/UiSignal.h"

#include "platform/core/Log.h"

void PersistentCall::Invoke() const {
    Component* c = target.Get();
    // An unset or dead target is skipped silently, matching Problem(), which reports nothing for
    // it.
    if (!c) return;
    if (const MethodTable::Method* m = c->Methods().Find(method)) {
        (*m)(*c);
        return;
    }
    Log::Error("UI call: " + std::string(c->TypeName()) + " on \"" + c->Name() + "\" has no method \"" + method +
               "\"");
}

std::string PersistentCall::Problem() const {
    Component* c = target.Get();
    if (!c) return "";
    // Tested before the lookup so that a blank name gets its own message.
    if (method.empty()) return "no method named for " + std::string(c->TypeName()) + " on \"" + c->Name() + "\"";
    if (!c->Methods().Has(method))
        return std::string(c->TypeName()) + " on \"" + c->Name() + "\" has no method \"" + method + "\"";
    return "";
}

void PersistentCall::LogProblem(const Component& owner, const char* signalName, const std::string& problem) {
    Log::Error(std::string(owner.TypeName()) + " on \"" + owner.Name() + "\", " + signalName + ": " + problem);
}
