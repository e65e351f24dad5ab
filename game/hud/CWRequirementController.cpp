/*
 * Keeps each billboard's needs list as two parallel vectors, goods kinds and shown entries, drawn
 * from a store of made entries that outlives a reset. An owner appends kinds with
 * CreateRequirementFor and then addresses entries by index, with GetIndexFor turning a kind into
 * one. ResetForNewUse empties both vectors before the next use. Entries take their icon from the
 * goods catalogue and run their own colour pulse, while the subclasses add texts, pictures and a
 * fill around the list and call the base version wherever they extend a reset, hide or show.
 */
#include "game/hud/CWRequirementController.h"

#include "game/goods/MyObjectManager.h"
#include "game/mart/EventManager.h"
#include "game/mart/GameManager.h"
#include "game/people/CameraController.h"
#include "game/people/PlayerHumanController.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/core/Log.h"

PLUMBURY_REGISTER_COMPONENT(CWHolderController)
PLUMBURY_REGISTER_COMPONENT(CWRequirementController)
PLUMBURY_REGISTER_COMPONENT(CWUpgradeRequirementController)
PLUMBURY_REGISTER_COMPONENT(CWAdvertsingController)
PLUMBURY_REGISTER_COMPONENT(CWCustomerUIController)
PLUMBURY_REGISTER_COMPONENT(CWFactoryUpgradeController)
PLUMBURY_REGISTER_COMPONENT(CWShelfUpgradeController)

namespace {
constexpr Color kPulseRed{1, 0, 0, 1};
}  // namespace

// ---------------------------------------------------------------- CWHolderController

void CWHolderController::Fields(FieldVisitor& v) {
    v("requirementTMP", requirementTMP);
    v("objectIconList", objectIconList);
}

// Without a catalogue or an image the entry keeps the icon it had.
void CWHolderController::SetObjectFor(MyObjectType objectType) {
    Image* icon = objectIconList.Get();
    MyObjectManager* catalogue = MyObjectManager::instance.Get();
    if (icon && catalogue) catalogue->SetObjectIcon(objectType, *icon);
}

void CWHolderController::UpdateRequirement(const std::string& text) {
    if (Label* label = requirementTMP.Get()) label->SetText(text);
}

void CWHolderController::PulsatingCashText() {
    Label* label = requirementTMP.Get();
    if (isPulsatingCash || !label) return;
    isPulsatingCash = true;
    // The fade back to white from an earlier stop may still be running and would fight the pulse
    // over the colour.
    Tween::KillTweensOf(*label);
    // The loop swings between the starting colour and red, so it has to start from white and not
    // from a half-finished fade.
    label->color = Color::White();
    Tween::To(static_cast<Graphic&>(*label), &Graphic::color, kPulseRed, kPulseSeconds)
        ->SetEase(Ease::Linear)
        ->SetLoops(-1, LoopType::Yoyo);
}

void CWHolderController::StopPulsatingCashText() {
    if (Label* label = requirementTMP.Get()) {
        // The pulse loops without end, so only a kill stops it. That leaves the label at some
        // shade between white and red, which the next tween brings back to white.
        Tween::KillTweensOf(*label);
        Tween::To(static_cast<Graphic&>(*label), &Graphic::color, Color::White(), kPulseSeconds);
    }
    isPulsatingCash = false;
}

// ---------------------------------------------------------------- CWRequirementController

void CWRequirementController::Fields(FieldVisitor& v) {
    v("requirementHolderObj", requirementHolderObj);
    v("requirementHolderTransform", requirementHolderTransform);
}

void CWRequirementController::Awake() {
    // An owner may reset and fill the billboard before Awake runs; a second reset here would wipe
    // that list.
    if (!reset_) ResetForNewUse();
}

void CWRequirementController::Start() { FaceCamera(transform()); }

void CWRequirementController::FaceCamera(Transform& billboard) {
    const GameManager* gm = GameManager::instance.Get();
    const CameraController* camera = gm ? gm->cameraInstance.Get() : nullptr;
    if (!camera) return;
    const Vec3 cam = camera->transform().EulerAngles();
    // The billboard's own roll is kept. With the camera at (50, 30, 0) and an own z of 10, the
    // result is (-50, 30, 10).
    const float ownZ = billboard.LocalEulerAngles().z;
    billboard.SetLocalEulerAngles({-cam.x, cam.y, ownZ});
}

void CWRequirementController::ResetForNewUse() {
    reset_ = true;
    objectList.clear();
    for (size_t i = cWHolderControllerList.size(); i-- > 0;) {
        if (CWHolderController* entry = cWHolderControllerList[i].Get()) {
            // Also clears isPulsatingCash; left set, it would make the entry refuse to pulse in
            // its next use.
            entry->StopPulsatingCashText();
            entry->gameObject().SetActive(false);
        }
    }
    // Leaving this list is what frees an entry, since madeEntries_ still holds it.
    cWHolderControllerList.clear();
}

