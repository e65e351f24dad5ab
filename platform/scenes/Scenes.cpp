/*
 * Queues scene loads and works them off, front first, each time the engine calls its scene-load
 * hook. A request is looked up in the build list and becomes an operation shared with the caller
 * plus a queued job; a request outside the list gets an operation that has already failed and
 * queues nothing. Each hook call works the front job until it needs another frame, is held, or
 * ends, and a finished scene goes to Engine::ActivateScene. The static functions that need the
 * list, the queue or the templates go through Runner(), whose first call for an engine installs
 * the hook.
 */
#include "platform/scenes/Scenes.h"

#include <algorithm>
#include <climits>
#include <deque>

#include <nlohmann/json.hpp>

#include "platform/scenes/ContentDir.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/scenes/SceneLoader.h"
#include "platform/scenes/TemplateStore.h"

using nlohmann::json;

namespace {
constexpr int kDefaultObjectsPerFrame = 64;
// Part of the progress that the loader's work fills: half the units done shows as 0.45. The rest
// is added in one step, on activation.
constexpr float kLoadedProgress = 0.9f;

struct BuildEntry {
    std::string name;
    std::string file;  // relative to content/
};
}  // namespace

// One engine's build list, load queue and template store, stepped at the engine's scene-loading point.
class SceneRunner : public EngineSystem {
public:
    static SceneRunner& Of(Engine& engine);

    // Loads advance in the engine's scene-load hook, not in a phase.
    uint32_t Phases() const override { return 0; }
    void Step(Phase, double, double) override {}

    const std::vector<BuildEntry>& BuildList();
    int IndexOf(std::string_view name);
    std::shared_ptr<SceneLoadOperation> Request(int buildIndex, bool background);
    std::shared_ptr<SceneLoadOperation> Request(std::string_view name, bool background);
    bool IsLoading() const { return !jobs_.empty(); }

    TemplateStore templates;
    int objectsPerFrame = kDefaultObjectsPerFrame;

private:
    // Keeps its own copy of the file name, so reading the build list again does not change a load
    // that is already queued.
    struct Job {
        std::shared_ptr<SceneLoadOperation> op;
        std::string file;
        bool background = true;
        std::unique_ptr<SceneLoader> loader;  // made when the file is read
    };

    void OnScenePoint();
    // True when the job is finished (activated or failed) and leaves the queue.
    bool Work(Job& job);
    void Fail(Job& job, std::vector<std::string> errors);

    Engine* engine_ = nullptr;
    std::vector<BuildEntry> buildList_;
    // Where buildList_ was read from; once ContentDir::Get() differs from it, the list is read
    // again.
    std::filesystem::path buildListDir_;
    bool buildListRead_ = false;
    std::deque<std::unique_ptr<Job>> jobs_;
};

// A null engine_ marks a runner that is not attached yet, so the hook is set once per engine. The
// hook holds a plain reference to the runner and must not be called after the runner is gone.
SceneRunner& SceneRunner::Of(Engine& engine) {
    SceneRunner& runner = engine.GetSystem<SceneRunner>();
    if (!runner.engine_) {
        runner.engine_ = &engine;
        engine.SetSceneLoadHook([&runner] { runner.OnScenePoint(); });
    }
    return runner;
}

namespace {
void BuildListFault(const std::string& text) {
    ContentDir::ReportFault(text);
    Log::Error(text);
}
}  // namespace

