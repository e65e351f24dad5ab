/*
 * Keeps three things running for a mart: what customers want and pay, when a thief may come, and
 * when an order car comes. Awake loads the saved counters before anything reads them, and Start
 * sets the demand cursor from them. Demands then go round in a loop: SetNextCustomerDemand fills
 * one, and CompletedDemand moves the position on or brings the cursor back. Update advances the
 * two visitor clocks, which stand still while their own visitor is present. Counters go to the
 * mart's progress record, while the pending car order lives in Prefs so that it outlasts a change
 * of mart.
 */
#include "game/people/CustomerManager.h"

#include <algorithm>
#include <limits>

#include "game/goods/MyObjectManager.h"
#include "game/mart/CashMath.h"
#include "game/mart/CustomerPool.h"
#include "game/mart/EventManager.h"
#include "game/mart/GameManager.h"
#include "game/mart/GameSingleton.h"
#include "game/mart/ProgressManager.h"
#include "game/mart/SoundManager.h"
#include "game/people/CustomerAgentController.h"
#include "game/people/CustomerDemand.h"
#include "game/people/PlayerHumanController.h"
#include "game/people/ThiefCashAgentController.h"
#include "game/mart/TimeManager.h"
#include "game/stations/CarAgentController.h"
#include "game/stations/MatCar.h"
#include "platform/storage/Prefs.h"
#include "game/stations/CashierController.h"
#include "game/stations/ShelfManager.h"
#include "platform/core/Log.h"
#include "platform/navigation/Navigation.h"
#include "platform/storage/SaveStore.h"

PLUMBURY_REGISTER_COMPONENT(CustomerManager)

struct CustomerManager::RecordView {
    // A reference, not a copy: the visitor reads and writes the manager's own members, so nothing
    // has to be copied back after a load.
    CustomerManager& owner;
    void Fields(FieldVisitor& v) { owner.RecordFields(v); }
};

void CustomerManager::Fields(FieldVisitor& v) {
    v("numberOfCustomerForTesting", numberOfCustomerForTesting);
    v("customerPool", customerPool);
    v("forCPIVideo", forCPIVideo);
    v("basicDemandUpToIndex", basicDemandUpToIndex);
    v("cafeTile1", cafeTile1);
    v("startProceduralFromIndex", startProceduralFromIndex);
    v("startCodeProceduralFromIndex", startCodeProceduralFromIndex);
    v("thiefProbabilty", thiefProbabilty);
    v("customerSpawnPointList", customerSpawnPointList);
    v("customerSpawnPointCafe1List", customerSpawnPointCafe1List);
    v("exitPointList", exitPointList);
    v("carPoint", carPoint);
    v("thiefExitPointList", thiefExitPointList);
    v("maxPercetageOfDemandUnachievable", maxPercetageOfDemandUnachievable);
    v("thiefPrefab", thiefPrefab);
    v("carAgentPrefab", carAgentPrefab);
    v("thiefSpawnTimer", thiefSpawnTimer);
    v("carSpawnTimerMin", carSpawnTimerMin);
    v("carSpawnTimerMax", carSpawnTimerMax);
}

// Saving and loading both go through this list by way of RecordView. A counter left out here
// starts from its default value at the next start.
void CustomerManager::RecordFields(FieldVisitor& v) {
    v("currentDemandIndex", currentDemandIndex);
    v("currentNumberOfThiefAppeared", currentNumberOfThiefAppeared);
    v("currentNumberOfCustomers", currentNumberOfCustomers);
    v("currentNumberOfThiefUnlocked", currentNumberOfThiefUnlocked);
    v("currentNumberOfCarUnlocked", currentNumberOfCarUnlocked);
    v("storeSales", storeSales);
    v("numberOfItemsSold", numberOfItemsSold);
    v("hasCopiedAcrossObjectSold", hasCopiedAcrossObjectSold);
    v("numberOfCustomerServed", numberOfCustomerServed);
}

// Invoke and CancelInvoke name these methods by text, so the strings here and in Start and
// SpawnBoostedCustomers have to stay the same.
void CustomerManager::RegisterMethods(MethodTable& t) {
    t.Bind("ResumeNormal", &CustomerManager::ResumeNormal);
    t.Bind("CheckIfCarActive", &CustomerManager::CheckIfCarActive);
}

