/*
 * Builds a small mart scene in code and supplies the components that tests place in it. The
 * scene's constructor creates an inactive root, and the Add methods hang objects under it or under
 * the ProgressManager object, so creation steps wait until Open switches the root on. Two of the
 * components subscribe to "StartSaving" in their creation step and so hear no broadcast before
 * that. Completing a mat goes through the ProgressManager found via GameManager's static instance,
 * not through a pointer held by the scene.
 */
#include "tests/mart/ProgressTestDoubles.h"

#include "game/stations/MatOutputController.h"
#include "game/stations/MatShelfController.h"
#include "game/stations/SlotController.h"

#include <algorithm>

#include "game/mart/SaveFiles.h"
#include "platform/motion/VirtualCamera.h"
#include "platform/visuals/Camera.h"

PLUMBURY_REGISTER_COMPONENT(PmMat)
PLUMBURY_REGISTER_COMPONENT(PmCustomers)
PLUMBURY_REGISTER_COMPONENT(PmMartFileStation)
PLUMBURY_REGISTER_COMPONENT(PmSaveListener)

namespace {
}  // namespace

// ---------------------------------------------------------------- PmMat

void PmMat::Fields(FieldVisitor& v) {
    MatActivateController::Fields(v);
    v("upgradeType", upgradeType);
    v("upgradeImage", upgradeImage);
}

void PmMat::OnExtraAwake() {
    ++awakeCount;
    // Copied before the base step runs, so it keeps the name the object had on entry; a later
    // rename does not change it.
    nameAtAwake = gameObject().Name();
    MatActivateController::OnExtraAwake();
    // Saves on every autosave from its creation on, as the chain's mats are expected to.
    ListenForSaving();
}

// Puts the mat in its finished state directly: with a requirement of 50, progress becomes 50
// whatever it was before. The fields are set first because both the manager calls and the save
// come after them.
void PmMat::Complete() {
    currentProgress = objectTypeReq;
    isUnlocked = true;
    isCompletedAndShouldBeTurnedOff = true;
    // Null when there is no GameManager or its handle is empty; the mat then still saves its own
    // data, but no level is advanced.
    ProgressManager* pm = GameManager::instance ? GameManager::instance->progressManagerInstance.Get() : nullptr;
    if (pm) {
        pm->NextLevelMatUnlock(matActivateIndex, objectTypeReq);
        pm->NextLevel();
    }
    SaveData();
    if (pm) pm->SaveAllFiles();
}

std::vector<std::string> PmMat::ShownNames() const {
    std::vector<std::string> names;
    // A destroyed object keeps its place as "<gone>", so positions in the result match those in
    // objectToActivateList.
    for (const auto& h : objectToActivateList) names.push_back(h ? h->Name() : "<gone>");
    return names;
}

// ---------------------------------------------------------------- Stations

void PmMartFileStation::Awake() { EventManager::StartListening("StartSaving", this, &PmMartFileStation::SaveData); }

void PmMartFileStation::SaveData() {
    const std::string file = GameManager::GetFileSaveName();
    // An empty file name skips the write. The key is built from the object's name, so stations in
    // one scene need distinct names.
    if (!file.empty()) (void)SaveStore::Instance().SaveValue(file, GameManager::GetSaveKeyName(gameObject().Name()), value);
}

void PmSaveListener::Awake() { EventManager::StartListening("StartSaving", this, &PmSaveListener::OnStartSaving); }

// ---------------------------------------------------------------- PmMartScene

PmMartScene::PmMartScene(Engine& e, const std::string& sceneName, int buildIndex) : engine(e) {
    ApplyStartOrder(engine);
    engine.ActivateScene(std::make_unique<Scene>(sceneName, buildIndex));
    root = engine.CreateObject("Mart");
    root->SetActive(false);
    engine.CreateObject("EventManager", root)->AddComponent<EventManager>();
    gm = engine.CreateObject("GameManager", root)->AddComponent<GameManager>();
    pmObject = engine.CreateObject("ProgressManager", root);
    pm = pmObject->AddComponent<ProgressManager>();
}

GameObject* PmMartScene::Add(const std::string& name, GameObject* parent) {
    // Without a parent the object goes under the ProgressManager object, not directly under the
    // root.
    return engine.CreateObject(name, parent ? parent : pmObject);
}

FactoryController* PmMartScene::AddFactory(const std::string& name, GameObject* parent, int places) {
    GameObject* obj = Add(name, parent);
    auto* factory = obj->AddComponent<FactoryController>();
    // The limit and the slot count come from the same number: places = 3 gives a limit of 3 and
    // the slots Place_0 to Place_2.
    factory->currentInputAndOutputLimit = places;
    GameObject* out = engine.CreateObject("Output", obj);
    out->AddComponent<MatOutputController>();
    for (int i = 0; i < places; ++i) engine.CreateObject("Place_" + std::to_string(i), out)->AddComponent<SlotOutputController>();
    return factory;
}

ShelfController* PmMartScene::AddShelf(const std::string& name, GameObject* parent, int places) {
    GameObject* obj = Add(name, parent);
    auto* shelf = obj->AddComponent<ShelfController>();
    GameObject* stock = engine.CreateObject("Stock", obj);
    stock->AddComponent<MatShelfController>();
    // The default of 2 gives Place_0 and Place_1; unlike the factory, no limit is set on the shelf
    // itself.
    for (int i = 0; i < places; ++i)
        engine.CreateObject("Place_" + std::to_string(i), stock)->AddComponent<SlotInputShelfController>();
    return shelf;
}

PlayerHumanController* PmMartScene::AddPlayer() {
    return engine.CreateObject("Player", root)->AddComponent<PlayerHumanController>();
}

CanvasManager* PmMartScene::AddHud() {
    GameObject* obj = engine.CreateObject("CanvasManager", root);
    // Kept off until the handles below are filled, so the hub's creation step finds them set even
    // if the root is already active.
    obj->SetActive(false);
    auto* hub = obj->AddComponent<CanvasManager>();
    GameObject* spin = engine.CreateObject("DailySpin", obj);
    spin->SetActive(false);
    hub->dailySpinObj = Handle<GameObject>(spin);
    GameObject* offer = engine.CreateObject("RollingOffer", obj);
    offer->SetActive(false);
    hub->rollingOfferObj = Handle<GameObject>(offer);
    auto* upgrade = engine.CreateObject("UpgradeButton", obj)->AddComponent<MyMenuButton>();
    GameObject* badge = engine.CreateObject("Badge", &upgrade->gameObject());
    badge->SetActive(false);
    upgrade->notifTransform = Handle<GameObject>(badge);
    hub->upgradeMenuButton = Handle<MyMenuButton>(upgrade);
    // Before Open this sets only the object's own flag; the inactive root still holds the creation
    // step back.
    obj->SetActive(true);
    return hub;
}

CameraController* PmMartScene::AddCamera() {
    GameObject* obj = engine.CreateObject("CameraRig", root);
    obj->AddComponent<Camera>();
    auto* rig = obj->AddComponent<CameraController>();
    GameObject* highlight = engine.CreateObject("HighlightCam1", root);
    // Switched off before its camera component is added, and placed beside the rig rather than
    // under it, so it does not follow the rig's transform.
    highlight->SetActive(false);
    rig->highlightCam_1 = Handle<VirtualCamera>(highlight->AddComponent<VirtualCamera>());
    return rig;
}

// Objects switched off individually, such as the badge and the highlight camera, stay off.
void PmMartScene::Open() { root->SetActive(true); }
