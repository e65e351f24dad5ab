/*
 * Starts the app and answers the game's static calls from one surviving instance. Awake claims the
 * instance, copies stored preferences into its fields and begins the first scene load; Start fills
 * in what is left. After that the vibration and notification flags are read from the instance, or
 * from preferences when there is none, and a change goes to both so that the two agree. Haptics
 * pass the vibration flag before they reach the device, and analytics calls gather scene and
 * player details at the moment of sending.
 */
#include "game/mart/GameSingleton.h"

#include <map>
#include <vector>

#include "game/mart/LoadingScreenController.h"
#include "game/mart/PersistentSingleton.h"
#include "game/mart/GameManager.h"
#include "game/people/PlayerHumanController.h"
#include "game/mart/StartOrder.h"
#include "game/mart/TimeManager.h"
#include "platform/services/Analytics.h"
#include "platform/services/Device.h"
#include "platform/services/Localization.h"
#include "platform/core/Log.h"
#include "platform/services/Notifications.h"
#include "platform/storage/Prefs.h"
#include "platform/services/PublisherSdk.h"
#include "platform/core/Text.h"
#include "platform/motion/Tween.h"

PLUMBURY_REGISTER_COMPONENT(GameSingleton)

namespace {

constexpr const char* kVibratePref = "VibratePref";
constexpr const char* kNotificationPref = "ShouldSendNotification";
constexpr const char* kVersionPref = "StartPlayingFromVersion";
constexpr const char* kLastSceneIndexPref = "LastSceneIndex_V15";
// Players who saw the Valentine event before versions were recorded started on this one.
constexpr const char* kValEventVersion = "1.5.5";

std::string ActiveSceneName() { return Engine::HasCurrent() ? Engine::Current().ActiveScene().Name() : ""; }

// -1 stands for no running engine; callers test for a negative index before they use it as a scene
// type.
int ActiveSceneIndex() { return Engine::HasCurrent() ? Engine::Current().ActiveScene().BuildIndex() : -1; }

}  // namespace

void GameSingleton::Fields(FieldVisitor& v) { v("loadinScreenInstance", loadinScreenInstance); }

// ---------------------------------------------------------------- App start

void GameSingleton::Awake() {
    Time::SetTargetFrameRate(60);
    _shouldShowLoginPopup = true;
    // A second instance stops here, so it neither starts another load nor touches the stored
    // version. The frame rate above is set either way.
    if (!PersistentSingleton::Claim(_instance, *this)) return;
    ApplyStartOrder(Engine::Current());
    Device::Instance().SetKeepScreenAwake(true);
    // Read here and not in Start, so the flag already holds the player's choice when other
    // components ask during their own Start.
    _isVibrateOn = Prefs::Instance().GetFlag(kVibratePref, true);
    Localization::Instance().SetLanguage("en");
    TimeManager::InitializeTime();
    // This only starts the screen's routine, which waits before it loads anything, so the version
    // below is settled before a mart can appear.
    LoadSceneNormally();

    Prefs& prefs = Prefs::Instance();
    // The stored version wins, which keeps the first one through later app updates. Without it, a
    // player with the event flag gets the fixed older version, and anyone else gets the running
    // app's version. Both of those are stored at once, so the choice is made a single time per
    // install.
    if (prefs.HasKey(kVersionPref)) {
        versionPlayedFrom = prefs.GetString(kVersionPref);
    } else if (prefs.GetFlag("HasSeenValEvent", false)) {
        versionPlayedFrom = kValEventVersion;
        prefs.SetString(kVersionPref, versionPlayedFrom);
    } else {
        versionPlayedFrom = std::string(Device::AppVersion());
        prefs.SetString(kVersionPref, versionPlayedFrom);
    }
}

void GameSingleton::Start() {
    // Until this runs the field holds its default, false. Arming the reminders earlier is not
    // lost, because that also writes the preference read here.
    _shouldSendNotifications = Prefs::Instance().GetFlag(kNotificationPref, false);
    Tween::SetCapacity(250, 125);
}

