/*
 * Builds a playable miniature mart inside a test engine and drives its player from test code. The
 * constructor creates the managers, HUD, floor and player under one inactive root, so tests can
 * add mats, shelves and cameras before Open activates that root and runs the first frame. After
 * that, goods and notes are put on the piles and the steering helpers turn world directions into
 * scripted joystick input, one engine step at a time. The two mats defined first log what the
 * player hands over, stamped with the frame number, so tests can check timing as well as totals.
 */
#include "tests/people/CharacterMart.h"

#include <algorithm>
#include <cmath>

#include "game/hud/CashImageController.h"
#include "game/hud/CashTMPController.h"
#include "game/mart/MyObjectPool.h"
#include "game/stations/CounterController.h"
#include "platform/ui/Label.h"
#include "game/mart/StartOrder.h"
#include "game/stations/MatShelfController.h"
#include "platform/visuals/Camera.h"
#include "platform/motion/CameraBrain.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/navigation/Navigation.h"
#include "game/stations/SlotController.h"
#include "tests/people/FixturePhysics.h"

// ================================================================ Stand-ins

PLUMBURY_REGISTER_COMPONENT(TestEventButton)

void TestUnlockMat::ReceiveCash(MyObjectController& objectInput, int cashAmount, bool shouldPlayHaptic) {
    // Logged before the completion check below, so the payment that finishes the mat is in the
    // list too.
    payments.push_back({Time::FrameCount(), cashAmount});
    // Progress is not clamped to the price: with price 100 and 90 paid, a payment of 20 leaves
    // 110, and RemainingAmountForCash then returns -10.
    currentProgress += cashAmount;
    CurrentProgressForAnim += cashAmount;
    // The note is kept as a hidden child of the mat instead of being destroyed, so handles to it
    // held elsewhere stay usable.
    objectInput.transform().SetParent(&transform(), true);
    objectInput.gameObject().SetActive(false);
    if (currentProgress < price) return;
    // Set before the player is told to leave, so code reached from the exit call already sees a
    // completed mat.
    IsInputSlotFull = true;
    GameManager* gm = GameManager::instance.Get();
    // Both the manager and its player may be absent; the mat then completes without telling
    // anyone.
    if (PlayerHumanController* player = gm ? gm->playerHumanInstance.Get() : nullptr)
        player->OnTriggerExitCalledByMatInput(*this);
}

void TestUnlockMat::SteppedOn() {
    ++steppedOn;
    steppedOnFrame = Time::FrameCount();
}

bool TestDropOffMat::CheckSlot(MyObjectType inputObjectType) {
    // An empty accepts list refuses every kind. The capacity test is strict, so with capacity 2
    // goods are taken at progress 0 and 1 and refused at 2.
    return std::find(accepts.begin(), accepts.end(), inputObjectType) != accepts.end() && currentProgress < capacity;
}

void TestDropOffMat::ReceiveInput(MyObjectController& objectInput, bool shouldPlayHaptic) {
    // Neither kind nor capacity is checked here; the caller is expected to have asked CheckSlot
    // first. The id is stored rather than a pointer, so the record can be read whatever later
    // happens to the good.
    drops.push_back({Time::FrameCount(), objectInput.myObjectType, objectInput.Id()});
    ++currentProgress;
    objectInput.transform().SetParent(&transform(), true);
    AddObjectInput(objectInput);
}

// ================================================================ The mart

