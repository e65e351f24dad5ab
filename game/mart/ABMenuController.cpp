/*
 * Carries out the presses of the test menu by handing them to the player, the HUD, the progress
 * manager or the stored preferences. Mart and Hud look the managers up on each press and give null
 * when there is none, and the handlers then skip the call. Cheats ask Refused before they change
 * anything. A/B values arrive through ABValueButton, which supplies the index, and are only
 * stored, so ShowRelaunch tells the tester to start the game again.
 */
#include "game/mart/ABMenuController.h"

#include "game/hud/CanvasManager.h"
#include "game/mart/GameManager.h"
#include "game/mart/ProgressManager.h"
#include "game/mart/SoundManager.h"
#include "game/people/PlayerHumanController.h"
#include "platform/core/Log.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/Label.h"

PLUMBURY_REGISTER_COMPONENT(ABMenuController)
PLUMBURY_REGISTER_COMPONENT(ABValueButton)

namespace {

GameManager* Mart() { return GameManager::instance.Get(); }

CanvasManager* Hud() {
    GameManager* gm = Mart();
    return gm ? gm->canvasManagerInstance.Get() : nullptr;
}

}  // namespace

void ABMenuController::Fields(FieldVisitor& v) { v("saveName", saveName); }

// Handlers are bound under these strings, so renaming a method must leave its string alone or
// change the content that uses it. OnPressABButton takes a value and is not bound here;
// ABValueButton::OnPress calls it.
void ABMenuController::RegisterMethods(MethodTable& t) {
    t.Bind("OnPressCashButton", &ABMenuController::OnPressCashButton);
    t.Bind("OnPressTurnOffHUD", &ABMenuController::OnPressTurnOffHUD);
    t.Bind("OnPressEventMartsButton", &ABMenuController::OnPressEventMartsButton);
    t.Bind("OnPressResetDailySpins", &ABMenuController::OnPressResetDailySpins);
    t.Bind("OnPressResetRollingOffer", &ABMenuController::OnPressResetRollingOffer);
    t.Bind("OnPressDeleteMartSaveFile", &ABMenuController::OnPressDeleteMartSaveFile);
    t.Bind("OnPressAddDay", &ABMenuController::OnPressAddDay);
    t.Bind("OnPressUnlockAllMarts", &ABMenuController::OnPressUnlockAllMarts);
    t.Bind("LoadLoadingScene", &ABMenuController::LoadLoadingScene);
    t.Bind("OnPressCloseButton", &ABMenuController::OnPressCloseButton);
    t.Bind("OnPressActivateAllBoosterButton", &ABMenuController::OnPressActivateAllBoosterButton);
}

// True means the press must stop, so a cheat returns on it before touching any state. The answer
// is fixed when the game is built; nothing at run time changes it. The text passed in becomes the
// start of the logged sentence.
bool ABMenuController::Refused(const char* what) const {
    if (CheatsAllowed()) return false;
    Log::Warning(Name() + ": " + what + " is a cheat of builds made for testing");
    return true;
}

void ABMenuController::ShowRelaunch() const {
    CanvasManager* hud = Hud();
    if (!hud) return;
    // Either label may be missing without affecting the other.
    for (const Handle<Label>* l : {&hud->abTMP, &hud->ab2TMP})
        if (Label* label = l->Get()) label->SetText(kRelaunchText);
}

void ABMenuController::OnPressABButton(int index) {
    SoundManager::PlayTapSfx();
    // With saveName "ABTutorial", a button of index 2 stores 2 under "ABTutorial".
    Prefs::Instance().SetInt(saveName, index);
    ShowRelaunch();
}

void ABMenuController::OnPressCashButton() {
    SoundManager::PlayTapSfx();
    if (Refused("free cash")) return;
    GameManager* gm = Mart();
    if (PlayerHumanController* player = gm ? gm->playerHumanInstance.Get() : nullptr) player->GiveExtraCash(kCheatCash, 0);
}

void ABMenuController::OnPressTurnOffHUD() {
    SoundManager::PlayTapSfx();
    if (CanvasManager* hud = Hud()) hud->TurnOffAllHUD();
}

void ABMenuController::OnPressEventMartsButton() {
    SoundManager::PlayTapSfx();
    if (Refused("the event-mart jump")) return;
    if (CanvasManager* hud = Hud()) hud->OnPressABEventMartsButton();
}

void ABMenuController::OnPressResetDailySpins() {
    if (Refused("a new day of spins")) return;
    // Only raises a stored flag; the spins themselves are not touched here.
    Prefs::Instance().SetFlag("ResetDailySpin", true);
}

void ABMenuController::OnPressResetRollingOffer() {
    if (Refused("claiming the rolling offer again")) return;
    Prefs::Instance().SetInt("RollingOfferIndex_2", 0);
}

// Not counted as a cheat, so there is no Refused check and it also works in shipped builds.
void ABMenuController::OnPressDeleteMartSaveFile() {
    GameManager* gm = Mart();
    if (ProgressManager* pm = gm ? gm->progressManagerInstance.Get() : nullptr) pm->DeleteCurrentMartData();
    else Log::Error(Name() + ": no ProgressManager in this scene; nothing was deleted");
}

void ABMenuController::OnPressAddDay() {
    if (Refused("an extra day of gifts")) return;
    // Each press adds one more day, so three presses raise the count by 3. This method does not
    // store the count.
    if (GameManager* gm = Mart()) ++gm->extraDay;
}

void ABMenuController::OnPressUnlockAllMarts() {
    SoundManager::PlayTapSfx();
    if (Refused("unlocking every mart")) return;
    GameManager* gm = Mart();
    if (PlayerHumanController* player = gm ? gm->playerHumanInstance.Get() : nullptr) player->UnlockAllMarts();
    ShowRelaunch();
}

// The scene is chosen by number, so the loading scene has to keep index 0.
void ABMenuController::LoadLoadingScene() { GameManager::LoadScene(0); }

void ABMenuController::OnPressCloseButton() {
    SoundManager::PlayCancelSfx();
    // Sound returns to gameplay mode before the menu goes. The object is destroyed and not hidden,
    // so handles to this menu are empty afterwards.
    SoundManager::GameIsInGameplayMode();
    Destroy(&gameObject());
}

// ---------------------------------------------------------------- Value buttons

void ABValueButton::Fields(FieldVisitor& v) {
    v("menu", menu);
    v("index", index);
}

void ABValueButton::RegisterMethods(MethodTable& t) { t.Bind("OnPress", &ABValueButton::OnPress); }

void ABValueButton::OnPress() {
    if (ABMenuController* m = menu.Get()) m->OnPressABButton(index);
    else ReportMissingReference("menu");
}
