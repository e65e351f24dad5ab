/*
 * Shows one catalogue item and turns a press into a request to the customise screen. SetHolder
 * sets the cell up from the item's state, and the smaller methods then adjust parts of it. The
 * cell keeps its own copy of the unlock state and cost type, and a press is decided from that
 * copy, so it has to be kept up to date.
 */
#include "game/hud/CosmeticHolderController.h"

#include "game/hud/CustomiseScreenController.h"
#include "game/mart/GameManager.h"
#include "game/mart/SoundManager.h"
#include "game/people/PlayerHumanController.h"
#include "platform/core/Text.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

PLUMBURY_REGISTER_COMPONENT(CosmeticHolderController)
PLUMBURY_REGISTER_COMPONENT(HatHolderController)
PLUMBURY_REGISTER_COMPONENT(SkinHolderController)

namespace {
void Show(const Handle<GameObject>& obj, bool shown) {
    if (GameObject* o = obj.Get()) o->SetActive(shown);
}
bool HoldsCoupons() {
    GameManager* gm = GameManager::instance.Get();
    PlayerHumanController* player = gm ? gm->playerHumanInstance.Get() : nullptr;
    // Counts as no coupons while there is no game manager or player.
    return player && player->GetCouponAmount() > 0;
}
}  // namespace

void CosmeticHolderController::Fields(FieldVisitor& v) {
    v("priceTMP", priceTMP);
    v("adsCostTMP", adsCostTMP);
    v("itemImage", itemImage);
    v("selectedObj", selectedObj);
    v("adsObj", adsObj);
    v("adObj", adObj);
    v("couponObj", couponObj);
    v("priceHolderObj", priceHolderObj);
    v("adsLoadingHolderObj", adsLoadingHolderObj);
    v("myButton", myButton);
}

void CosmeticHolderController::RegisterMethods(MethodTable& t) {
    t.Bind("OnPressedButton", &CosmeticHolderController::OnPressedButton);
}

void CosmeticHolderController::SetHolder(bool unlocked, bool preferred, int cashCost, int adCost, int currentAdCost,
                                         HatCostType type) {
    isUnlocked = unlocked;
    costType = type;
    // Both price displays go off first, so a cell that is set up again shows nothing of its former
    // cost type.
    Show(adsObj, false);
    Show(priceHolderObj, false);
    if (!unlocked) {
        if (type == HatCostType::Cash) {
            Show(priceHolderObj, true);
            if (Label* l = priceTMP.Get()) l->SetText(Format("{0}", cashCost));
        } else if (type == HatCostType::Ads) {
            Show(adsObj, true);
            UpdateCurrentAds(currentAdCost, adCost);
        } else if (type == HatCostType::Special) {
            if (Image* img = itemImage.Get()) img->color = Color(0, 0, 0, 1);
        }
    }
    // Runs after the price branches because a worn item hides its price. The lines below then have
    // the last word: a locked item never shows the worn marker, even when preferred is true.
    SetPref(preferred);
    if (unlocked) Show(priceHolderObj, false);
    else Show(selectedObj, false);
}

void CosmeticHolderController::SetPref(bool preferred) {
    isPreferred = preferred;
    Show(selectedObj, preferred);
    // Clearing the preference does not bring a price back; that takes another SetHolder call.
    if (preferred) {
        Show(adsObj, false);
        Show(priceHolderObj, false);
    }
}

void CosmeticHolderController::MarkUnlocked() {
    isUnlocked = true;
    Show(adsObj, false);
    Show(priceHolderObj, false);
    // AdsIsAvailable ignores unlocked cells, so a loading cover or disabled button it left behind
    // has to be undone here.
    Show(adsLoadingHolderObj, false);
    if (Image* img = itemImage.Get()) img->color = Color::White();
    if (Button* b = myButton.Get()) b->interactable = true;
}

void CosmeticHolderController::AdsIsAvailable(bool available) {
    // Without this check, a lack of videos would also disable cells that are owned or sold for
    // cash.
    if (isUnlocked || costType != HatCostType::Ads) return;
    if (Button* b = myButton.Get()) b->interactable = available;
    Show(adsLoadingHolderObj, !available);
}

void CosmeticHolderController::UpdateCurrentAds(int watched, int needed) {
    // The coupon icon takes the place of the video icon, while the count, such as "1/3", reads the
    // same for both.
    const bool coupons = HoldsCoupons();
    Show(couponObj, coupons);
    Show(adObj, !coupons);
    if (Label* l = adsCostTMP.Get()) l->SetText(Format("{0}/{1}", watched, needed));
}

void CosmeticHolderController::OnPressedButton() {
    SoundManager::PlayTapSfx();
    CustomiseScreenController* screen = customiseScreenInstance.Get();
    if (!screen) return;
    const bool hat = Kind() == AdsType::HatAds;
    // Tested before the cost type, because a bought item keeps costType Cash and would otherwise
    // be offered for sale again. A locked Special item matches no branch, so its press only plays
    // the tap sound.
    if (isUnlocked) {
        if (hat) screen->SetPreferredHat(index);
        else screen->SetPreferredSkin(index);
    } else if (costType == HatCostType::Ads) {
        if (hat) screen->WatchAds(index);
        else screen->SkinWatchAds(index);
    } else if (costType == HatCostType::Cash) {
        // The cell changes only when the purchase returns true. The video branch above leaves the
        // cell as it is.
        if (hat ? screen->TryingToBuyHat(index) : screen->TryingToBuySkin(index)) MarkUnlocked();
    }
}
