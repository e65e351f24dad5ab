/*
 * Builds two grids of cells from the hat and skin catalogues and carries out choices, cash
 * purchases and video requests for them. Build runs once from Start and fills the holder lists
 * that the later steps walk. Buying and video unlocks both end in SetPreferredHat or
 * SetPreferredSkin, which pass the choice to the catalogue, re-mark the cells and dress the
 * preview. Video availability comes from a listener held while the screen is enabled. A video
 * request carries the item's index out, and RewardPlayerAfterWatchingAds reads it back from there.
 */
#include "game/hud/CustomiseScreenController.h"

#include "game/hud/CanvasManager.h"
#include "game/hud/CosmeticHolderController.h"
#include "game/hud/HatManager.h"
#include "game/hud/PrizeReceipts.h"
#include "game/hud/SkinManager.h"
#include "game/mart/GameManager.h"
#include "game/mart/GameSingleton.h"
#include "game/mart/SaveFiles.h"
#include "game/mart/SoundManager.h"
#include "game/offers/MyAdsManager.h"
#include "game/people/PlayerHumanController.h"
#include "game/stations/CounterController.h"
#include "game/stations/MatActivateUI.h"
#include "platform/core/Log.h"
#include "platform/core/Text.h"
#include "platform/storage/SaveStore.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/visuals/MeshRenderer.h"

PLUMBURY_REGISTER_COMPONENT(CustomiseScreenController)

namespace {
// These lookups give null while there is no game manager, so callers test the result before using
// it.
GameManager* Gm() { return GameManager::instance.Get(); }
PlayerHumanController* Player() { return Gm() ? Gm()->playerHumanInstance.Get() : nullptr; }
CanvasManager* Hud() { return Gm() ? Gm()->canvasManagerInstance.Get() : nullptr; }
// Both names serve as the ad placement and as the shop in the spending event. The reward code
// tells hats from skins by the placement, so the two must stay different.
constexpr const char* kHatShop = "HatShop";
constexpr const char* kSkinShop = "SkinShop";
}  // namespace

void CustomiseScreenController::Fields(FieldVisitor& v) {
    v("cashTMP", cashTMP);
    v("couponTMP", couponTMP);
    v("couponObj", couponObj);
    v("counterInstance", counterInstance);
    v("gridTransform", gridTransform);
    v("skinGridTransform", skinGridTransform);
    v("hatHolderPrefab", hatHolderPrefab);
    v("hatSpecialHolderPrefab", hatSpecialHolderPrefab);
    v("skinHolderPrefab", skinHolderPrefab);
    v("skinSpecialHolderPrefab", skinSpecialHolderPrefab);
    v("hatMesh", hatMesh);
    v("skinMesh", skinMesh);
    v("hatContentObj", hatContentObj);
    v("skinContentObj", skinContentObj);
}

void CustomiseScreenController::RegisterMethods(MethodTable& t) {
    t.Bind("OnPressHatButton", &CustomiseScreenController::OnPressHatButton);
    t.Bind("OnPressSkinButton", &CustomiseScreenController::OnPressSkinButton);
    t.Bind("OnPressCloseButton", &CustomiseScreenController::OnPressCloseButton);
}

// ================================================================ Building

void CustomiseScreenController::Start() { Build(); }

