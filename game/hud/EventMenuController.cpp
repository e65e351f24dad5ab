/*
 * Runs an event's menu: it compares goods sold with each row's goal, records claims and pays their
 * prizes. Awake binds the rows and loads the claims; ShowMenu then refreshes the buttons, the rows
 * and the timer. A claim passes through ClaimRow, SaveGame, PayRow and PayPrize, in that order.
 * LoadData enters the same path at PayRow for rows already claimed, so paying must stay
 * repeatable, and the receipts see to that.
 */
#include "game/hud/EventMenuController.h"

#include <cmath>

#include "game/goods/MyObjectManager.h"
#include "game/hud/CanvasManager.h"
#include "game/hud/CountdownText.h"
#include "game/hud/EventMenuButton.h"
#include "game/hud/HatManager.h"
#include "game/hud/PrizeReceipts.h"
#include "game/mart/GameManager.h"
#include "game/mart/GameSingleton.h"
#include "game/mart/SoundManager.h"
#include "game/mart/TimeManager.h"
#include "game/people/PlayerHumanController.h"
#include "platform/core/Log.h"
#include "platform/core/Text.h"
#include "platform/storage/Prefs.h"
#include "platform/storage/SaveStore.h"
#include "platform/ui/Label.h"

PLUMBURY_REGISTER_COMPONENT(EventMenuController)

namespace {
// Lets the store visit RecordFields alone, so the file holds just the claims and not the menu's
// whole set of fields. It borrows the menu by pointer and lives only for the one store call.
struct ClaimRecord {
    EventMenuController* menu;
    void Fields(FieldVisitor& v) { menu->RecordFields(v); }
};

GameManager* Gm() { return GameManager::instance.Get(); }
PlayerHumanController* Player() {
    // These helpers look the object up on each call and give null when there is no manager, so
    // each use needs its own check.
    GameManager* gm = Gm();
    return gm ? gm->playerHumanInstance.Get() : nullptr;
}
CanvasManager* Hud() {
    GameManager* gm = Gm();
    return gm ? gm->canvasManagerInstance.Get() : nullptr;
}
}  // namespace

void EventMenuController::Fields(FieldVisitor& v) {
    v("eventSceneType", eventSceneType);
    v("prizeHolderList", prizeHolderList);
    v("objectTypeList", objectTypeList);
    v("goalList", goalList);
    v("claimed", claimed);
    v("prizeTypes", prizeTypes);
    v("cashPrize", cashPrize);
    v("goToEventButtonObj", goToEventButtonObj);
    v("infoMilkObj", infoMilkObj);
    v("saveKeyName", saveKeyName);
    v("endDateString", endDateString);
    v("saveFileName", saveFileName);
    v("countdownTimerTMP", countdownTimerTMP);
}

void EventMenuController::RegisterMethods(MethodTable& t) {
    t.Bind("OnPressCloseButton", &EventMenuController::OnPressCloseButton);
    t.Bind("OnPressGoToEventButton", &EventMenuController::OnPressGoToEventButton);
}

void EventMenuController::Awake() {
    MenuController::Awake();
    for (size_t i = 0; i < prizeHolderList.size(); ++i)
        if (PrizeHolderController* row = prizeHolderList[i].Get()) {
            row->index = static_cast<int>(i);
            row->eventMenuInstance = Handle<EventMenuController>(this);
        }
    // This only reports the bad goal; the row stays in the menu, and IsReached refuses it.
    for (size_t i = 0; i < goalList.size(); ++i)
        if (goalList[i] <= 0) Log::Error(Format("EventMenuController \"{0}\": goal {1} is {2}; it can never be reached", Name(), i, goalList[i]));
    LoadData();
}

// ================================================================ Saving

void EventMenuController::LoadData() {
    SaveStore& store = SaveStore::Instance();
    // Without a saved key the claims stay as the fields set them, and a failed load is logged
    // without stopping the rest.
    if (store.KeyExists(saveFileName, saveKeyName, SaveLocation::Storage)) {
        ClaimRecord record{this};
        if (SaveResult r = store.Load(saveFileName, saveKeyName, record, SaveLocation::Storage); !r) Log::Warning(r.message);
    }
    // The rows may have changed since the file was written.
    claimed.resize(prizeHolderList.size(), 0);
    // Every claimed row goes through payment again each time the menu is made. If the first of two
    // prizes has its receipt and the second does not, only the second is paid now.
    for (size_t i = 0; i < claimed.size(); ++i)
        if (claimed[i]) PayRow(static_cast<int>(i));
}

