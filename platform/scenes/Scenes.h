#pragma once
// The build list (content/build.json; build index = MySceneType value) and scene loading, direct or in the
// background with progress and held-back activation. The static functions act on the running engine
// (Engine::Current()); each engine keeps its own list, loads and templates.
//
// build.json: {"scenes": [{"name": "LoadingScene", "file": "scenes/LoadingScene.json"}, ...]}, in build
// order; files are relative to content/. Scene files: see SceneLoader.h.
//
// A load runs at the engine's scene-loading point of each frame: the first frame reads and parses the file,
// later ones build ObjectsPerFrame() objects (or read as many components' fields) each. When the work is
// done the scene activates at that point of the frame (Engine::ActivateScene: the old scene's objects are
// destroyed, persistent ones stay), unless its activation is held. A load that fails leaves the running
// scene as it is. Loads run one at a time in request order; a held load keeps the later ones waiting.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Handle.h"

class GameObject;
class SceneRunner;
class TemplateStore;

// The progress of one scene load, shared by the caller and the loader.
class SceneLoadOperation {
public:
    // 0 to 0.9 while loading, 0.9 once loaded but held, 1 once active.
    float Progress() const { return progress_; }
    // True once the scene is active, or once the load failed (Failed() tells which).
    bool IsDone() const { return done_; }
    bool Failed() const { return failed_; }
    // True by default; while false a loaded scene waits at 0.9.
    bool AllowSceneActivation() const { return allowSceneActivation_; }
    void SetAllowSceneActivation(bool allow) { allowSceneActivation_ = allow; }

    int BuildIndex() const { return buildIndex_; }
    const std::string& SceneName() const { return sceneName_; }
    // Why the load failed, one line each (also logged).
    const std::vector<std::string>& Errors() const { return errors_; }

private:
    friend class SceneRunner;

    float progress_ = 0;
    bool done_ = false;
    bool failed_ = false;
    bool allowSceneActivation_ = true;
    int buildIndex_ = -1;
    std::string sceneName_;
    std::vector<std::string> errors_;
};

class Scenes {
public:
    // Build list (read from content/ on first use, again after ContentDir::Set)
    static int SceneCount();
    // "" when out of range.
    static std::string NameOf(int buildIndex);
    // -1 when not in the list.
    static int IndexOf(std::string_view name);

    // The running scene ("Untitled", -1 before the first load)
    static std::string ActiveSceneName();
    static int ActiveSceneIndex();

    // Loading. An index or name outside the list gives an operation that has failed already.
    // The whole load at the next scene-loading point, and activation there.
    static std::shared_ptr<SceneLoadOperation> LoadScene(int buildIndex);
    static std::shared_ptr<SceneLoadOperation> LoadScene(std::string_view name);
    // A background load over several frames.
    static std::shared_ptr<SceneLoadOperation> LoadSceneAsync(int buildIndex);
    static std::shared_ptr<SceneLoadOperation> LoadSceneAsync(std::string_view name);
    // Any load queued or running.
    static bool IsLoading();
    // Work per frame of a background load [>= 1; default 64].
    static void SetObjectsPerFrame(int count);
    static int ObjectsPerFrame();

    // Templates kept outside every scene
    static TemplateStore& Templates();
    // The kept root of template `name` (built on first use), for Instantiate; null when it does not build
    // (logged).
    static Handle<GameObject> Template(std::string_view name);
};
