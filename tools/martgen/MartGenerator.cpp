/*
 * Turns mart descriptions into a scene JSON text and a progression table text, then writes them
 * under the content folder or reports where they differ. Run walks the results of GenerateAll,
 * which reads the .mart files and passes their text through FromText to Generate. Generate gives
 * the stations places on a fixed floor plan first, then builds the scene tree, whose nodes refer
 * to one another by name path. Faults collect in the GeneratedMart instead of stopping the work,
 * and Run writes nothing for a mart that has one. Insertion-ordered JSON keeps the text stable for
 * Run's exact comparison.
 */
#include "tools/martgen/MartGenerator.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/core/Text.h"

namespace {
using Json = nlohmann::ordered_json;
using Station = MartDescription::Station;
using Step = MartDescription::Step;

// A spot on the floor; height is left out because the nodes placed with it stand at y 0.
struct Place {
    float x = 0, z = 0;
};

// The floor: x from -kHalfWidth to kHalfWidth, z from kFront (the door) to kBack.
constexpr float kHalfWidth = 34;
constexpr float kFront = -38;
constexpr float kBack = 34;
// Production rows along the back wall; the first keeps the walkway's end at x 0 for the first station.
constexpr float kProductionZ[] = {28, 16, 4};
// Distance between neighbouring slots in a row. Five slots in the first row and four in each of
// the other two make room for 13 production stations.
constexpr float kProductionSlot = 11;
// Shelf aisles across the middle, either side of the walkway at x 0.
constexpr float kAisleZ[] = {5, -5, -15};
// Shelves fill an aisle outward from the walkway, right before left, then go on to the next aisle;
// eight places in three aisles hold 24. The shelf with index 9 gets row 1 and column 1, so x -5
// and z -5.
constexpr float kShelfX[] = {5, -5, 12, -12, 19, -19, 26, -26};
// Desks by the door on the right, the van on the left.
constexpr float kDeskZ = -16;
// One entry per desk that fits; Generate reports a fault for a fourth.
constexpr float kDeskX[] = {8, 17, 26};
constexpr Place kVan{-20, -18};
constexpr Place kTrashBin{30, 5};
// Hired staff: shelvers, chefs and farmers wait in a line left of the player's start, a hired cashier behind
// its desk; each hire mat lies in front of its worker, toward the door, and is where the worker rests.
constexpr float kStaffZ = -9;
constexpr float kStaffFirstX = -6;
// The line grows to the left: x is -6, -10, -14 and so on. Generate's limit is -32, so seven
// workers fit (the last at -30) and an eighth, at -34, is a fault.
constexpr float kStaffSpacing = 4;
// Negative because the door lies at the low end of z.
constexpr float kHireMatAhead = -2.5f;
// The order car backs in beside the van, its trunk toward the door.
constexpr Place kCarPoint{-26, -28};
constexpr Place kPlayerStart{0, -12};
constexpr Place kSpawns[] = {{-4, -34}, {4, -34}};
constexpr Place kExits[] = {{-10, -36}, {10, -36}};
constexpr Place kThiefExits[] = {{-30, -36}, {30, -36}};
// Initial cash in two lines up the walkway from the player's start: walking up it picks up every note.
// Offers on the floor: the extra-cash mat and the spawn points of the video mats, all in the open strip
// between the desks and the door, clear of stations and the customers' way in.
constexpr Place kExtraCashMat{-6, -21};
constexpr Place kOfferSpawns[] = {{-4, -25}, {-10, -25}, {-16, -28}, {-4, -30}, {-10, -30}, {2, -28}};
constexpr float kCashStartZ = -10;
constexpr float kCashSpacing = 0.9f;
// Half of kCashSpacing, so the two columns at -0.45 and 0.45 are as far apart as the notes within
// a column.
constexpr float kCashColumnX = 0.45f;

// Rounded to centimetres so that the text never depends on float printing.
Json Vec(float x, float y, float z) {
    // Widening to double before rounding is what gives short numbers: 0.45f is slightly below
    // 0.45, becomes 45 after scaling and rounding, and ends as the double 0.45. The test against 0
    // turns a negative zero, as from -0.001, into plain 0, which would otherwise print as -0.0.
    auto r = [](float v) {
        const double c = std::round(static_cast<double>(v) * 100) / 100;
        return c == 0 ? 0.0 : c;
    };
    return Json::array({r(x), r(y), r(z)});
}

// These kinds share one counter in Generate and compete for the same slots along the back. A new
// production kind has to be added here as well as in TemplateOf, ComponentOf and StationNode;
// without a place of its own it would land at the origin.
bool IsProduction(const Station& s) { return s.kind == "plot" || s.kind == "machine" || s.kind == "pen" || s.kind == "pond"; }
bool IsShelf(const Station& s) { return s.kind == "shelf" || s.kind == "fridge"; }

// The result is the name of a JSON file in the templates folder, which GenerateAll checks for. A
// machine's template depends on its number of inputs, and one without inputs still takes Machine1.
// A kind that matches no test falls through to TrashBin.
std::string TemplateOf(const Station& s) {
    if (s.kind == "plot") return "Plot";
    if (s.kind == "shelf") return "Shelf";
    if (s.kind == "fridge") return "Fridge";
    if (s.kind == "machine") return "Machine" + std::to_string(std::max<size_t>(s.inputs.size(), 1));
    if (s.kind == "pen") return "Pen";
    if (s.kind == "pond") return "Pond";
    if (s.kind == "desk") return "CashierDesk";
    if (s.kind == "van") return "Van";
    if (s.kind == "worker") return "Worker" + s.role;
    return "TrashBin";
}

// Names the component whose fields StationNode sets on the station. Empty for desks, vans, trash
// bins and workers; workers get theirs from WorkerComponentOf.
std::string ComponentOf(const Station& s) {
    if (s.kind == "plot") return "FactoryAutoProduceController";
    if (s.kind == "shelf") return "ShelfController";
    if (s.kind == "fridge") return "ShelfFridgeController";
    if (s.kind == "machine") {
        static const char* kinds[] = {"FactoryInputProduceController", "FactoryDualInputController",
                                      "FactoryTripleInputController", "FactoryQuadInputController"};
        // Clamping to 1..4 before subtracting keeps the index inside the table: no inputs gives
        // entry 0, three inputs give entry 2.
        return kinds[std::clamp<size_t>(s.inputs.size(), 1, 4) - 1];
    }
    if (s.kind == "pen") return "FactoryInputProduceController";
    if (s.kind == "pond") return "FactoryFishPond";
    return "";
}

// Roles other than the three tested, shelvers among them, get the general agent controller.
std::string WorkerComponentOf(const Station& s) {
    if (s.role == "Chef") return "PlayerWorkerChefController";
    if (s.role == "Farmer") return "PlayerWorkerFarmController";
    if (s.role == "Cashier") return "WorkerCashierController";
    return "PlayerWorkerAgentController";
}

// Builds the scene node of one station: its template, name and place, plus a "set" object that
// overrides template fields under keys of the form "#Component.field". Plots and shelves must have
// good, and machines, pens and ponds must have output, since both are dereferenced here.
Json StationNode(const Station& s, Place at) {
    Json node;
    node["template"] = TemplateOf(s);
    node["name"] = s.name;
    node["pos"] = Vec(at.x, 0, at.z);
    Json set = Json::object();
    // For a station without a component this is just "#."; the branches below that use it are
    // limited to kinds that have one, and the cycle line tests for it.
    const std::string c = "#" + ComponentOf(s) + ".";
    if (s.kind == "plot") {
        set[c + "outputObjectTypeToProduce"] = EnumName(*s.good);
    } else if (IsShelf(s)) {
        set[c + "shelfObjectType"] = EnumName(*s.good);
    } else if (s.kind == "machine" || s.kind == "pen" || s.kind == "pond") {
        static const char* inputs[] = {"inputObjectType", "inputObjectType_2", "inputObjectType_3", "inputObjectType_4"};
        // The first input's field has no number and the others count from 2, so the input at index
        // 1 goes to inputObjectType_2. Inputs past the fourth have no field and are not written.
        for (size_t i = 0; i < s.inputs.size() && i < 4; ++i) set[c + inputs[i]] = EnumName(s.inputs[i]);
        set[c + "outputObjectTypeToProduce"] = EnumName(*s.output);
        set[c + "factorySpriteIcon"] = std::string("icon/goods/") + EnumName(*s.output);
        if (!s.title.empty()) set[c + "factoryName"] = s.title;
    }
    if (s.kind == "worker" && s.role == "Cashier") {
        // The path leads through ProgressManager because Generate hangs the station nodes there;
        // the desk is found by its station name.
        set["#WorkerCashierController.cashierInstance"] = "@/ProgressManager/" + s.desk + "#CashierController";
    } else if (s.kind == "worker") {
        Json goods = Json::array();
        for (MyObjectType t : s.serves) goods.push_back(EnumName(t));
        set["#" + WorkerComponentOf(s) + ".responsibleObjectTypeList"] = goods;
    }
    // With a cycle of zero or less the key is left out, so nothing overrides the template's own
    // value.
    if (s.cycle > 0 && !ComponentOf(s).empty()) set[c + "desiredProductionLength"] = std::round(s.cycle * 100) / 100;
    if (!set.empty()) node["set"] = set;
    // Plants and workers keep the mat where their own item puts it: in front, clear of the station.
    std::string lower = s.name;
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // plain char can hold for bytes outside ASCII.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
    // The test goes by the station's name, not its kind, so renaming a station can add or drop
    // this component. The kind then decides only the distance: 2.5 in front for a worker, 4 for
    // anything else.
    if (lower.find("plant") != std::string::npos || lower.find("worker") != std::string::npos)
        node["components"] = Json::array({Json{{"type", "ProgressionDataItem"},
                                               {"fields", Json{{"matOffset", Vec(0, 0, s.kind == "worker" ? kHireMatAhead : -4)}}}}});
    return node;
}

// Minimal named node at floor level; callers add template, components or active afterwards.
Json Point(const std::string& name, Place at) {
    Json node;
    node["name"] = name;
    node["pos"] = Vec(at.x, 0, at.z);
    return node;
}

// The path starts at a root's name and goes down through child names, as in
// CustomerManager/Spawn1, optionally ending in #Component. Nothing in Generate ties the string to
// the node, so renaming a node means changing its references too.
std::string Ref(const std::string& path) { return "@/" + path; }

// Pads below ten only: 3 gives "03", 12 gives "12", and 100 stays "100".
std::string TwoDigits(int i) { return (i < 10 ? "0" : "") + std::to_string(i); }

}  // namespace