const std::vector<BuildEntry>& SceneRunner::BuildList() {
    if (buildListRead_ && buildListDir_ == ContentDir::Get()) return buildList_;
    // Set before the read is tried, so a failed read is remembered too: the list stays empty,
    // without a new attempt on every call, until the content directory changes.
    buildListRead_ = true;
    buildListDir_ = ContentDir::Get();
    buildList_.clear();
    std::string error;
    json doc;
    if (!ContentDir::ReadJson("build.json", doc, error)) {
        Log::Error("build list: " + error);
        return buildList_;
    }
    if (!doc.is_object() || !doc.contains("scenes") || !doc["scenes"].is_array()) {
        error = "build list: build.json must be {\"scenes\": [{\"name\": ..., \"file\": ...}, ...]}";
        ContentDir::ReportFault(error);
        Log::Error(error);
        return buildList_;
    }
    // Filled aside and moved over only when every entry has passed. One bad entry therefore leaves
    // the whole list empty, rather than a shorter list in which later scenes have moved to other
    // build indexes.
    std::vector<BuildEntry> list;
    const json& scenes = doc["scenes"];
    for (size_t i = 0; i < scenes.size(); ++i) {
        const json& e = scenes[i];
        std::string where = "build list: build.json scenes[" + std::to_string(i) + "]";
        if (!e.is_object() || !e.contains("name") || !e["name"].is_string() || !e.contains("file") ||
            !e["file"].is_string()) {
            BuildListFault(where + " needs a \"name\" and a \"file\" text");
            return buildList_;
        }
        BuildEntry entry{e["name"].get<std::string>(), e["file"].get<std::string>()};
        if (!ContentDir::IsSafeName(entry.file)) {
            BuildListFault(where + ": refused file \"" + entry.file + "\" (must stay inside content/)");
            return buildList_;
        }
        // IndexOf returns the first match, so a second scene of the same name could never be
        // loaded by name.
        for (auto& other : list)
            if (other.name == entry.name) {
                BuildListFault(where + ": \"" + entry.name + "\" is listed twice");
                return buildList_;
            }
        list.push_back(std::move(entry));
    }
    buildList_ = std::move(list);
    return buildList_;
}

int SceneRunner::IndexOf(std::string_view name) {
    const auto& list = BuildList();
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].name == name) return static_cast<int>(i);
    return -1;
}

std::shared_ptr<SceneLoadOperation> SceneRunner::Request(int buildIndex, bool background) {
    auto op = std::make_shared<SceneLoadOperation>();
    op->buildIndex_ = buildIndex;
    const auto& list = BuildList();
    // With 3 scenes, 0 to 2 pass. An empty list, as after a failed read of build.json, refuses
    // every index. Passing this test is also what makes the casts to size_t below valid.
    if (buildIndex < 0 || buildIndex >= static_cast<int>(list.size())) {
        std::string line = "scene load: build index " + std::to_string(buildIndex) + " is not in the build list (" +
                           std::to_string(list.size()) + " scenes)";
        Log::Error(line);
        op->done_ = true;
        op->failed_ = true;
        op->errors_.push_back(std::move(line));
        return op;
    }
    op->sceneName_ = list[static_cast<size_t>(buildIndex)].name;
    auto job = std::make_unique<Job>();
    job->op = op;
    job->file = list[static_cast<size_t>(buildIndex)].file;
    job->background = background;
    jobs_.push_back(std::move(job));
    return op;
}

// Resolves the name to an index and goes on as a request by index. For an unknown name the
// operation keeps build index -1.
std::shared_ptr<SceneLoadOperation> SceneRunner::Request(std::string_view name, bool background) {
    int index = IndexOf(name);
    if (index >= 0) return Request(index, background);
    auto op = std::make_shared<SceneLoadOperation>();
    op->sceneName_ = std::string(name);
    std::string line = "scene load: \"" + std::string(name) + "\" is not in the build list";
    Log::Error(line);
    op->done_ = true;
    op->failed_ = true;
    op->errors_.push_back(std::move(line));
    return op;
}

// Only marks the operation. The caller must then return true from Work, so that OnScenePoint drops
// the job and sees failed_ before it would take a scene. The progress stays where it was.
void SceneRunner::Fail(Job& job, std::vector<std::string> errors) {
    Log::Error("scene load: \"" + job.op->sceneName_ + "\" failed to load; the running scene stays");
    job.op->done_ = true;
    job.op->failed_ = true;
    job.op->errors_ = std::move(errors);
}

