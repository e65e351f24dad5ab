#pragma once
// The HUD button of one seasonal event: a padlock until the event is unlocked, a badge until its menu has
// been seen, a countdown to the event's end in its last week, and its holder gone once the event ends.

#include <string>

#include "game/hud/MyMenuButton.h"
#include "game/mart/SceneTypes.h"
#include "platform/core/Engine.h"

class Label;

// The two preference flags of an event, by its scene.
struct EventFlags {
    const char* seen = "";
    const char* unlock = "";
};

class EventMenuButton : public MyMenuButton {
    PLUMBURY_COMPONENT(EventMenuButton, MyMenuButton)
public:
    static constexpr const char* kDatePattern = "yyyy/MM/dd";
    static constexpr int kLastWeekSeconds = 604801;  // the countdown shows below this

    static EventFlags FlagsOf(MySceneType eventScene);

    Handle<Label> timerTMP;
    Handle<GameObject> padlockObj;
    std::string endDateString = "2023/01/15";  // 00:00 of that day
    MySceneType eventSceneType = MySceneType::ValScene;
    std::string hasSeenEventName, unlockEventName;

    double timeRemainingInSeconds = 0;
    long long previousSeconds = -1;

    void Fields(FieldVisitor& v) override;

    void UpdateNotifButton() override;
    void UnlockEvent() override;
    bool IsEventUnlocked() const;
    // Seconds to the end date by the game's clock (the network time when it can be used).
    double GetRemainingTimer() const;
    virtual int GetRemainingStartTimer() const { return -1; }
    // Recomputes the time left and whether the countdown shows.
    void RefreshShown();

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void Update() override;

private:
    void WriteTimer();
};
