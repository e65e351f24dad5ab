/*
 * Turns the time since a stored stamp into a batch of pick-ups on the floor. Enabling the
 * component schedules UpdateAmountToSpawn, which works out a count from the stamp and leaves it in
 * amountSpawn for SpawnObjects; that rolls the kind of each pick-up and has Place put it on a free
 * point. Awake gathers the points once, and spawnIndexList holds the indices into that list not
 * yet used in the current batch.
 */
#include "game/stations/RandomSpawner.h"

#include <algorithm>
#include <cmath>

#include "game/goods/MyObjectController.h"
#include "game/mart/TimeManager.h"
#include "platform/core/Log.h"
#include "platform/storage/Prefs.h"

PLUMBURY_REGISTER_COMPONENT(RandomSpawner)

void RandomSpawner::Fields(FieldVisitor& v) {
    v("minTotalAmountSpawn", minTotalAmountSpawn);
    v("maxTotalAmountSpawn", maxTotalAmountSpawn);
    v("maxTotalCouponSpawn", maxTotalCouponSpawn);
    v("spawnOneObjectPerTimer", spawnOneObjectPerTimer);
    v("couponProbability", couponProbability);
    v("cashProbability", cashProbability);
    v("cashPrefab", cashPrefab);
    v("couponPrefab", couponPrefab);
    v("idleMapSpawnTimerString", idleMapSpawnTimerString);
}

void RandomSpawner::RegisterMethods(MethodTable& t) {
    t.Bind("UpdateAmountToSpawn", &RandomSpawner::UpdateAmountToSpawn);
}

void RandomSpawner::Awake() {
    matSpawnPointList.clear();
    for (MatRVSpawnPoint* point : GetComponentsInChildren<MatRVSpawnPoint>(true)) matSpawnPointList.emplace_back(point);
}

void RandomSpawner::OnEnable() { Invoke("UpdateAmountToSpawn", kFirstCheckDelay); }

void RandomSpawner::UpdateTimeStamp() {
    Prefs::Instance().SetString(idleMapSpawnTimerString, TimeManager::Now().ToText(kStampPattern));
}

void RandomSpawner::UpdateAmountToSpawn() {
    Prefs& prefs = Prefs::Instance();
    if (!prefs.HasKey(idleMapSpawnTimerString)) {
        UpdateTimeStamp();
        return;
    }
    const std::optional<DateTime> stamp = DateTime::Parse(prefs.GetString(idleMapSpawnTimerString), kStampPattern);
    if (!stamp) {
        // A damaged stamp counts as none: the time away starts now.
        Log::Warning(Name() + ": unreadable time stamp in " + idleMapSpawnTimerString + "; starting again");
        UpdateTimeStamp();
        return;
    }
    const double secondsAway = TimeManager::Now().SecondsSince(*stamp);
    if (secondsAway < 0) {
        // A stamp in the future (the clock source changed) would hold every pick-up back until then.
        UpdateTimeStamp();
        return;
    }
    // A zero or negative interval can't serve as a divisor here, so it falls back to one second
    // per pick-up.
    const double perObject = spawnOneObjectPerTimer > 0 ? spawnOneObjectPerTimer : 1;
    // The cap is applied while the value is still a double, so a very long absence can't overflow
    // the int. At 600 s per pick-up and a cap of 8, 1500 s gives floor(2.5) = 2, and 6000 s gives
    // 10, cut to 8.
    amountSpawn = static_cast<int>(std::min<double>(std::floor(secondsAway / perObject), maxTotalAmountSpawn));
    if (amountSpawn <= 0) return;  // the time away keeps adding up
    SpawnObjects();
    // The stamp moves to now, so a remainder is dropped: after 1500 s, the 300 s beyond the second
    // pick-up don't count towards the next batch.
    UpdateTimeStamp();
}

void RandomSpawner::SpawnObjects() {
    for (const auto& h : objectList)
        if (MyObjectController* o = h.Get()) Destroy(&o->gameObject());
    objectList.clear();
    spawnIndexList.clear();
    for (int i = 0; i < static_cast<int>(matSpawnPointList.size()); ++i) spawnIndexList.push_back(i);

    for (int i = 0; i < amountSpawn; ++i) {
        randomRange = Random::Value();
        const bool couponsLeft = couponSpawnAmount < maxTotalCouponSpawn;
        // One roll decides the kind. With 0.01 and 0.8, a roll of 0.005 gives a coupon, 0.5 gives
        // cash and 0.9 gives nothing, so a batch can be smaller than amountSpawn. Once the coupons
        // are used up, each roll gives cash, 0.9 included.
        if (randomRange <= couponProbability && couponsLeft) {
            if (spawnIndexList.empty()) continue;
            Place(couponPrefab, MyObjectType::Coupon);
            ++couponSpawnAmount;
        } else if (randomRange <= cashProbability || !couponsLeft) {
            if (spawnIndexList.empty()) continue;
            Place(cashPrefab, MyObjectType::Coin);
        }
    }
}

void RandomSpawner::Place(const Handle<MyObjectController>& prefab, MyObjectType kind) {
    randomIndex = Random::Range(0, static_cast<int>(spawnIndexList.size()));
    spawnIndex = spawnIndexList[static_cast<size_t>(randomIndex)];
    // randomIndex is a position in the free list, spawnIndex the point found there. Removing the
    // entry keeps two pick-ups of one batch off the same point.
    spawnIndexList.erase(spawnIndexList.begin() + randomIndex);
    const MyObjectController* original = prefab.Get();
    const MatRVSpawnPoint* point = matSpawnPointList[static_cast<size_t>(spawnIndex)].Get();
    if (!original || !point) {
        Log::Error(Name() + (original ? ": a spawn point is gone" : ": no template for a loose pick-up"));
        return;
    }
    GameObject* made = Instantiate(original->gameObject(), nullptr, point->transform().Position(), Quat::Identity());
    auto* pickUp = made ? made->GetComponent<MyObjectController>() : nullptr;
    if (!pickUp) return;
    pickUp->SetType(kind);
    made->SetActive(true);
    objectList.emplace_back(pickUp);
}