// ---------------------------------------------------------------- Creation and start

void CustomerManager::Awake() {
    GameManager* gm = GameManager::instance.Get();
    if (gm) gm->customerManagerInstance = Handle<CustomerManager>(this);
    // The key and the file name must be set before LoadData, which looks the record up by both.
    saveKeyName = GameManager::GetSaveKeyName(gameObject().Name());
    const std::string martFile = GameManager::GetFileSaveName();
    saveFileName = martFile.empty() ? std::string() : "PM" + martFile;
    LoadData();
    // Tested after the load, so the zero is reported for a mart that has served nobody yet, not at
    // each start of a mart in progress.
    if (numberOfCustomerServed == 0) GameSingleton::SubmitDesignEvent("CustomerServed", "0");

    if (!customerPool) {
        CustomerPool* pool = GetComponent<CustomerPool>();
        if (!pool) pool = GetComponentInChildren<CustomerPool>(true);
        customerPool = Handle<CustomerPool>(pool);
    }
    CollectCustomerDemands();

    const MyObjectManager* catalogue = MyObjectManager::instance.Get();
    currentObjectTypeDemand.assign(kDemandTypeCount, 0);
    // Without a catalogue, each kind may be in 5 open generated demands at once; with one, its own
    // quotas replace the 5.
    currentObjectTypeDemandQuota.assign(kDemandTypeCount, 5);
    if (catalogue)
        for (int t = 0; t < kDemandTypeCount; ++t) currentObjectTypeDemandQuota[static_cast<size_t>(t)] = catalogue->GetDemandQuota(t);
    if (gm) {
        progressManagerInstance = gm->progressManagerInstance;
        shelfManagerInstance = gm->shelfManagerInstance;
    }
}

void CustomerManager::CollectCustomerDemands() {
    customerDemands.clear();
    for (CustomerDemand* demand : GetComponentsInChildren<CustomerDemand>(true)) customerDemands.emplace_back(demand);
    if (customerDemands.empty()) Log::Error("CustomerManager \"" + gameObject().Name() + "\": no scripted demands");
}

void CustomerManager::Start() {
    GameManager* gm = GameManager::instance.Get();
    // The wait is drawn once per start. UpdateCarClock does not draw again, so a draw of 120 makes
    // 120 seconds the interval between its later tries as well.
    carSpawnTimer = Random::Range(carSpawnTimerMin, carSpawnTimerMax);
    if (gm) {
        playerHumanInstance = gm->playerHumanInstance;
        // Second chance for the two managers that GameManager may not have known yet during Awake.
        if (!progressManagerInstance) progressManagerInstance = gm->progressManagerInstance;
        if (!shelfManagerInstance) shelfManagerInstance = gm->shelfManagerInstance;
    }
    // The cursor resumes at the saved position, so the first customers get the entries that were
    // next in line, unless the video mode restarts the list.
    temporaryDemandIndex = forCPIVideo ? 0 : currentDemandIndex;

    int activated = 0;
    for (CustomerAgentController* customer : GetComponentsInChildren<CustomerAgentController>(true)) {
        // With 3 customers unlocked, the first three found are switched on and the rest are left
        // as they are. If there are fewer children than unlocked customers, all of them are
        // switched on.
        if (activated >= currentNumberOfCustomers) break;
        customer->gameObject().SetActive(true);
        ++activated;
    }

    cashierList.clear();
    if (ShelfManager* shelves = shelfManagerInstance.Get())
        for (const Handle<CashierController>& desk : shelves->cashierList) cashierList.push_back(desk);
    Invoke("CheckIfCarActive", 1);
}

void CustomerManager::OnApplicationPause(bool paused) {
    // The device clock runs on during a pause, so on return the pending order may have expired and
    // has to be tested again.
    if (!paused) CheckIfCarActive();
}

// Ends the subscription made in LoadData, so that a later save event does not call a destroyed
// manager.
void CustomerManager::OnDestroy() { EventManager::StopListening("StartSaving", this, &CustomerManager::SaveData); }

// ---------------------------------------------------------------- Saving

void CustomerManager::SaveData() {
    // The name is empty when GameManager gives no save file for the mart; nothing is written then.
    if (saveFileName.empty()) return;
    RecordView view{*this};
    if (SaveResult saved = SaveStore::Instance().Save(saveFileName, saveKeyName, view); !saved) Log::Error(saved.message);
}

