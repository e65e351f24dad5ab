#pragma once
// Loose cash notes, and rarely a coupon, that pile up on the floor while the player is away: one pick-up
// per 10 minutes away, at most 8, each at a different spawn point among the spawner's children. The time
// away is measured from a stamp in the preferences, written after each batch; time too short for a
// pick-up keeps adding up.

#include <string>
#include <vector>

#include "game/mart/SharedTypes.h"
#include "game/offers/MatRVSpawnPoint.h"
#include "platform/core/Engine.h"

class MyObjectController;

class RandomSpawner : public Component {
    PLUMBURY_COMPONENT(RandomSpawner, Component)
public:
    static constexpr const char* kStampPattern = "dd MM yyyy HH:mm:ss";
    static constexpr float kFirstCheckDelay = 0.5f;

    // ---------------------------------------------------------------- Editor-set
    std::vector<Handle<MatRVSpawnPoint>> matSpawnPointList;  // found among the children at creation
    int minTotalAmountSpawn = 1;  // not used
    int maxTotalAmountSpawn = 8;  // the most pick-ups per return
    int maxTotalCouponSpawn = 1;  // the most coupons while the spawner exists
    float spawnOneObjectPerTimer = 600;  // seconds away per pick-up
    float couponProbability = 0.01f;
    float cashProbability = 0.8f;
    Handle<MyObjectController> cashPrefab;
    Handle<MyObjectController> couponPrefab;
    std::string idleMapSpawnTimerString = "mapCashSpawnTimer";  // the stamp's preference key

    // ---------------------------------------------------------------- State
    int couponSpawnAmount = 0;  // never reset while the spawner exists
    int amountSpawn = 0;
    std::vector<int> spawnIndexList;  // spawn points still free in this batch
    int randomIndex = 0;
    int spawnIndex = 0;
    float randomRange = 0;
    std::vector<Handle<MyObjectController>> objectList;  // the last batch

    void Fields(FieldVisitor& v) override;
    static void RegisterMethods(MethodTable& t);

    void UpdateAmountToSpawn();
    void SpawnObjects();
    void UpdateTimeStamp();

protected:
    void Awake() override;
    void OnEnable() override;

private:
    void Place(const Handle<MyObjectController>& prefab, MyObjectType kind);
};