void GameSingleton::LoadSceneNormally() {
    Log::Info("trying to load scene normally");
    LoadingScreenController* screen = loadinScreenInstance.Get();
    // With no live screen nothing is loaded; AdoptLoadingScreen calls this again once a new screen
    // turns up.
    if (!screen) return;
    // The stored index needs no check here, as the screen brings it into range: 0 or less becomes
    // the first mart, and one past the build's end becomes the last scene. Passing false keeps the
    // longer wait and holds activation back until the SDK is ready.
    screen->LoadSceneWithIndex(Prefs::Instance().GetInt(kLastSceneIndexPref, 1), false);
}

void GameSingleton::AdoptLoadingScreen(LoadingScreenController& screen) {
    // The handle must be replaced before the load starts, because LoadSceneNormally takes its
    // screen from it.
    loadinScreenInstance = Handle<LoadingScreenController>(&screen);
    LoadSceneNormally();
}

std::string GameSingleton::VersionPlayedFrom() {
    if (const GameSingleton* g = Instance()) return g->versionPlayedFrom;
    // Without an instance nothing has settled the version in this run, so this gives only what an
    // earlier run stored.
    return Prefs::Instance().GetString(kVersionPref);
}

bool GameSingleton::ShouldShowLoginPopUp() {
    const GameSingleton* g = Instance();
    // Without an instance the answer is no, so a mart run alone does not show the popup.
    return g && g->_shouldShowLoginPopup;
}

void GameSingleton::HasShownLoginPopUp() {
    // Kept in memory only, so the next app start shows the popup again.
    if (GameSingleton* g = Instance()) g->_shouldShowLoginPopup = false;
}

// ---------------------------------------------------------------- Booster timers

#define PLUMBURY_BOOSTER_TIMER(Name, field)                                                  \
    void GameSingleton::Set##Name##BoosterRemainingTimer(float seconds) {                    \
        if (GameSingleton* g = Instance()) g->field = seconds;                               \
    }                                                                                        \
    float GameSingleton::Get##Name##BoosterRemainingTimer() {                                \
        const GameSingleton* g = Instance();                                                 \
        return g ? g->field : 0.0f;                                                          \
    }

// Each line defines a setter and a getter over one field. The timers have no preference behind
// them: without an instance a set is dropped and a get returns 0. Nothing here counts them down;
// the value stays as last set.
PLUMBURY_BOOSTER_TIMER(Worker, _workerBoosterRemainingTimer)
PLUMBURY_BOOSTER_TIMER(Customer, _customerBoosterRemainingTimer)
PLUMBURY_BOOSTER_TIMER(Player, _playerBoosterRemainingTimer)
PLUMBURY_BOOSTER_TIMER(Machine, _machineBoosterRemainingTimer)
PLUMBURY_BOOSTER_TIMER(CashRev, _cashRevBoosterRemainingTimer)

#undef PLUMBURY_BOOSTER_TIMER

// ---------------------------------------------------------------- Analytics

void GameSingleton::SubmitDesignEvent(std::string_view eventName, std::string_view p1, std::string_view p2,
                                      std::string_view p3, std::string_view p4) {
    // An event sent while no mart runs (the loading scene, a scene switch) has no player to read.
    const GameManager* gm = GameManager::instance.Get();
    const PlayerHumanController* player = gm ? gm->playerHumanInstance.Get() : nullptr;
    // With no active engine the index is negative and the scene field is sent empty, not cast to a
    // scene type that does not exist.
    const int index = ActiveSceneIndex();
    const std::string sceneType = index >= 0 ? EnumName(static_cast<MySceneType>(index)) : "";
    // The fields are positional: the caller's four come first, empty ones included, so the five
    // added here keep their places however few the caller gives.
    PublisherSdk::Instance().SubmitDesignEvent(
        eventName, {std::string(p1), std::string(p2), std::string(p3), std::string(p4),
                    std::to_string(player ? player->Wallet().cashAmount : 0), sceneType,
                    std::to_string(player ? player->Record().numberOfProgressedLevel : 0),
                    std::to_string(player ? player->Wallet().lifeTimeCashAmount : 0),
                    std::to_string(player ? player->Wallet().couponAmount : 0)});
}