void CustomerManager::LoadData() {
    // Removing the listener before adding it keeps a single subscription when LoadData runs more
    // than once.
    EventManager::StopListening("StartSaving", this, &CustomerManager::SaveData);
    EventManager::StartListening("StartSaving", this, &CustomerManager::SaveData);
    SaveStore& store = SaveStore::Instance();
    RecordView view{*this};
    // Older saves kept the record in the mart's station file.
    const std::string stationFile = GameManager::GetFileSaveName();
    // The mart's own file comes first, and the search ends at the first file that holds the key.
    // SaveData writes to the own file only, so after one save the station file's older record is
    // no longer used. If neither has the key, the members keep their defaults.
    for (const std::string& file : {saveFileName, stationFile}) {
        if (file.empty() || !store.KeyExists(file, saveKeyName)) continue;
        (void)ProgressManager::LoadRecord(file, saveKeyName, view);
        break;
    }
}

// ---------------------------------------------------------------- Demands

bool CustomerManager::ShareBelowLimit() const {
    // With no customer unlocked the share is not a number or infinite, and counts as not below.
    const float share = static_cast<float>(numberOfCustomersWithDemandUnachieable) / static_cast<float>(currentNumberOfCustomers);
    // Strictly below: with a limit of 0.7 and 10 customers, 6 unachievable demands (0.6) pass and
    // 8 (0.8) do not.
    return share < maxPercetageOfDemandUnachievable;
}

// Two positions are at work. currentDemandIndex moves when an ordinary demand is paid,
// temporaryDemandIndex when an entry is handed out, so several customers in the store at once get
// successive entries. The reset comes first because some paths return without filling the demand.
void CustomerManager::SetNextCustomerDemand(CustomerDemand& demand) {
    if (customerDemands.empty()) CollectCustomerDemands();
    demand.Reset();
    // Paid demands decide this, not demands handed out: with the default of 57, generation begins
    // once the saved position reaches 57.
    if (currentDemandIndex >= startCodeProceduralFromIndex) {
        SetProceduralDemand(demand);
        return;
    }
    const int entries = static_cast<int>(customerDemands.size());
    if (entries == 0) return;
    int index = 0;
    // Below position 25 the script is followed whatever the share of unachievable demands is.
    if (currentDemandIndex < kAlwaysScriptedBelow || ShareBelowLimit()) {
        if (temporaryDemandIndex >= startProceduralFromIndex && startProceduralFromIndex < entries) {
            // With 40 entries and a tail from 30, a cursor at 30 or more draws 30 to 39. The
            // increment at the end then leaves it between 31 and 40, still in the tail, so the
            // next call draws again. This is why the tail is tested before the end of the list.
            index = Random::Range(startProceduralFromIndex, entries);
            temporaryDemandIndex = index;
        } else if (temporaryDemandIndex >= entries) {
            // Past the end of the list (also a random tail that starts past it): the last entry, unmarked.
            const CustomerDemand* last = customerDemands.back().Get();
            if (last) {
                demand.objectTypeList = last->objectTypeList;
                demand.objectTypeReqList = last->objectTypeReqList;
            }
            return;
        } else {
            index = std::max(temporaryDemandIndex, 0);
        }
    } else {
        // Help demands come from the first entries; an upper bound past the list is the whole list.
        index = Random::Range(0, std::clamp(basicDemandUpToIndex, 1, entries));
        // The cursor moves along with the help entry, so a draw of 3 leaves it at 4.
        // CompletedDemand returns it to currentDemandIndex when the share is back below the limit.
        temporaryDemandIndex = index;
        demand.demandToHelpPlayers = true;
    }
    const CustomerDemand* entry = customerDemands[static_cast<size_t>(index)].Get();
    if (!entry) return;
    if (!IsDemandAchievable(*entry)) {
        // Counted up here and down in CompletedDemand, with the flag on the demand tying the two
        // together. A help demand can carry this flag too.
        ++numberOfCustomersWithDemandUnachieable;
        demand.demandUnachievable = true;
    }
    demand.objectTypeList = entry->objectTypeList;
    demand.objectTypeReqList = entry->objectTypeReqList;
    ++temporaryDemandIndex;
}