void CWRequirementController::CreateRequirementFor(MyObjectType objectType) {
    CWHolderController* entry = nullptr;
    // A hidden entry from an earlier use first; a new one only when every entry made is in the list.
    for (const auto& h : madeEntries_) {
        CWHolderController* made = h.Get();
        if (!made) continue;
        // Membership decides, not visibility: an entry hidden by TurnOffIndex is still listed and
        // must not be taken. After a list of three and a reset, a list of two reuses the first two
        // made, and a list of four makes one more.
        bool listed = false;
        for (const auto& l : cWHolderControllerList) listed = listed || l.Get() == made;
        if (!listed) {
            entry = made;
            break;
        }
    }
    if (!entry) {
        GameObject* original = requirementHolderObj.Get();
        if (!original) {
            Log::Error("CWRequirementController: " + gameObject().Name() + " has no entry template (requirementHolderObj)");
            // Returning before either vector grows keeps them parallel; the kind simply gets no
            // index.
            return;
        }
        GameObject* parentObj = requirementHolderTransform.Get();
        GameObject* copy = Instantiate(*original, parentObj ? &parentObj->transform : &transform());
        entry = copy ? copy->GetComponent<CWHolderController>() : nullptr;
        if (!entry) {
            Log::Error("CWRequirementController: the entry template of " + gameObject().Name() + " holds no CWHolderController");
            if (copy) ::Destroy(copy);
            return;
        }
        madeEntries_.emplace_back(entry);
    }
    // Last in the hierarchy too, so entries stand in list order.
    entry->transform().SetAsLastSibling();
    entry->gameObject().SetActive(true);
    // A reused entry still carries the amount from its last use.
    entry->UpdateRequirement("");
    entry->SetObjectFor(objectType);
    // Both vectors grow together, so one index names the kind and its entry.
    objectList.push_back(objectType);
    cWHolderControllerList.emplace_back(entry);
}

// With the same kind listed twice, such as Coin at 0 and 2, this gives 0; the later entry is
// reached only by its index.
int CWRequirementController::GetIndexFor(MyObjectType objectType) const {
    for (size_t i = 0; i < objectList.size(); ++i)
        if (objectList[i] == objectType) return static_cast<int>(i);
    return -1;
}

// A -1 from GetIndexFor ends here as null, so lookups can be passed on unchecked. An entry that
// has been destroyed also gives null.
CWHolderController* CWRequirementController::EntryAt(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= cWHolderControllerList.size()) return nullptr;
    return cWHolderControllerList[static_cast<size_t>(index)].Get();
}

void CWRequirementController::UpdateCWRequirement(int inputIndex, const std::string& inputText) {
    if (CWHolderController* entry = EntryAt(inputIndex)) entry->UpdateRequirement(inputText);
}

void CWRequirementController::TurnOffIndex(int index) {
    if (CWHolderController* entry = EntryAt(index)) entry->gameObject().SetActive(false);
}

void CWRequirementController::TurnOnIndex(int index) {
    if (CWHolderController* entry = EntryAt(index)) entry->gameObject().SetActive(true);
}

void CWRequirementController::HideHolder() {
    for (const auto& h : cWHolderControllerList)
        if (CWHolderController* entry = h.Get()) entry->gameObject().SetActive(false);
}

// Shows every listed entry, including those switched off one by one with TurnOffIndex. Spare
// entries are not in the list and stay hidden.
void CWRequirementController::ShowHolder() {
    for (const auto& h : cWHolderControllerList)
        if (CWHolderController* entry = h.Get()) entry->gameObject().SetActive(true);
}

// ---------------------------------------------------------------- CWUpgradeRequirementController

void CWUpgradeRequirementController::Fields(FieldVisitor& v) {
    CWRequirementController::Fields(v);
    v("textHolder", textHolder);
    v("upgradeImage", upgradeImage);
    v("workerText", workerText);
}

void CWUpgradeRequirementController::UpdateUpgradeImageTo(const AssetAddress& sprite) {
    if (Image* image = upgradeImage.Get()) image->sprite = sprite;
}

void CWUpgradeRequirementController::UpdateWorkerNameTextTo(const std::string& text) {
    if (Label* label = workerText.Get()) label->SetText(text);
}

void CWUpgradeRequirementController::UpdateTextColorTo(Color colour) {
    if (Label* label = workerText.Get()) label->color = colour;
}

void CWUpgradeRequirementController::HideHolder() {
    CWRequirementController::HideHolder();
    if (GameObject* holder = textHolder.Get()) holder->SetActive(false);
}

void CWUpgradeRequirementController::ShowHolder() {
    CWRequirementController::ShowHolder();
    if (GameObject* holder = textHolder.Get()) holder->SetActive(true);
}

