#pragma once
// The JSON summary a run writes at exit (--report): what scene it ended in, how long it ran, the player's
// wallet, how far the mart got (completion, unlocked stations, completed unlock steps, customers served)
// and what cash came in and went out during the run.

#include <string>

class Engine;

class RunReport {
public:
    // Cash that moved through the wallet during this run, seen frame by frame.
    struct Tally {
        long long cashCollected = 0;
        long long cashSpent = 0;
    };
    static Tally& Counters();
    // Called after every frame: adds the wallet's change since the last frame to the tally. A new player
    // (a mart loaded) starts from what its wallet holds.
    static void WatchFrame();

    // Builds the report from the engine and the current mart, and writes it atomically.
    static bool Write(const std::string& path, const Engine& engine, double gameSeconds, std::string& error);
    // One line for the console.
    static std::string Summary(const Engine& engine, double gameSeconds);
};