CharacterMart::CharacterMart(Engine& e, const std::string& sceneName, int buildIndex) : engine(e) {
    Camera::SetScreenSize(kScreenWidth, kScreenHeight);
    // Applied before the scene and the first component exist, so everything created below falls
    // under this order.
    ApplyStartOrder(engine);
    engine.ActivateScene(std::make_unique<Scene>(sceneName, buildIndex));
    root = engine.CreateObject("Mart");
    // Keeping the root inactive holds back the creation steps of all components below it. That is
    // what allows handles and fields to be filled in after AddComponent, here and in the Add
    // helpers, until Open switches the root on.
    root->SetActive(false);
    engine.CreateObject("EventManager", root)->AddComponent<EventManager>();
    gm = engine.CreateObject("GameManager", root)->AddComponent<GameManager>();
    // Kept as a member because AddShelf and AddStation parent their objects here instead of under
    // the root.
    pmObject = engine.CreateObject("ProgressManager", root);
    pm = pmObject->AddComponent<ProgressManager>();
    GameObject* hudObject = engine.CreateObject("CanvasManager", root);
    hud = hudObject->AddComponent<CanvasManager>();

    // The goods pool hands out copies of a plain good.
    coinTemplate = engine.CreateObject("GoodTemplate", root);
    // Inactive in its own right, so the template stays dormant when Open activates the root.
    coinTemplate->SetActive(false);
    coinTemplate->AddComponent<MyObjectController>()->myObjectType = MyObjectType::Coin;
    auto* pool = engine.CreateObject("ItemPool", root)->AddComponent<MyObjectPool>();
    pool->prefab = Handle<GameObject>(coinTemplate);
    gm->itemPool = Handle<MyObjectPool>(pool);

    GameObject* floor = engine.CreateObject("Floor", root);
    floor->AddComponent<NavMeshSurface>()->size = {80, 0, 80};

    // The HUD's joystick: a touch area over the whole screen, the ring and its knob.
    GameObject* canvasObject = engine.CreateObject("HudCanvas", root);
    canvas = canvasObject->AddComponent<Canvas>();
    GameObject* area = engine.CreateObject("Joystick", canvasObject);
    area->AddComponent<RectTransform>()->SetSizeDelta({kScreenWidth, kScreenHeight});
    area->AddComponent<Image>()->color = Color::Clear();
    GameObject* ring = engine.CreateObject("Ring", area);
    auto* ringRect = ring->AddComponent<RectTransform>();
    ringRect->SetSizeDelta({200, 200});
    // The ring and the knob ignore raycasts, so a touch on either falls through to the full-screen
    // area that carries the joystick component.
    ring->AddComponent<Image>()->raycastTarget = false;
    GameObject* knob = engine.CreateObject("Knob", ring);
    auto* knobRect = knob->AddComponent<RectTransform>();
    knobRect->SetSizeDelta({80, 80});
    knob->AddComponent<Image>()->raycastTarget = false;
    joystick = area->AddComponent<FixedJoystick>();
    joystick->background = Handle<RectTransform>(ringRect);
    joystick->handle = Handle<RectTransform>(knobRect);
    hud->fixedJoystick = Handle<Joystick>(joystick);

    // A null parent means the HUD canvas. The RectTransform is added first because the counter
    // builder below fetches it again with GetComponent.
    auto hudPiece = [&](const char* name, GameObject* parent, bool shown) {
        GameObject* o = engine.CreateObject(name, parent ? parent : canvasObject);
        o->AddComponent<RectTransform>();
        o->SetActive(shown);
        return o;
    };
    auto counter = [&](const char* name, Vec2 at) {
        GameObject* o = hudPiece(name, nullptr, true);
        o->GetComponent<RectTransform>()->SetAnchoredPosition(at);
        auto* c = o->AddComponent<CounterController>();
        c->cashRT = Handle<RectTransform>(o->GetComponent<RectTransform>());
        // The label sits on a child object, and it is the text that CashText and CouponText later
        // parse.
        c->cashTMP = Handle<Label>(hudPiece("Text", o, true)->AddComponent<Label>());
        return c;
    };
    hud->counterInstance = Handle<CounterController>(counter("CashCounter", {-300, 850}));
    hud->couponCounterInstance = Handle<CounterController>(counter("CouponCounter", {300, 850}));
    hud->cashHUDRT = Handle<RectTransform>(hud->counterInstance->GetComponent<RectTransform>());
    hud->couponHUDRT = Handle<RectTransform>(hud->couponCounterInstance->GetComponent<RectTransform>());
    hud->cashAnimTransform = Handle<GameObject>(canvasObject);
    hud->couponAnimTransform = Handle<GameObject>(canvasObject);
    hud->aboveCashHUDTransform = Handle<GameObject>(hudPiece("AboveCash", nullptr, true));
    hud->belowCashHUDTransform = Handle<GameObject>(hudPiece("BelowCash", nullptr, true));
    // The burst templates hang under the root, not the canvas, and are inactive, so they never
    // show as widgets themselves. Cash and coupons share the same two templates.
    GameObject* burstText = hudPiece("BurstText", root, false);
    auto* textPiece = burstText->AddComponent<CashTMPController>();
    textPiece->myTMP = Handle<Label>(burstText->AddComponent<Label>());
    hud->cashTMPPrefab = hud->couponTMPPrefab = Handle<CashTMPController>(textPiece);
    GameObject* burstIcon = hudPiece("BurstIcon", root, false);
    burstIcon->AddComponent<Image>();
    hud->cashImagePrefab = hud->couponImagePrefab = Handle<CashImageController>(burstIcon->AddComponent<CashImageController>());
    hud->joystickTutorialObj = Handle<GameObject>(hudPiece("JoystickHint", nullptr, false));
    hud->masterButtonsHolder = Handle<GameObject>(hudPiece("MasterButtons", nullptr, true));
    hud->upgradeButtonHolderObj = Handle<GameObject>(hudPiece("UpgradeHolder", nullptr, false));
    // The button is active itself but its holder is not, so it becomes visible only when the
    // holder is switched on.
    hud->upgradeMenuButton = Handle<MyMenuButton>(hudPiece("UpgradeButton", hud->upgradeButtonHolderObj.Get(), true)->AddComponent<MyMenuButton>());
    hud->arrowSlotPlayerUpgrade_1 = Handle<GameObject>(hudPiece("UpgradeArrow", nullptr, false));
    hud->martMenuPrefab = Handle<GameObject>(hudPiece("MartCard", root, false));
    hud->christButtonObj = Handle<GameObject>(hudPiece("ChristmasButton", nullptr, true));
    // The HUD's christMenuButton handle and this member refer to the same component, so a test can
    // read the unlocked count after the HUD calls UnlockEvent.
    eventButton = hud->christButtonObj->AddComponent<TestEventButton>();
    hud->christMenuButton = Handle<MyMenuButton>(eventButton);
    hud->hintMenuAddressable = {"menu/trash-bin-hint"};

    // The player: a solid box with a kinematic body on the carrier layer, walking on the floor's mesh.
    playerObject = engine.CreateObject("Player", root);
    playerObject->SetLayer(PlayerController::kCarrierLayer);
    FixturePhysics::CarrierBody(*playerObject);
    playerObject->AddComponent<NavMeshAgent>();
    animator = playerObject->AddComponent<Animator>();
    body = engine.CreateObject("Body", playerObject);
    van = engine.CreateObject("Van", playerObject);
    van->SetActive(false);
    stack = engine.CreateObject("Stack", playerObject);
    // Above and behind the player's origin, so carried goods pile up at the back.
    stack->transform.SetLocalPosition({0, 1.5f, -0.8f});
    maxSlot = engine.CreateObject("MaxSlot", playerObject);
    GameObject* cashSlot = engine.CreateObject("CashSlot", playerObject);
    cashSlot->transform.SetLocalPosition({0, 1, 0});
    GameObject* net = engine.CreateObject("Net", playerObject);
    GameObject* dotted = engine.CreateObject("DottedRing", playerObject);
    player = playerObject->AddComponent<PlayerHumanController>();
    player->animator = Handle<Animator>(animator);
    player->stickmanObj = Handle<GameObject>(body);
    player->MapMode().vanCarObj = Handle<GameObject>(van);
    player->carryingSlotTransform = Handle<GameObject>(stack);
    player->maxSlotTransform = Handle<GameObject>(maxSlot);
    player->cashSlotTransform = Handle<GameObject>(cashSlot);
    player->Chase().netTransform = Handle<GameObject>(net);
    player->Chase().dottedIndicatorObj = Handle<GameObject>(dotted);
    player->joystick = Handle<Component>(joystick);
    player->speed = 10;
    player->stackUpgradePrice = {100, 250, 600, 1500};
    player->rankRequirementForUpgrade = {0, 1, 2, 3};
    // Entry i is 500 + 200 * i; the fourteen entries run from 500 at i = 0 to 3100 at i = 13.
    player->Record().martMaxIdleIncomeList = {500, 700, 900, 1100, 1300, 1500, 1700, 1900, 2100, 2300, 2500, 2700, 2900, 3100};
}