// ---------------------------------------------------------------- CWAdvertsingController

void CWAdvertsingController::Fields(FieldVisitor& v) {
    CWUpgradeRequirementController::Fields(v);
    v("fillUp", fillUp);
    v("textForExtraCashTMP", textForExtraCashTMP);
    v("timerText", timerText);
    v("adObj", adObj);
    v("couponObj", couponObj);
}

void CWAdvertsingController::SetCashAmount(int amount) {
    if (Label* label = textForExtraCashTMP.Get()) label->SetText(std::to_string(amount));
}

void CWAdvertsingController::HideCashText() {
    if (Label* label = textForExtraCashTMP.Get()) label->gameObject().SetActive(false);
}

void CWAdvertsingController::FillingUpProgress(float progress) {
    Image* fill = fillUp.Get();
    if (!fill) return;
    // A drain still running would overwrite the amount set below.
    Tween::KillTweensOf(*fill);
    // Zero means emptying and drains over 0.25 s, while other values apply at once: from 0.6, a
    // progress of 0.7 jumps there, and 0 slides down from 0.6.
    if (progress != 0) {
        fill->SetFillAmount(progress);
        return;
    }
    Tween::To(*fill, &Image::FillAmount, &Image::SetFillAmount, 0.0f, kEmptySeconds);
}

void CWAdvertsingController::UpdateTimerText(const std::string& inputTimerText) {
    if (Label* label = timerText.Get()) label->SetText(inputTimerText);
}

void CWAdvertsingController::ResetForNewUse() {
    CWUpgradeRequirementController::ResetForNewUse();
    if (Image* fill = fillUp.Get()) {
        Tween::KillTweensOf(*fill);
        // Set directly, not through FillingUpProgress(0), so the next use does not open with the
        // old fill draining away.
        fill->SetFillAmount(0);
    }
}

// Shows one icon or the other: a count of 1 gives the coupon, 0 the video.
void CWAdvertsingController::OnCouponChanged(int couponAmount) {
    if (GameObject* ad = adObj.Get()) ad->SetActive(couponAmount <= 0);
    if (GameObject* coupon = couponObj.Get()) coupon->SetActive(couponAmount > 0);
}

void CWAdvertsingController::OnEnable() {
    EventManager::StartListeningEventForScore("PlayerCoupon", this, &CWAdvertsingController::OnCouponChanged);
    const GameManager* gm = GameManager::instance.Get();
    const PlayerHumanController* player = gm ? gm->playerHumanInstance.Get() : nullptr;
    // The event may have fired while this was disabled, so the present count is applied by hand.
    // With no player yet it counts as 0 and the video icon shows.
    OnCouponChanged(player ? player->GetCouponAmount() : 0);
}

void CWAdvertsingController::OnDisable() {
    EventManager::StopListeningEventForScore("PlayerCoupon", this, &CWAdvertsingController::OnCouponChanged);
}

// ---------------------------------------------------------------- CWCustomerUIController

void CWCustomerUIController::Fields(FieldVisitor& v) {
    CWRequirementController::Fields(v);
    v("cashierIconForCustomer", cashierIconForCustomer);
    v("customerCommunicationIcon", customerCommunicationIcon);
    v("happyIcon", happyIcon);
    v("cashierIcon", cashierIcon);
}

void CWCustomerUIController::ResetForNewUse() {
    CWRequirementController::ResetForNewUse();
    // The index pointed into the list just emptied; kept, it could make StopPulsatingCash act on
    // an unrelated entry of the next list.
    cashIndex = -1;
    if (GameObject* icon = cashierIconForCustomer.Get()) icon->SetActive(false);
}

void CWCustomerUIController::TurnOnCashier() {
    if (GameObject* icon = cashierIconForCustomer.Get()) icon->SetActive(true);
    if (Image* image = customerCommunicationIcon.Get()) image->sprite = cashierIcon;
}

// Shares its icon object and image with TurnOnCashier, so the later call decides what is seen.
void CWCustomerUIController::TurnOnHappyFace() {
    if (GameObject* icon = cashierIconForCustomer.Get()) icon->SetActive(true);
    if (Image* image = customerCommunicationIcon.Get()) image->sprite = happyIcon;
}

void CWCustomerUIController::PulsatingCash() {
    // Looked up at each pulse and remembered for the stop. Without a Coin entry it is -1, and both
    // calls do nothing.
    cashIndex = GetIndexFor(MyObjectType::Coin);
    if (CWHolderController* entry = EntryAt(cashIndex)) entry->PulsatingCashText();
}

void CWCustomerUIController::StopPulsatingCash() {
    if (CWHolderController* entry = EntryAt(cashIndex)) entry->StopPulsatingCashText();
}