void CustomiseScreenController::Build() {
    if (built_) return;
    // Set before the catalogues are looked up, so a screen that finds none logs the error once and
    // does not try again.
    built_ = true;
    HatManager* hats = HatManager::instance.Get();
    SkinManager* skins = SkinManager::instance.Get();
    if (!hats || !skins) {
        Log::Error("CustomiseScreenController \"" + Name() + "\": no hat or skin catalogue in the app");
        return;
    }
    // The preferred indexes are read before the cells are made, because each cell is marked as
    // preferred by comparing its own index with them. An index with no hat or skin behind it
    // leaves the preview mesh as it was.
    hatIndexPref = hats->GetPreferredIndexHat();
    if (MeshRenderer* m = hatMesh.Get(); m && hats->Hat(hatIndexPref)) hats->Hat(hatIndexPref)->AssignHat(*m);
    skinIndexPref = skins->GetPreferredIndexSkin();
    if (MeshRenderer* m = skinMesh.Get(); m && skins->Skin(skinIndexPref)) skins->Skin(skinIndexPref)->AssignSkin(*m);
    UpdateCashText();
    UpdateCouponText();
    if (GameObject* c = couponObj.Get()) c->SetActive(true);
    // Makes one cell for a catalogue item, or returns null when there is no prefab or the prefab
    // lacks the holder component. The index also sets the place: item 5 falls in column 1 of row
    // 1, at x = -330 + 220 = -110 and y = 370 - 260 = 110.
    auto makeCell = [this](CosmeticController& item, bool special, const Handle<GameObject>& ordinary,
                           const Handle<GameObject>& specialPrefab, const Handle<GameObject>& grid, int i,
                           bool preferred, HatCostType type) -> CosmeticHolderController* {
        // A special item whose own prefab is not set falls back to the ordinary one.
        const GameObject* prefab = (special ? specialPrefab : ordinary).Get();
        if (!prefab) prefab = ordinary.Get();
        if (!prefab) return nullptr;
        // Without a grid the cell hangs directly under the screen.
        GameObject* made = Instantiate(*prefab, grid ? &grid->transform : &transform());
        auto* cell = made ? made->GetComponent<CosmeticHolderController>() : nullptr;
        if (!cell) return nullptr;
        made->SetActive(true);
        // Four to a row, in catalogue order.
        if (auto* r = made->GetComponent<RectTransform>())
            r->SetAnchoredPosition(Vec2{-330.0f + static_cast<float>(i % 4) * 220.0f, 370.0f - static_cast<float>(i / 4) * 260.0f});
        cell->customiseScreenInstance = Handle<CustomiseScreenController>(this);
        cell->index = i;
        if (Image* img = cell->itemImage.Get()) item.AssignSprite(*img);
        cell->SetHolder(item.IsOwned(), preferred, item.cashCost, item.adCost, item.currentAdCost, type);
        return cell;
    };
    // An empty catalogue entry gets no cell but still uses up its index, which leaves a gap in the
    // grid. A cell's position in the holder list can therefore differ from its catalogue index, so
    // later code searches by cell->index instead of subscripting the list.
    for (size_t i = 0; i < hats->hatList().size(); ++i) {
        HatController* hat = hats->hatList()[i].Get();
        if (!hat) continue;
        const int n = static_cast<int>(i);
        if (auto* cell = makeCell(*hat, hat->hatCostType == HatCostType::Special, hatHolderPrefab, hatSpecialHolderPrefab,
                                  gridTransform, n, n == hatIndexPref, hat->hatCostType))
            hatHolderControllers.emplace_back(cell);
    }
    for (size_t i = 0; i < skins->skinList().size(); ++i) {
        SkinController* skin = skins->skinList()[i].Get();
        if (!skin) continue;
        const int n = static_cast<int>(i);
        // The cast carries the skin's cost type over by number, so SkinCostType and HatCostType
        // must keep matching values.
        if (auto* cell = makeCell(*skin, skin->skinCostType == SkinCostType::Special, skinHolderPrefab, skinSpecialHolderPrefab,
                                  skinGridTransform, n, n == skinIndexPref, static_cast<HatCostType>(skin->skinCostType)))
            skinHolderControllers.emplace_back(cell);
    }
    // An OnEnable that comes before the build skips its own refresh, so the new cells get their
    // first availability here.
    ShowAvailability(MyAdsManager::IsRewardedVideoAvailable());
}

void CustomiseScreenController::OnEnable() {
    // The listener captures a handle rather than the bare pointer and resolves it on each call, so
    // a call that finds the screen gone does nothing.
    Handle<CustomiseScreenController> self(this);
    availability_ = AdsSdk::Instance().AddAvailabilityListener([self](bool available) {
        if (CustomiseScreenController* s = self.Get()) s->ShowAvailability(available);
    });
    // Availability may have changed while no listener was registered, so the cells are brought up
    // to date on each later enable.
    if (built_) ShowAvailability(MyAdsManager::IsRewardedVideoAvailable());
}