void GameSingleton::SubmitFailSaveProgress(std::string_view title, std::string_view reason) {
    // Sent at full width with the reason first and the other fields empty.
    std::vector<std::string> fields(PublisherSdk::kMaxDesignFields);
    fields[0] = std::string(reason);
    PublisherSdk::Instance().SubmitDesignEvent(title, fields);
}

void GameSingleton::SubmitGAProgressionStart(std::string_view category, int level) {
    PublisherSdk::Instance().LevelStarted(level, {});
    Analytics::Instance().AddProgressionEvent(ProgressionStatus::Start,
                                              {ActiveSceneName(), std::string(category), std::to_string(level)});
}

void GameSingleton::SubmitGAProgressionCompleted(std::string_view category, int level) {
    const std::map<std::string, std::string> params{{"af_level", std::to_string(level)}};
    Analytics& analytics = Analytics::Instance();
    analytics.TrackAttributionEvent("af_level_achieved", params);
    // Level 35 sends both "af_level_achieved" and "af_level_achieved35"; levels 37 and 105 send
    // only the first. The level also travels as a parameter in both.
    if (level <= 100 && level % 5 == 0) {
        analytics.TrackAttributionEvent("af_level_achieved" + std::to_string(level), params);
    }
    analytics.AddProgressionEvent(ProgressionStatus::Complete,
                                  {ActiveSceneName(), std::string(category), std::to_string(level)});
}

void GameSingleton::SubmitGAProgressionFailed(std::string_view category, int level) {
    const std::string scene = ActiveSceneName();
    PublisherSdk::Instance().LevelFailed(level, Format("{0} {1}", scene, category), {});
    Analytics::Instance().AddProgressionEvent(ProgressionStatus::Fail,
                                              {scene, std::string(category), std::to_string(level)});
}

void GameSingleton::SubmitSaveKeyNameGAProgressionCompleted(std::string_view saveKeyName) {
    Analytics::Instance().AddProgressionEvent(ProgressionStatus::Complete,
                                              {"_NewSaveKeyName", ActiveSceneName(), std::string(saveKeyName)});
}

void GameSingleton::SubmitRollingOfferCompleted(std::string_view index) {
    Analytics::Instance().AddProgressionEvent(ProgressionStatus::Complete, {"RollingOffer", std::string(index)});
}

void GameSingleton::SubmitDAUStore(std::string_view storeName) {
    Analytics::Instance().AddProgressionEvent(ProgressionStatus::Start, {std::string(storeName)});
}

void GameSingleton::SubmitABMode() { Analytics::Instance().AddDesignEvent("AbModeUser"); }

// ---------------------------------------------------------------- Haptics

bool GameSingleton::IsVibrateOn() {
    if (const GameSingleton* g = Instance()) return g->_isVibrateOn;
    return Prefs::Instance().GetFlag(kVibratePref, true);
}

void GameSingleton::PlayPreset(HapticPreset preset) {
    // The flag is read at each call, so a change of the setting applies from the next haptic on.
    if (IsVibrateOn()) Haptics::Instance().PlayPreset(preset);
}

void GameSingleton::VibrateLight() { PlayPreset(HapticPreset::LightImpact); }
void GameSingleton::VibrateSuccess() { PlayPreset(HapticPreset::Success); }
void GameSingleton::VibrateMedium() { PlayPreset(HapticPreset::MediumImpact); }
void GameSingleton::VibrateHeavy() { PlayPreset(HapticPreset::HeavyImpact); }
void GameSingleton::VibrateSelectionChange() { PlayPreset(HapticPreset::Selection); }
void GameSingleton::VibrateGameOver() { PlayPreset(HapticPreset::Failure); }

void GameSingleton::PlayEmphasisedHaptic(float amplitude, float frequency) {
    if (IsVibrateOn()) Haptics::Instance().PlayEmphasis(amplitude, frequency);
}

void GameSingleton::PlayContinuousHaptic(float amplitude, float frequency, float duration) {
    if (IsVibrateOn()) Haptics::Instance().PlayConstant(amplitude, frequency, duration);
}

