#pragma once
// What the foundation asks of classes in the layers above it (store, characters, screens), which build on
// it and so cannot be included here. Each interface is implemented by the class named in its comment; the
// foundation finds it on the object that class registered with GameManager (or, for app-wide ones, in the
// scene) and skips the call, with a warning, when nothing implements it.

#include "game/mart/SceneTypes.h"
#include "game/mart/SharedTypes.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"

class Camera;

// The HUD hub of the mart (CanvasManager).
class MartHudLink {
public:
    virtual ~MartHudLink() = default;
    virtual void ShowPauseButton() = 0;
    virtual void HidePauseButton() = 0;
    virtual void ShowCarousel() = 0;
    virtual void ShowWelcomeBackManageMenu() = 0;
    virtual void TurnOnJoystickTutorial() = 0;
};

// The player character (PlayerHumanController).
class MartPlayerLink {
public:
    virtual ~MartPlayerLink() = default;
    // Progress steps made in the first mart.
    virtual int GetMart1Completion() const = 0;
    // Leaves play for the 3D map, the van standing at `position`; and back.
    virtual void GoIntoMapMode(Vec3 position) = 0;
    virtual void GoIntoPlayMode() = 0;
};

// The camera rig (CameraController).
class MartCameraLink {
public:
    virtual ~MartCameraLink() = default;
    // The camera that world-space canvases face; null before the rig has one.
    virtual Camera* UiCamera() const = 0;
};

// The 3D city map (Map3DController, on the map template).
class MartMapLink {
public:
    virtual ~MartMapLink() = default;
    // Where the marker of that mart stands on the map.
    virtual Vec3 GetPositionForScene(MySceneType sceneType) const = 0;
};

// The app-wide goods catalogue (MyObjectManager), told of every mart start.
class GoodsCatalogueLink {
public:
    virtual ~GoodsCatalogueLink() = default;
    // A new scene has a new event bus: the catalogue subscribes its save again.
    virtual void NewSceneStartListeningToSaveAgain() = 0;
    virtual void SetCurrentScene(int sceneIndex) = 0;
};

// The mart's progress record (ProgressManager): the boosts that act on every station of a kind at once.
class MartBoostLink {
public:
    virtual ~MartBoostLink() = default;
    virtual void ActivateCashierBoostParticle(float duration) = 0;
    virtual void DeactivateCashierBoostParticle() = 0;
    virtual void SpeedUpAllFactoryBy(float amount, float duration) = 0;
    virtual void SpeedUpAllWorkersBy(float amount, float duration) = 0;
};

// A station that the mart-wide boosts act on: cashier desks (BoostCashier, ResumeToNormal), factories
// (SpeedUpFactoryBy), hired shelf workers, chefs and farmers (BoostSpeedBy) and hired cashiers
// (BoostWorkingSpeed). Each overrides the boosts it takes; the others do nothing. Durations in seconds of
// game time.
class MartBoostReceiver {
public:
    virtual ~MartBoostReceiver() = default;
    virtual void BoostCashier(float duration) {}
    virtual void ResumeToNormal() {}
    virtual void SpeedUpFactoryBy(float amount, float duration) {}
    virtual void BoostSpeedBy(float amount, float duration) {}
    virtual void BoostWorkingSpeed(float duration) {}
};

// A goods object handed out by the goods pools (MyObjectController).
class PooledGoods {
public:
    virtual ~PooledGoods() = default;
    // Back to a fresh good: tweens killed, mesh shown, not picked up, no slot or factory, original scale.
    virtual void ResetObjectForPooling() = 0;
    virtual void SetType(MyObjectType type) = 0;
    virtual MyObjectType GetObjectType() const = 0;
};

// A pooled object that is made ready again before each reuse: world billboards (CWRequirementController)
// and packing boxes (BoxController).
class PooledForNewUse {
public:
    virtual ~PooledForNewUse() = default;
    virtual void ResetForNewUse() = 0;
};

// The object of `handle` seen through interface L, or null when it is gone or does not implement L.
template <class L, class T>
L* LinkOf(const Handle<T>& handle) {
    return dynamic_cast<L*>(Object::Find(handle.Id()));
}
