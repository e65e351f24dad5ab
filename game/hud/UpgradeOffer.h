#pragma once
// What one upgrade button of the upgrade menu shows: the level line, the price and which of its ways to
// pay are offered (cash, or at every second level a coupon or a rewarded video instead). Worker, player
// and machine buttons share the rule; UpgradeOffer::For decides it from what the button reads, and Apply
// puts it on the widgets, so the rule is tested without a menu.

#include <string>

#include "platform/core/Engine.h"

class Button;
class Label;

enum class WorkerUpgradeType { Stack, Speed };
PLUMBURY_ENUM_NAMES(WorkerUpgradeType, "Stack", "Speed");
enum class FactoryUpgradeType { Stack, Speed };
PLUMBURY_ENUM_NAMES(FactoryUpgradeType, "Stack", "Speed");

struct UpgradeOffer {
    // A station's price query gives this when no level is left; only that answer counts as maxed, so a
    // real price of any size is still offered.
    static constexpr int kNoUpgradeLeft = 99999999;

    struct Input {
        bool factory = false;      // a machine or pen button (the alternative only for speed)
        bool speed = false;        // the speed button, else the stack button
        bool unlocked = false;
        int level = 0;             // the current level of this button's kind, from 0
        int price = 0;             // the station's price for the next level
        bool hasCouponButton = false;
        int coupons = 0;
        int cash = 0;
        bool moreAds = false;      // the A/B group in which cash is always offered
    };

    // The level line: "Stack - Lvl.{0}" or "Speed - Lvl.{0}" translated and filled with level + 1; "???"
    // on a locked carrier, empty on a locked station.
    std::string line;
    std::string priceText;  // the price as a plain number, empty when maxed or locked
    bool cashShown = false;
    bool cashClickable = false;
    bool videoShown = false;
    bool couponShown = false;
    bool fullyUpgraded = false;
    // The button follows the coupon count ("PlayerCoupon") so that the coupon and video buttons swap.
    bool followsCoupons = false;

    static UpgradeOffer For(const Input& in);
    static bool IsMaxed(int price) { return price >= kNoUpgradeLeft; }

    // The widgets of one button; any may be missing.
    struct Widgets {
        Handle<Label> descriptionTMP;
        Handle<Label> priceTMP;
        Handle<Button> upgradeButton;
        Handle<Button> adsButton;
        Handle<GameObject> couponButtonObj;
        Handle<GameObject> fullyUpgradedObj;
    };
    void Apply(const Widgets& w) const;
};