// The instance is static and outlives the fixture, so it is cleared to keep the next test from
// reaching this mart's manager. The objects belong to the engine, which must outlive this fixture;
// CharacterTest resets the mart before its engine member goes.
CharacterMart::~CharacterMart() { GameManager::instance.Reset(); }

GameObject* CharacterMart::Add(const std::string& name, GameObject* parent) {
    return engine.CreateObject(name, parent ? parent : root);
}

GameObject* CharacterMart::AddTrigger(const std::string& name, int layer, Vec3 position) {
    GameObject* obj = Add(name);
    obj->SetLayer(layer);
    obj->transform.SetPosition(position);
    // The box is 2 high and its centre is raised by 1, so it stands on the mat's position instead
    // of being half sunk below it.
    FixturePhysics::TriggerBox(*obj, {kMatSize, 2, kMatSize}, {0, 1, 0});
    return obj;
}

TestUnlockMat* CharacterMart::AddUnlockMat(const std::string& name, Vec3 position, int price) {
    auto* mat = AddMat<TestUnlockMat>(name, PlayerController::kInputMatLayer, position);
    // Set after the component is attached, which works because the mat's creation step does not
    // read the price. A price of 0 makes the mat ask for nothing.
    mat->price = price;
    return mat;
}

TestDropOffMat* CharacterMart::AddDropOffMat(const std::string& name, Vec3 position, std::vector<MyObjectType> accepts) {
    auto* mat = AddMat<TestDropOffMat>(name, PlayerController::kInputMatLayer, position);
    mat->accepts = std::move(accepts);
    return mat;
}

