/*
 * Lines of all levels go through Write, which keeps warnings and errors in memory and then prints
 * to stderr if the flags allow. The flags, the kept lines and the set of reported references share
 * one state object, guarded by one mutex.
 */
#include "platform/core/Log.h"

#include <cstdio>
#include <mutex>
#include <set>
#include <string>
#include <tuple>

namespace {
struct LogState {
    std::mutex lock;
    bool verbose = false;
    bool quiet = false;
    std::vector<std::string> errors;
    std::vector<std::string> kept;
    // (slot, generation, field) of every missing reference reported; a slot's next object has a new generation.
    std::set<std::tuple<uint32_t, uint32_t, std::string>> missingReported;
};
// Built on first call, so logging also works from other files' static initialisers.
LogState& State() {
    static LogState s;
    return s;
}
// Cap on each kept list; later lines can still be printed but are not stored.
constexpr size_t kKeepLimit = 10000;
}  // namespace

void Log::Info(std::string_view text) { Write(Level::Info, text); }
void Log::Warning(std::string_view text) { Write(Level::Warning, text); }
void Log::Error(std::string_view text) { Write(Level::Error, text); }

void Log::MissingReference(const Object& owner, std::string_view ownerName, std::string_view field) {
    const ObjectId id = owner.Id();
    {
        // The lock covers only the insert: Error takes the same non-recursive mutex, so calling it
        // inside this block would deadlock.
        std::lock_guard g(State().lock);
        if (!State().missingReported.emplace(id.index, id.generation, std::string(field)).second) return;
    }
    Error(std::string(ownerName) + ": " + std::string(field) + " is not set");
}

void Log::SetVerbose(bool verbose) { std::lock_guard g(State().lock); State().verbose = verbose; }
void Log::SetQuiet(bool quiet) { std::lock_guard g(State().lock); State().quiet = quiet; }

std::vector<std::string> Log::ErrorLines() { std::lock_guard g(State().lock); return State().errors; }
std::vector<std::string> Log::KeptLines() { std::lock_guard g(State().lock); return State().kept; }
void Log::ClearKept() {
    std::lock_guard g(State().lock);
    State().errors.clear();
    State().kept.clear();
}

void Log::Write(Level level, std::string_view text) {
    LogState& s = State();
    std::lock_guard g(s.lock);
    const char* prefix = level == Level::Info ? "" : level == Level::Warning ? "warning: " : "error: ";
    if (level != Level::Info && s.kept.size() < kKeepLimit) s.kept.push_back(prefix + std::string(text));
    if (level == Level::Error && s.errors.size() < kKeepLimit) s.errors.emplace_back(text);
    if (s.quiet || (level == Level::Info && !s.verbose)) return;
    // A string_view need not end in NUL, so its length is passed as the precision.
    std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(text.size()), text.data());
}
