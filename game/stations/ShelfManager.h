#pragma once
// The mart's registry of the shelves, cashier desks and trash bins placed under it: customers ask it for
// the shelf that sells a kind and the desk to queue at, workers for the nearest bin, the customer director
// whether a kind can be bought. Registers itself with GameManager when created.

#include <vector>

#include "game/mart/SharedTypes.h"
#include "platform/core/Engine.h"
#include "game/stations/TrashBinController.h"

class CashierController;
class ShelfController;

class ShelfManager : public Component {
    PLUMBURY_COMPONENT(ShelfManager, Component)
public:
    // Editor-set: the shelf for a kind is drawn at random among the shelves of that kind.
    bool isForCPIVideo = false;

    // Gathered at creation
    std::vector<Handle<ShelfController>> shelfList;  // inactive shelves included
    std::vector<Handle<CashierController>> cashierList;  // active at creation, hierarchy order
    std::vector<Handle<TrashBinController>> trashBinList;  // active at creation
    // Working lists, cleared at each use.
    std::vector<Handle<CashierController>> consideredCashierList;
    std::vector<Handle<ShelfController>> randomShelfList;

    void Fields(FieldVisitor& v) override;

    // Shelves
    // The first shelf in list order that sells the kind (locked or not); with isForCPIVideo one drawn
    // uniformly among them. Null when none sells it.
    ShelfController* GetShelfControllerForObjectType(MyObjectType objectType);
    // That shelf exists and is unlocked.
    bool IsShelfUnlocked(MyObjectType objectType);
    // Gathers the shelves again (inactive ones included) and gives them.
    const std::vector<Handle<ShelfController>>& GetShelfList();

    // Desks
    // The nearest unlocked desk whose queue is under 75% full (the earlier on equal distance); with none,
    // the first desk even if it is full or locked. Null only when the mart has no desk, and the customer
    // waits.
    CashierController* GetCashier(Vec3 customerPosition);

    // Bins
    // The nearest bin active in the scene (the earlier on a tie); with none active, the first bin; null when
    // the mart has none, and the worker waits.
    TrashBinController* GetClosestTrashBin(Vec3 workerPosition);

    static constexpr float kQueueFullShare = 0.75f;

protected:
    void Awake() override;
};
