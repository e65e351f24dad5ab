#pragma once
// Small stand-ins for the stations, mats and HUD not built yet, as the progress manager and the chain
// builder see them through ProgressLinks.h, plus a mart scene to put them in with the real player, camera
// rig and trash bins. The stand-ins are registered component types (ProgressTestDoubles.cpp), so templates
// and scene files can name them.

#include <memory>
#include <string>
#include <vector>

#include "game/mart/EventManager.h"
#include "game/hud/CanvasManager.h"
#include "game/mart/GameManager.h"
#include "game/mart/MasterController.h"
#include "game/mart/ProgressLinks.h"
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
#include "game/stations/TrashBinController.h"
#include "platform/core/Engine.h"
#include "platform/navigation/Navigation.h"
#include "platform/storage/SaveStore.h"

// An unlock mat: its price and payment, what it shows and highlights, and its record in the mat file,
// loaded in its creation step and written into the cache on "StartSaving", as the store's mats do.
class PmMat : public MasterController, public UnlockMatLink {
    PLUMBURY_COMPONENT(PmMat, MasterController)
public:
    int objectTypeReq = 0;
    int currentProgress = 0;
    bool isUnlocked = false;
    bool isCompletedAndShouldBeTurnedOff = false;
    ProgressType progressType = ProgressType::NormalMatActivate;
    std::vector<Handle<GameObject>> objectToActivateList;
    Handle<GameObject> objectToHighlight;
    Handle<GameObject> secondObjectToHighlight;
    std::string upgradeType;
    AssetAddress upgradeImage;
    int matActivateIndex = -1;
    // Seen in the creation step: how often it ran and under which name.
    int awakeCount = 0;
    std::string nameAtAwake;

    void Fields(FieldVisitor& v) override;
    void RecordFields(FieldVisitor& v);
    void SaveData();
    // Paid in full by the player: completed, the record advanced and everything saved, mat file first.
    void Complete();
    std::vector<std::string> ShownNames() const;

    void SetMatActivateIndex(int index) override { matActivateIndex = index; }
    bool IsMatUnlocked() const override { return isUnlocked; }
    bool IsMatCompleted() const override { return isCompletedAndShouldBeTurnedOff; }
    ProgressType GetProgressType() const override { return progressType; }
    int GetPrice() const override { return objectTypeReq; }
    void SetPrice(int price) override { objectTypeReq = price; }
    int GetCurrentProgress() const override { return currentProgress; }
    void SetCurrentProgress(int paid) override { currentProgress = paid; }
    void SetMatUnlocked(bool unlocked) override { isUnlocked = unlocked; }
    std::vector<Handle<GameObject>> GetObjectToActivateList() const override { return objectToActivateList; }
    void SetObjectToActivateList(std::vector<Handle<GameObject>> objects) override { objectToActivateList = std::move(objects); }
    GameObject* GetObjectToHighlight() const override { return objectToHighlight.Get(); }
    void SetObjectToHighlight(GameObject* target) override { objectToHighlight = target; }
    GameObject* GetSecondObjectToHighlight() const override { return secondObjectToHighlight.Get(); }
    void SetSecondObjectToHighlight(GameObject* target) override { secondObjectToHighlight = target; }
    void SetUpgradeCard(std::string_view type, const AssetAddress& image) override {
        upgradeType = std::string(type);
        upgradeImage = image;
    }

protected:
    void Awake() override;
};

class PmVan : public MasterController, public NextMartVanLink {
    PLUMBURY_COMPONENT(PmVan, MasterController)
};

class PmTile : public MasterController, public StoreTileLink {
    PLUMBURY_COMPONENT(PmTile, MasterController)
public:
    Handle<GameObject> zoomOutHighglightTransform;
    void Fields(FieldVisitor& v) override { v("zoomOutHighglightTransform", zoomOutHighglightTransform); }
    Transform& GetZoomOutHighlightTransform() override {
        GameObject* zoom = zoomOutHighglightTransform.Get();
        return zoom ? zoom->transform : transform();
    }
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