std::string MartGenerator::Table(const MartDescription& mart, std::vector<std::string>& faults) {
    return mart.ProgressionTable(faults);
}

// Goes through to the end even when faults turn up, so one run can report problems from the check,
// the table and the layout together. A caller has to look at faults before using the texts.
GeneratedMart MartGenerator::Generate(const MartDescription& mart, bool withChain) {
    GeneratedMart out;
    out.scene = mart.scene;
    out.sceneFile = "scenes/" + mart.scene + ".json";
    out.tableFile = "progression/" + mart.scene + ".csv";
    // This assignment replaces the whole list, so it has to come before anything that adds to it.
    out.faults = mart.Check();
    out.tableText = Table(mart, out.faults);

    // ---------------------------------------------------------------- Layout
    std::map<std::string, Place> places;
    size_t production = 0, shelves = 0, desks = 0;
    // Places are handed out in the order of the description, with separate counters for
    // production, shelves and desks. Inserting a station therefore shifts the later ones of its
    // group. Places are keyed by station name, so two stations of one name would share the later
    // one's place.
    for (const Station& s : mart.stations) {
        if (IsProduction(s)) {
            // Row 0 has five slots (centre first, then alternating right and left); later rows leave the
            // walkway free and have four.
            size_t index = production++;
            size_t row = 0;
            size_t perRow = 5;
            // Takes full rows off the index until it falls within one. The seventh station has
            // index 6: less 5 it is index 1 in row 1, at z 16. The row stops at the last one, so
            // any excess stays in index and is caught below.
            while (index >= perRow && row + 1 < std::size(kProductionZ)) {
                index -= perRow;
                ++row;
                perRow = 4;
            }
            // Later rows skip slot 0, the centre, to keep the walkway free. Odd slots go right and
            // even ones left, at distance (slot + 1) / 2: slots 1 to 4 give 11, -11, 22 and -22.
            // Index 1 in row 1 is slot 2, so x -11.
            const size_t slot = row == 0 ? index : index + 1;
            const float side = slot == 0 ? 0 : (slot % 2 == 1 ? 1.0f : -1.0f);
            float x = side * kProductionSlot * static_cast<float>((slot + 1) / 2);
            // Factories reach to the right with their output mats: centre the whole footprint on the slot.
            if (s.kind != "plot") x -= 1.5f;
            // The first test catches more stations than the rows hold, the second a slot within 6
            // of the side edge. The fourteenth station reaches index 4 in the last row, which is
            // slot 5 at x 33, beyond the limit of 28.
            if (index >= perRow || std::fabs(x) > kHalfWidth - 6)
                out.faults.push_back(Format("{0}, line {1}: no room at the back for {2}", mart.file, s.line, s.name));
            places[s.name] = {x, kProductionZ[row]};
        } else if (IsShelf(s)) {
            const size_t row = shelves / std::size(kShelfX);
            const size_t col = shelves % std::size(kShelfX);
            ++shelves;
            if (row >= std::size(kAisleZ))
                out.faults.push_back(Format("{0}, line {1}: no room in the aisles for {2}", mart.file, s.line, s.name));
            // The clamp only keeps the array access in range once the aisles are full; the fault
            // above has already been recorded.
            places[s.name] = {kShelfX[col], kAisleZ[std::min(row, std::size(kAisleZ) - 1)]};
        } else if (s.kind == "desk") {
            if (desks >= std::size(kDeskX))
                out.faults.push_back(Format("{0}, line {1}: no room by the door for {2}", mart.file, s.line, s.name));
            places[s.name] = {kDeskX[std::min(desks, std::size(kDeskX) - 1)], kDeskZ};
            ++desks;
        } else if (s.kind == "van") {
            places[s.name] = kVan;
        } else if (s.kind == "trash") {
            places[s.name] = kTrashBin;
        }
    }
    // Workers once the stations stand, so that a hired cashier finds its desk's place.
    size_t staff = 0;
    // A cashier takes its desk's x and uses no slot in the staff line, so staff counts the other
    // roles only. If the desk has no place, the first desk's x stands in.
    for (const Station& s : mart.stations) {
        if (s.kind != "worker") continue;
        if (s.role == "Cashier") {
            const auto desk = places.find(s.desk);
            places[s.name] = {desk != places.end() ? desk->second.x : kDeskX[0], kStaffZ};
            continue;
        }
        const float x = kStaffFirstX - kStaffSpacing * static_cast<float>(staff++);
        if (x < -kHalfWidth + 2)
            out.faults.push_back(Format("{0}, line {1}: no room in the staff line for {2}", mart.file, s.line, s.name));
        places[s.name] = {x, kStaffZ};
    }

    // ---------------------------------------------------------------- Scene
    Json roots = Json::array();
    {
        Json gm;
        gm["name"] = "GameManager";
        // In nlohmann::json a braced list of pairs that start with a string becomes an object,
        // while Json::array makes an array even of a single entry. That is why component lists are
        // spelled this way throughout.
        gm["components"] = Json::array({Json{{"type", "GameManager"},
                                             {"fields", Json{{"itemPool", Ref("ItemPool")},
                                                             {"factoryUIPrefab", "tpl:FactoryUI"},
                                                             {"canvasWorldPrefab", "tpl:WorldCanvas"},
                                                             {"matActivateUIPrefab", "tpl:MatActivateUI"},
                                                             // By effect kind: small, big, thief, huge, none, confetti.
                                                             {"particleList", Json::array({"tpl:EffectSmall", "tpl:EffectBig", "tpl:EffectThief",
                                                                                           "tpl:EffectHuge", "tpl:EffectNone", "tpl:EffectConfetti"})},
                                                             // By billboard kind: skill upgrade, ads, unlock worker.
                                                             {"cwCommUIList", Json::array({nullptr, nullptr, "tpl:UnlockWorkerUI"})},
                                                             // The van's unlock mat shows the next mart on it.
                                                             {"NextMartVariantUI", "tpl:UnlockWorkerUI"}}}}});
        roots.push_back(gm);
    }
    {
        Json pm;
        pm["name"] = "ProgressManager";
        Json cash = Json::array();
        Json children = Json::array();
        // Needs the finished layout, workers included. Looking up a name without a place would
        // create one at the origin.
        for (const Station& s : mart.stations) children.push_back(StationNode(s, places[s.name]));
        // Workers need a bin, so one is added at the usual spot unless the description has its
        // own; a second would stand in the same place.
        if (mart.HasWorkers() && std::none_of(mart.stations.begin(), mart.stations.end(), [](const Station& s) { return s.kind == "trash"; })) {
            Json bin = Point("TrashBin", kTrashBin);
            bin["template"] = "TrashBin";
            children.push_back(bin);
        }
        for (int i = 0; i < mart.cash; ++i) {
            const std::string name = mart.scene + "_Cash" + TwoDigits(i);
            // Integer division puts two notes side by side: notes 4 and 5 both get z -8.2, with
            // the even one left of the walkway's middle and the odd one right of it.
            const float z = kCashStartZ + kCashSpacing * static_cast<float>(i / 2);
            Json note = Point(name, {i % 2 ? kCashColumnX : -kCashColumnX, z});
            note["template"] = "InitialCash";
            children.push_back(note);
            // Must repeat the name given to the note above, under the parent that holds it.
            cash.push_back(Ref("ProgressManager/" + name));
        }
        Json components = Json::array({Json{{"type", "ProgressManager"}, {"fields", Json{{"initialCashList", cash}}}}});
        // Without the chain the scene lacks this component, but Generate still fills tableText,
        // and Run still handles the table file.
        if (withChain)
            components.push_back(Json{{"type", "ProgressionData"},
                  {"fields", Json{{"progressionData", "table/" + mart.scene},
                                  {"matActivatePrefab", "tpl:UnlockMat"},
                                  {"matUnlockUpgradePrefab", "tpl:UnlockUpgradeMat"},
                                  {"matPlaceholderPrefab", "tpl:MatPlaceholder"},
                                  {"cashierIcon", "icon/ui/Cashier"},
                                  {"customerManager", Ref("CustomerManager#CustomerManager")}}}});
        components.push_back(Json{{"type", "ShelfManager"}});
        pm["components"] = components;
        pm["children"] = children;
        roots.push_back(pm);
    }
    {
        Json cm;
        cm["name"] = "CustomerManager";
        Json spawns = Json::array(), exits = Json::array(), thiefExits = Json::array();
        Json children = Json::array();
        for (size_t i = 0; i < std::size(kSpawns); ++i) {
            children.push_back(Point("Spawn" + std::to_string(i + 1), kSpawns[i]));
            spawns.push_back(Ref("CustomerManager/Spawn" + std::to_string(i + 1)));
        }
        for (size_t i = 0; i < std::size(kExits); ++i) {
            children.push_back(Point("Exit" + std::to_string(i + 1), kExits[i]));
            exits.push_back(Ref("CustomerManager/Exit" + std::to_string(i + 1)));
        }
        for (size_t i = 0; i < std::size(kThiefExits); ++i) {
            children.push_back(Point("ThiefExit" + std::to_string(i + 1), kThiefExits[i]));
            thiefExits.push_back(Ref("CustomerManager/ThiefExit" + std::to_string(i + 1)));
        }
        // Placed customers, shown one by one by the chain's "cust" steps.
        for (int i = 0; i < mart.customers; ++i) {
            // Customers alternate between the spawn points, and each further pair stands one unit
            // more to the right: i = 5 uses the second point, x 4, and moves by 2 to x 6. Names
            // count from 1, so this one ends in 06.
            const Place spawn = kSpawns[static_cast<size_t>(i) % std::size(kSpawns)];
            Json c = Point("_CustomerAgent_" + TwoDigits(i + 1), {spawn.x + static_cast<float>(i / 2), spawn.z});
            c["template"] = "Customer";
            c["active"] = false;
            children.push_back(c);
        }
        Json demands = Json::array();
        for (size_t i = 0; i < mart.demands.size(); ++i) {
            const MartDescription::Demand& d = mart.demands[i];
            Json goods = Json::array(), counts = Json::array();
            // goods and counts run in parallel, so counts must have at least as many entries as
            // goods.
            for (size_t k = 0; k < d.goods.size(); ++k) {
                goods.push_back(EnumName(d.goods[k]));
                counts.push_back(d.counts[k]);
            }
            demands.push_back(Json{{"name", "Demand" + TwoDigits(static_cast<int>(i))},
                                   {"components", Json::array({Json{{"type", "CustomerDemand"},
                                                                    {"fields", Json{{"objectTypeList", goods},
                                                                                    {"objectTypeReqList", counts}}}}})}});
        }
        // Added even when there are no demands, as a node with an empty child list.
        children.push_back(Json{{"name", "Demands"}, {"children", demands}});
        Json director{{"customerPool", Ref("CustomerManager#CustomerPool")},
                      {"basicDemandUpToIndex", mart.basicDemandUpToIndex},
                      {"startProceduralFromIndex", mart.startProceduralFromIndex},
                      {"customerSpawnPointList", spawns},
                      {"exitPointList", exits},
                      {"thiefExitPointList", thiefExits}};
        // Thieves and the order car wait, switched off, for the chain's tags to switch them on.
        if (mart.thief) {
            director["thiefPrefab"] = "tpl:Thief";
            director["thiefSpawnTimer"] = std::round(mart.thief->timer * 100) / 100;
            // Keeps three decimals where the timers keep two, as a chance is a small number: 0.125
            // would become 0.13 with two.
            director["thiefProbabilty"] = std::round(mart.thief->chance * 1000) / 1000;
            Json on = Point("_ActivateThief", {0, kFront});
            on["active"] = false;
            on["components"] = Json::array({Json{{"type", "ActivateThief"}}});
            children.push_back(on);
        }
        // The car point exists only in marts with a car, and so does the field that refers to it.
        if (mart.car) {
            children.push_back(Point("CarPoint", kCarPoint));
            director["carPoint"] = Ref("CustomerManager/CarPoint");
            director["carAgentPrefab"] = "tpl:OrderCar";
            director["carSpawnTimerMin"] = std::round(mart.car->timerMin * 100) / 100;
            director["carSpawnTimerMax"] = std::round(mart.car->timerMax * 100) / 100;
            Json on = Point("_ActivateCarCustomer", {0, kFront});
            on["active"] = false;
            on["components"] = Json::array({Json{{"type", "ActivatePhoneOrder"}}});
            children.push_back(on);
        }
        // director is copied into the node here, and children just below, so additions for
        // demands, thieves and the car have to come before this point.
        cm["components"] = Json::array(
            {Json{{"type", "CustomerPool"}, {"fields", Json{{"prefab", "tpl:Customer"}, {"preloadAmount", mart.customers}}}},
             Json{{"type", "CustomerManager"}, {"fields", director}}});
        cm["children"] = children;
        roots.push_back(cm);
    }
    roots.push_back(Json{{"name", "EventManager"}, {"components", Json::array({Json{{"type", "EventManager"}}})}});
    roots.push_back(Json{{"name", "ItemPool"},
                         {"components", Json::array({Json{{"type", "MyObjectPool"},
                                                          {"fields", Json{{"prefab", "tpl:Goods"}, {"preloadAmount", 40}}}}})}});
    {
        Json player = Point("Player", kPlayerStart);
        player["template"] = "Player";
        roots.push_back(player);
    }
    roots.push_back(Json{{"template", "CameraRig"},
                         {"name", "CameraRig"},
                         {"pos", Vec(kPlayerStart.x, 24, kPlayerStart.z - 20)},
                         {"rot", Vec(50, 0, 0)},
                         {"set", Json{{"MainCam#VirtualCamera.follow", Ref("Player")}}}});
    {
        const float depth = kBack - kFront;
        Json ground;
        ground["name"] = "Ground";
        ground["layer"] = "Ground";
        // The middle of the floor, not the origin: from -38 to 34 the depth is 72 and the centre
        // lies at z -2.
        ground["pos"] = Vec(0, 0, (kBack + kFront) / 2);
        ground["components"] = Json::array({Json{{"type", "NavMeshSurface"}, {"fields", Json{{"size", Vec(2 * kHalfWidth, 0, depth)}}}}});
        ground["children"] = Json::array(
            {Json{{"name", "Mesh"},
                  {"pos", Vec(0, -0.05f, 0)},
                  {"scale", Vec(2 * kHalfWidth, 0.1f, depth)},
                  {"components", Json::array({Json{{"type", "MeshRenderer"}, {"fields", Json{{"tint", Json::array({0.56, 0.76, 0.46, 1})}}}}})}}});
        roots.push_back(ground);
    }
    roots.push_back(Json{{"name", "CanvasManager"}, {"template", "Hud"}});
    {
        Json extraCash = Point("MatExtraCash", kExtraCashMat);
        extraCash["template"] = "OfferFillUpMat";
        roots.push_back(extraCash);
        Json spawner;
        spawner["name"] = "MatRVSpawner";
        spawner["template"] = "OfferSpawner";
        // Points at the MatExtraCash root added just above, by name.
        spawner["set"] = Json{{"#MatRVSpawnerController.matExtraCash", "@/MatExtraCash#MatAdvertisingExtraCash"}};
        Json points = Json::array();
        for (size_t i = 0; i < std::size(kOfferSpawns); ++i) {
            Json point = Point("SpawnPoint" + std::to_string(i + 1), kOfferSpawns[i]);
            point["components"] = Json::array({Json{{"type", "MatRVSpawnPoint"}}});
            points.push_back(point);
        }
        spawner["children"] = points;
        roots.push_back(spawner);
    }

    // A mart without tasks gets no TutorialTasks root at all.
    if (!mart.tasks.empty()) {
        // The tutorial, in order; its object's name keys the stored index of the next task.
        Json tasks = Json::array();
        for (size_t i = 0; i < mart.tasks.size(); ++i) {
            const MartDescription::Task& task = mart.tasks[i];
            Json fields{{"taskDescription", task.text},
                        {"eventListener", task.event},
                        {"triggerAmount", task.count},
                        {"taskActionType", EnumName(task.action)}};
            // The word player stands for the Player root; any other focus is taken as a child of
            // ProgressManager, usually a station's name. With no focus the field is left out.
            if (task.focus == "player") fields["focusTaskTransform"] = Ref("Player");
            else if (!task.focus.empty()) fields["focusTaskTransform"] = Ref("ProgressManager/" + task.focus);
            tasks.push_back(Json{{"name", "Task" + TwoDigits(static_cast<int>(i))},
                                 {"components", Json::array({Json{{"type", "TaskController"}, {"fields", fields}}})}});
        }
        roots.push_back(Json{{"name", "TutorialTasks"}, {"components", Json::array({Json{{"type", "TaskManager"}}})}, {"children", tasks}});
    }

    Json scene;
    scene["scene"] = mart.scene;
    scene["comment"] = "Made by the mart generator from marts/" + mart.scene + ".mart; edit that file and regenerate.";
    scene["roots"] = roots;
    // Indent and final newline are part of what Run compares, so changing either makes every scene
    // file count as different. dump throws if a string taken from the description is not valid
    // UTF-8.
    out.sceneText = scene.dump(1) + "\n";
    return out;
}