// Does one frame's share of the job. False covers both unfinished work and a held activation;
// either way the job stays at the front and blocks those behind it.
bool SceneRunner::Work(Job& job) {
    SceneLoadOperation& op = *job.op;
    // A loader that exists means the file was read in an earlier call, so later calls go straight
    // on to building.
    if (!job.loader) {
        std::string text, error;
        job.loader = std::make_unique<SceneLoader>(op.sceneName_, op.buildIndex_, templates);
        if (!ContentDir::ReadText(job.file, text, error)) {
            std::string line = "Scene \"" + op.sceneName_ + "\": " + error;
            Log::Error(line);
            Fail(job, {line});
            return true;
        }
        if (!job.loader->Parse(text)) {
            for (const std::string& e : job.loader->Errors()) {
                ContentDir::ReportFault(job.file + ": " + e);
                Log::Error("Scene \"" + op.sceneName_ + "\" (" + job.file + "): " + e);
            }
            Fail(job, job.loader->Errors());
            return true;
        }
        // Reading and parsing is this frame's share of a background load.
        if (job.background) {
            op.progress_ = kLoadedProgress * job.loader->Fraction();
            return false;
        }
    }
    // A direct load has not returned after parsing, so it reads, parses and builds in a single
    // call. A background load of 200 units at 64 per frame takes four calls after the parsing one:
    // 64, 128, 192, 200.
    if (!job.loader->Done()) job.loader->Advance(job.background ? objectsPerFrame : INT_MAX);
    op.progress_ = kLoadedProgress * job.loader->Fraction();
    if (!job.loader->Done()) return false;
    if (!job.loader->Ok()) {
        Fail(job, job.loader->Errors());
        return true;
    }
    // While held, the loader stays done, so each later call skips Advance and just tests this flag
    // again.
    return op.allowSceneActivation_;
}

// Failed jobs are dropped within the loop, so the job behind one starts in the same call. The loop
// ends when the front job has to wait, after one activation, or when the queue is empty.
void SceneRunner::OnScenePoint() {
    while (!jobs_.empty()) {
        Job& job = *jobs_.front();
        if (!Work(job)) return;
        std::unique_ptr<Job> finished = std::move(jobs_.front());
        jobs_.pop_front();
        if (finished->op->failed_) continue;
        // Taken off the queue first: Awake hooks of the new scene may request the next load.
        std::unique_ptr<Scene> scene = finished->loader->TakeScene();
        finished->loader.reset();
        engine_->ActivateScene(std::move(scene));
        // Marked done only after ActivateScene returns: code that runs during activation still
        // sees this operation as not done, although IsLoading() no longer counts it.
        finished->op->progress_ = 1;
        finished->op->done_ = true;
        // One activation per frame: a later load starts at the next scene-loading point.
        return;
    }
}

// ---------------------------------------------------------------- Scenes

namespace {
SceneRunner& Runner() { return SceneRunner::Of(Engine::Current()); }
}  // namespace

int Scenes::SceneCount() { return static_cast<int>(Runner().BuildList().size()); }

std::string Scenes::NameOf(int buildIndex) {
    const auto& list = Runner().BuildList();
    if (buildIndex < 0 || buildIndex >= static_cast<int>(list.size())) return "";
    return list[static_cast<size_t>(buildIndex)].name;
}

int Scenes::IndexOf(std::string_view name) { return Runner().IndexOf(name); }

std::string Scenes::ActiveSceneName() { return Engine::Current().ActiveScene().Name(); }

int Scenes::ActiveSceneIndex() { return Engine::Current().ActiveScene().BuildIndex(); }

std::shared_ptr<SceneLoadOperation> Scenes::LoadScene(int buildIndex) { return Runner().Request(buildIndex, false); }

std::shared_ptr<SceneLoadOperation> Scenes::LoadScene(std::string_view name) { return Runner().Request(name, false); }

std::shared_ptr<SceneLoadOperation> Scenes::LoadSceneAsync(int buildIndex) {
    return Runner().Request(buildIndex, true);
}

std::shared_ptr<SceneLoadOperation> Scenes::LoadSceneAsync(std::string_view name) {
    return Runner().Request(name, true);
}

bool Scenes::IsLoading() { return Runner().IsLoading(); }

// Zero and negative counts become 1, the least that SceneLoader::Advance accepts. A background
// load already under way uses the new value from its next step.
void Scenes::SetObjectsPerFrame(int count) { Runner().objectsPerFrame = std::max(1, count); }

int Scenes::ObjectsPerFrame() { return Runner().objectsPerFrame; }

TemplateStore& Scenes::Templates() { return Runner().templates; }

// Does not use the load queue: a root that is not built yet is built completely within this call.
Handle<GameObject> Scenes::Template(std::string_view name) {
    std::string error;
    GameObject* root = Runner().templates.Root(name, error);
    if (!root) Log::Error(error);
    return Handle<GameObject>(root);
}
