#pragma once
// Lays a mart description (content/marts/<scene>.mart) out on a walkable floor and writes the mart's scene
// (content/scenes/<scene>.json) and its progression table (content/progression/<scene>.csv, read by the
// chain builder as "table/<scene>").
//
// Layout, with the door at the front (-z) and the camera looking in from it:
// - production (plots, pens, ponds, machines) in rows along the back wall;
// - shelves and fridges in aisles across the middle, facing the door;
// - cashier desks by the door on the right, their queues running toward it; the van by the door on the left;
// - customers' spawn and exit points outside the door; the player's start between the door and the first
//   unlock step, with the initial cash on the path to it;
// - hired shelvers, chefs and farmers in a line left of the player's start, a hired cashier behind its desk,
//   each with its hire mat in front of it (where it rests); a trash bin beside the aisles once the mart has
//   workers;
// - the order car's point beside the van, thieves and the car switched off under the customer director until
//   their tags in the chain switch them on;
// - the tutorial tasks, in order, under one manager whose name keys the stored index of the next task.
// The output depends on the description alone, so regenerating gives the same bytes.

#include <string>
#include <vector>

#include "game/mart/MartDescription.h"

struct GeneratedMart {
    std::string scene;
    std::string sceneFile;  // relative to content/
    std::string sceneText;
    std::string tableFile;
    std::string tableText;
    std::vector<std::string> faults;  // the description's, and what could not be laid out
};

class MartGenerator {
public:
    // Without `withChain` the scene has no chain builder (the content holds no unlock-mat templates yet):
    // its stations stand locked and the content check skips it.
    static GeneratedMart Generate(const MartDescription& mart, bool withChain = true);
    // Reads, checks and lays out one description file's text.
    static GeneratedMart FromText(const std::string& text, const std::string& fileName, bool withChain = true);
    // The progression table of the chain: a branch per three columns, forks in the first free columns to
    // the right of their marker; rectangular, LF line ends.
    static std::string Table(const MartDescription& mart, std::vector<std::string>& faults);

    // Every content/marts/*.mart of `contentDir`, in name order.
    static std::vector<GeneratedMart> GenerateAll(const std::string& contentDir);
    // Writes the outputs (`check` false) or compares them with the files there; one line per fault or
    // changed file, empty when all is well.
    static std::vector<std::string> Run(const std::string& contentDir, bool check);
};
