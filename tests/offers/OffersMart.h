#pragma once
// A mart for the offer tests: the mart manager, the progress manager and the event bus, the shipped HUD
// template (with its offer buttons and booster badges), a bare player, the app's ad manager, and the offer
// spawner with a row of spawn points, its two 3D extra-cash mat templates and the extra-cash fill-up mat.
// Each test starts from a fresh installation with the ad SDK stand-in reset (a video available, nothing
// scripted). Presses on the HUD go through real pointer events.

#include <memory>
#include <string>
#include <vector>

#include "game/hud/CanvasManager.h"
#include "game/mart/GameManager.h"
#include "game/mart/ProgressManager.h"
#include "game/offers/AdsButtonController.h"
#include "game/offers/BoosterAdsController.h"
#include "game/offers/BoosterTimerController.h"
#include "game/offers/ExtraCashAdsButton.h"
#include "game/offers/MatAdvertisingExtraCash.h"
#include "game/offers/MatRVSpawnPoint.h"
#include "game/offers/MatRVSpawnerController.h"
#include "game/offers/MyAdsManager.h"
#include "game/people/PlayerHumanController.h"
#include "platform/core/Engine.h"
#include "tests/mart/AppTestEnv.h"

class OffersMart {
public:
    static constexpr int kScreenWidth = 1080;
    static constexpr int kScreenHeight = 1920;
    static constexpr int kSpawnPoints = 4;  // at x = 0, 10, 20, 30 on the floor

    // `withSpawner` false leaves the spawner out (no offers appear by themselves).
    explicit OffersMart(Engine& engine, bool withSpawner = true);
    ~OffersMart();
    OffersMart(const OffersMart&) = delete;
    OffersMart& operator=(const OffersMart&) = delete;

    // A tap at the centre of the widget, and the frame that dispatches it.
    void Tap(GameObject& widget);
    void StepSeconds(double seconds);
    // The object at a slash path under the HUD ("Offers/ExtraCashButton").
    GameObject& Hud(const std::string& path) const;
    // The extra-cash amount every offer is based on, from here on.
    void SetExtraCashBase(int amount);
    std::vector<MatRVSpawnPoint*> SpawnPoints() const;
    // Design events of that name sent so far, as their caller-given fields.
    static std::vector<std::vector<std::string>> DesignEvents(const std::string& name);

    Engine& engine;
    GameManager* gm = nullptr;
    ProgressManager* pm = nullptr;
    CanvasManager* hub = nullptr;
    PlayerHumanController* player = nullptr;
    MyAdsManager* ads = nullptr;
    BoosterAdsController* boosters = nullptr;
    MatRVSpawnerController* spawner = nullptr;
    MatAdvertisingExtraCash* fillUp = nullptr;  // the extra-cash fill-up mat (with the spawner)
};
