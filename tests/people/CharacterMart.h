#pragma once
// A small mart for the character tests: the event bus, the mart manager with a goods pool, the progress
// manager, the HUD hub with its counters, a walkable floor, the player with
// its slots, collider, body and agent, and the HUD's joystick on a screen canvas. Mats and desks are added
// before Open; goods are put on output mats after it. The fixture steers the player through the joystick,
// either by its scripted input or by real pointer events (the joystick tests).
//
// This header names no collider type, so a test file may include the UI toolkit's pointer events beside it.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/people/CameraController.h"
#include "game/hud/CanvasManager.h"
#include "game/hud/CashTMPController.h"
#include "game/stations/CounterController.h"
#include "platform/ui/Label.h"
#include "game/people/Joystick.h"
#include "game/people/PlayerHumanController.h"
#include "game/mart/EventManager.h"
#include "game/mart/GameManager.h"
#include "game/mart/ProgressManager.h"
#include "platform/core/Engine.h"
#include "game/stations/MatCashOutputController.h"
#include "game/stations/MatController.h"
#include "game/stations/MatOutputController.h"
#include "game/stations/ShelfController.h"
#include "game/goods/MyObjectController.h"

// A seasonal event button as the HUD's unlock sees it (the event menus come later).
class TestEventButton : public MyMenuButton {
    PLUMBURY_COMPONENT(TestEventButton, MyMenuButton)
public:
    int unlocked = 0;
    void UnlockEvent() override { ++unlocked; }
};

// An unlock mat as the payer sees it: asks for cash until its price is paid, records every payment with
// its frame, and lets the player go when it completes, as the real mat does.
class TestUnlockMat : public MatController {
    PLUMBURY_COMPONENT(TestUnlockMat, MatController)
public:
    struct Payment {
        int64_t frame;
        int amount;
    };
    int price = 0;
    std::vector<Payment> payments;
    int64_t steppedOnFrame = -1;
    int steppedOn = 0;
    int steppedAway = 0;

    int RemainingAmountForCash() override { return price - currentProgress; }
    void ReceiveCash(MyObjectController& objectInput, int cashAmount, bool shouldPlayHaptic) override;
    void SteppedOn() override;
    void SteppedAway() override { ++steppedAway; }
    int Paid() const { return currentProgress; }

protected:
    void OnExtraAwake() override { IsRequestingCash = true; }
};

// A drop-off mat taking the kinds listed, up to a capacity, and recording each good with its frame.
class TestDropOffMat : public MatController {
    PLUMBURY_COMPONENT(TestDropOffMat, MatController)
public:
    struct Drop {
        int64_t frame;
        MyObjectType type;
        ObjectId good;
    };
    std::vector<MyObjectType> accepts;
    int capacity = 1000;
    std::vector<Drop> drops;
    int steppedOn = 0;
    int64_t steppedOnFrame = -1;  // the last time
    int steppedAway = 0;

    bool CheckSlot(MyObjectType inputObjectType) override;
    void ReceiveInput(MyObjectController& objectInput, bool shouldPlayHaptic) override;
    void SteppedOn() override {
        ++steppedOn;
        steppedOnFrame = Time::FrameCount();
    }
    void SteppedAway() override { ++steppedAway; }
};

// A fill-up or rewarded-video station: records the station calls the player makes.
class TestStation : public MasterController {
    PLUMBURY_COMPONENT(TestStation, MasterController)
public:
    std::vector<std::string> calls;
    void ShowMenu() override { calls.push_back("ShowMenu"); }
    void StartCountingUp() override { calls.push_back("StartCountingUp"); }
    void ResetCounter() override { calls.push_back("ResetCounter"); }
    void SteppedOnMatFillUp() override { calls.push_back("SteppedOnMatFillUp"); }
    void SteppedAwayFromMatFillUp() override { calls.push_back("SteppedAwayFromMatFillUp"); }
};

