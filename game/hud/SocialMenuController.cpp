/*
 * Opens social links and pays cash once for each of the Discord, Instagram and TikTok buttons,
 * with a preference flag per service as the record. Start has to run first, as it works out
 * cashAmount and fills in the labels. The paid buttons share PressService, while the two Twitter
 * buttons just open their link. Closing destroys the object, so the sums are worked out again at
 * the next showing.
 */
#include "game/hud/SocialMenuController.h"

#include "game/mart/CashMath.h"
#include "game/mart/GameManager.h"
#include "game/mart/GameSingleton.h"
#include "game/mart/ProgressManager.h"
#include "game/mart/SoundManager.h"
#include "game/people/PlayerHumanController.h"
#include "platform/core/Log.h"
#include "platform/services/Device.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/Label.h"

PLUMBURY_REGISTER_COMPONENT(SocialMenuController)

void SocialMenuController::Fields(FieldVisitor& v) {
    v("cashTextList", cashTextList);
    v("checkMarkList", checkMarkList);
    v("cashHolderList", cashHolderList);
    v("cashAmount", cashAmount);
    v("discordUrl", discordUrl);
    v("instagramUrl", instagramUrl);
    v("tikTokUrl", tikTokUrl);
    v("pellamTwitterUrl", pellamTwitterUrl);
    v("tovikTwitterUrl", tovikTwitterUrl);
}

void SocialMenuController::RegisterMethods(MethodTable& t) {
    t.Bind("OnPressDiscordButton", &SocialMenuController::OnPressDiscordButton);
    t.Bind("OnPressInstagramButton", &SocialMenuController::OnPressInstagramButton);
    t.Bind("OnPressTikTokButton", &SocialMenuController::OnPressTikTokButton);
    t.Bind("OnPressPellamTwitterButton", &SocialMenuController::OnPressPellamTwitterButton);
    t.Bind("OnPressTovikTwitterButton", &SocialMenuController::OnPressTovikTwitterButton);
    t.Bind("OnPressCloseButton", &SocialMenuController::OnPressCloseButton);
}

int SocialMenuController::RewardFor(Service service) const {
    // With a cashAmount of 250 Discord pays 500 and the others 250. The 2LL makes the product
    // 64-bit, so doubling 1,500,000,000 does not overflow before Saturate brings it back to an
    // int.
    return service == Discord ? CashMath::Saturate(2LL * cashAmount) : cashAmount;
}

void SocialMenuController::Start() {
    GameSingleton::SubmitDesignEvent("ScreenView", "SocialPopUp");
    GameManager* gm = GameManager::instance.Get();
    ProgressManager* pm = gm ? gm->progressManagerInstance.Get() : nullptr;
    // Replaces the value set in the editor; without a progress manager the sum is 0.
    cashAmount = pm ? pm->GetCurrentMinimumMatActivateCost() : 0;
    // The position in the list is taken as the Service value, so the labels must stand in the
    // order of that enum. Extra labels are left alone and a shorter list is accepted.
    for (size_t i = 0; i < cashTextList.size() && i < ServiceCount; ++i)
        if (Label* l = cashTextList[i].Get()) l->SetText(std::to_string(RewardFor(static_cast<Service>(i))));
    UpdateButton();
}

void SocialMenuController::UpdateButton() {
    for (int i = 0; i < ServiceCount; ++i) {
        // Each service shows either its check mark or its cash sum, never both, as both follow
        // this one flag. The two lists are checked separately because their lengths may differ.
        const bool paid = Prefs::Instance().GetFlag(kPaidPrefs[i], false);
        const size_t at = static_cast<size_t>(i);
        if (at < checkMarkList.size())
            if (GameObject* o = checkMarkList[at].Get()) o->SetActive(paid);
        if (at < cashHolderList.size())
            if (GameObject* o = cashHolderList[at].Get()) o->SetActive(!paid);
    }
}

void SocialMenuController::OpenLink(const std::string& url) const {
    if (url.empty()) Log::Warning(Name() + ": the link of this button is not set");
    else Device::Instance().OpenUrl(url);
}

void SocialMenuController::PressService(Service service, const char* name, const std::string& url) {
    SoundManager::PlayTapSfx();
    GameSingleton::SubmitDesignEvent("SocialPopUp", name);
    // Opened before the paid check, so a later press still leads to the page but earns nothing
    // more.
    OpenLink(url);
    const char* key = kPaidPrefs[service];
    if (Prefs::Instance().GetFlag(key, false)) return;
    GameManager* gm = GameManager::instance.Get();
    PlayerHumanController* player = gm ? gm->playerHumanInstance.Get() : nullptr;
    // Returning before the flag is set leaves the reward unpaid and open to a later press.
    if (!player) {
        Log::Error(Name() + ": no player to pay the " + name + " reward to");
        return;
    }
    // Worked out once, so the payment and the "Earn" event carry the same sum.
    const int reward = RewardFor(service);
    // Paid (and written) now rather than a second later, then marked paid: closing the pop-up or the app
    // right after the press cannot lose it.
    player->GiveExtraCash(reward, 0);
    Prefs::Instance().SetFlag(key, true);
    GameSingleton::SubmitDesignEvent("Earn", name, std::to_string(reward));
    // Needed after the flag is set, so that the cash sum gives way to the check mark at once.
    UpdateButton();
}

void SocialMenuController::OnPressDiscordButton() { PressService(Discord, "Discord", discordUrl); }

void SocialMenuController::OnPressInstagramButton() { PressService(Instagram, "Instagram", instagramUrl); }

void SocialMenuController::OnPressTikTokButton() { PressService(TikTok, "TikTok", tikTokUrl); }

// Has no reward and no paid flag, so it does not go through PressService; no design event is sent
// for it either.
void SocialMenuController::OnPressPellamTwitterButton() {
    SoundManager::PlayTapSfx();
    OpenLink(pellamTwitterUrl);
}

void SocialMenuController::OnPressTovikTwitterButton() {
    SoundManager::PlayTapSfx();
    OpenLink(tovikTwitterUrl);
}

void SocialMenuController::OnPressCloseButton() {
    SoundManager::PlayCancelSfx();
    // Made anew for every showing.
    gameObject().SetActive(false);
    Destroy(&gameObject());
}
