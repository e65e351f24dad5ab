#pragma once
// One seasonal event's menu: goals of the form "sell N goods of one kind", counted over the whole game,
// each with prizes paid once; the time left; and the trip to the event mart. Claims are kept in
// "Event.es3" under the menu's save key, written before any prize is paid; a claim whose prizes were not
// all paid (the game was killed in between) is paid the next time the menu is made.

#include <string>
#include <vector>

#include "game/hud/MenuController.h"
#include "game/hud/PrizeHolderController.h"
#include "game/mart/SceneTypes.h"
#include "game/mart/SharedTypes.h"
#include "platform/core/Engine.h"

class EventMenuButton;
class Label;
class PlayerHumanController;

class EventMenuController : public MenuController {
    PLUMBURY_COMPONENT(EventMenuController, MenuController)
public:
    static constexpr float kPrizeStagger = 1.5f;  // seconds between the count-ups of one claim's prizes

    Handle<EventMenuButton> eventMenuButton;  // found by the event when the menu shows
    MySceneType eventSceneType = MySceneType::ValScene;
    std::vector<Handle<PrizeHolderController>> prizeHolderList;
    std::vector<MyObjectType> objectTypeList;
    std::vector<int> goalList;
    std::vector<int> claimed;  // saved: 1 once row i is claimed
    std::vector<PrizeType> prizeTypes;  // the menu's own prize of a row without prizes of its own
    std::vector<int> cashPrize;
    Handle<GameObject> goToEventButtonObj;
    Handle<GameObject> infoMilkObj;  // the hint shown while the trip is not open yet
    double timeRemainingInSeconds = 0;
    long long previousSeconds = -1;
    std::string saveKeyName = "Val2022";
    std::string endDateString = "2022/03/05";
    std::string saveFileName = "Event.es3";
    Handle<Label> countdownTimerTMP;

    void Fields(FieldVisitor& v) override;
    static void RegisterMethods(MethodTable& t);
    // The saved record.
    void RecordFields(FieldVisitor& v) { v("claimed", claimed); }

    // Showing
    void ShowMenu() override;
    void UpdateButtons();
    void UpdateProgress();
    void UpdateTimer();
    // Seconds to the end date by the device's clock.
    double GetRemainingTimer() const;
    // Whether row `index` has reached its goal (a goal of 0 or less never does).
    bool IsReached(int index) const;

    // Saving
    virtual void LoadData();
    bool SaveGame();

    // Buttons
    void OnPressCloseButton();
    void OnPressGoToEventButton();
    // A row's claim: recorded and saved first, then paid; a second press or an unreached goal does nothing.
    void ClaimRow(int index);

    // Prizes
    void UnlockHat(PrizeType inputPrizeType);

protected:
    void Awake() override;
    void Update() override;

private:
    // Pays what row `index` gives that has no receipt yet.
    void PayRow(int index);
    void PayPrize(PlayerHumanController* player, PrizeType type, int amount, float delay, const std::string& receipt);
    std::string Receipt(int row, int prize) const;
    bool KeepsRowFlags() const;
    void WriteTimer();
};