void GameSingleton::StopContinuousHaptic() {
    if (IsVibrateOn()) Haptics::Instance().Stop();
}

void GameSingleton::UpdateVibrate() { SetVibrateTo(!IsVibrateOn()); }

void GameSingleton::SetVibrateTo(bool on) {
    if (GameSingleton* g = Instance()) g->_isVibrateOn = on;
    // Flag and preference are both written before the confirming haptic, which asks IsVibrateOn
    // itself. Played any earlier, it would still see vibration off and stay silent.
    Prefs::Instance().SetFlag(kVibratePref, on);
    if (on) VibrateLight();
}

// ---------------------------------------------------------------- Notifications

bool GameSingleton::ShouldSendNotification() {
    if (const GameSingleton* g = Instance()) return g->_shouldSendNotifications;
    return Prefs::Instance().GetFlag(kNotificationPref, false);
}

void GameSingleton::ShouldStartSendingNotification() {
    if (GameSingleton* g = Instance()) g->_shouldSendNotifications = true;
    Prefs::Instance().SetFlag(kNotificationPref, true);
}

void GameSingleton::ScheduleNotifications() {
    // Clearing first keeps repeated calls from piling up: however often the app goes to the
    // background, one pair of reminders is pending.
    Notifications::Instance().CancelAll();
    // The upper bound is exclusive, so this gives 4, 5 or 6.
    const int customers = Random::Range(4, 7);
    const int index = ActiveSceneIndex();
    // No active scene is treated as index 0, the loading scene, which gets the default text in
    // ReminderBody.
    const auto scene = static_cast<MySceneType>(index < 0 ? 0 : index);
    RegisterNotification(kNotificationTitle, ReminderBody(scene, customers), 24, "channel_main", "channel_main_name");
    RegisterNotification(kNotificationTitle, "Your Mart income is ready. Collect it now", 3, "channel_managemenu",
                         "channel_managemenu_name");
}

void GameSingleton::RegisterNotification(std::string_view title, std::string_view body, int hours,
                                         std::string_view channelId, std::string_view channelName) {
    Notifications& notifications = Notifications::Instance();
    // The channel is created before the notification that names it, and again on every call, so
    // callers need no setup of their own.
    notifications.CreateChannel({std::string(channelId), std::string(channelName), NotificationImportance::Default,
                                 "Generic notifications"});
    // Hours become seconds, widened to 64 bits before multiplying: 24 gives 86400 and 3 gives
    // 10800.
    notifications.ScheduleIn(title, body, static_cast<int64_t>(hours) * 3600, channelId);
}

std::string GameSingleton::ReminderBody(MySceneType scene, int customers) {
    // The first mart's text, which also serves any scene without a case below. A new mart needs
    // its own case or it advertises these goods.
    const char* pattern = "{0} customers need your tomatoes and eggs";
    switch (scene) {
        case MySceneType::Store2: pattern = "{0} customers need your milk and coffee"; break;
        case MySceneType::Store3: pattern = "{0} customers need your orange juice and pizza"; break;
        case MySceneType::Store4: pattern = "{0} customers need your tea and honey"; break;
        case MySceneType::Store5: pattern = "{0} customers need your salad and burger"; break;
        case MySceneType::Store6: pattern = "{0} customers need your fish and rice"; break;
        case MySceneType::Store7: pattern = "{0} customers need your corn and meat"; break;
        case MySceneType::Store8: pattern = "{0} customers need your strawberries and bananas"; break;
        case MySceneType::Store9: pattern = "{0} customers need your water and sugar"; break;
        case MySceneType::Store10: pattern = "{0} customers need your sausage and tomato"; break;
        case MySceneType::Store11: pattern = "{0} customers need your sugar and candy"; break;
        case MySceneType::Store12: pattern = "{0} customers need your crab and prawn"; break;
        case MySceneType::Store13: pattern = "{0} customers need your cheese and olive"; break;
        case MySceneType::Store14: pattern = "{0} customers need your mushroom and bean"; break;
        default: break;
    }
    // Store3 with 5 customers gives "5 customers need your orange juice and pizza".
    return Format(pattern, customers);
}
