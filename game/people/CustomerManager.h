#pragma once
// The mart's director of shoppers: decides what each customer wants (the scripted demands, help demands
// while too many customers want what the store cannot supply yet, then generated demands under per-kind
// quotas), hands pooled customers out at spawn points and sends them home by the nearest exit, books every
// sale, keeps the mart's customer counters in the progress record, runs the customer booster and the two
// visitor clocks (thief and order car). One per mart scene, reached through GameManager.

#include <string>
#include <vector>

#include "game/people/CustomerTypes.h"
#include "game/mart/SceneTypes.h"
#include "game/mart/SharedTypes.h"
#include "platform/core/Engine.h"

class CarAgentController;
class CashierController;
class CustomerAgentController;
class CustomerDemand;
class CustomerPool;
class MatCar;
class PlayerHumanController;
class ProgressManager;
class ShelfManager;

class CustomerManager : public Component {
    PLUMBURY_COMPONENT(CustomerManager, Component)
public:
    static constexpr int kAlwaysScriptedBelow = 25;
    static constexpr int kMostKindsPerDemand = 5;
    static constexpr int kDemandTypeCount = 120;
    // The pending order car, over all marts: the local time it expires and the mart where it waits.
    static constexpr const char* kPhoneExpiryPref = "PhoneExpiryDateTime";
    static constexpr const char* kPhoneSpawnScenePref = "PhoneSpawnScene";
    static constexpr const char* kPhoneExpiryPattern = "dd MM yyyy HH:mm:ss";
    static constexpr int kCarOrderSeconds = 600;

    // Editor-set
    int numberOfCustomerForTesting = 2;  // not read
    Handle<CustomerPool> customerPool;   // looked up here or among the children when unset
    bool forCPIVideo = false;            // the scripted cursor starts at 0 at every mart start
    int basicDemandUpToIndex = 0;        // help demands come from scripted entries [0, this)
    Handle<GameObject> cafeTile1;        // once unlocked, half of the customers use the second spawn list
    int startProceduralFromIndex = 0;    // first entry of the scripted list's random tail
    int startCodeProceduralFromIndex = 57;  // from this position on every demand is generated
    float thiefProbabilty = 0.5f;        // a qualifying desk gets a thief when a draw in [0, 1] exceeds it
    std::vector<Handle<GameObject>> customerSpawnPointList;
    std::vector<Handle<GameObject>> customerSpawnPointCafe1List;
    std::vector<Handle<GameObject>> exitPointList;
    Handle<GameObject> carPoint;
    std::vector<Handle<GameObject>> thiefExitPointList;
    float maxPercetageOfDemandUnachievable = 0.7f;
    Handle<GameObject> thiefPrefab;      // the thief template
    Handle<GameObject> carAgentPrefab;   // the order car template
    float thiefSpawnTimer = 600;         // seconds of game time
    float carSpawnTimerMin = 90;
    float carSpawnTimerMax = 180;

    // Saved in the progress record
    int currentDemandIndex = 0;          // position in the demand sequence
    int currentNumberOfThiefAppeared = 0;
    int currentNumberOfCustomers = 0;    // customers unlocked in this mart
    int currentNumberOfThiefUnlocked = 0;
    int currentNumberOfCarUnlocked = 0;
    int storeSales = 0;                  // cash paid by customers
    int numberOfItemsSold = 0;
    bool hasCopiedAcrossObjectSold = false;
    int numberOfCustomerServed = 0;

    // State (not saved)
    int temporaryDemandIndex = 0;        // cursor of the next scripted entry
    std::vector<Handle<CustomerDemand>> customerDemands;  // the scripted list, hierarchy order
    Handle<ProgressManager> progressManagerInstance;
    Handle<ShelfManager> shelfManagerInstance;
    Handle<PlayerHumanController> playerHumanInstance;
    int numberOfCustomersWithDemandUnachieable = 0;
    bool allowBoostedCustomer = false;
    // Per kind: open generated demands holding it, and the most that may hold it at once.
    std::vector<int> currentObjectTypeDemand;
    std::vector<int> currentObjectTypeDemandQuota;
    std::string saveKeyName;
    std::string saveFileName;
    float currentThiefSpawnTimer = 0;
    std::vector<Handle<CashierController>> cashierList;
    int currentThiefSpawnedOnGame = 0;
    Handle<GameObject> thiefTemp;
    Handle<GameObject> carAgentInstance;  // the car object in this scene (a CarAgentController)
    int currentCarSpawnedOnGame = 0;
    MySceneType phoneOrderSpawnSceneType = MySceneType::LoadingScene;
    std::string phoneOrderExpiryDateTimeString;
    float carSpawnTimer = 180;
    float currentCarSpawnTimer = 0;
    std::vector<MyObjectType> objectTypeList;  // the generator's scratch
    std::vector<int> objectTypeReqList;
    // Counted since the mart started (not saved): the run's report reads them.
    int numberOfThievesCaught = 0;
    int numberOfCarOrdersCompleted = 0;

