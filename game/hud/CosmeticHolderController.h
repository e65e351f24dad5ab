#pragma once
// A cell of the customise screen's grids: the item's icon, the worn marker, and by the item's state its
// cash price, its "watched/needed" video count (with a coupon icon when the player holds coupons) or a
// black silhouette for an event prize. Hat and skin cells differ only in which catalogue they act on.

#include "game/hud/CosmeticTypes.h"
#include "platform/core/Engine.h"

class Button;
class CustomiseScreenController;
class Image;
class Label;

class CosmeticHolderController : public Component {
    PLUMBURY_COMPONENT(CosmeticHolderController, Component)
public:
    Handle<CustomiseScreenController> customiseScreenInstance;
    int index = 0;
    bool isUnlocked = false;
    bool isPreferred = false;
    Handle<Label> priceTMP;
    Handle<Label> adsCostTMP;
    Handle<Image> itemImage;
    Handle<GameObject> selectedObj, adsObj, adObj, couponObj, priceHolderObj, adsLoadingHolderObj;
    HatCostType costType = HatCostType::IsUnlocked;  // the same values for skins
    Handle<Button> myButton;

    void Fields(FieldVisitor& v) override;
    static void RegisterMethods(MethodTable& t);

    void SetHolder(bool unlocked, bool preferred, int cashCost, int adCost, int currentAdCost, HatCostType type);
    void SetPref(bool preferred);
    void MarkUnlocked();
    // For a locked video cell only: usable exactly while a video can be shown.
    void AdsIsAvailable(bool available);
    void UpdateCurrentAds(int watched, int needed);
    void OnPressedButton();

protected:
    // Which catalogue the cell is in.
    virtual AdsType Kind() const { return AdsType::HatAds; }
};

class HatHolderController : public CosmeticHolderController {
    PLUMBURY_COMPONENT(HatHolderController, CosmeticHolderController)
protected:
    AdsType Kind() const override { return AdsType::HatAds; }
};

class SkinHolderController : public CosmeticHolderController {
    PLUMBURY_COMPONENT(SkinHolderController, CosmeticHolderController)
protected:
    AdsType Kind() const override { return AdsType::SkinAds; }
};
