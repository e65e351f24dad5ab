#pragma once
// One goal row of an event menu: its progress bar and text, its claim button and claimed mark, and the
// prizes it gives on one claim (when it has none of its own, the menu's prize for its row is given).

#include <vector>

#include "platform/core/Engine.h"

class Button;
class EventMenuController;
class Image;
class Label;

// What a prize is. Hat_2 is the second hat of an event (only Christmas has one).
enum class PrizeType { Cash, Hat_1, Hat_2, Coupon };
PLUMBURY_ENUM_NAMES(PrizeType, "Cash", "Hat_1", "Hat_2", "Coupon");

class PrizeHolderController : public Component {
    PLUMBURY_COMPONENT(PrizeHolderController, Component)
public:
    int index = 0;
    Handle<EventMenuController> eventMenuInstance;
    Handle<Label> cashTMP;
    Handle<Button> claimButton;
    Handle<GameObject> claimedHolderObj;
    Handle<Image> progressImage;
    Handle<Label> progressTMP;
    std::vector<PrizeType> prizeTypes;
    std::vector<int> prizeAmount;

    void Fields(FieldVisitor& v) override;
    static void RegisterMethods(MethodTable& t);

    // A goal of 0 or less is a data error: the row never counts as reached.
    void UpdateProgress(int currentProgress, int goal);
    void UpdateClaimButton(bool claimed);
    void UpdateCash(int cashInput);
    void OnPressClaimButton();
};