// Each kind needs both its factory and its shelf unlocked; amounts are not looked at. Tomato and
// Egg pass without a test, and a demand without entries counts as achievable. If either manager is
// missing, any other kind fails.
bool CustomerManager::IsDemandAchievable(const CustomerDemand& demand) const {
    const ProgressManager* pm = progressManagerInstance.Get();
    ShelfManager* shelves = shelfManagerInstance.Get();
    for (int i = 0; i < demand.EntryCount(); ++i) {
        const MyObjectType type = demand.objectTypeList[static_cast<size_t>(i)];
        if (type == MyObjectType::Tomato || type == MyObjectType::Egg) continue;
        if (!pm || !shelves || !pm->IsFactoryUnlocked(type) || !shelves->IsShelfUnlocked(type)) return false;
    }
    return true;
}

// Leaves both flags of the demand untouched, so after the reset in SetNextCustomerDemand a
// generated demand counts as ordinary and moves the position on when paid. With nothing on offer,
// a random scripted entry is used and no open count is raised.
void CustomerManager::SetProceduralDemand(CustomerDemand& demand) {
    std::vector<MyObjectType> offered;
    if (ProgressManager* pm = progressManagerInstance.Get()) offered = pm->GetObjectDemandAvailableList();
    const int n = static_cast<int>(offered.size());
    if (n == 0) {
        if (customerDemands.empty()) return;
        const int pick = Random::Range(0, static_cast<int>(customerDemands.size()));
        if (const CustomerDemand* entry = customerDemands[static_cast<size_t>(pick)].Get()) {
            demand.objectTypeList = entry->objectTypeList;
            demand.objectTypeReqList = entry->objectTypeReqList;
        }
        return;
    }
    // The number of kinds is drawn before full kinds are removed, so the demand can end up
    // smaller: with 8 on offer and a draw of 4, a filter that leaves 2 gives 2 kinds.
    const int k = Random::Range(1, std::min(n, kMostKindsPerDemand) + 1);
    // Returns a reference, because the same helper is used below to raise the stored count.
    auto open = [this](MyObjectType t) -> int& { return currentObjectTypeDemand[static_cast<size_t>(t)]; };
    // The filter after this goes from the back to the front, so an erase does not shift entries
    // that are still to be tested.
    auto quota = [this](MyObjectType t) { return currentObjectTypeDemandQuota[static_cast<size_t>(t)]; };
    // The first offered kind always stays eligible.
    for (int i = n - 1; i >= 1; --i)
        if (open(offered[static_cast<size_t>(i)]) >= quota(offered[static_cast<size_t>(i)]))
            offered.erase(offered.begin() + i);
    objectTypeList.clear();
    objectTypeReqList.clear();
    // Depends on the number drawn, not on the number of kinds left: 3 or 4 kinds ask for 1 to 3 of
    // each, while 1, 2 or 5 kinds ask for 1 to 2.
    const int mostPerKind = (k == 3 || k == 4) ? 3 : 2;
    for (int j = 0; j < k && !offered.empty(); ++j) {
        const int pos = Random::Range(0, static_cast<int>(offered.size()));
        const MyObjectType type = offered[static_cast<size_t>(pos)];
        // Taken out of the offer so that the same entry cannot be drawn twice for one demand.
        offered.erase(offered.begin() + pos);
        ++open(type);
        objectTypeList.push_back(type);
        objectTypeReqList.push_back(Random::Range(1, mostPerKind + 1));
    }
    demand.objectTypeList = objectTypeList;
    demand.objectTypeReqList = objectTypeReqList;
}