// Generate runs even after parse faults. It starts a list of its own, so the parser's faults are
// put in front afterwards to keep them in the order in which the work was done.
GeneratedMart MartGenerator::FromText(const std::string& text, const std::string& fileName, bool withChain) {
    std::vector<std::string> faults;
    const MartDescription mart = MartDescription::Parse(text, fileName, faults);
    GeneratedMart out = Generate(mart, withChain);
    out.faults.insert(out.faults.begin(), faults.begin(), faults.end());
    return out;
}

std::vector<GeneratedMart> MartGenerator::GenerateAll(const std::string& contentDir) {
    namespace fs = std::filesystem;
    std::vector<fs::path> files;
    std::error_code ec;
    // With the error code in place of exceptions, a missing marts folder ends the loop at once and
    // gives an empty result.
    for (fs::directory_iterator it(fs::path(contentDir) / "marts", ec), end; !ec && it != end; it.increment(ec))
        if (it->path().extension() == ".mart") files.push_back(it->path());
    // Directory order is unspecified; sorting makes the order of results and messages repeatable.
    std::sort(files.begin(), files.end());
    std::vector<GeneratedMart> out;
    for (const fs::path& file : files) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        // The chain's component refers to both templates, so it is included only when both exist.
        const bool withChain = fs::exists(fs::path(contentDir) / "templates" / "UnlockMat.json") &&
                               fs::exists(fs::path(contentDir) / "templates" / "UnlockUpgradeMat.json");
        GeneratedMart mart = FromText(text.str(), file.filename().string(), withChain);
        // Output files are named after the scene, not the .mart file, so two files describing the
        // same mart would write over each other's output.
        if (mart.scene + ".mart" != file.filename().string())
            mart.faults.push_back(file.filename().string() + ": the file describes the mart " + mart.scene);
        // Every template the scene instantiates is in the content (a station kind whose template is not
        // written yet cannot be laid out).
        std::function<void(const Json&)> templates = [&](const Json& node) {
            if (node.is_object()) {
                if (auto t = node.find("template"); t != node.end() && t->is_string() &&
                    !fs::exists(fs::path(contentDir) / "templates" / (t->get<std::string>() + ".json")))
                    mart.faults.push_back(file.filename().string() + ": no template " + t->get<std::string>() + " for " +
                                          node.value("name", std::string("?")));
                for (const auto& [key, value] : node.items()) templates(value);
            } else if (node.is_array()) {
                for (const auto& value : node) templates(value);
            }
        };
        // Runs only for a mart without faults so far. The scene is parsed back because
        // GeneratedMart carries it as text.
        if (mart.faults.empty()) templates(Json::parse(mart.sceneText));
        // The move has to come after the walk, which adds to mart through a reference.
        out.push_back(std::move(mart));
    }
    return out;
}

