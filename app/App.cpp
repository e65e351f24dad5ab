#include "app/App.h"

#include <csignal>
#include <cstdio>
#include <memory>

#include "app/RunReport.h"
#include "app/autoplay/Autoplayer.h"
#include "game/mart/ContentCheck.h"
#include "game/mart/ProgressManager.h"
#include "game/mart/StartOrder.h"
#include "platform/storage/DataDir.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/services/NetClock.h"
#include "platform/storage/Prefs.h"
#include "platform/storage/SaveStore.h"
#include "platform/scenes/ContentDir.h"
#include "platform/scenes/Scenes.h"

#if PLUMBURY_HAS_WINDOW
#include "app/window/WindowRun.h"
#endif

namespace {
volatile std::sig_atomic_t stopRequested = 0;
void OnStopSignal(int) { stopRequested = 1; }
}  // namespace

App::App(Options options) : options_(std::move(options)) {}

bool App::SetUpStorage(const Options& options, std::string& error) {
    std::filesystem::path dir = options.dataDir.empty() ? SaveStore::DefaultDataDirectory()
                                                        : std::filesystem::path(options.dataDir);
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        error = "cannot create the data directory " + dir.string() + ": " + ec.message();
        return false;
    }
    DataDir::Set(dir);
    SaveStore::Open(dir);
    Prefs::Open(dir);
    return true;
}

void App::SetUpServices(const Options& options) {
    NetClockSettings clock;
    clock.host = options.timeHost;
    clock.port = static_cast<uint16_t>(options.timePort);
    NetClock::Instance().Configure(clock);
}

void App::StartGame(Engine& engine) {
    ApplyStartOrder(engine);
    Scenes::LoadScene(0);
}

int App::Run() {
    // Offline: reads content only, so no storage is set up.
    if (options_.checkContent) return ContentCheck::Run();
    Log::SetVerbose(options_.verbose);
    std::string error;
    if (!SetUpStorage(options_, error)) {
        Log::Error(error);
        return 1;
    }
    SetUpServices(options_);
    std::signal(SIGINT, OnStopSignal);
    std::signal(SIGTERM, OnStopSignal);

    Engine engine(EngineOptions{.seed = options_.seed});
    if (!options_.scene.empty()) {
        // The loading screen opens the stored last mart; a mart that starts stores itself there anyway.
        int index = Scenes::IndexOf(options_.scene);
        if (index < 1) {
            Log::Error("--scene: no mart called \"" + options_.scene + "\"");
            return 2;
        }
        Prefs::Instance().SetInt("LastSceneIndex_V15", index);
    }
    StartGame(engine);
#if PLUMBURY_HAS_WINDOW
    if (!options_.headless && WindowRun::DisplayAvailable()) {
        WindowRun window(options_);
        std::unique_ptr<Autoplayer> autoplayer;
        if (options_.autoplay) autoplayer = std::make_unique<Autoplayer>(options_.seed);
        window.beforeFrame = [&] {
            if (autoplayer) autoplayer->BeforeFrame(engine);
            RunReport::WatchFrame();
        };
        double seconds = window.Run(engine, stopRequested);
        // A run that ends by --seconds saves nothing more; a quit by the player or the session does.
        if (window.ClosedByPlayer() || stopRequested) ProgressManager::SaveBeforeQuit();
        return Finish(engine, seconds);
    }
#endif
    return RunHeadless(engine);
}

int App::RunHeadless(Engine& engine) {
    const double step = engine.FixedStep();
    int64_t frames = 0;
    std::unique_ptr<Autoplayer> autoplayer;
    if (options_.autoplay) autoplayer = std::make_unique<Autoplayer>(options_.seed);
    // Without --seconds a headless run goes on until it is stopped; an autoplayed one also ends once the
    // mart is done and the scripted player has taken the van to the next mart.
    while (!stopRequested && (!options_.seconds || static_cast<double>(frames) * step + 1e-9 < *options_.seconds) &&
           !(autoplayer && autoplayer->Done())) {
        if (autoplayer) autoplayer->BeforeFrame(engine);
        engine.Step(step);
        RunReport::WatchFrame();
        ++frames;
    }
    if (stopRequested) ProgressManager::SaveBeforeQuit();
    return Finish(engine, static_cast<double>(frames) * step);
}

int App::Finish(Engine& engine, double gameSeconds) {
    std::printf("%s\n", RunReport::Summary(engine, gameSeconds).c_str());
    if (!options_.reportFile.empty()) {
        std::string error;
        if (!RunReport::Write(options_.reportFile, engine, gameSeconds, error)) {
            Log::Error("cannot write the report: " + error);
            return 1;
        }
    }
    // The run went on, but on broken content: a headless run (a test, a build check) must not pass it.
    if (!ContentDir::Faults().empty()) {
        std::fprintf(stderr, "content files could not be used:\n");
        for (const std::string& fault : ContentDir::Faults()) std::fprintf(stderr, "  %s\n", fault.c_str());
        return 3;
    }
    return 0;
}