// Only ordinary demands move the saved position. Unachievable and help demands may instead send
// the cursor back to it, so the script picks up where the paid demands stopped.
void CustomerManager::CompletedDemand(const CustomerDemand& demand) {
    if (demand.demandUnachievable) {
        // Lowered before the share is tested, so this payment counts at once: with 10 customers
        // and a limit of 0.7, going from 7 to 6 gives 0.6 and returns the cursor.
        numberOfCustomersWithDemandUnachieable = std::max(0, numberOfCustomersWithDemandUnachieable - 1);
        if (ShareBelowLimit()) temporaryDemandIndex = currentDemandIndex;
    } else if (demand.demandToHelpPlayers) {
        if (ShareBelowLimit()) temporaryDemandIndex = currentDemandIndex;
    } else {
        ++currentDemandIndex;
    }
    MyObjectManager* catalogue = MyObjectManager::instance.Get();
    for (int i = 0; i < demand.EntryCount(); ++i) {
        const MyObjectType type = demand.objectTypeList[static_cast<size_t>(i)];
        // As an unsigned index, a negative kind becomes a huge number, so the one size test below
        // keeps out values at both ends.
        const auto t = static_cast<size_t>(type);
        // Scripted demands never raised the count, so it stops at 0 rather than loosening the quota.
        if (t < currentObjectTypeDemand.size()) currentObjectTypeDemand[t] = std::max(0, currentObjectTypeDemand[t] - 1);
        if (catalogue) catalogue->AddSoldObject(type, demand.objectTypeReqList[static_cast<size_t>(i)]);
    }
}

void CustomerManager::Testing_SetDemand(CustomerDemand& demand) {
    demand.objectTypeList = {MyObjectType::Tomato};
    demand.objectTypeReqList = {1};
}

// ---------------------------------------------------------------- Customers

CustomerAgentController* CustomerManager::GetPooledCustomer() {
    CustomerPool* pool = customerPool.Get();
    if (!pool) {
        Log::Error("CustomerManager \"" + gameObject().Name() + "\": no customer pool");
        return nullptr;
    }
    return pool->Get<CustomerAgentController>();
}

CustomerAgentController* CustomerManager::SpawnNewCustomer(CustomerType customerType) {
    // Refused before the pool is asked, so no customer is taken out for nothing.
    if (customerType == CustomerType::AdBoosted && !allowBoostedCustomer) return nullptr;
    CustomerAgentController* customer = GetPooledCustomer();
    if (!customer) return nullptr;
    customer->ResetForNewUse();
    if (Transform* point = GetCustomerSpawnPoint()) {
        customer->transform().SetPosition(point->Position());
        // The navigation agent is moved along with the transform, so that its walk starts at the
        // spawn point and not where the customer last stood. Without a point the customer sets off
        // from where it is.
        if (NavMeshAgent* agent = customer->navMeshAgent.Get()) agent->Warp(point->Position());
    }
    customer->SynchroniseSpeedAnim();
    customer->GetTheNextObjectTypeAndGo();
    if (customerType == CustomerType::AdBoosted) customer->BoostedCustomer();
    return customer;
}

Transform* CustomerManager::GetCustomerSpawnPoint() {
    const GameObject* tile = cafeTile1.Get();
    const bool cafeOpen = tile && tile->ActiveInHierarchy();
    const std::vector<Handle<GameObject>>* list = &customerSpawnPointList;
    // The draw is made only when the cafe tile is active and its list has points; otherwise the
    // main list is used.
    if (cafeOpen && !customerSpawnPointCafe1List.empty() && Random::Value() > 0.5f) list = &customerSpawnPointCafe1List;
    if (list->empty()) {
        Log::Error("CustomerManager \"" + gameObject().Name() + "\": no spawn points");
        return nullptr;
    }
    GameObject* point = (*list)[static_cast<size_t>(Random::Range(0, static_cast<int>(list->size())))].Get();
    return point ? &point->transform : nullptr;
}

Transform* CustomerManager::Nearest(const std::vector<Handle<GameObject>>& points, Vec3 position) {
    Transform* best = nullptr;
    // Also the outer limit: a point 1000000 units away or farther is not chosen. Empty handles are
    // skipped, so a list holding nothing else gives null as well.
    float bestDistance = 1000000.0f;
    for (const Handle<GameObject>& h : points) {
        GameObject* point = h.Get();
        if (!point) continue;
        const float d = Vec3::Distance(point->transform.Position(), position);
        if (d < bestDistance) {
            bestDistance = d;
            best = &point->transform;
        }
    }
    return best;
}

Transform* CustomerManager::GetExitPoint(Vec3 position) { return Nearest(exitPointList, position); }
Transform* CustomerManager::GetThiefExitPoint(Vec3 position) { return Nearest(thiefExitPointList, position); }

// Raises the unlocked count and saves at once, but brings nobody in itself. The count is also the
// divisor in ShareBelowLimit, so the share drops a little with each unlock.
void CustomerManager::IncreaseNumberOfCustomer() {
    ++currentNumberOfCustomers;
    SaveData();
}