ShelfController* CharacterMart::AddShelf(const std::string& name, MyObjectType good, int places, Vec3 position) {
    GameObject* obj = engine.CreateObject(name, pmObject);
    obj->transform.SetPosition(position);
    GameObject* stock = engine.CreateObject("Stock", obj);
    // The layer and trigger go on the stock child, not on the shelf object. The child keeps a zero
    // local position, so the trigger square still stands at the requested position.
    stock->SetLayer(PlayerController::kInputMatLayer);
    FixturePhysics::TriggerBox(*stock, {kMatSize, 2, kMatSize}, {0, 1, 0});
    stock->AddComponent<MatShelfController>();
    // The places are created before the ShelfController is attached, and all of it happens under
    // the inactive root, so the whole hierarchy is complete when the creation steps run.
    for (int i = 0; i < places; ++i) engine.CreateObject("Place" + std::to_string(i), stock)->AddComponent<SlotInputShelfController>();
    auto* shelf = obj->AddComponent<ShelfController>();
    shelf->shelfObjectType = good;
    shelf->isUnlocked = true;
    return shelf;
}

MatOutputController* CharacterMart::AddOutputMat(const std::string& name, Vec3 position, int places) {
    GameObject* obj = AddTrigger(name, PlayerController::kOutputMatLayer, position);
    for (int i = 0; i < places; ++i) engine.CreateObject("Place", obj)->AddComponent<SlotOutputController>();
    auto* mat = obj->AddComponent<MatOutputController>();
    // The limit matches the number of slots just created, so the mat's count and its places agree.
    mat->outputLimit = places;
    return mat;
}

MatCashOutputController* CharacterMart::AddCashPile(const std::string& name, Vec3 position) {
    GameObject* obj = AddTrigger(name, PlayerController::kOutputMatLayer, position);
    for (int i = 0; i < 10; ++i) {
        GameObject* place = engine.CreateObject("Place", obj);
        // Two rows of five: the remainder picks the column, 0.5 apart from x -1 to 1, and the
        // integer division picks the row at z -0.5 or 0.5. For i = 7 that is column 2, row 1, so x
        // 0 and z 0.5.
        place->transform.SetLocalPosition({static_cast<float>(i % 5) * 0.5f - 1, 0, static_cast<float>(i / 5) - 0.5f});
        place->AddComponent<SlotOutputController>();
    }
    return obj->AddComponent<MatCashOutputController>();
}

CameraController* CharacterMart::AddCameraRig(float highlightDuration, bool disableUiCam) {
    GameObject* obj = Add("CameraRig");
    obj->SetTag("MainCamera");
    // The main camera draws every layer except the UI one; a separate UiCam object is created
    // below and handed to the rig.
    obj->AddComponent<Camera>()->cullingMask = ~CameraController::kUiLayerBit;
    obj->AddComponent<CameraBrain>();
    rig = obj->AddComponent<CameraController>();
    rig->highlight_duration = highlightDuration;
    rig->shouldDisableUICam = disableUiCam;
    // Each virtual camera gets its own object, whose active state decides whether it starts on.
    // Only MainCam does, so the view begins on the player.
    auto virtualCam = [&](const char* name, bool on) {
        GameObject* c = Add(name);
        c->SetActive(on);
        return Handle<VirtualCamera>(c->AddComponent<VirtualCamera>());
    };
    rig->mainCam = virtualCam("MainCam", true);
    rig->mainCam->SetFollow(&playerObject->transform);
    rig->highlightCam_1 = virtualCam("HighlightCam1", false);
    rig->highlightCam_2 = virtualCam("HighlightCam2", false);
    rig->menuUpgradeCam = virtualCam("MenuUpgradeCam", false);
    rig->zoomOutCam = virtualCam("ZoomOutCam", false);
    rig->phoneOrderCam = virtualCam("PhoneOrderCam", false);
    rig->mart3DCam = virtualCam("Mart3DCam", false);
    rig->safeBoxCam = virtualCam("SafeBoxCam", false);
    rig->map3DCam = virtualCam("Map3DCam", false);
    GameObject* ui = Add("UiCam");
    ui->AddComponent<Camera>();
    rig->uiCam = Handle<GameObject>(ui);
    return rig;
}

