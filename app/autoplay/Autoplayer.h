#pragma once
// The scripted player of headless runs and demos. It looks at the mart the way a player looks at the
// screen (the open unlock mat and what it still asks, the shelves running low, the plots and machines
// holding goods, the cash on the desks and on the floor, the customers queueing, the stack on the
// character's back, the cash on the HUD, the task banner, offers, a thief, the order car's bubble) and acts
// the way a player acts: a finger on the on-screen joystick, pressed, dragged and lifted through the UI's
// pointer events, taps on offer buttons, and a second finger's tap on the claim, OK or close button of a
// screen that covers the play. It never calls into the rules.
//
// Deterministic: what it does depends only on the world it sees and its seed. Call BeforeFrame once
// before every fixed engine step.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"

class GameObject;
class Joystick;
class PlayerHumanController;
class UpgradeMenuController;

class Autoplayer {
public:
    explicit Autoplayer(uint64_t seed);
    ~Autoplayer();

    // Looks, decides and queues this frame's finger input.
    void BeforeFrame(Engine& engine);

    // The mart is done and the character stands at the van: nothing is left to play here.
    bool StoppedAtVan() const { return stoppedAtVan_; }
    // The run's play is over: it stood at a van that goes nowhere, or it took the van and the next mart
    // has started.
    bool Done() const;

    enum class Goal { None, Serve, Deliver, Pay, CollectPile, CollectLoose, PickUp, Wait, Van, Trash, Offer, Chase };
    Goal CurrentGoal() const { return task_.goal; }
    static const char* GoalName(Goal goal);

private:
    struct Task {
        Goal goal = Goal::None;
        Handle<GameObject> target;  // what the character walks onto
        int kind = -1;              // the good to take or put down
        double startedAt = 0;       // scaled time the task began
        double arrivedAt = -1;      // when the character reached the target; -1 on the way
        double lastChangeAt = 0;    // last time what it works on changed
        int lastAmount = 0;
    };
    struct Sight;  // what is on screen this frame

    // Looking
    static PlayerHumanController* Player();
    static Joystick* StickOnScreen();
    static int CashOnHud(const PlayerHumanController& player);
    static void LookAtPlayer(const PlayerHumanController& player, Sight& sight);
    static void LookAround(Engine& engine, Sight& sight);
    // Thieves, the order car's trunk, offers on the floor and the trash bin.
    static void LookAtExtras(Engine& engine, Sight& sight);
    // What the task banner says, logged when it changes, as a player reads it.
    void ReadBanner(double now);

    // Taps the claim, OK or close button of a screen that covers the play; true when it did.
    bool DismissScreen(Engine& engine);

    // Deciding
    Task Choose(const Sight& sight, double now);
    bool StillWorthIt(const Sight& sight, double now);
    bool Arrived(const PlayerHumanController& player, Vec3 point) const;

    // Where to stand at the van: on its mat when it drives off, else beside it.
    void VanPoint(GameObject& van, Vec3& point);
    // Offers on the HUD and in offer menus: taps the one on screen, at most one every few seconds; true when
    // this frame's finger went to a tap.
    bool TapOffers(Engine& engine, double now);

    // The finger
    void Steer(Engine& engine, const PlayerHumanController& player, Vec3 towards, double now);
    void LiftFinger();
    // Taps the close button of a screen covering `point`; false when nothing covers it.
    bool CloseScreenOver(Vec2 point);
    void PushStick(Vec2 input);
    Vec3 NextCorner(Engine& engine, Vec3 from, Vec3 to, double now);
    void LearnControl(const PlayerHumanController& player);

    // Upgrades: now and then, with cash to spare, the upgrade menu is opened through the HUD button and
    // every upgrade the cash buys is bought, page by page, by pressing its cash button. True while the
    // menu has the finger.
    bool ShopForUpgrades(const PlayerHumanController& player, double now);
    static UpgradeMenuController* OpenUpgradeMenu();
    // The cheapest cash button shown on the menu's open page that can be pressed, and its price; null
    // when none. `lowest` gets the lowest price shown at all, affordable or not.
    static GameObject* CheapestUpgrade(UpgradeMenuController& menu, int& price, int& lowest);
    static void TapOn(const GameObject& widget);

    uint64_t NextRandom();
    float RandomUnit();  // [0, 1)

    uint64_t rng_;
    Task task_;
    std::unique_ptr<Sight> sight_;
    double lookedAt_ = 0;
    double nextLookAt_ = 0;
    bool stoppedAtVan_ = false;
    bool takesTheVan_ = false;  // the van it walks to drives to the next mart
    int vanScene_ = -1;         // the scene it stood at the van in
    double lastOpenMatAt_ = 0;
    bool sawAMat_ = false;
    std::map<uint32_t, double> avoidUntil_;  // targets given up on, by object id, until that time
    std::map<uint32_t, double> tappedAt_;    // screen buttons tapped, by object id
    static constexpr double kRetapAfter = 5;
    static constexpr int kScreenFinger = 1;
    double nextTapAt_ = 0;
    std::string bannerText_;

    // Finger state
    bool fingerDown_ = false;
    Vec2 fingerAt_;
    Vec2 lastInput_;  // the stick as pushed this frame
    Vec2 heldInput_;  // and the frame before
    float ringRadius_ = 0;
    bool haveControlAngle_ = false;
    float controlAngle_ = 0;  // world heading minus stick heading, radians, as learned by watching
    Vec3 lastPosition_;
    bool havePosition_ = false;
    float bestStep_ = 0;

    // Getting unstuck
    double detourUntil_ = 0;
    Vec3 detourDir_;
    double checkAt_ = 0;
    float checkDistance_ = 0;

    // Upgrade shopping
    bool shopping_ = false;
    double nextShopAt_ = 120;  // when the menu is next worth opening; the first plot, shelf and desk come first
    double shopStepAt_ = 0;    // when the open menu is next looked at
    double shopStartedAt_ = 0;
    int shopPage_ = 0;         // 0 workers, 1 machines, 2 animals
    int shopLowest_ = 0;       // the lowest price seen on the last visit; the menu waits for that much cash

    // Path cache
    std::vector<Vec3> path_;
    Vec3 pathGoal_;
    double pathAt_ = -1;
};
