/*
 * Drives one event button from two preference flags and an end date. Awake turns the scene type
 * into the flag names, and the later methods take an empty name to mean no event. OnEnable
 * measures the time left, Update counts it down by frame time, and both pass through WriteTimer,
 * which touches the label only when the whole second changes.
 */
#include "game/hud/EventMenuButton.h"

#include <cmath>

#include "game/hud/CountdownText.h"
#include "game/mart/TimeManager.h"
#include "platform/core/Log.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/Label.h"

PLUMBURY_REGISTER_COMPONENT(EventMenuButton)

EventFlags EventMenuButton::FlagsOf(MySceneType eventScene) {
    switch (eventScene) {
        case MySceneType::ValScene: return {"HasSeenValentineMenu23", "ValScene"};
        case MySceneType::EasScene: return {"HasSeenEasterMenu", "EasScene"};
        case MySceneType::HalScene: return {"HasSeenHalMenu", "HalScene"};
        case MySceneType::ChristmasScene: return {"HasSeenChristMenu", "ChristScene"};
        case MySceneType::CNYScene: return {"HasSeenCNYMenu", "CNYScene"};
        case MySceneType::AnnivScene: return {"HasSeenAnnivMenu", "AnnivScene"};
        // Any other scene gets the struct's empty strings, which callers test for before they
        // touch a preference.
        default: return {};
    }
}

void EventMenuButton::Fields(FieldVisitor& v) {
    MyMenuButton::Fields(v);
    v("timerTMP", timerTMP);
    v("padlockObj", padlockObj);
    v("endDateString", endDateString);
    v("eventSceneType", eventSceneType);
}

void EventMenuButton::Awake() {
    const EventFlags flags = FlagsOf(eventSceneType);
    hasSeenEventName = flags.seen;
    unlockEventName = flags.unlock;
    if (hasSeenEventName.empty()) Log::Error("EventMenuButton \"" + Name() + "\": " + EnumName(eventSceneType) + " is no event");
}

void EventMenuButton::Start() {
    if (IsEventUnlocked())
        if (GameObject* lock = padlockObj.Get()) lock->SetActive(false);
    UpdateNotifButton();
}

bool EventMenuButton::IsEventUnlocked() const {
    return !unlockEventName.empty() && Prefs::Instance().GetFlag(unlockEventName, false);
}

void EventMenuButton::UnlockEvent() {
    if (unlockEventName.empty()) return;
    Prefs& prefs = Prefs::Instance();
    // The first unlock makes the badge show until the menu is seen.
    if (!prefs.GetFlag(unlockEventName, false)) prefs.SetFlag(hasSeenEventName, false);
    prefs.SetFlag(unlockEventName, true);
    if (GameObject* lock = padlockObj.Get()) lock->SetActive(false);
    UpdateNotifButton();
}

void EventMenuButton::UpdateNotifButton() {
    // Only a set seen flag turns the badge off, so a button without an event keeps it on.
    if (!hasSeenEventName.empty() && Prefs::Instance().GetFlag(hasSeenEventName, false)) TurnOffNotif();
    else TurnOnNotif();
}

double EventMenuButton::GetRemainingTimer() const {
    const auto end = DateTime::Parse(endDateString, kDatePattern);
    if (!end) return 0;
    // A date already past gives a negative number and an unreadable one gives 0; Update takes both
    // as ended.
    return std::trunc(end->SecondsSince(TimeManager::Now()));
}

void EventMenuButton::OnEnable() { RefreshShown(); }

void EventMenuButton::RefreshShown() {
    if (!DateTime::Parse(endDateString, kDatePattern))
        Log::Warning("EventMenuButton \"" + Name() + "\": unreadable end date " + endDateString);
    timeRemainingInSeconds = GetRemainingTimer();
    // WriteTimer never computes a value below 0, so -1 matches nothing and forces the next write.
    previousSeconds = -1;
    // The limit is one second over seven days (604800), so a countdown of exactly a week already
    // shows.
    if (Label* label = timerTMP.Get()) label->gameObject().SetActive(timeRemainingInSeconds < kLastWeekSeconds);
    WriteTimer();
}

void EventMenuButton::Update() {
    if (timeRemainingInSeconds <= 0) {
        if (GameObject* holder = gameObject().Parent()) holder->SetActive(false);
        else gameObject().SetActive(false);
        return;
    }
    timeRemainingInSeconds -= Time::DeltaTime();
    WriteTimer();
}

void EventMenuButton::WriteTimer() {
    // Whole seconds rounded up, so the text changes as each second begins.
    const long long whole = static_cast<long long>(std::ceil(std::max(timeRemainingInSeconds, 0.0)));
    // With 59.2 s left the text stands for 60, and it is written again only once the time falls to
    // 59.0.
    if (whole == previousSeconds) return;
    previousSeconds = whole;
    Label* label = timerTMP.Get();
    if (!label) return;
    label->SetText(CountdownText::Short(whole));
}