void CustomiseScreenController::OnDisable() {
    // Zero means no listener is held; resetting to it keeps a second disable from removing the
    // same id again.
    if (availability_) AdsSdk::Instance().RemoveListener(availability_);
    availability_ = 0;
}

// Common end of the listener, Build and OnEnable: it keeps the latest state and hands it to the
// cells of both grids, including the hidden one.
void CustomiseScreenController::ShowAvailability(bool available) {
    isAdsAvailable = available;
    for (auto* list : {&hatHolderControllers, &skinHolderControllers})
        for (const auto& c : *list)
            if (CosmeticHolderController* cell = c.Get()) cell->AdsIsAvailable(available);
}

// ================================================================ Tabs and closing

void CustomiseScreenController::OnPressHatButton() {
    SoundManager::PlayTapSfx();
    if (GameObject* o = hatContentObj.Get()) o->SetActive(true);
    if (GameObject* o = skinContentObj.Get()) o->SetActive(false);
}

void CustomiseScreenController::OnPressSkinButton() {
    SoundManager::PlayTapSfx();
    if (GameObject* o = hatContentObj.Get()) o->SetActive(false);
    if (GameObject* o = skinContentObj.Get()) o->SetActive(true);
}

void CustomiseScreenController::OnPressCloseButton() {
    SoundManager::PlayCancelSfx();
    SoundManager::GameIsInGameplayMode();
    // Until now the choices went to the catalogues and the preview; closing is where this screen
    // tells the player character to take them up.
    if (PlayerHumanController* player = Player()) {
        player->UpdateHatPreference(true);
        player->UpdateSkinPreference(false);
    }
    if (CanvasManager* hud = Hud()) hud->gameObject().SetActive(true);
    GameManager::TurnOnWorldCanvas();
    gameObject().SetActive(false);
}

void CustomiseScreenController::UpdateCashText() {
    PlayerHumanController* player = Player();
    // With no player in the scene the label reads 0.
    if (Label* l = cashTMP.Get()) l->SetText(Format("{0}", player ? player->GetCashAmount() : 0));
}

void CustomiseScreenController::UpdateCouponText() {
    PlayerHumanController* player = Player();
    if (Label* l = couponTMP.Get()) l->SetText(Format("{0}", player ? player->GetCouponAmount() : 0));
}

// ================================================================ Choosing and buying

void CustomiseScreenController::SetPreferredHat(int index) {
    HatManager* hats = HatManager::instance.Get();
    // An index without a hat leaves the saved choice, the cells and the preview untouched.
    if (!hats || !hats->Hat(index)) return;
    hatIndexPref = index;
    hats->SetPreferredHat(index);
    // Every cell is told, not just the chosen one, so the old mark goes out in the same pass that
    // sets the new one.
    for (const auto& c : hatHolderControllers)
        if (CosmeticHolderController* cell = c.Get()) cell->SetPref(cell->index == index);
    if (MeshRenderer* m = hatMesh.Get()) hats->Hat(index)->AssignHat(*m);
}

void CustomiseScreenController::SetPreferredSkin(int index) {
    SkinManager* skins = SkinManager::instance.Get();
    if (!skins || !skins->Skin(index)) return;
    skinIndexPref = index;
    skins->SetPreferredSkin(index);
    for (const auto& c : skinHolderControllers)
        if (CosmeticHolderController* cell = c.Get()) cell->SetPref(cell->index == index);
    if (MeshRenderer* m = skinMesh.Get()) skins->Skin(index)->AssignSkin(*m);
}

