/*
 * Builds a small mart in code for the people tests, on top of the shared mart fixture. The
 * constructor creates the goods catalogue, the customer pool and director, and inactive templates
 * for everything a customer needs. A test then adds shelves, desks, scripted demands and points,
 * places customers, and calls Open, which starts the mart and fills the shelves. Shelves and desks
 * are remembered as they are added, so Restock can refill the former and tests can reach the
 * latter with their cash piles. After that, StepUntil drives the engine frame by frame.
 */
#include "tests/people/CustomerMart.h"

#include "game/people/CustomerUI.h"
#include "game/stations/BoxController.h"
#include "game/stations/MatCashOutputController.h"
#include "game/stations/SlotCashierQueueController.h"
#include "game/stations/SlotController.h"
#include "platform/navigation/Navigation.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "tests/people/FixturePhysics.h"

CustomerMart::CustomerMart(Engine& e, const std::string& sceneName, int buildIndex)
    : engine(e), mart(e, sceneName, buildIndex) {
    // The catalogue object stays inactive until its file address is set, so activation finds the
    // address in place.
    GameObject* catalogueObj = mart.Add("MyObjectManager");
    catalogueObj->SetActive(false);
    catalogue = catalogueObj->AddComponent<MyObjectManager>();
    catalogue->catalogueFile.address = "text/goodsCatalogue";
    catalogueObj->SetActive(true);

    shelfManager = mart.pmObject->AddComponent<ShelfManager>();
    GameObject* directorObj = mart.Add("CustomerManager");
    pool = directorObj->AddComponent<CustomerPool>();
    director = directorObj->AddComponent<CustomerManager>();
    // Has to run before the pool gets its prefab, because customerTemplate is assigned in there.
    MakeTemplates();
    pool->prefab = Handle<GameObject>(customerTemplate);
    // Preloaded customers take demands too, so a test that counts from the first scripted entry
    // resets the director's cursor and unachievable count after Open, as DirectorTest does.
    pool->preloadAmount = 2;
}

// Everything hangs below one inactive parent, so no template is active in the scene even though
// its own flag is on. The order follows the references: the demand cell before the bubble that
// names it, then bubble and box before the customer whose basket names both.
void CustomerMart::MakeTemplates() {
    templates_ = mart.Add("Templates");
    templates_->SetActive(false);

    GameObject* canvas = engine.CreateObject("WorldCanvas", templates_);
    canvas->AddComponent<Canvas>();
    mart.gm->canvasWorldPrefab = Handle<GameObject>(canvas);

    GameObject* cell = engine.CreateObject("DemandCell", templates_);
    auto* holder = cell->AddComponent<DemandHolder>();
    holder->requirementTMP = Handle<Label>(engine.CreateObject("Text", cell)->AddComponent<Label>());
    holder->objectIconList.emplace_back(engine.CreateObject("Icon", cell)->AddComponent<Image>());

    GameObject* bubbleObj = engine.CreateObject("Bubble", templates_);
    auto* bubble = bubbleObj->AddComponent<CustomerUI>();
    bubble->demandHolderPrefab = Handle<GameObject>(cell);
    bubble->demandHolderTransform = Handle<GameObject>(engine.CreateObject("Cells", bubbleObj));
    GameObject* face = engine.CreateObject("Face", bubbleObj);
    bubble->customerCommHolder = Handle<GameObject>(face);
    bubble->customerCommunicationIcon = Handle<Image>(face->AddComponent<Image>());
    bubble->happyIcon.address = "ui/happy";
    bubble->cashierIcon.address = "ui/cashier";

    GameObject* boxObj = engine.CreateObject("Box", templates_);
    for (int i = 0; i < 4; ++i) engine.CreateObject("Place" + std::to_string(i), boxObj)->AddComponent<SlotInputController>();
    auto* box = boxObj->AddComponent<BoxController>();
    box->openBoxObj = Handle<GameObject>(engine.CreateObject("Open", boxObj));
    GameObject* closed = engine.CreateObject("Closed", boxObj);
    // Only the closed look is switched off, so a new box starts out showing its open one.
    closed->SetActive(false);
    box->closedBoxObj = Handle<GameObject>(closed);

    customerTemplate = engine.CreateObject("Customer", templates_);
    customerTemplate->SetLayer(12);
    auto* agent = customerTemplate->AddComponent<NavMeshAgent>();
    agent->speed = 8;
    agent->acceleration = 40;
    GameObject* body = engine.CreateObject("Body", customerTemplate);
    GameObject* cashSlot = engine.CreateObject("CashSlot", customerTemplate);
    cashSlot->transform.SetLocalPosition({0, 1.5f, 0});
    GameObject* hands = engine.CreateObject("BoxSlot", customerTemplate);
    hands->transform.SetLocalPosition({0, 1, 0.8f});
    GameObject* trolley = engine.CreateObject("Trolley", customerTemplate);
    GameObject* basketObj = engine.CreateObject("Basket", customerTemplate);
    auto* hand = engine.CreateObject("Hand", basketObj)->AddComponent<SlotCustomerHandController>();
    std::vector<Handle<SlotController>> trolleyPlaces;
    for (int i = 0; i < 4; ++i) {
        GameObject* p = engine.CreateObject("TrolleyPlace" + std::to_string(i), trolley);
        // A two by two grid: i % 2 picks the column and the whole-number i / 2 the row. Place 3
        // gets x = 0.5 and z = 1 * 0.5 + 1 = 1.5, place 0 gets x = 0 and z = 1.
        p->transform.SetLocalPosition({static_cast<float>(i % 2) * 0.5f, 0.5f, static_cast<float>(i / 2) * 0.5f + 1});
        trolleyPlaces.emplace_back(p->AddComponent<SlotController>());
    }
    GameObject* anchor = engine.CreateObject("BubbleAnchor", customerTemplate);
    anchor->transform.SetLocalPosition({0, 4, 0});
    auto* basket = basketObj->AddComponent<MatCustomer>();
    basket->slotCustomerHandList.emplace_back(hand);
    basket->slotTrolleyList = trolleyPlaces;
    basket->requirementTextSlot = Handle<GameObject>(anchor);
    basket->customerUIPrefab = Handle<GameObject>(bubbleObj);
    basket->boxPrefab = Handle<GameObject>(boxObj);
    auto* customer = customerTemplate->AddComponent<CustomerAgentController>();
    customer->stickmanParentTransform = Handle<GameObject>(body);
    customer->cashSlotTransform = Handle<GameObject>(cashSlot);
    customer->boxTransformSlot = Handle<GameObject>(hands);
    customer->trolleyObj = Handle<GameObject>(trolley);
    customer->limitToCarryByHand = 3;
    // Slow enough that a taken good lands before the next is looked at; the basket's limit holds anyway.
    customer->pickupRate = 0.1f;
}

