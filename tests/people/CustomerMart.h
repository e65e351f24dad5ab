#pragma once
// The character mart with a customer side: the goods catalogue, the shelf manager, the customer director
// with its pool, a customer template (agent, body, hands and trolley, basket with bubble and box), shelves
// with queue places, cashier desks with their serving trigger, queue places and cash pile, spawn and exit
// points. Build with the Add calls, then Open; a restocker keeps every shelf's stock mat full when asked.

#include <string>
#include <vector>

#include "game/goods/MyObjectManager.h"
#include "game/mart/CustomerPool.h"
#include "game/people/CustomerAgentController.h"
#include "game/people/CustomerDemand.h"
#include "game/people/CustomerManager.h"
#include "game/people/MatCustomer.h"
#include "game/stations/CashierController.h"
#include "game/stations/MatShelfController.h"
#include "game/stations/ShelfController.h"
#include "game/stations/ShelfManager.h"
#include "game/stations/SlotCashierQueueController.h"
#include "game/stations/SlotShelfQueueController.h"
#include "tests/people/CharacterMart.h"

class CustomerMart {
public:
    static constexpr int kShelfStock = 6;

    CustomerMart(Engine& engine, const std::string& sceneName = "Store1", int buildIndex = 1);

    // Building (before Open)
    // A shelf of `kind` at `at`, its stock mat of kShelfStock places and `queuePlaces` customer places in
    // front of it (toward -z).
    ShelfController* AddShelf(const std::string& name, MyObjectType kind, Vec3 at, int queuePlaces = 3);
    // A desk at `at`: its serving trigger there, `places` queue places in a row toward -z, its cash pile
    // beside it (+x), unlocked or not.
    CashierController* AddDesk(const std::string& name, Vec3 at, int places = 4, bool unlocked = true);
    // A desk copied from `deskTemplate` (a desk with its queue places and cash pile), named and placed.
    CashierController* AddDeskFrom(const GameObject& deskTemplate, const std::string& name, Vec3 at, bool unlocked = true);
    CustomerDemand* AddScriptedDemand(const std::vector<MyObjectType>& kinds, const std::vector<int>& counts);
    void AddSpawnPoint(Vec3 at);
    void AddExitPoint(Vec3 at);
    // Customers placed under the director and unlocked, as a saved mart has them.
    void PlaceCustomers(int count);

    void Open();

    // After Open
    // Tops every shelf's stock mat up to its places with pooled goods.
    void Restock();
    // Steps frames, restocking the shelves first, until `until` holds or `maxFrames` ran; whether it held.
    bool StepUntil(const std::function<bool()>& until, int maxFrames);
    std::vector<CustomerAgentController*> ActiveCustomers() const;

    Engine& engine;
    CharacterMart mart;
    MyObjectManager* catalogue = nullptr;
    ShelfManager* shelfManager = nullptr;
    CustomerManager* director = nullptr;
    CustomerPool* pool = nullptr;
    GameObject* customerTemplate = nullptr;
    std::vector<ShelfController*> shelves;
    std::vector<CashierController*> desks;
    std::vector<MatCashOutputController*> piles;
    bool restock = true;

private:
    void MakeTemplates();
    GameObject* templates_ = nullptr;
};
