#pragma once
// Small self-contained animators placed on world objects and HUD pieces in the editor: the idle coin, the
// pop-in of a newly unlocked model, a text following a character, a world canvas that vanishes, endless
// turns and a wiggle, the objective arrow, and the trigger that opens a fridge door while someone is near.

#include <vector>

#include "game/mart/SharedTypes.h"
#include "platform/core/Engine.h"
#include "platform/motion/Tween.h"

class Animator;
class ParticleSystem;

// Bobs 1 unit up and down every second and turns about the world's vertical every 3 s, endlessly.
class CoinIdleController : public Component {
    PLUMBURY_COMPONENT(CoinIdleController, Component)
public:
    static constexpr double kBobSeconds = 1;
    static constexpr double kTurnSeconds = 3;

protected:
    void Start() override;
};

// The pop-in of a model that was just unlocked, with a pooled particle burst where it stands.
class ModelPlayParticle : public Component {
    PLUMBURY_COMPONENT(ModelPlayParticle, Component)
public:
    static constexpr double kPopSeconds = 0.25;

    Handle<ParticleSystem> debugPS;  // the particle system last played

    // Scale 0, then back to the model's own scale after `delay`; the particle plays as the pop starts
    // (none for Particletype::None). The model's scale is the one it had before its first pop-in, so a
    // second call during a pop still ends at full size.
    void AnimateModelWithDelay(Particletype particleType, float delay);

private:
    bool hasOriginalScale_ = false;
    Vec3 originalScale_{1, 1, 1};
    TweenHandle pop_;
};

// Keeps its object at the followed transform's world position every frame.
class UpgradeTextAnim : public Component {
    PLUMBURY_COMPONENT(UpgradeTextAnim, Component)
public:
    Handle<Animator> animator;  // fetched at creation
    Handle<GameObject> followTransform;

    void SetFollow(Transform& target) { followTransform = Handle<GameObject>(&target.gameObject()); }

protected:
    void Awake() override;
    void Update() override;
};

// A world canvas that shrinks to nothing 1 s after it starts (delayed call "DisableCanvas").
class WorldCanvasCPIOnly : public Component {
    PLUMBURY_COMPONENT(WorldCanvasCPIOnly, Component)
public:
    static void RegisterMethods(MethodTable& t);
    void DisableCanvas();

protected:
    void Start() override;
};

// An endless turn about the local vertical: `direction` x 360 degrees per `duration` seconds.
class Rotating : public Component {
    PLUMBURY_COMPONENT(Rotating, Component)
public:
    float duration = 5;  // seconds per turn
    int direction = 1;   // +1 or -1

    void Fields(FieldVisitor& v) override;

protected:
    void Start() override;
    // The local axis it turns about.
    virtual Vec3 Axis() const { return {0, 1, 0}; }
};

// The same turn about the local Z axis, for HUD pieces.
class RotatingUI : public Rotating {
    PLUMBURY_COMPONENT(RotatingUI, Rotating)

protected:
    Vec3 Axis() const override { return {0, 0, 1}; }
};

// Tilted 10 degrees about Z once, then swings 20 degrees about its local vertical and back, endlessly.
class Wiggle : public Component {
    PLUMBURY_COMPONENT(Wiggle, Component)
public:
    float duration = 0.15f;  // seconds per swing

    void Fields(FieldVisitor& v) override;

protected:
    void Start() override;
};

// A marker without behaviour.
class PulsatingUI : public Component {
    PLUMBURY_COMPONENT(PulsatingUI, Component)
};

// The arrow over the player that points at the current objective; full size at 15 units or more,
// shrinking as the objective nears.
class ObjectiveRadarController : public Component {
    PLUMBURY_COMPONENT(ObjectiveRadarController, Component)
public:
    static constexpr float kFullSizeDistance = 15;

    Handle<GameObject> lookAtTransform;  // the objective
    float distance = 0;                  // last measured

    void SetLookAtTransform(Transform& target) { lookAtTransform = Handle<GameObject>(&target.gameObject()); }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
};

// The trigger in front of a fridge: the door opens while a player, customer or thief is inside and closes
// when the last one has gone. The fridge (the shelves' fridge controller) takes "OpenDoor" and "CloseDoor"
// as named calls. Who is inside is kept by collider, so a double enter counts once and one that was
// deactivated or destroyed inside (a pooled customer) no longer holds the door.
class FridgeRadarController : public Component {
    PLUMBURY_COMPONENT(FridgeRadarController, Component)
public:
    Handle<Component> shelfFridgeInstance;
    int numberOfPlayersOrCustomers = 0;

    void Fields(FieldVisitor& v) override;

protected:
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

private:
    static bool Counts(const Collider& other);
    void Prune();
    void Call(const char* method);

    std::vector<Handle<Collider>> inside_;
};
