#pragma once
// The test menu of the test mode ("ABMode"): forcing the A/B values for the next start, hiding the HUD,
// deleting the current mart's saves, and the cheats (cash, every mart unlocked, the event-mart panel, the
// rolling-offer and daily-spin resets, an extra day). The cheats work only in builds made for testing
// (PLUMBURY_TEST_CHEATS); in a shipped game the test password opens the menu without them.

#include <string>

#include "platform/core/Engine.h"

class ABMenuController : public Component {
    PLUMBURY_COMPONENT(ABMenuController, Component)
public:
    static constexpr bool kCheatsBuilt = PLUMBURY_TEST_CHEATS != 0;
    static constexpr int kCheatCash = 100000;
    static constexpr const char* kRelaunchText = "Relaunch Game to Test";

    // The integer preference this group's A/B buttons write: an A/B enumeration's name ("ABTutorial").
    std::string saveName = "Easter";

    void Fields(FieldVisitor& v) override;
    static void RegisterMethods(MethodTable& t);

    // A/B values: stored for the next start (read there only while "ABMode" is on).
    void OnPressABButton(int index);
    void OnPressTurnOffHUD();
    // Deletes the current mart's files for good: no cached copy, backup or later save brings them back.
    void OnPressDeleteMartSaveFile();
    void LoadLoadingScene();
    void OnPressCloseButton();
    void OnPressActivateAllBoosterButton() {}

    // Cheats; each does nothing (with a warning) in a build not made for testing.
    void OnPressCashButton();
    void OnPressUnlockAllMarts();
    void OnPressEventMartsButton();
    void OnPressResetDailySpins();
    void OnPressResetRollingOffer();
    void OnPressAddDay();  // read by the shop's daily reset
    static bool CheatsAllowed() { return kCheatsBuilt; }

private:
    void ShowRelaunch() const;
    bool Refused(const char* what) const;
};

// A button of the test menu that carries the value it stands for (clicks from content take no value).
class ABValueButton : public Component {
    PLUMBURY_COMPONENT(ABValueButton, Component)
public:
    Handle<ABMenuController> menu;
    int index = 0;

    void Fields(FieldVisitor& v) override;
    static void RegisterMethods(MethodTable& t);
    void OnPress();
};
