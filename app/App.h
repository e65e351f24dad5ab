#pragma once
// The executable's run: sets up storage and the engine, opens the loading scene and steps frames at the
// fixed 1/60 s, headless as fast as it can or in the window as the wall clock goes.

#include <string>

#include "app/Options.h"

class Engine;

class App {
public:
    explicit App(Options options);

    // Runs to the end; returns the process exit code.
    int Run();

    // Storage and services, shared by the headless and window runs (and by tests).
    static bool SetUpStorage(const Options& options, std::string& error);
    static void SetUpServices(const Options& options);
    // Puts the loading scene up: the game takes it from there.
    static void StartGame(Engine& engine);

private:
    int RunHeadless(Engine& engine);
    int Finish(Engine& engine, double gameSeconds);

    Options options_;
};
