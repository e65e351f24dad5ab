#pragma once
// The offline check of the shipped marts (plumbury --check-content and a test): builds the unlock chain of
// every mart in the build list from its scene file and its progression table, without running the scene,
// and fails a mart on a name the table gives that does not resolve, a price that is not a whole number, a
// short row, a first price above the starting cash (or 0, which hides the first mat at once), a chain
// without the van to the next mart, a '*' left in the table (it starts mats paid), and initial cash piles
// named like another mart's (their names are preference keys). A mart whose scene holds no ProgressionData
// component has declared no table yet and is skipped.
//
// It also checks the mart table (content/marts.json) against the build list: one well-formed row per scene
// at its build index, icons that are sprites of the asset catalogue.
// Besides the marts, the check reads every other file the game loads (the build list, the loading scene and
// its goods catalogue, assets.json and its text assets, every template) and fails on any that cannot be
// used, naming the file.
//
// The starting cash of a mart is what a player who arrives with nothing finds there: its ProgressManager's
// initial cash piles, one unit each.
//
// A mart written as a description (content/marts/<scene>.mart, laid out by the mart generator) is also
// checked as its designer wrote it, each fault naming the file, the line and the name: every station the
// chain names is described and stepped once, every sold or demanded good has a shelf and a producer (and
// so have the producers' inputs) and is on the mart's goods list of the catalogue, the first price is paid
// with the initial cash, the van is the chain's last step. The van's station then counts as the van in the
// scene's chain too.

#include <string>
#include <string_view>
#include <vector>

#include "game/mart/SharedTypes.h"

class ContentCheck {
public:
    struct MartReport {
        std::string scene;
        bool skipped = false;  // no progression table declared
        int steps = 0;         // stations the chain was built for
        int firstPrice = 0;
        int startingCash = 0;
        std::vector<std::string> initialCashNames;
        std::vector<std::string> failures;
        std::vector<std::string> warnings;  // accepted, but worth a look
        bool Ok() const { return failures.empty(); }
    };

    // Checking
    // Every mart of the build list in content/ (all scenes but the loading scene and the city map), in
    // build order.
    static std::vector<MartReport> CheckAll();
    // The mart table against the scene names of the build list, in build order; the faults, each naming the
    // row.
    static std::vector<std::string> CheckMartTable(const std::vector<std::string>& buildList);
    // One mart from its scene file's text, on an engine of its own; `vanNames` are stations that count as
    // the van besides those of the van's own type.
    static MartReport CheckMart(const std::string& sceneName, int buildIndex, std::string_view sceneText,
                                const std::vector<std::string>& vanNames = {});
    // A mart description's text (`file` names it in the faults): its faults, one line each. `martGoods` is
    // the mart's goods list in the catalogue; a good outside it is a fault (skipped when null).
    static std::vector<std::string> CheckDescription(const std::string& file, std::string_view text,
                                                     const std::vector<MyObjectType>* martGoods = nullptr);
    // A scene that is no mart (the loading scene, the city map): it loads, and a goods catalogue it names
    // reads whole.
    static MartReport CheckSceneFile(const std::string& sceneName, int buildIndex, std::string_view sceneText);
    // The files no scene names directly: every template and every text asset of assets.json.
    static MartReport CheckContentFiles();

    // Reporting
    // One line per mart, then its failures and warnings indented, then a summary line.
    static std::string Describe(const std::vector<MartReport>& reports);
    // 0 when no mart failed.
    static int ExitCode(const std::vector<MartReport>& reports);
    // Checks, prints the description to stdout and returns the exit code.
    static int Run();
};
