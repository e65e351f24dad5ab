#pragma once
// The loading screen: waits a moment, loads a scene in the background with its percentage and status
// line, and lets the loaded scene replace the current one once the publisher SDK is ready. The loading
// scene's screen loads the last mart at app start; travel makes one from a template for each trip.

#include <cstdint>
#include <string_view>

#include "platform/ui/Canvas.h"
#include "platform/core/Engine.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/core/Routine.h"

class LoadingScreenController : public Component {
    PLUMBURY_COMPONENT(LoadingScreenController, Component)
public:
    // Editor-set
    Handle<Image> backgroundImage;
    Handle<Label> loadingProgress;  // the percentage
    Handle<Label> loadingTMP;       // the status line
    // The loaded scene activates only once this is set: by the SDK's ready, or by travel.
    bool vantorReady = false;
    // Travel's short wait (1 s instead of 3 s).
    bool shouldSkipExtraWaiting = false;
    int sceneIndexToLoad = 0;
    Handle<Canvas> myCanvas;
    // Grows by kLoadTimerStep per frame once the load has reached 90%; picks the status line.
    float currentLoadTimer = 0;

    // Waits before the load starts, seconds of scaled game time.
    static constexpr double kFirstWait = 3;
    static constexpr double kShortWait = 1;
    // Added per frame, not per second, as the status lines were timed at 60 frames per second.
    static constexpr float kLoadTimerStep = 0.017f;
    // The load's progress at which the scene is loaded and waits for activation.
    static constexpr float kLoadedProgress = 0.9f;

    void Fields(FieldVisitor& v) override;

    // Loading
    // Loads build index `indexScene` (an index at or past the build's count loads the last scene, one
    // below the first mart loads the first mart). With `shouldSetVantorToTrue` (travel) the wait is short
    // and the SDK is not waited for. A second call while a load runs is ignored.
    void LoadSceneWithIndex(int indexScene, bool shouldSetVantorToTrue);
    bool IsLoading() const { return loadRoutine_ != 0; }

    // Looks
    void SetCamera(Camera* camera);
    void SetBackgroundColorTo(Color colour);
    // Writes "{0}%": 100 from 0.9 on, otherwise ceil(p x 100).
    void UpdateProgress(float p);

    // Tables
    // The percentage shown for progress `p`.
    static int ProgressPercent(float p);
    // The status line for load timer `t`: empty text up to 1.5, then one line per stage; null after 20,
    // where the line stays as it is.
    static const char* StatusTextFor(float t);

protected:
    void Awake() override;
    void Start() override;

private:
    Routine LoadingRoutine();

    uint64_t loadRoutine_ = 0;
};
