#include "game/mart/LoadingScreenController.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "game/mart/GameSingleton.h"
#include "game/mart/MyVantor.h"
#include "game/mart/SceneTypes.h"
#include "platform/core/Log.h"
#include "platform/scenes/Scenes.h"
#include "platform/core/Text.h"
#include "platform/motion/Tween.h"

PLUMBURY_REGISTER_COMPONENT(LoadingScreenController)

void LoadingScreenController::Fields(FieldVisitor& v) {
    v("backgroundImage", backgroundImage);
    v("loadingProgress", loadingProgress);
    v("loadingTMP", loadingTMP);
    v("vantorReady", vantorReady);
    v("shouldSkipExtraWaiting", shouldSkipExtraWaiting);
    v("sceneIndexToLoad", sceneIndexToLoad);
    v("myCanvas", myCanvas);
    v("currentLoadTimer", currentLoadTimer);
}

void LoadingScreenController::Awake() {
    // The SDK reports ready once per run: a screen made after that (the loading scene loaded again) would
    // otherwise wait for a callback that never comes.
    if (MyVantor::IsReady()) vantorReady = true;
}

void LoadingScreenController::Start() {
    // The loading scene loaded again: its own singletons were duplicates and removed themselves, so the
    // surviving ones still point at the screen that went with the old scene. This screen takes its place.
    if (IsLoading()) return;
    Scene* scene = gameObject().GetScene();
    if (!scene || scene->BuildIndex() != static_cast<int>(MySceneType::LoadingScene)) return;
    if (MyVantor* vantor = MyVantor::Instance(); vantor && !vantor->loadingInstance.IsAlive()) {
        vantor->AdoptLoadingScreen(*this);
    }
    if (GameSingleton* game = GameSingleton::Instance(); game && !game->loadinScreenInstance.IsAlive()) {
        game->AdoptLoadingScreen(*this);
    }
}

void LoadingScreenController::LoadSceneWithIndex(int indexScene, bool shouldSetVantorToTrue) {
    if (IsLoading()) {
        Log::Warning(Format("loading screen: already loading build index {0}; build index {1} ignored",
                            sceneIndexToLoad, indexScene));
        return;
    }
    const int count = Scenes::SceneCount();
    if (indexScene >= count) indexScene = count - 1;
    // Index 0 is this loading scene itself, and a stored index can be anything: load the first mart.
    const int firstMart = static_cast<int>(MySceneType::Store1);
    if (indexScene < firstMart) {
        Log::Warning(Format("loading screen: build index {0} is not a mart; loading the first mart", indexScene));
        indexScene = firstMart;
    }
    sceneIndexToLoad = indexScene;
    if (shouldSetVantorToTrue) {
        vantorReady = true;
        shouldSkipExtraWaiting = true;
    }
    loadRoutine_ = StartRoutine(LoadingRoutine());
}

Routine LoadingScreenController::LoadingRoutine() {
    co_await WaitForSeconds(shouldSkipExtraWaiting ? kShortWait : kFirstWait);
    std::shared_ptr<SceneLoadOperation> load = Scenes::LoadSceneAsync(sceneIndexToLoad);
    load->SetAllowSceneActivation(false);
    while (!load->IsDone()) {
        const float p = load->Progress();
        UpdateProgress(std::max(p, 0.1f));
        if (p >= kLoadedProgress) {
            if (vantorReady) {
                Tween::KillAll(false);
                load->SetAllowSceneActivation(true);
            }
            currentLoadTimer += kLoadTimerStep;
            if (const char* status = StatusTextFor(currentLoadTimer)) {
                if (Label* label = loadingTMP.Get()) label->SetText(status);
            }
        }
        co_await NextFrame();
    }
    // Reached only when the load failed: a scene that activates destroys this screen with its routine.
    if (load->Failed()) Log::Error(Format("loading screen: build index {0} did not load", sceneIndexToLoad));
    loadRoutine_ = 0;
}

void LoadingScreenController::SetCamera(Camera* camera) {
    if (Canvas* canvas = myCanvas.Get()) canvas->worldCamera = Handle<Camera>(camera);
}

void LoadingScreenController::SetBackgroundColorTo(Color colour) {
    if (Image* image = backgroundImage.Get()) image->color = colour;
}

void LoadingScreenController::UpdateProgress(float p) {
    if (Label* label = loadingProgress.Get()) label->SetText(Format("{0}%", ProgressPercent(p)));
}

int LoadingScreenController::ProgressPercent(float p) {
    if (p >= kLoadedProgress) return 100;
    // In float, as the progress is: 0.05f x 100 is 5, where the same product in double is just above 5.
    return static_cast<int>(std::ceil(p * 100.0f));
}

const char* LoadingScreenController::StatusTextFor(float t) {
    if (t <= 1.5f) return "";
    if (t <= 3) return "Loading Cashier...";
    if (t <= 6) return "Loading Plants...";
    if (t <= 9) return "Loading Animals...";
    if (t <= 12) return "Loading Workers...";
    if (t <= 15) return "Loading Machines...";
    if (t <= 20) return "Loading Trees...";
    return nullptr;
}