bool EventMenuController::SaveGame() {
    ClaimRecord record{this};
    SaveResult r = SaveStore::Instance().Save(saveFileName, saveKeyName, record, SaveLocation::Storage);
    if (r) return true;
    // The player is told only about an I/O error, and only if there is a HUD to show it; other
    // failures go to the log.
    if (CanvasManager* hud = Hud(); hud && r.IsIoError())
        hud->ShowInfoScreen("Save Failed", Format("Disk could be full. Please free up some space to save progress. {0}", r.message));
    else Log::Warning(r.message);
    return false;
}

bool EventMenuController::KeepsRowFlags() const {
    // For these events ClaimRow sets the row's preference flag at once; for the others it is first
    // written by the next UpdateProgress.
    return eventSceneType == MySceneType::ValScene || eventSceneType == MySceneType::EasScene ||
           eventSceneType == MySceneType::HalScene || eventSceneType == MySceneType::AnnivScene;
}

// ================================================================ Showing

void EventMenuController::ShowMenu() {
    CanvasManager* hud = Hud();
    const EventFlags flags = EventMenuButton::FlagsOf(eventSceneType);
    if (hud) {
        // A scene without a button of its own leaves this null, and the menu then shows without a
        // badge to update.
        const Handle<MyMenuButton>* button = eventSceneType == MySceneType::ValScene         ? &hud->valMenuButton
                                             : eventSceneType == MySceneType::EasScene       ? &hud->easMenuButton
                                             : eventSceneType == MySceneType::ChristmasScene ? &hud->christMenuButton
                                             : eventSceneType == MySceneType::CNYScene       ? &hud->cnyMenuButton
                                             : eventSceneType == MySceneType::AnnivScene     ? &hud->annivMenuButton
                                             : eventSceneType == MySceneType::HalScene       ? &hud->halMenuButton
                                                                                             : nullptr;
        MyMenuButton* b = button ? button->Get() : nullptr;
        // A button of another type casts to null, so the handle is either empty or a real event
        // button.
        eventMenuButton = Handle<EventMenuButton>(dynamic_cast<EventMenuButton*>(b));
    }
    // This has to come before UpdateNotifButton, which reads the flag to decide whether the badge
    // goes off. The test on the first character skips scenes that are no event.
    if (*flags.seen) Prefs::Instance().SetFlag(flags.seen, true);
    if (EventMenuButton* b = eventMenuButton.Get()) b->UpdateNotifButton();
    UpdateButtons();
    UpdateProgress();
    UpdateTimer();
}

void EventMenuController::UpdateButtons() {
    GameManager* gm = Gm();
    const bool inEventMart = gm && gm->sceneIndex == static_cast<int>(eventSceneType);
    const EventFlags flags = EventMenuButton::FlagsOf(eventSceneType);
    const bool unlocked = *flags.unlock && Prefs::Instance().GetFlag(flags.unlock, false);
    PlayerHumanController* player = Player();
    // Either the event's unlock flag or the player's van opens the trip. The button and the hint
    // below exclude each other, and both are hidden while the player is already in the event mart.
    const bool open = unlocked || (player && player->Record().hasUnlockedVan);
    if (GameObject* go = goToEventButtonObj.Get()) go->SetActive(!inEventMart && open);
    if (GameObject* hint = infoMilkObj.Get()) hint->SetActive(!inEventMart && !open);
}

bool EventMenuController::IsReached(int index) const {
    // A row that lacks a goal or an object type counts as unreached, so it can't be claimed.
    if (index < 0 || static_cast<size_t>(index) >= goalList.size() || static_cast<size_t>(index) >= objectTypeList.size())
        return false;
    const int goal = goalList[static_cast<size_t>(index)];
    const MyObjectManager* goods = MyObjectManager::instance.Get();
    // Meeting the goal is enough: with a goal of 50, the 50th sale makes the row claimable and 49
    // do not. Without the goods manager nothing is reached.
    return goal > 0 && goods && goods->GetNumberOfObjectSold(objectTypeList[static_cast<size_t>(index)]) >= goal;
}

