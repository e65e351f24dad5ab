#pragma once
// The app-wide state that outlives every scene load (the booster timers handed over by travel, the
// haptics and notification flags, the first version played), app start itself, and the wrappers through
// which the whole game reports analytics, plays haptics and schedules its reminders. A persistent
// singleton of the loading scene. The static operations act on the running instance; without one (a mart
// tested alone) they read and write the same preferences directly.

#include <string>
#include <string_view>

#include "game/mart/SceneTypes.h"
#include "platform/core/Engine.h"
#include "platform/services/Haptics.h"

class LoadingScreenController;

class GameSingleton : public Component {
    PLUMBURY_COMPONENT(GameSingleton, Component)
public:
    // Editor-set: the loading scene's screen.
    Handle<LoadingScreenController> loadinScreenInstance;

    void Fields(FieldVisitor& v) override;

    // The instance
    static GameSingleton* Instance() { return _instance.Get(); }

    // App start
    // Loads the last mart ("LastSceneIndex_V15", default the first mart) through the loading screen.
    void LoadSceneNormally();
    // A loading scene loaded again brings a new screen while this instance lives on: the screen takes the
    // destroyed one's place and this instance starts the load again.
    void AdoptLoadingScreen(LoadingScreenController& screen);
    // "StartPlayingFromVersion": the app version the player first played.
    static std::string VersionPlayedFrom();

    // Login carousel: shown once per run.
    static bool ShouldShowLoginPopUp();
    static void HasShownLoginPopUp();

    // Booster timers handed from one mart to the next by travel, seconds remaining (0 at app start).
    static void SetWorkerBoosterRemainingTimer(float seconds);
    static float GetWorkerBoosterRemainingTimer();
    static void SetCustomerBoosterRemainingTimer(float seconds);
    static float GetCustomerBoosterRemainingTimer();
    static void SetPlayerBoosterRemainingTimer(float seconds);
    static float GetPlayerBoosterRemainingTimer();
    static void SetMachineBoosterRemainingTimer(float seconds);
    static float GetMachineBoosterRemainingTimer();
    static void SetCashRevBoosterRemainingTimer(float seconds);
    static float GetCashRevBoosterRemainingTimer();

    // Analytics. Design events carry, after the caller's four parameters, the player's cash, the current
    // scene's MySceneType name, the progressed-level count, lifetime cash and coupons, read when sent
    // (zeros when the running mart has no player). "Scene name" below is the active scene's.
    static void SubmitDesignEvent(std::string_view eventName, std::string_view p1 = "", std::string_view p2 = "",
                                  std::string_view p3 = "", std::string_view p4 = "");
    // A design event named `title` with `reason` as its only field.
    static void SubmitFailSaveProgress(std::string_view title, std::string_view reason);
    // The publisher's level-started notice, then a start event: scene name, category, level.
    static void SubmitGAProgressionStart(std::string_view category, int level);
    // "af_level_achieved" (and "af_level_achieved<level>" for levels up to 100 that are multiples of 5),
    // then a complete event: scene name, category, level.
    static void SubmitGAProgressionCompleted(std::string_view category, int level);
    // The publisher's level-failed notice ("<scene> <category>"), then a fail event: scene name, category, level.
    static void SubmitGAProgressionFailed(std::string_view category, int level);
    // A complete event: "_NewSaveKeyName", scene name, the key.
    static void SubmitSaveKeyNameGAProgressionCompleted(std::string_view saveKeyName);
    // A complete event: "RollingOffer", the index.
    static void SubmitRollingOfferCompleted(std::string_view index);
    // A start event with the mart's name as its one level: a daily visit.
    static void SubmitDAUStore(std::string_view storeName);
    static void SubmitABMode();

    // Haptics: each plays only while vibration is on ("VibratePref", default on).
    static void VibrateLight();
    static void VibrateSuccess();
    static void VibrateMedium();
    static void VibrateHeavy();
    static void VibrateSelectionChange();
    static void VibrateGameOver();
    // Amplitude and frequency 0 to 1; duration in seconds.
    static void PlayEmphasisedHaptic(float amplitude, float frequency);
    static void PlayContinuousHaptic(float amplitude, float frequency, float duration);
    static void StopContinuousHaptic();
    static bool IsVibrateOn();
    // Toggles vibration and stores it; a light impact confirms switching it on.
    static void UpdateVibrate();
    // Sets vibration and stores it; a light impact confirms it when set on.
    static void SetVibrateTo(bool on);

    // Notifications
    // Armed ("ShouldSendNotification", default off): the reminders are refreshed whenever the app goes to
    // the background.
    static bool ShouldSendNotification();
    // Arms the reminders for good (the first machine, or the first mart's van).
    static void ShouldStartSendingNotification();
    // Cancels every displayed, pending and scheduled notification, then schedules the two reminders from
    // now: 24 h with the current mart's text and 4 to 6 customers, and 3 h for the idle income. The app's
    // background hook calls it when ShouldSendNotification().
    static void ScheduleNotifications();
    // Registers the channel (default importance, "Generic notifications"), then schedules one notification
    // `hours` from now on it.
    static void RegisterNotification(std::string_view title, std::string_view body, int hours,
                                     std::string_view channelId, std::string_view channelName);
    // The first reminder's text in `scene`, with `customers` in it.
    static std::string ReminderBody(MySceneType scene, int customers);

    static constexpr const char* kNotificationTitle = "My Plumbury";

protected:
    void Awake() override;
    void Start() override;

private:
    static void PlayPreset(HapticPreset preset);

    static inline Handle<GameSingleton> _instance;

    bool _isVibrateOn = true;
    std::string versionPlayedFrom;
    bool _shouldShowLoginPopup = true;
    float _workerBoosterRemainingTimer = 0;
    float _customerBoosterRemainingTimer = 0;
    float _playerBoosterRemainingTimer = 0;
    float _machineBoosterRemainingTimer = 0;
    float _cashRevBoosterRemainingTimer = 0;
    bool _shouldSendNotifications = false;
};