void CustomerManager::CustomerPay(int cashAmount) {
    // A negative amount adds nothing to the sales, yet the customer still counts as served. The
    // new totals reach the file with the next SaveData.
    storeSales = CashMath::AddToWallet(storeSales, std::max(cashAmount, 0));
    ++numberOfCustomerServed;
    GameSingleton::SubmitDesignEvent("CustomerServed", std::to_string(numberOfCustomerServed));
}

void CustomerManager::CustomerBought(int numberOfObjects) {
    numberOfItemsSold = CashMath::AddToWallet(numberOfItemsSold, std::max(numberOfObjects, 0));
}

void CustomerManager::SpawnBoostedCustomers(int amount, float duration) {
    if (!allowBoostedCustomer) {
        // Set before the loop, since SpawnNewCustomer turns boosted customers away while it is
        // false.
        allowBoostedCustomer = true;
        for (int i = 0; i < amount; ++i) SpawnNewCustomer(CustomerType::AdBoosted);
    }
    // A call while the booster runs brings no more customers but restarts its time: a 60 second
    // booster called again after 40 seconds ends at 100, because the first scheduled end is
    // dropped.
    CancelInvoke("ResumeNormal");
    Invoke("ResumeNormal", duration);
}

void CustomerManager::ResumeNormal() { allowBoostedCustomer = false; }

// ---------------------------------------------------------------- Visitor clocks

void CustomerManager::Update() {
    const float dt = Time::DeltaTime();
    UpdateCarClock(dt);
    UpdateThiefClock(dt);
}

void CustomerManager::UpdateCarClock(float dt) {
    // The clock does not count while no car is unlocked or one is present, so a car's stay does
    // not shorten the wait for the next.
    if (currentNumberOfCarUnlocked <= 0 || currentCarSpawnedOnGame > 0) return;
    currentCarSpawnTimer += dt;
    if (currentCarSpawnTimer < carSpawnTimer) return;
    SpawnNewCar();
    // Reset even if SpawnNewCar refused, for example because a thief was in the mart; the next try
    // comes after another full wait.
    currentCarSpawnTimer = 0;
}

void CustomerManager::UpdateThiefClock(float dt) {
    if (currentNumberOfThiefUnlocked <= 0 || currentThiefSpawnedOnGame > 0) return;
    currentThiefSpawnTimer += dt;
    if (currentThiefSpawnTimer < thiefSpawnTimer) return;
    // Without a qualifying desk the count stays, so the test repeats every frame until one qualifies.
    for (const Handle<CashierController>& h : cashierList) {
        CashierController* desk = h.Get();
        // A desk qualifies with more than 10 on it, so from 11 upwards, and with the player not
        // near it.
        if (!desk || desk->cashAmountOnDesk <= 10 || desk->isPlayerAroundTheSphereCollider) continue;
        // A higher value means fewer thieves: at 0.5 about half the draws succeed, at 0.8 about
        // one in five.
        if (Random::Value() > thiefProbabilty) SpawnNewThief(*desk);
        // A lost draw also restarts the wait. The loop still goes on to the other desks, and each
        // that qualifies gets its own draw; once one has produced a thief, SpawnNewThief refuses
        // the others.
        currentThiefSpawnTimer = 0;
    }
}

void CustomerManager::SpawnNewThief(CashierController& targettedCashier) {
    GameManager* gm = GameManager::instance.Get();
    if (currentThiefSpawnedOnGame > 0 || SoundManager::MenuMode() || (gm && gm->mapMode)) return;
    ++currentNumberOfThiefAppeared;
    GameSingleton::SubmitGAProgressionStart("Number Of Thief Appeared", currentNumberOfThiefAppeared);
    // Until ThiefExits lowers it, this count stops the thief clock and makes SpawnNewCar refuse.
    ++currentThiefSpawnedOnGame;
    const GameObject* prefab = thiefPrefab.Get();
    if (!prefab) {
        Log::Error("CustomerManager \"" + gameObject().Name() + "\": no thiefPrefab");
        return;
    }
    GameObject* slot = targettedCashier.thiefSpawnSlot.Get();
    Transform* parent = slot ? &slot->transform : &targettedCashier.transform();
    GameObject* thief = Instantiate(*prefab, parent);
    // Local zero under the slot, or under the desk if it has no slot, gives the starting place.
    // The parent is then removed so that the thief moves independently of the desk.
    thief->transform.SetLocalPosition(Vec3::Zero());
    thief->transform.SetParent(nullptr, true);
    thiefTemp = Handle<GameObject>(thief);
    if (auto* agent = thief->GetComponent<NavMeshAgent>()) agent->Warp(thief->transform.Position());
    if (auto* robber = thief->GetComponent<ThiefCashAgentController>()) robber->SetCashier(targettedCashier);
}