void EventMenuController::UpdateProgress() {
    const MyObjectManager* goods = MyObjectManager::instance.Get();
    for (size_t i = 0; i < prizeHolderList.size(); ++i) {
        PrizeHolderController* row = prizeHolderList[i].Get();
        if (!row) continue;
        row->index = static_cast<int>(i);
        row->eventMenuInstance = Handle<EventMenuController>(this);
        // Rows beyond the end of either list show 0 rather than reading past it.
        const int goal = i < goalList.size() ? goalList[i] : 0;
        const int sold = goods && i < objectTypeList.size() ? goods->GetNumberOfObjectSold(objectTypeList[i]) : 0;
        row->UpdateProgress(sold, goal);
        row->UpdateClaimButton(claimed[i] != 0);
        // The saved record decides and the preference follows it, so a flag that disagrees is
        // corrected in either direction. Row 0 under the key "Val2022" uses "Val20220".
        Prefs::Instance().SetFlag(saveKeyName + std::to_string(i), claimed[i] != 0);
    }
}

double EventMenuController::GetRemainingTimer() const {
    const auto end = DateTime::Parse(endDateString, EventMenuButton::kDatePattern);
    if (!end) return 0;
    // This goes by the device's clock, while the HUD button uses TimeManager::Now, so the two
    // countdowns can differ.
    return std::trunc(end->SecondsSince(TimeManager::DeviceNow()));
}

void EventMenuController::UpdateTimer() {
    timeRemainingInSeconds = GetRemainingTimer();
    // Forces the write that follows, even if the whole second is the one last shown.
    previousSeconds = -1;
    WriteTimer();
}

void EventMenuController::Update() {
    // The frame that crosses zero still writes: 0.01 s less a 0.02 s frame is negative, WriteTimer
    // clamps it to 0, and later frames stop here.
    if (timeRemainingInSeconds <= 0) return;
    timeRemainingInSeconds -= Time::DeltaTime();
    WriteTimer();
}

void EventMenuController::WriteTimer() {
    const long long whole = static_cast<long long>(std::ceil(std::max(timeRemainingInSeconds, 0.0)));
    if (whole == previousSeconds) return;
    previousSeconds = whole;
    if (Label* label = countdownTimerTMP.Get()) label->SetText(CountdownText::Long(whole));
}

// ================================================================ Buttons

void EventMenuController::OnPressCloseButton() {
    SoundManager::PlayCancelSfx();
    SoundManager::GameIsInGameplayMode();
    HideMenuWithDelay(0);
}

void EventMenuController::OnPressGoToEventButton() {
    SoundManager::PlayTapSfx();
    // Through the HUD, so the trip saves and hands the boosters over like any other.
    if (CanvasManager* hud = Hud()) hud->LoadScene(static_cast<int>(eventSceneType), true);
    HideMenuWithDelay(0);
}

void EventMenuController::ClaimRow(int index) {
    // The claimed test comes before anything changes, so a second press neither saves nor pays
    // again.
    if (index < 0 || static_cast<size_t>(index) >= claimed.size() || claimed[static_cast<size_t>(index)]) return;
    if (!IsReached(index)) return;
    // SaveGame writes straight from this list, so the mark must be set before it is called.
    claimed[static_cast<size_t>(index)] = 1;
    if (KeepsRowFlags()) Prefs::Instance().SetFlag(saveKeyName + std::to_string(index), true);
    // The claim is on storage before anything is paid; the receipts keep a repeat from paying twice.
    SaveGame();
    if (PrizeHolderController* row = prizeHolderList[static_cast<size_t>(index)].Get()) row->UpdateClaimButton(true);
    PayRow(index);
}

// ================================================================ Prizes

std::string EventMenuController::Receipt(int row, int prize) const { return Format("{0}_{1}_{2}", saveKeyName, row, prize); }