// Stock and queue places are made as children before the shelf component is added, and no handle
// to them is set here. The shelf also goes into `shelves`, the list Restock walks; a shelf built
// another way is not refilled.
ShelfController* CustomerMart::AddShelf(const std::string& name, MyObjectType kind, Vec3 at, int queuePlaces) {
    GameObject* obj = engine.CreateObject(name, mart.pmObject);
    obj->transform.SetPosition(at);
    GameObject* stock = engine.CreateObject("Stock", obj);
    stock->AddComponent<MatShelfController>();
    for (int i = 0; i < kShelfStock; ++i)
        engine.CreateObject("Place" + std::to_string(i), stock)->AddComponent<SlotInputShelfController>();
    for (int i = 0; i < queuePlaces; ++i) {
        GameObject* q = engine.CreateObject("Queue" + std::to_string(i), obj);
        // Centres the row on the shelf with 2 units between places: three places stand at x = -2,
        // 0 and 2, a single one at x = 0.
        q->transform.SetLocalPosition({static_cast<float>(i) * 2 - static_cast<float>(queuePlaces - 1), 0, -3});
        q->AddComponent<SlotShelfQueueController>();
    }
    auto* shelf = obj->AddComponent<ShelfController>();
    shelf->shelfObjectType = kind;
    shelf->isUnlocked = true;
    shelves.push_back(shelf);
    return shelf;
}

// Desk and pile point at each other, and both lists grow together, so piles[i] belongs to
// desks[i].
CashierController* CustomerMart::AddDesk(const std::string& name, Vec3 at, int places, bool unlocked) {
    GameObject* obj = engine.CreateObject(name, mart.pmObject);
    obj->SetLayer(PlayerController::kDeskLayer);
    obj->transform.SetPosition(at);
    FixturePhysics::TriggerBox(*obj, {CharacterMart::kMatSize, 2, CharacterMart::kMatSize}, {0, 1, 0});
    for (int i = 0; i < places; ++i) {
        GameObject* q = engine.CreateObject("Queue" + std::to_string(i), obj);
        // The queue runs away from the desk along -z: local z is -4 for the first place, then -6,
        // -8 and so on.
        q->transform.SetLocalPosition({0, 0, -4.0f - 2.0f * static_cast<float>(i)});
        q->AddComponent<SlotCashierQueueController>();
    }
    GameObject* boxSlot = engine.CreateObject("BoxSlot", obj);
    boxSlot->transform.SetLocalPosition({0, 1, -2});
    // The pile stands 6 units to the side: a desk at (0, 0, -6) has its cash at (6, 0, -6), so the
    // player has to walk over to collect.
    MatCashOutputController* pile = mart.AddCashPile(name + "Cash", at + Vec3{6, 0, 0});
    auto* desk = obj->AddComponent<CashierController>();
    desk->isUnlocked = unlocked;
    desk->matCashOutputInstance = Handle<MatCashOutputController>(pile);
    desk->boxTransformSlot = Handle<GameObject>(boxSlot);
    pile->cashierInstance = Handle<CashierController>(desk);
    desks.push_back(desk);
    piles.push_back(pile);
    return desk;
}

