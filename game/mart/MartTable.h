#pragma once
// The scenes of the build list as marts, one row each (content/marts.json): the kind of scene, the mart's
// number, display name, colour and icon, where its van goes, how many progress steps it has until its own
// progression table is read, which field of the player's record holds its progress, and its save files.
//
//   {"marts": [{"scene": "Store1", "buildIndex": 1, "kind": "Regular", "number": 1, "name": "Grocer Mart",
//               "color": [0.36, 0.72, 0.36, 1], "icon": "icon/mart/Store1", "next": "Store2",
//               "defaultTotal": 100, "record": "mart1Completion",
//               "files": {"station": "Store1.es3", "mat": "Mat1.es3", "progress": "PMStore1.es3",
//                         "car": "CarStore1.es3"}}, ...]}
//
// The save file names are how existing saves are found again: a row's files never change once shipped.
// The files every mart shares are in SaveFiles.h. The scene enumeration and the player's record stay code;
// the table only says which of them belongs to a scene.

#include <string>
#include <string_view>
#include <vector>

#include "game/mart/SceneTypes.h"
#include "platform/core/Fields.h"

enum class MartKind { Loading, Regular, Seasonal, Map };
PLUMBURY_ENUM_NAMES(MartKind, "Loading", "Regular", "Seasonal", "Map");

// The files of one mart, written through the save cache except the order car's.
struct MartSaveFiles {
    std::string station;   // shelves, tiles, factories, desks, hired cashiers and workers
    std::string mat;       // unlock mats
    std::string progress;  // the progress record and the customer director
    std::string car;       // the order car, written directly
};

struct MartEntry {
    MySceneType scene = MySceneType::LoadingScene;
    int buildIndex = 0;  // equal to the MySceneType value
    MartKind kind = MartKind::Regular;
    int number = 0;      // 1 to 14 for the regular marts in play order, 0 for every other scene
    std::string name;    // shown on the map, the mart card and the van's billboard
    Color color;
    AssetAddress icon;
    MySceneType next = MySceneType::Store1;  // where the van of this scene takes the player
    int defaultTotal = 0;  // progress steps, until the mart's own table is read at its start
    std::string record;    // key of the mart's completion in "Player.es3"; empty: the scene keeps none
    MartSaveFiles files;
};

class MartTable {
public:
    static constexpr const char* kFileName = "marts.json";  // in content/

    // The table of the current content folder, read on first use and again only when the folder changes.
    // A missing or broken file or row is logged as an error naming the file and the row; the rows that read
    // well are kept.
    static const MartTable& Instance();

    // Reads `text` into `out`. Every fault goes to `errors`, naming the row; faulty rows are left out.
    // False when the text is not a table at all.
    static bool Parse(std::string_view text, MartTable& out, std::vector<std::string>& errors);

    // Lookup: null when the table has no such row.
    const MartEntry* Find(MySceneType scene) const;
    const MartEntry* FindByBuildIndex(int buildIndex) const;
    const std::vector<MartEntry>& Entries() const { return entries_; }

    // The row of a scene in the current table; null, with an error logged once per scene, when it has none.
    static const MartEntry* Of(int buildIndex);
    static const MartEntry* Of(MySceneType scene) { return Of(static_cast<int>(scene)); }

private:
    std::vector<MartEntry> entries_;  // in file order
};
