/*
 * Fills one row per mart and keeps the rows in step with the player's progress and the clock.
 * Becoming visible, being shown by the hub, returning from the background and taking an ad reward
 * all lead to UpdateButtons, which pushes fresh state into each bound row. The first of these
 * refreshes also gathers the row list and runs ShowHighestIncome, which needs the amounts the rows
 * have just worked out. Rows hold a handle back to this menu and report ad rewards through it.
 */
#include "game/hud/ManageMenuController.h"

#include "game/hud/IdleIncome.h"
#include "game/hud/ManageMenuHolder.h"
#include "game/mart/GameManager.h"
#include "game/mart/SoundManager.h"
#include "game/people/PlayerHumanController.h"
#include "platform/core/Text.h"
#include "platform/motion/Tween.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"

PLUMBURY_REGISTER_COMPONENT(ManageMenuController)

const ManageMenuController::MartRow ManageMenuController::kMarts[14] = {
    {MySceneType::Store1, "Grocer Mart"},      {MySceneType::Store2, "Cafe Mart"},
    {MySceneType::Store3, "Pizza Mart"},       {MySceneType::Store4, "Blueberry Mart"},
    {MySceneType::Store5, "Burger Mart"},      {MySceneType::Store6, "Sushi Mart"},
    {MySceneType::Store7, "Mexican Mart"},     {MySceneType::Store8, "Dessert Mart"},
    {MySceneType::Store9, "Cinema Mart"},      {MySceneType::Store10, "Hotdog Mart"},
    {MySceneType::Store11, "Fairground Mart"}, {MySceneType::Store12, "Seafood Mart"},
    {MySceneType::Store13, "Ratatouille Mart"}, {MySceneType::Store14, "Campsite Mart"},
};

namespace {
// Entry i names the binding of martHolders[i], which in turn shows kMarts[i], so all three must
// keep the same order and length.
constexpr const char* kHolderFields[14] = {
    "mart1Holder", "mart2Holder", "mart3Holder",  "mart4Holder",  "mart5Holder",  "mart6Holder",  "mart7Holder",
    "mart8Holder", "mart9Holder", "mart10Holder", "mart11Holder", "mart12Holder", "mart13Holder", "mart14Holder",
};
}  // namespace

void ManageMenuController::Fields(FieldVisitor& v) {
    v("titleTMP", titleTMP);
    for (size_t i = 0; i < martHolders.size(); ++i) v(kHolderFields[i], martHolders[i]);
    v("scrollRect", scrollRect);
    v("martHalHolder", martHalHolder);
    v("manageMenuTitleHolderObj", manageMenuTitleHolderObj);
    v("welcomeBackTitleHolderObj", welcomeBackTitleHolderObj);
}

void ManageMenuController::RegisterMethods(MethodTable& t) {
    t.Bind("OnPressCloseButton", &ManageMenuController::OnPressCloseButton);
}

// The van that opens mart N belongs to mart N - 1, which sits at index N - 2: for 3 that is index
// 1, giving "Unlock Cafe Mart Van". The range check also keeps 0, the number a row gets for a
// scene outside the table, from indexing before the array.
std::string ManageMenuController::LockInstruction(int martNumber) {
    if (martNumber <= 1 || martNumber > 14) return {};
    return std::string("Unlock ") + kMarts[martNumber - 2].title + " Van";
}

void ManageMenuController::ShowMenu() { UpdateButtons(); }

void ManageMenuController::OnEnable() { UpdateButtons(); }

// The welcome-back title lasts for one showing; hiding the menu restores the ordinary title and
// starts the reward count again.
void ManageMenuController::OnDisable() {
    watchedNumberOfAds = 0;
    if (GameObject* o = manageMenuTitleHolderObj.Get()) o->SetActive(true);
    if (GameObject* o = welcomeBackTitleHolderObj.Get()) o->SetActive(false);
}

