#pragma once
// The customise screen: the hat and skin catalogues as two grids of cells, a preview character wearing
// the choice, and the purchases. A cash purchase is charged first and its receipt saved with the cash in
// one write; a video unlock counts one video (or one coupon) per reward. Made once per mart, rebuilt from
// the catalogues when made.

#include <string>
#include <vector>

#include "game/hud/CosmeticTypes.h"
#include "game/offers/RVAdDelegate.h"
#include "platform/core/Engine.h"
#include "platform/services/AdsSdk.h"

class CosmeticController;
class CosmeticHolderController;
class CounterController;
class Label;
class MeshRenderer;

class CustomiseScreenController : public RVAdDelegate {
    PLUMBURY_COMPONENT(CustomiseScreenController, RVAdDelegate)
public:
    Handle<Label> cashTMP, couponTMP;
    Handle<GameObject> couponObj;
    Handle<CounterController> counterInstance;  // the HUD's, when unset
    Handle<GameObject> gridTransform, skinGridTransform;
    Handle<GameObject> hatHolderPrefab, hatSpecialHolderPrefab, skinHolderPrefab, skinSpecialHolderPrefab;
    std::vector<Handle<CosmeticHolderController>> hatHolderControllers, skinHolderControllers;
    int hatIndexPref = 0, skinIndexPref = 0;
    Handle<MeshRenderer> hatMesh;   // the preview character's
    Handle<MeshRenderer> skinMesh;
    AdsType adsType = AdsType::HatAds;
    bool isAdsAvailable = false;
    int hatAdsIndex = 0, skinAdsIndex = 0;
    Handle<GameObject> hatContentObj, skinContentObj;

    void Fields(FieldVisitor& v) override;
    static void RegisterMethods(MethodTable& t);

    // Tabs and closing
    void OnPressHatButton();
    void OnPressSkinButton();
    void OnPressCloseButton();

    // Choosing and buying
    void SetPreferredHat(int index);
    void SetPreferredSkin(int index);
    bool TryingToBuyHat(int index);
    bool TryingToBuySkin(int index);
    void WatchAds(int index);
    void SkinWatchAds(int index);
    void RewardPlayerAfterWatchingAds(const RVAdRequest& request) override;

    void UpdateCashText();
    void UpdateCouponText();
    bool IsBuilt() const { return built_; }

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Build();
    bool TryingToBuy(CosmeticController& item, const char* shop);
    void RequestVideo(AdsType kind, int index);
    void ShowAvailability(bool available);

    bool built_ = false;
    AdsSdk::ListenerId availability_ = 0;
};