class CharacterMart {
public:
    static constexpr int kScreenWidth = 1080;
    static constexpr int kScreenHeight = 1920;
    static constexpr float kMatSize = 3;  // edge of every mat's square trigger

    CharacterMart(Engine& engine, const std::string& sceneName = "Store1", int buildIndex = 1);
    ~CharacterMart();
    CharacterMart(const CharacterMart&) = delete;
    CharacterMart& operator=(const CharacterMart&) = delete;

    // Building (before Open)
    GameObject* Add(const std::string& name, GameObject* parent = nullptr);
    // A trigger square on `layer` at `position`, with component T on it.
    template <class T>
    T* AddMat(const std::string& name, int layer, Vec3 position) {
        return AddTrigger(name, layer, position)->AddComponent<T>();
    }
    TestUnlockMat* AddUnlockMat(const std::string& name, Vec3 position, int price);
    TestDropOffMat* AddDropOffMat(const std::string& name, Vec3 position, std::vector<MyObjectType> accepts);
    // An output mat with `places` output places.
    MatOutputController* AddOutputMat(const std::string& name, Vec3 position, int places = 4);
    MatCashOutputController* AddCashPile(const std::string& name, Vec3 position);
    // A real unlocked shelf selling `good`, registered by the progress manager, with a stock mat of `places`
    // places whose trigger square stands at `position`.
    ShelfController* AddShelf(const std::string& name, MyObjectType good, int places = 2, Vec3 position = {0, 0, -40});
    // A station the progress manager registers.
    template <class T>
    T* AddStation(const std::string& name) {
        return engine.CreateObject(name, pmObject)->AddComponent<T>();
    }
    CameraController* AddCameraRig(float highlightDuration = 1.5f, bool disableUiCam = true);
    GameObject* AddTrigger(const std::string& name, int layer, Vec3 position);

    // Runs the creation steps, then one frame for the start steps.
    void Open();

    // After Open
    // A new good of `type` lying loose (no collider) under `parent` at local zero.
    MyObjectController* MakeGood(MyObjectType type, GameObject* parent = nullptr, float height = 1);
    // Goods given to an output mat, the last one on top.
    void FillOutputMat(MatOutputController& mat, const std::vector<MyObjectType>& types);
    // Notes paid onto a desk's pile without animation.
    void FillCashPile(MatCashOutputController& pile, int notes);

    // Steering
    // The joystick input that walks the player along `worldDirection` (the player turns input by its angle).
    Vec2 InputFor(Vec3 worldDirection) const;
    // One frame with the joystick held at `input` (scripted).
    void StepWithInput(Vec2 input);
    // Walks toward `target` until within `within` or `until` holds, then lets go; whether it got there.
    bool WalkTo(Vec3 target, int maxFrames = 600, float within = 0.25f, const std::function<bool()>& until = {});
    void Release();
    void StepFrames(int frames);
    void StepSeconds(double seconds);

    Engine& engine;
    GameObject* root = nullptr;
    GameManager* gm = nullptr;
    GameObject* pmObject = nullptr;
    ProgressManager* pm = nullptr;
    // The real HUD hub, with the widgets the characters reach: both counters with their labels, the burst
    // templates and layer, the joystick hint, the main buttons, the upgrade button and arrow, the mart card's
    // template and one event button.
    CanvasManager* hud = nullptr;
    TestEventButton* eventButton = nullptr;
    // The counters' texts as numbers (-1 when not a number).
    int CashText() const;
    int CouponText() const;
    GameObject* playerObject = nullptr;
    PlayerHumanController* player = nullptr;
    Animator* animator = nullptr;
    GameObject* stack = nullptr;
    GameObject* maxSlot = nullptr;
    GameObject* body = nullptr;
    GameObject* van = nullptr;
    Canvas* canvas = nullptr;
    FixedJoystick* joystick = nullptr;
    GameObject* coinTemplate = nullptr;
    CameraController* rig = nullptr;
};