void EventMenuController::PayRow(int index) {
    PrizeHolderController* row = static_cast<size_t>(index) < prizeHolderList.size() ? prizeHolderList[static_cast<size_t>(index)].Get() : nullptr;
    PlayerHumanController* player = Player();
    if (row && !row->prizeTypes.empty()) {
        for (size_t j = 0; j < row->prizeTypes.size(); ++j) {
            // A prize without a matching amount counts as 0. The delays run 0, 1.5 and 3 s for
            // three prizes. Receipts go by position, such as "Val2022_2_0" for the first prize of
            // row 2, so reordering a row's prizes would tie old receipts to different ones.
            const int amount = j < row->prizeAmount.size() ? row->prizeAmount[j] : 0;
            PayPrize(player, row->prizeTypes[j], amount, static_cast<float>(j) * kPrizeStagger, Receipt(index, static_cast<int>(j)));
        }
        // A row with prizes of its own never also gets the menu's prize.
        return;
    }
    const size_t i = static_cast<size_t>(index);
    // A row past the end of the menu's list falls back to cash, and a missing amount to 0. A
    // coupon entry here is paid as cash, since the only amounts at hand are cash amounts.
    const PrizeType type = i < prizeTypes.size() ? prizeTypes[i] : PrizeType::Cash;
    // The menu's own prize: a hat, or else its row's cash.
    PayPrize(player, type == PrizeType::Coupon ? PrizeType::Cash : type, i < cashPrize.size() ? cashPrize[i] : 0, 0,
             Receipt(index, 0));
}

void EventMenuController::PayPrize(PlayerHumanController* player, PrizeType type, int amount, float delay,
                                   const std::string& receipt) {
    const std::string scene = EnumName(static_cast<MySceneType>(Gm() ? Gm()->sceneIndex : 0));
    switch (type) {
        // Hats need no player and ignore the amount and the delay, unlike the two cases below.
        case PrizeType::Hat_1:
        case PrizeType::Hat_2:
            // A hat is its own receipt once unlocked; the flag only stops the hat being put on again.
            if (Prefs::Instance().GetFlag(PrizeReceipts::Key(receipt), false)) return;
            GameSingleton::SubmitDesignEvent("Hat", "EventMenu", scene, "", EnumName(type));
            UnlockHat(type);
            Prefs::Instance().SetFlag(PrizeReceipts::Key(receipt), true);
            return;
        case PrizeType::Coupon:
            // Returning here leaves no receipt from this call, so a claimed row is tried again
            // when the menu is next made.
            if (!player) return;
            if (PrizeReceipts::PayCoupons(*player, amount, delay, receipt))
                GameSingleton::SubmitDesignEvent("EarnCoupon", "EventMenu", scene, std::to_string(amount), "Coupon");
            return;
        case PrizeType::Cash:
            if (!player) return;
            // The event is sent only when the payment reports success, which keeps the repeated
            // passes from LoadData out of the earnings figures.
            if (PrizeReceipts::PayCash(*player, amount, delay, receipt))
                GameSingleton::SubmitDesignEvent("Earn", "EventMenu", scene, std::to_string(amount), "Cash");
            return;
    }
}

void EventMenuController::UnlockHat(PrizeType inputPrizeType) {
    HatManager* hats = HatManager::instance.Get();
    if (!hats) {
        Log::Error("EventMenuController \"" + Name() + "\": no HatManager for the hat prize");
        return;
    }
    // The second hat exists for the Christmas event alone; with any other event this does nothing.
    if (inputPrizeType == PrizeType::Hat_2) {
        if (eventSceneType != MySceneType::ChristmasScene) return;
        hats->UnlockElfHat();
        hats->UpdatePreferenceToElfHat();
        return;
    }
    // The first hat depends on the event. Each case unlocks the hat and then makes it the
    // preferred one. The default serves the Easter event, which has no case of its own.
    switch (eventSceneType) {
        case MySceneType::ValScene: hats->UnlockValentineHat(); hats->UpdateHatPreferenceToValentineHat(); break;
        case MySceneType::HalScene: hats->UnlockHalHat(); hats->UpdateHatPreferenceToHalHat(); break;
        case MySceneType::ChristmasScene: hats->UnlockSantaHat(); hats->UpdatePreferenceToSantaHat(); break;
        case MySceneType::CNYScene: hats->UnlockCNYHat(); hats->UpdatePreferenceToCNYHat(); break;
        case MySceneType::AnnivScene: hats->UnlockAnnivHat(); hats->UpdateHatPreferenceToAnnivHat(); break;
        default: hats->UnlockEasterHat(); hats->UpdateHatPreferenceToEasterHat(); break;
    }
}