    void Fields(FieldVisitor& v) override;
    // The saved record's fields, in the order written.
    void RecordFields(FieldVisitor& v);
    static void RegisterMethods(MethodTable& t);

    // Saving
    virtual void SaveData();
    virtual void LoadData();

    // Demands
    void SetNextCustomerDemand(CustomerDemand& demand);
    void SetProceduralDemand(CustomerDemand& demand);
    bool IsDemandAchievable(const CustomerDemand& demand) const;
    // A customer paid for its demand.
    void CompletedDemand(const CustomerDemand& demand);
    void StartProceduralNow() { startCodeProceduralFromIndex = 2; }
    void Testing_SetDemand(CustomerDemand& demand);
    // The scripted list again: every CustomerDemand below the director, hierarchy order.
    void CollectCustomerDemands();

    // Customers
    // A pooled customer reset at a spawn point and sent to its first shelf; null for a boosted customer
    // while the booster does not run, or without a pool.
    CustomerAgentController* SpawnNewCustomer(CustomerType customerType);
    CustomerAgentController* GetPooledCustomer();
    // A point of the spawn list in use, drawn uniformly; null when that list is empty.
    Transform* GetCustomerSpawnPoint();
    // The nearest point of its list (the earlier on a tie); null when the list is empty.
    Transform* GetExitPoint(Vec3 position);
    Transform* GetThiefExitPoint(Vec3 position);
    void IncreaseNumberOfCustomer();

    // Sales
    void CustomerPay(int cashAmount);
    void CustomerBought(int numberOfObjects);

    // The customer booster: `amount` boosted customers now, none replaced after `duration` seconds.
    void SpawnBoostedCustomers(int amount, float duration);
    void ResumeNormal();

    // Thieves
    // A thief made at the desk's spawn place and sent to it; refused in menu or map mode or while a thief
    // is in the mart.
    void SpawnNewThief(CashierController& targettedCashier);
    // The thief now in the mart, or null.
    Transform* GetThief() const;
    // The thief's visit is over, caught or not.
    void ThiefExits(bool playerSuccessfullyCatch);
    void IncreaseTheNumberOfThief();

    // Order car
    // The spawn try of the clock: refused without a car point, in menu or map mode, with a car or a thief
    // here; otherwise a car with a fresh order backs in, and the order expires in 10 minutes of local time
    // (an order pending in another mart is replaced).
    void SpawnNewCar();
    // The car of this scene's pending order, back at its point with its saved order and without the drive.
    void SpawnExistingCar();
    // 1 s after start and on every resume: an order past its expiry (or with an unreadable stamp) ends;
    // one waiting in this mart brings its car back.
    void CheckIfCarActive();
    void PhoneOrderExpired();
    // The order's income was collected: the pending order is forgotten.
    void PhoneOrderCollected();
    void CompleteCarOrder() { currentCarSpawnedOnGame = 0; }
    void IncreasePhoneOrder();
    // A car's bulk order: one to four goods of those customers may demand now (8-10, 4-6, 3-4 or 1-3 of
    // each, by the number of goods), or a scripted customer demand when nothing is on offer.
    void SetPhoneOrderDemand(CustomerDemand& demand);
    CarAgentController* GetCar() const;
    Transform* GetCarTransform() const;
    MatCar* GetMatCar() const;
    const std::string& GetPhoneExpiryTime() const { return phoneOrderExpiryDateTimeString; }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

private:
    struct RecordView;
    static Transform* Nearest(const std::vector<Handle<GameObject>>& points, Vec3 position);
    bool ShareBelowLimit() const;
    // The car template made at the car point (an older car destroyed first); null without a template.
    CarAgentController* MakeCarAtPoint(GameObject& point);
    static void ForgetPendingOrder();
    void UpdateThiefClock(float dt);
    void UpdateCarClock(float dt);
};