// Returns the messages to show; an empty list means no faults, no differences in check mode and no
// failed writes. With check set, nothing on disk is changed.
std::vector<std::string> MartGenerator::Run(const std::string& contentDir, bool check) {
    namespace fs = std::filesystem;
    std::vector<std::string> lines;
    for (const GeneratedMart& mart : GenerateAll(contentDir)) {
        lines.insert(lines.end(), mart.faults.begin(), mart.faults.end());
        // One fault holds back both files, so a scene is not renewed without its table.
        if (!mart.faults.empty()) continue;
        for (const auto& [file, text] : {std::pair{mart.sceneFile, mart.sceneText}, std::pair{mart.tableFile, mart.tableText}}) {
            const fs::path path = fs::path(contentDir) / file;
            std::ifstream in(path, std::ios::binary);
            std::stringstream old;
            // A file that is missing or cannot be opened reads as empty text, and so counts as
            // different from any text that is not empty.
            old << in.rdbuf();
            // Files that already match are left untouched, which keeps their modification times.
            if (old.str() == text) continue;
            if (check) {
                lines.push_back(file + " differs from what marts/" + mart.scene + ".mart gives; run plumbury-martgen");
                continue;
            }
            // Does nothing if the folder exists, and throws if it cannot be made.
            fs::create_directories(path.parent_path());
            // Binary mode keeps line ends as generated on Windows too; otherwise the next
            // comparison would see a difference.
            std::ofstream outFile(path, std::ios::binary | std::ios::trunc);
            outFile << text;
            if (!outFile) lines.push_back(file + ": cannot be written");
        }
    }
    return lines;
}