// Shared by hats and skins. It returns true only after the cash is taken and the item unlocked,
// and the callers select the item on that result alone.
bool CustomiseScreenController::TryingToBuy(CosmeticController& item, const char* shop) {
    PlayerHumanController* player = Player();
    if (!player) return false;
    // Cash equal to the price is enough: 500 buys an item at 500, while 499 shakes the counter and
    // returns before anything is saved or charged.
    if (player->GetCashAmount() < item.cashCost) {
        CounterController* counter = counterInstance.Get();
        if (!counter && Hud()) counter = Hud()->counterInstance.Get();
        if (counter) counter->ShakeCashOnce();
        return false;
    }
    // The receipt rides in the player file's write that takes the cash.
    if (SaveResult r = SaveStore::Instance().SaveValue(SaveFiles::kPlayer, PrizeReceipts::Key(item.PurchaseReceipt()), true); !r)
        Log::Warning(r.message);
    if (!player->ReduceCashImmediateSave(item.cashCost)) {
        Log::Error("CustomiseScreenController: the wallet refused " + std::to_string(item.cashCost) + " it held");
        return false;
    }
    // Reached only once the wallet has accepted the charge; the spending event after it is
    // likewise sent for completed purchases only.
    item.Unlock();
    GameSingleton::SubmitDesignEvent("Spend", shop, item.gameObject().Name(), std::to_string(item.cashCost), "");
    UpdateCashText();
    return true;
}

bool CustomiseScreenController::TryingToBuyHat(int index) {
    HatManager* hats = HatManager::instance.Get();
    HatController* hat = hats ? hats->Hat(index) : nullptr;
    if (!hat || !TryingToBuy(*hat, kHatShop)) return false;
    // A bought hat is put on at once, while a failed purchase keeps the earlier choice.
    SetPreferredHat(index);
    return true;
}

bool CustomiseScreenController::TryingToBuySkin(int index) {
    SkinManager* skins = SkinManager::instance.Get();
    SkinController* skin = skins ? skins->Skin(index) : nullptr;
    if (!skin || !TryingToBuy(*skin, kSkinShop)) return false;
    SetPreferredSkin(index);
    return true;
}

void CustomiseScreenController::WatchAds(int index) { RequestVideo(AdsType::HatAds, index); }

void CustomiseScreenController::SkinWatchAds(int index) { RequestVideo(AdsType::SkinAds, index); }

// Starts the video path for either kind. The adsType and index fields only note the latest
// request; the reward is worked out from the request itself, so asking for another item in between
// does not redirect it.
void CustomiseScreenController::RequestVideo(AdsType kind, int index) {
    adsType = kind;
    if (kind == AdsType::HatAds) hatAdsIndex = index;
    else skinAdsIndex = index;
    RVAdRequest request;
    request.placement = kind == AdsType::HatAds ? kHatShop : kSkinShop;
    request.amount = index;  // the item the reward is for
    StartRewardedRequest(request, request.placement);
    // A coupon can stand in for the video, so the count is redrawn as soon as the request has been
    // made.
    UpdateCouponText();
}

void CustomiseScreenController::RewardPlayerAfterWatchingAds(const RVAdRequest& request) {
    // A request that TakeReward turns down adds nothing to the item's count.
    if (!TakeReward(request)) return;
    const bool hat = request.placement == kHatShop;
    CosmeticController* item = nullptr;
    if (hat && HatManager::instance) item = HatManager::instance->Hat(request.amount);
    if (!hat && SkinManager::instance) item = SkinManager::instance->Skin(request.amount);
    if (!item) return;
    // The count goes up before ownership is read, so the reward that completes the item takes the
    // unlock path below in the same call.
    item->IncreaseCurrentWatchAd();
    auto& cells = hat ? hatHolderControllers : skinHolderControllers;
    // The cell may be missing if none could be made for this item; the item's progress and unlock
    // do not depend on it.
    CosmeticHolderController* cell = nullptr;
    for (const auto& c : cells)
        if (c && c->index == request.amount) cell = c.Get();
    if (!item->IsOwned()) {
        if (cell) cell->UpdateCurrentAds(item->currentAdCost, item->adCost);
        return;
    }
    // The choice is made before the cell is marked unlocked, as with a cash purchase, so the new
    // item is also the one worn.
    if (hat) SetPreferredHat(request.amount);
    else SetPreferredSkin(request.amount);
    if (cell) cell->MarkUnlocked();
}
