#pragma once
// What the characters ask of classes they cannot name: the HUD hub and the map cards of the screens layer
// above, and characters of this layer built later (cashier desks, thief radar, the customer director).
// Each interface is mixed into the class named in its comment; the characters find it on the object that
// class registered with GameManager (LinkOf in game/mart/MartLinks.h) or on a handle set in the scene,
// and skip the call when nothing implements it.

#include "game/mart/MartLinks.h"
#include "platform/core/Engine.h"

class JoystickInput;

// The HUD hub (CanvasManager) as the player and the camera rig use it: joysticks, counters, bursts and
// the menus the characters open. Game rules call these and never draw themselves.
class CharacterHudLink {
public:
    virtual ~CharacterHudLink() = default;

    // Joysticks
    // The two joysticks of the HUD (their Joystick components); the preference picks one.
    virtual JoystickInput* GetFixedJoystick() = 0;
    virtual JoystickInput* GetDynamicJoystick() = 0;
    virtual void TurnOffJoystickTutorial() = 0;

    // Counters. The texts show the value given at once; count-ups are the characters' tweens, which write
    // each step through these.
    virtual void SetCashText(int cash) = 0;
    virtual void SetCouponText(int coupons) = 0;
    // The cash counter shakes while the player stands on an unlock mat with no cash.
    virtual void ShakingCash() = 0;
    virtual void StopShakingCash() = 0;
    virtual void PulsatingCash() = 0;
    virtual void StopPulsatingCash() = 0;
    virtual void ShowCouponCounter() = 0;
    virtual void PulsatingCoupon() = 0;
    virtual void StopPulsatingCoupon() = 0;
    virtual void ShowCashExplosion() = 0;
    virtual void ShowCouponExplosion() = 0;
    // The XP bar without animation: progressTo and requirement in XP, progress 0 to 1, the rank shown.
    virtual void UpdateXpBarNoAnim(int progressTo, int requirement, float progress, int level) = 0;

    // Menus and buttons
    // The mart card of the map marker the van touches (the marker's object carries the card's data).
    virtual void ShowMartMenu(GameObject& marker) = 0;
    virtual void HideMartMenu() = 0;
    // The one-time trash-bin hint.
    virtual void ShowHintMenuScreen() = 0;
    virtual void ShowUpgradeButtonAndArrow(bool show) = 0;
    virtual void StopAnimatingUpgradeButton() = 0;
    // The seasonal event buttons become available (the first mart's van).
    virtual void UnlockEvent() = 0;
    // The main HUD buttons come back after the camera has shown something.
    virtual void ShowMasterButtons() = 0;
};

// A radar arrow over the player: the thief radar (ThiefRadarController) and the tutorial's objective
// arrow (ObjectiveRadarController). It is shown and hidden by activating its object.
class RadarLink {
public:
    virtual ~RadarLink() = default;
    virtual void StartTracking(Transform& target) = 0;
};

// The hat and skin managers (HatManager, SkinManager), app-wide: they put the chosen hat or skin on the
// character's meshes.
class HatPreferenceLink {
public:
    virtual ~HatPreferenceLink() = default;
    virtual void AssignHatPreference(GameObject& hatMesh) = 0;
};

class SkinPreferenceLink {
public:
    virtual ~SkinPreferenceLink() = default;
    virtual void AssignSkinPreference(GameObject& skinnedMesh) = 0;
};

// The customer director (CustomerManager): the thief of the running visit.
class ThiefSourceLink {
public:
    virtual ~ThiefSourceLink() = default;
    // thiefTemp: the thief now in the mart, or null.
    virtual Transform* CurrentThief() const = 0;
};