Transform* CustomerManager::GetThief() const {
    GameObject* thief = thiefTemp.Get();
    return thief ? &thief->transform : nullptr;
}

// A thief reporting its exit twice must not leave room for two thieves at once.
void CustomerManager::ThiefExits(bool playerSuccessfullyCatch) {
    // Tested before the count is lowered, so a second report of the same catch adds nothing.
    if (currentThiefSpawnedOnGame > 0 && playerSuccessfullyCatch) ++numberOfThievesCaught;
    currentThiefSpawnedOnGame = std::max(0, currentThiefSpawnedOnGame - 1);
}

void CustomerManager::IncreaseTheNumberOfThief() {
    // Works as a switch, not a tally: the clock only asks whether it is above 0, and repeated
    // calls leave it at 1.
    currentNumberOfThiefUnlocked = 1;
    SaveData();
}

CarAgentController* CustomerManager::MakeCarAtPoint(GameObject& point) {
    if (GameObject* old = carAgentInstance.Get()) Destroy(old);
    // Cleared before the template is checked, so a failure leaves no handle to the car just
    // destroyed.
    carAgentInstance.Reset();
    const GameObject* prefab = carAgentPrefab.Get();
    if (!prefab) {
        Log::Error("CustomerManager \"" + gameObject().Name() + "\": no carAgentPrefab");
        return nullptr;
    }
    GameObject* car = Instantiate(*prefab, &point.transform);
    car->transform.SetLocalPosition(Vec3::Zero());
    car->transform.SetParent(nullptr, true);
    car->transform.SetLocalScale({1, 1, 1});
    carAgentInstance = Handle<GameObject>(car);
    return car->GetComponent<CarAgentController>();
}

void CustomerManager::SpawnNewCar() {
    GameManager* gm = GameManager::instance.Get();
    GameObject* point = carPoint.Get();
    if (!point || SoundManager::MenuMode() || currentCarSpawnedOnGame > 0 || currentThiefSpawnedOnGame > 0 ||
        (gm && gm->mapMode))
        return;
    ++currentCarSpawnedOnGame;
    CarAgentController* car = MakeCarAtPoint(*point);
    if (!car) return;
    // A new car starts with a fresh order. SpawnExistingCar leaves out this call and the drive in,
    // because its order is already under way.
    car->ResetMatCar();
    // Stored as local time in text: a car made at 14:55:00 gets an expiry of 15:05:00.
    // CheckIfCarActive must parse with the same pattern.
    phoneOrderExpiryDateTimeString = TimeManager::DeviceNow().AddSeconds(kCarOrderSeconds).ToText(kPhoneExpiryPattern);
    Prefs::Instance().SetString(kPhoneExpiryPref, phoneOrderExpiryDateTimeString);
    const int scene = gm ? gm->sceneIndex : 0;
    phoneOrderSpawnSceneType = static_cast<MySceneType>(scene);
    Prefs::Instance().SetInt(kPhoneSpawnScenePref, scene);
    car->ReverseCar();
}

void CustomerManager::SpawnExistingCar() {
    GameObject* point = carPoint.Get();
    // CheckIfCarActive comes here on each resume, so a car that is already present must stop a
    // second one. Menu and map mode are not tested here, unlike in SpawnNewCar.
    if (!point || currentCarSpawnedOnGame > 0) return;
    ++currentCarSpawnedOnGame;
    MakeCarAtPoint(*point);
}

