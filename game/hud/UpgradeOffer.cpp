#include "game/hud/UpgradeOffer.h"

#include "platform/core/Text.h"
#include "platform/services/Localization.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

UpgradeOffer UpgradeOffer::For(const Input& in) {
    UpgradeOffer o;
    if (!in.unlocked) {
        // A locked station offers nothing, so no video or coupon can upgrade what the player has not bought.
        o.line = in.factory ? "" : "???";
        return o;
    }
    const std::string term = in.speed ? "Speed - Lvl.{0}" : "Stack - Lvl.{0}";
    o.line = Format(Localization::Instance().Translate(term), in.level + 1);
    o.cashShown = true;
    o.cashClickable = true;
    // Every second level may be bought another way; a machine's stack never.
    const bool alternative = (!in.factory || in.speed) && in.level % 2 == 1;
    if (alternative) {
        if (in.hasCouponButton && in.coupons >= 1) o.couponShown = true;
        else o.videoShown = true;
        o.followsCoupons = true;
        if (!in.moreAds) o.cashShown = false;
    }
    if (IsMaxed(in.price)) {
        o.cashShown = o.videoShown = o.couponShown = false;
        o.fullyUpgraded = true;
        return o;
    }
    o.priceText = std::to_string(in.price);
    if (in.moreAds) {
        o.followsCoupons = true;
        // In this group cash is always offered, greyed when short, and the alternative stands in then.
        o.cashShown = true;
        if (in.cash >= in.price) {
            o.cashClickable = true;
            o.couponShown = o.videoShown = false;
        } else {
            o.cashClickable = false;
            const bool coupon = in.hasCouponButton && in.coupons >= 1;
            o.couponShown = coupon;
            o.videoShown = !coupon;
        }
    }
    return o;
}

void UpgradeOffer::Apply(const Widgets& w) const {
    if (Label* l = w.descriptionTMP.Get()) l->SetText(line);
    if (Label* l = w.priceTMP.Get(); l && !priceText.empty()) l->SetText(priceText);
    if (Button* b = w.upgradeButton.Get()) {
        b->gameObject().SetActive(cashShown);
        b->interactable = cashClickable;
    }
    if (Button* b = w.adsButton.Get()) {
        b->gameObject().SetActive(videoShown);
        b->interactable = videoShown;
    }
    if (GameObject* c = w.couponButtonObj.Get()) c->SetActive(couponShown);
    if (GameObject* f = w.fullyUpgradedObj.Get()) f->SetActive(fullyUpgraded);
}