// The template must carry a CashierController on its root, as the result is used unchecked. The
// pile comes from the copied desk's own handle, which keeps desks and piles in step.
CashierController* CustomerMart::AddDeskFrom(const GameObject& deskTemplate, const std::string& name, Vec3 at, bool unlocked) {
    GameObject* obj = Instantiate(deskTemplate, &mart.pmObject->transform);
    obj->SetName(name);
    obj->transform.SetPosition(at);
    auto* desk = obj->GetComponent<CashierController>();
    desk->isUnlocked = unlocked;
    desks.push_back(desk);
    piles.push_back(desk->matCashOutputInstance.Get());
    return desk;
}

// The two lists are read by position: {Egg, Tomato} with {3, 1} asks for three eggs and one
// tomato. The demand is only made a child of the director, and the order of calls gives the script
// order: the first one added is entry 0.
CustomerDemand* CustomerMart::AddScriptedDemand(const std::vector<MyObjectType>& kinds, const std::vector<int>& counts) {
    auto* demand = engine.CreateObject("Demand", &director->gameObject())->AddComponent<CustomerDemand>();
    demand->objectTypeList = kinds;
    demand->objectTypeReqList = counts;
    return demand;
}

void CustomerMart::AddSpawnPoint(Vec3 at) {
    GameObject* p = mart.Add("Spawn");
    p->transform.SetPosition(at);
    director->customerSpawnPointList.emplace_back(p);
}

void CustomerMart::AddExitPoint(Vec3 at) {
    GameObject* p = mart.Add("Exit");
    p->transform.SetPosition(at);
    director->exitPointList.emplace_back(p);
}

// Call after AddSpawnPoint: customers line up from the first spawn point, 1 unit apart along x, so
// four at (0, 0, 20) take x = 0 to 3. With no spawn point they all stand at the origin.
void CustomerMart::PlaceCustomers(int count) {
    for (int i = 0; i < count; ++i) {
        GameObject* c = Instantiate(*customerTemplate, &director->gameObject().transform);
        // The template's own flag is on, so a copy under the director would be active without
        // this.
        c->SetActive(false);
        const Transform* spawn = director->customerSpawnPointList.empty() ? nullptr : &director->customerSpawnPointList.front()->transform;
        c->transform.SetPosition(spawn ? spawn->Position() + Vec3{static_cast<float>(i), 0, 0} : Vec3{});
    }
    // Replaces the former number instead of adding to it, so one call should place all customers.
    director->currentNumberOfCustomers = count;
}

// The mart opens first because Restock skips any shelf whose matShelfInstance is still empty.
void CustomerMart::Open() {
    mart.Open();
    Restock();
}

// Fills shelf by shelf in the order they were added. The inner loop ends only because receiving a
// good raises currentProgress.
void CustomerMart::Restock() {
    for (ShelfController* shelf : shelves) {
        MatShelfController* mat = shelf->matShelfInstance.Get();
        if (!mat) continue;
        while (mat->currentProgress < mat->objectTypeReq) {
            MyObjectController* good = mart.gm->GetPooledObject(shelf->shelfObjectType);
            // Leaves the whole method, so when the pool has no good of this kind the later shelves
            // are not filled in this call either.
            if (!good) return;
            mat->ReceiveInputOnStart(*good);
            shelf->UpdateShelfAmountWith(mat->currentProgress);
        }
    }
}

// The condition is tested before each step, so one that already holds costs no frame, and once
// more after the last step, so a change made by that frame still counts. With maxFrames 0 it is
// just tested.
bool CustomerMart::StepUntil(const std::function<bool()>& until, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (until()) return true;
        if (restock) Restock();
        engine.Step();
    }
    return until();
}

std::vector<CustomerAgentController*> CustomerMart::ActiveCustomers() const {
    std::vector<CustomerAgentController*> out;
    for (CustomerAgentController* c : engine.FindObjectsOfType<CustomerAgentController>(false))
        if (&c->gameObject() != customerTemplate) out.push_back(c);
    return out;
}