void CharacterMart::Open() {
    // Everything wired by the constructor and the building helpers must be in place by now, since
    // activation lets the creation steps read it.
    root->SetActive(true);
    engine.Step();
}

MyObjectController* CharacterMart::MakeGood(MyObjectType type, GameObject* parent, float height) {
    GameObject* obj = engine.CreateObject(EnumName(type), parent ? parent : root);
    auto* good = obj->AddComponent<MyObjectController>();
    // Type and height are filled in after the component is attached, so the good is fully
    // described only once this method returns.
    good->myObjectType = type;
    good->objectHeight = height;
    return good;
}

void CharacterMart::FillOutputMat(MatOutputController& mat, const std::vector<MyObjectType>& types) {
    for (MyObjectType type : types) {
        MyObjectController* good = MakeGood(type, &mat.gameObject());
        // The slot is marked taken before the good is handed over, so the next round of the loop
        // gets a different one. With no slot left the good is still given, just without a mark.
        if (SlotController* place = mat.GetNextOutputSlotController()) place->isSlotOccupied = true;
        mat.GiveObject(good);
    }
}

void CharacterMart::FillCashPile(MatCashOutputController& pile, int notes) {
    // Each note is paid from the pile's own position; a count of zero or less adds nothing.
    for (int i = 0; i < notes; ++i) pile.CustomerGiveCash(pile.transform().Position(), false);
}

int CharacterMart::CashText() const {
    const Label* l = hud->counterInstance->GetCashText();
    // Only a non-empty run of digits is converted: "250" gives 250, while "-5", "1.2K" or a
    // missing label gives -1. A digit run too large for int makes std::stoi throw.
    return l && !l->text.empty() && l->text.find_first_not_of("0123456789") == std::string::npos ? std::stoi(l->text) : -1;
}

int CharacterMart::CouponText() const {
    const Label* l = hud->couponCounterInstance->GetCashText();
    return l && !l->text.empty() && l->text.find_first_not_of("0123456789") == std::string::npos ? std::stoi(l->text) : -1;
}

// ================================================================ Steering

Vec2 CharacterMart::InputFor(Vec3 d) const {
    // The angle is in degrees and is read on each call, so a change of rotateControlBy takes
    // effect on the next step of a walk.
    const float theta = player->rotateControlBy * 3.14159265358979f / 180.0f;
    const float c = std::cos(theta), s = std::sin(theta);
    // A plain rotation of the x and z parts; height is ignored. At 0 degrees, {0, 0, 1} becomes
    // {0, 1}; at 90 degrees it becomes {-1, 0}.
    return {d.x * c - d.z * s, d.x * s + d.z * c};
}

void CharacterMart::StepWithInput(Vec2 input) {
    // The stick stays held after the step, so later frames keep walking until Release is called or
    // another input is set.
    joystick->SetScriptedInput(input, true);
    engine.Step();
}

bool CharacterMart::WalkTo(Vec3 target, int maxFrames, float within, const std::function<bool()>& until) {
    for (int i = 0; i < maxFrames; ++i) {
        Vec3 to = target - playerObject->transform.Position();
        // Distance is measured on the floor only, so a target at another height can still be
        // reached.
        to.y = 0;
        // Tested before each step, so a walk that starts close enough uses no frames, and a zero
        // offset never reaches Normalized. True also means that until ended the walk, not just
        // arrival, so callers passing until may need to check which one happened.
        if (to.Length() <= within || (until && until())) {
            Release();
            return true;
        }
        // The direction is worked out afresh every frame, which corrects the course when the
        // player is pushed aside or slides along an obstacle.
        StepWithInput(InputFor(to.Normalized()));
    }
    // Released on this exit as well, so a walk that runs out of frames does not leave the player
    // moving. The position after the last step is not tested.
    Release();
    return false;
}

void CharacterMart::Release() { joystick->SetScriptedInput({}, false); }

void CharacterMart::StepFrames(int frames) {
    for (int i = 0; i < frames; ++i) engine.Step();
}

// Counts 60 frames to the second and rounds to the nearest whole frame: 0.25 gives 15, 0.01 gives
// 1 and 0.005 gives none.
void CharacterMart::StepSeconds(double seconds) { StepFrames(static_cast<int>(std::lround(seconds * 60))); }
