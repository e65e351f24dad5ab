#pragma once
// Small stand-ins for the stations, mats and HUD the progress manager and the chain builder are tested with,
// plus a mart scene to put them in with the real player, camera
// rig and trash bins. The stand-ins are registered component types (ProgressTestDoubles.cpp), so templates
// and scene files can name them.

#include <memory>
#include <string>
#include <vector>

#include "game/mart/EventManager.h"
#include "game/hud/CanvasManager.h"
#include "game/mart/GameManager.h"
#include "game/mart/MasterController.h"
#include "game/mart/ProgressManager.h"
#include "game/stations/CashierController.h"
#include "game/mart/ProgressionData.h"
#include "game/mart/StartOrder.h"
#include "game/people/CameraController.h"
#include "game/people/PlayerHumanController.h"
#include "game/people/PlayerWorkerAgentController.h"
#include "game/people/PlayerWorkerChefController.h"
#include "game/people/PlayerWorkerFarmController.h"
#include "game/people/WorkerCashierController.h"
#include "game/stations/FactoryController.h"
#include "game/stations/ShelfController.h"
#include "game/stations/MatActivateController.h"
#include "game/stations/TrashBinController.h"
#include "platform/core/Engine.h"
#include "platform/navigation/Navigation.h"
#include "platform/storage/SaveStore.h"

// The real unlock mat with what the chain and registry tests look at: how often its creation step ran and
// under which name, the names it shows, and a completion without the player. Its start step does nothing,
// so these tests see the chain builder's and registry's work alone; the mat's own behaviour has its tests.
class PmMat : public MatActivateController {
    PLUMBURY_COMPONENT(PmMat, MatActivateController)
public:
    std::string upgradeType;
    AssetAddress upgradeImage;
    // Seen in the creation step: how often it ran and under which name.
    int awakeCount = 0;
    std::string nameAtAwake;

    void Fields(FieldVisitor& v) override;
    // Paid in full by the player: completed, the record advanced and everything saved, mat file first.
    void Complete();
    std::vector<std::string> ShownNames() const;
    void SetUpgradeCard(std::string_view type, const AssetAddress& image) override {
        upgradeType = std::string(type);
        upgradeImage = image;
    }

protected:
    void OnExtraAwake() override;
    void Start() override {}
};

// The holder of the customers, thief and order car (the customer manager's part the builder reads).
class PmCustomers : public Component {
    PLUMBURY_COMPONENT(PmCustomers, Component)
};

// A station of the mart file, saving its record there on "StartSaving".
class PmMartFileStation : public Component {
    PLUMBURY_COMPONENT(PmMartFileStation, Component)
public:
    int value = 0;
    void Fields(FieldVisitor& v) override { v("value", value); }
    void SaveData();

protected:
    void Awake() override;
};

// Counts the autosave's "StartSaving" broadcasts.
class PmSaveListener : public Component {
    PLUMBURY_COMPONENT(PmSaveListener, Component)
public:
    int startSaving = 0;
    void OnStartSaving() { ++startSaving; }

protected:
    void Awake() override;
};

// A mart scene under one inactive root: the event bus, GameManager and the ProgressManager object, to which
// a test adds stations before Open() runs every creation step in the mart's order.
class PmMartScene {
public:
    PmMartScene(Engine& engine, const std::string& sceneName, int buildIndex);

    // Building (before Open)
    GameObject* Add(const std::string& name, GameObject* parent = nullptr);  // under the ProgressManager object
    template <class T>
    T* AddStation(const std::string& name, GameObject* parent = nullptr) {
        return Add(name, parent)->AddComponent<T>();
    }
    // The real stations with the least they need: a factory with an output mat of `places` places, a shelf
    // with a stock mat of `places` places.
    FactoryController* AddFactory(const std::string& name, GameObject* parent = nullptr, int places = 1);
    ShelfController* AddShelf(const std::string& name, GameObject* parent = nullptr, int places = 2);
    // The real player on "Player" (its record in the player file under that name).
    PlayerHumanController* AddPlayer();
    // The HUD hub with the entries a registration switches on: the daily-spin and rolling-offer entries
    // (hidden) and the upgrade button with its badge.
    CanvasManager* AddHud();
    // The real camera rig with its highlight camera ("HighlightCam1", off until a highlight).
    CameraController* AddCamera();

    // Runs the creation steps; the start steps run at the next frame.
    void Open();

    Engine& engine;
    GameObject* root = nullptr;
    GameManager* gm = nullptr;
    GameObject* pmObject = nullptr;
    ProgressManager* pm = nullptr;
};