// Rows count down by frame time, so after a pause they are worked out again from the stored
// stamps.
void ManageMenuController::OnApplicationPause(bool paused) {
    if (!paused && gameObject().ActiveInHierarchy()) UpdateButtons();
}

void ManageMenuController::Update() {
    if (ScrollView* s = scrollRect.Get()) {
        scrollPosValue = s->NormalizedPosition();
        scrollValue = scrollPosValue.y;
    }
}

void ManageMenuController::UpdateButtons() {
    GameManager* gm = GameManager::instance.Get();
    playerInstance = gm ? gm->playerHumanInstance : Handle<PlayerHumanController>();
    PlayerHumanController* player = playerInstance.Get();
    const auto here = static_cast<MySceneType>(gm ? gm->sceneIndex : 0);
    for (size_t i = 0; i < martHolders.size(); ++i) {
        ManageMenuHolder* row = martHolders[i].Get();
        if (!row) continue;
        const MySceneType scene = kMarts[i].scene;
        const int n = static_cast<int>(i) + 1;
        row->ManageMenuInstance = Handle<ManageMenuController>(this);
        // Mart 1 has no van to wait for, so it is open even without a player. Mart 2 also passes
        // the previous-mart test below, because the mart before it is mart 1.
        const bool unlocked = n == 1 || (player && player->HasUnlocked(scene));
        const bool previous = n <= 2 || (player && player->HasUnlockedPreviousMart(scene));
        row->UpdateMart(scene, scene == here, unlocked, Format("HasBeenToMart{0}", n), 0, IdleIncome::StampKey(n),
                        previous);
    }
    // The list stays filled after this, so the scroll and the single offer happen once in the
    // menu's life. It must follow the loop above, since UpdateMart sets both the incomes compared
    // here and the offer's visibility.
    if (martHolderList.empty()) {
        for (ManageMenuHolder* h : GetComponentsInChildren<ManageMenuHolder>(true)) martHolderList.emplace_back(h);
        ShowHighestIncome();
    }
}

void ManageMenuController::ChangeTitleToWelcomeBack() {
    if (GameObject* o = manageMenuTitleHolderObj.Get()) o->SetActive(false);
    if (GameObject* o = welcomeBackTitleHolderObj.Get()) o->SetActive(true);
}

void ManageMenuController::IncreaseWatchAds() {
    ++watchedNumberOfAds;
    UpdateButtons();
}

void ManageMenuController::ShowHighestIncome() {
    std::vector<int> amounts;
    amounts.reserve(martHolderList.size());
    // A missing row still adds a 0, which keeps amounts and martHolderList aligned so that best is
    // a valid index for both.
    for (const auto& h : martHolderList) amounts.push_back(h ? h->GetCollectableIncomeAmount() : 0);
    const int best = IdleIncome::BestRow(amounts);
    for (size_t i = 0; i < martHolderList.size(); ++i) {
        ManageMenuHolder* row = martHolderList[i].Get();
        if (row && row->AbleToCollect() && row->IsUnlockedRow()) row->ShowAdButton(static_cast<int>(i) == best);
    }
    ScrollView* scroll = scrollRect.Get();
    if (!scroll) return;
    const float target = IdleIncome::ScrollPositionFor(best, static_cast<int>(martHolderList.size()));
    // The tween runs over later frames, so it holds a handle and does nothing once the scroll view
    // is gone.
    Handle<ScrollView> h(scroll);
    Tween::Float(scroll->VerticalNormalizedPosition(), target, kScrollSeconds, [h](float y) {
        if (ScrollView* s = h.Get()) s->SetVerticalNormalizedPosition(y);
    })->SetTarget(*scroll)->SetDelay(kScrollDelay);
}

void ManageMenuController::OnPressCloseButton() {
    SoundManager::PlayCancelSfx();
    SoundManager::GameIsInGameplayMode();
    HideMenuWithDelay(0);
}
