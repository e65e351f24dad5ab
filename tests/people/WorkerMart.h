#pragma once
// A walkable mart floor for the hired workers, built from a scene text the way a shipped mart is: the mart
// manager, the progress manager with the shelf manager, the event bus, the goods pool, a floor, a trash bin,
// and the stations and workers as instances of the templates in content/templates, all under the progress
// manager. Hiring is what a paid unlock mat does.

#include <string>

#include "game/people/PlayerWorkerAgentController.h"
#include "game/people/PlayerWorkerChefController.h"
#include "game/people/PlayerWorkerFarmController.h"
#include "game/people/WorkerCashierController.h"
#include "game/stations/FactoryInputProduceController.h"
#include "game/stations/MatTrashController.h"
#include "game/stations/ShelfManager.h"
#include "game/stations/TrashBinController.h"
#include "tests/stations/MartFixture.h"

namespace workermart {

// One station node: an instance of `tpl` named `name` at (x, 0, z) with "set" overrides (a JSON object's
// inside).
inline std::string Node(const std::string& name, const std::string& tpl, float x, float z, const std::string& set = "") {
    std::string node = R"({"name": ")" + name + R"(", "template": ")" + tpl + R"(", "pos": [)" + std::to_string(x) +
                       ", 0, " + std::to_string(z) + "]";
    if (!set.empty()) node += R"(, "set": {)" + set + "}";
    return node + "}";
}

// A shelf selling `good`.
inline std::string ShelfNode(const std::string& name, const std::string& good, float x, float z) {
    return Node(name, "Shelf", x, z, R"("#ShelfController.shelfObjectType": ")" + good + R"(")");
}

// A plot growing `good` (any good grows on a plot here, to feed machines without a chain of them).
inline std::string PlotNode(const std::string& name, const std::string& good, float x, float z) {
    return Node(name, "Plot", x, z, R"("#FactoryAutoProduceController.outputObjectTypeToProduce": ")" + good + R"(")");
}

// A worker of template `tpl` looking after `goods` (a JSON list's inside, e.g. "\"Wheat\"").
inline std::string WorkerNode(const std::string& name, const std::string& tpl, float x, float z, const std::string& goods) {
    const std::string component = tpl == "WorkerChef" ? "PlayerWorkerChefController"
                                  : tpl == "WorkerFarmer" ? "PlayerWorkerFarmController"
                                                    : "PlayerWorkerAgentController";
    return Node(name, tpl, x, z, "\"#" + component + ".responsibleObjectTypeList\": [" + goods + "]");
}

// The trash bin with its mat, at (x, 0, z).
inline std::string TrashBinNode(float x, float z) {
    return R"({"name": "TrashBin", "pos": [)" + std::to_string(x) + ", 0, " + std::to_string(z) + R"(],
      "components": [{"type": "TrashBinController", "fields": {"workerSlot": "@./WorkerSlot"}}],
      "children": [
        {"name": "WorkerSlot", "pos": [0, 0, -2.5]},
        {"name": "Mat", "layer": "InMat", "pos": [0, 0, -1.5],
         "components": [{"type": "MatTrashController", "fields": {"trashBinInstance": "@/ProgressManager/TrashBin#TrashBinController"}}],
         "children": [{"name": "Place", "pos": [0, 1, 0], "components": [{"type": "SlotInputController"}]}]}]})";
}

// The scene text of a mart whose progress manager holds `stations` (nodes, comma-separated).
inline std::string MartText(const std::string& sceneName, const std::string& stations) {
    return R"({"scene": ")" + sceneName + R"(", "roots": [
      {"name": "GameManager", "components": [{"type": "GameManager", "fields": {
          "itemPool": "@/ItemPool", "factoryUIPrefab": "tpl:FactoryUI"}}]},
      {"name": "Floor", "components": [{"type": "NavMeshSurface", "fields": {"size": [120, 0, 120]}}]},
      {"name": "ProgressManager", "components": [{"type": "ProgressManager"}, {"type": "ShelfManager"}],
       "children": [)" + stations + R"(]},
      {"name": "EventManager", "components": [{"type": "EventManager"}]},
      {"name": "ItemPool", "components": [{"type": "MyObjectPool", "fields": {"prefab": "tpl:Goods"}}]}
    ]})";
}

class WorkerFloor : public martfixture::MartFloor {
protected:
    // What a paid hire mat does: the price becomes the upgrade base and the mat the rest place.
    void Hire(MasterController& worker, int price = 100) { Unlock(worker, price); }
    // The stock a shelf shows, once goods sent to it have landed.
    static int Stock(const ShelfController& shelf) { return shelf.shelfAmount; }
};

}  // namespace workermart