void CustomerManager::CheckIfCarActive() {
    Prefs& prefs = Prefs::Instance();
    if (!prefs.HasKey(kPhoneExpiryPref)) return;
    phoneOrderExpiryDateTimeString = prefs.GetString(kPhoneExpiryPref);
    const std::optional<DateTime> expiry = DateTime::Parse(phoneOrderExpiryDateTimeString, kPhoneExpiryPattern);
    // The difference is expiry minus now: for an expiry at 15:05:00 it is 60 at 15:04:00 and -60
    // at 15:06:00. Exactly 0 still counts as pending.
    if (!expiry || expiry->SecondsSince(TimeManager::DeviceNow()) < 0) {
        PhoneOrderExpired();
        return;
    }
    const int scene = prefs.GetInt(kPhoneSpawnScenePref, 0);
    phoneOrderSpawnSceneType = static_cast<MySceneType>(scene);
    GameManager* gm = GameManager::instance.Get();
    // In another mart nothing is made and the keys stay, so the order is found again when its own
    // mart starts.
    if (gm && scene == gm->sceneIndex) SpawnExistingCar();
}

// Both keys go together. The expiry key alone tells CheckIfCarActive that an order is pending.
void CustomerManager::ForgetPendingOrder() {
    Prefs::Instance().DeleteKey(kPhoneExpiryPref);
    Prefs::Instance().DeleteKey(kPhoneSpawnScenePref);
}

// Also runs when no car stands here, as for an order from another mart that ran out. The saved
// order is deleted while the car can still be reached; then the handle is dropped, the count set
// to 0 so the car clock can run again, and the keys removed.
void CustomerManager::PhoneOrderExpired() {
    if (CarAgentController* car = GetCar()) {
        if (MatCar* trunk = car->MyMatCar.Get()) trunk->DeleteSavedOrder();
        car->OrderExpired();
    }
    carAgentInstance.Reset();
    currentCarSpawnedOnGame = 0;
    ForgetPendingOrder();
}

// The car still counts as present after this, so the clock waits until CompleteCarOrder or an
// expiry sets the count to 0.
void CustomerManager::PhoneOrderCollected() { ForgetPendingOrder(); }

CarAgentController* CustomerManager::GetCar() const {
    GameObject* car = carAgentInstance.Get();
    return car ? car->GetComponent<CarAgentController>() : nullptr;
}

Transform* CustomerManager::GetCarTransform() const {
    GameObject* car = carAgentInstance.Get();
    return car ? &car->transform : nullptr;
}

MatCar* CustomerManager::GetMatCar() const {
    CarAgentController* car = GetCar();
    return car ? car->MyMatCar.Get() : nullptr;
}

// Uses the same offer as customer demands but neither reads nor raises the open counts, so a car
// order is not held back by the quotas.
void CustomerManager::SetPhoneOrderDemand(CustomerDemand& demand) {
    demand.Reset();
    std::vector<MyObjectType> offered;
    if (ProgressManager* pm = progressManagerInstance.Get()) offered = pm->GetObjectDemandAvailableList();
    const int n = static_cast<int>(offered.size());
    if (n == 0) {
        if (customerDemands.empty()) CollectCustomerDemands();
        if (customerDemands.empty()) return;
        const int pick = Random::Range(0, static_cast<int>(customerDemands.size()));
        if (const CustomerDemand* entry = customerDemands[static_cast<size_t>(pick)].Get()) {
            demand.objectTypeList = entry->objectTypeList;
            demand.objectTypeReqList = entry->objectTypeReqList;
        }
        return;
    }
    // At most as many goods as are on offer, so the loop below cannot run out of entries to draw
    // from.
    const int k = Random::Range(1, std::min(n, 4) + 1);
    // Indexed by the number of goods; place 0 is a filler, as at least one is drawn. Two goods,
    // for example, ask for 4 to 6 of each, 8 to 12 in all.
    static constexpr int kLeast[] = {0, 8, 4, 3, 1};
    static constexpr int kMost[] = {0, 10, 6, 4, 3};
    for (int j = 0; j < k; ++j) {
        const int pos = Random::Range(0, static_cast<int>(offered.size()));
        demand.objectTypeList.push_back(offered[static_cast<size_t>(pos)]);
        offered.erase(offered.begin() + pos);
        demand.objectTypeReqList.push_back(Random::Range(kLeast[k], kMost[k] + 1));
    }
}

void CustomerManager::IncreasePhoneOrder() {
    // A switch like the one for thieves: UpdateCarClock starts counting as soon as it is above 0.
    currentNumberOfCarUnlocked = 1;
    SaveData();
}
