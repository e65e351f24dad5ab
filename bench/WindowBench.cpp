// The first mart with every step unlocked, customers shopping and hired shelf stockers at work, stepped and
// drawn at 1280x720 into SDL's software renderer (no display needed): the median frame, stepping plus
// drawing, and the game logic's share of it (aimed under 10%). The mart is unlocked by the scripted player
// with a full wallet, so the stations stand where play puts them.

#include <benchmark/benchmark.h>

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "app/autoplay/Autoplayer.h"
#include "app/window/SceneDrawer.h"
#include "app/window/UiDrawer.h"
#include "game/mart/GameManager.h"
#include "game/mart/StartOrder.h"
#include "game/people/CustomerAgentController.h"
#include "game/people/PlayerHumanController.h"
#include "game/people/PlayerWorkerAgentController.h"
#include "game/stations/ShelfController.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/scenes/Scenes.h"
#include "platform/scenes/TemplateStore.h"
#include "platform/storage/Prefs.h"
#include "platform/visuals/Camera.h"
#include "tests/mart/AppTestEnv.h"

namespace {
constexpr int kWidth = 1280;
constexpr int kHeight = 720;
// Simulated time, not wall time: the unlock loop multiplies it by 60 steps a second, so it gives
// up after 3600 * 60 = 216,000 steps.
constexpr double kMaxUnlockSeconds = 60 * 60;

// Everything costly happens in the constructor, so a benchmark that builds this before its timing
// loop measures only a mart already in play. The results to check afterwards are player (null when
// the mart did not start), unlocked and workers.
struct UnlockedMart {
    UnlockedMart() {
        Log::SetQuiet(true);
        Camera::SetScreenSize(kWidth, kHeight);
        ApplyStartOrder(engine);
        // The saved scene index has to be in place before scene 0 loads; the wait below ends early
        // only once Store1 is the active scene and has its GameManager.
        Prefs::Instance().SetInt("LastSceneIndex_V15", Scenes::IndexOf("Store1"));
        Scenes::LoadScene(0);
        engine.StepUntil([] { return Scenes::ActiveSceneName() == "Store1" && GameManager::instance.Get(); }, 60 * 60);
        engine.Step();
        player = GameManager::instance.Get()->playerHumanInstance.Get();
        // Without a player nothing can be unlocked, so the setup ends here with unlocked false and
        // no workers, and the benchmark reports the error.
        if (!player) return;
        player->Wallet().AddCash(10'000'000);
        Autoplayer autoplayer(1);
        // The scripted player acts before each step, so that step already sees its input. Reaching
        // the van ends the loop; running out of steps leaves unlocked false, which shows up as a
        // counter rather than an error.
        for (int frame = 0; frame < kMaxUnlockSeconds * 60 && !autoplayer.StoppedAtVan(); ++frame) {
            autoplayer.BeforeFrame(engine);
            engine.Step();
        }
        unlocked = autoplayer.StoppedAtVan();
        HireShelvers();
        engine.StepSeconds(20);  // customers and stockers spread out
    }
    // The static instance outlives this object while the manager lives in the engine member. The
    // destructor body runs before members are destroyed, so the handle is cleared while the engine
    // still exists.
    ~UnlockedMart() { GameManager::instance.Reset(); }

    // A stocker for each shelf, as hiring them would place them.
    void HireShelvers() {
        std::string error;
        GameObject* shelver = templates.Root("WorkerShelver", error);
        GameObject* pm = engine.ActiveScene().Find("ProgressManager");
        if (!shelver || !pm) return;
        for (ShelfController* shelf : engine.FindObjectsOfType<ShelfController>(false)) {
            GameObject* w = Instantiate(*shelver, &pm->transform);
            w->transform.SetPosition(shelf->transform().Position() + Vec3{2.4f, 0, -3});
            auto* worker = w->GetComponent<PlayerWorkerAgentController>();
            // One kind per stocker, taken from its own shelf, so the number of stockers follows
            // the number of shelves found.
            worker->responsibleObjectTypeList = {shelf->shelfObjectType};
            worker->isUnlocked = true;
            ++workers;
        }
    }

    AppTestEnv env;
    TemplateStore templates;
    Engine engine;
    PlayerHumanController* player = nullptr;
    bool unlocked = false;
    int workers = 0;
};

// Takes a copy because nth_element reorders what it works on. With an even count it returns the
// upper of the two middle values: 600 samples give index 300, the 301st smallest. No samples give
// 0.
double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
    return v[v.size() / 2];
}

void BM_UnlockedMartSteppedAndDrawn(benchmark::State& state) {
    UnlockedMart mart;
    if (!mart.player) {
        state.SkipWithError("the mart did not start");
        return;
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    if (!renderer) {
        state.SkipWithError("no software renderer");
        if (surface) SDL_FreeSurface(surface);
        return;
    }
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    std::vector<double> frames, logic;
    {
        SceneDrawer scene(renderer);
        UiDrawer ui(renderer);
        using Clock = std::chrono::steady_clock;
        for (auto _ : state) {
            const auto start = Clock::now();
            mart.engine.Step();
            const auto stepped = Clock::now();
            SDL_RenderClear(renderer);
            scene.Draw(mart.engine, kWidth, kHeight);
            ui.Draw(kWidth, kHeight);
            SDL_RenderPresent(renderer);
            const auto drawn = Clock::now();
            // The samples are stored after the last clock reading, so growing the vectors never
            // counts in either median.
            logic.push_back(std::chrono::duration<double, std::milli>(stepped - start).count());
            frames.push_back(std::chrono::duration<double, std::milli>(drawn - start).count());
        }
    }
    // The renderer draws into the surface's pixels, so it has to go first.
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
    const double frame = Median(frames), step = Median(logic);
    state.counters["frame_ms_median"] = frame;
    state.counters["logic_ms_median"] = step;
    // A ratio of two medians, which may come from different frames: 1 ms of logic in a 16 ms frame
    // gives 0.0625.
    state.counters["logic_share"] = frame > 0 ? step / frame : 0;
    state.counters["unlocked"] = mart.unlocked;
    state.counters["workers"] = mart.workers;
    state.counters["customers"] = static_cast<double>(mart.engine.FindObjectsOfType<CustomerAgentController>(false).size());
}
// A fixed count gives the medians 600 samples, ten seconds of play at 60 steps a second.
BENCHMARK(BM_UnlockedMartSteppedAndDrawn)->Iterations(600)->Unit(benchmark::kMillisecond);
}  // namespace

BENCHMARK_MAIN();
