#pragma once
// The JSON summary a run writes at exit (--report): what scene it ended in, how long it ran and where the
// player stood. Game layers fill the counters through RunReport::Counters().

#include <string>
#include <vector>

class Engine;

class RunReport {
public:
    // Counters the game keeps for the report; each defaults to 0.
    struct Tally {
        int matsCompleted = 0;
        int customersServed = 0;
        int itemsSold = 0;
    };
    static Tally& Counters();

    // Builds the report from the engine and the current player, and writes it atomically.
    static bool Write(const std::string& path, const Engine& engine, double gameSeconds, std::string& error);
    // One line for the console.
    static std::string Summary(const Engine& engine, double gameSeconds);
};
