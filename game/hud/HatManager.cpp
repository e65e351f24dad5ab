/*
 * Builds the hat catalogue from the child HatControllers at start-up and serves it by position,
 * while the worn hat is remembered by name in the preferences. Dressing the player goes from the
 * stored name to a position, then to the hat, which puts its mesh on the character and its icon on
 * the HUD portrait. Prize hats are handled in two independent steps, unlocking and wearing.
 */
#include "game/hud/HatManager.h"

#include "game/hud/CanvasManager.h"
#include "game/hud/PlayerCustomisationController.h"
#include "game/mart/GameManager.h"
#include "game/mart/GameSingleton.h"
#include "game/mart/PersistentSingleton.h"
#include "game/people/PlayerHumanController.h"
#include "platform/core/Log.h"
#include "platform/storage/Prefs.h"
#include "platform/visuals/MeshRenderer.h"

PLUMBURY_REGISTER_COMPONENT(HatManager)

void HatManager::Fields(FieldVisitor& v) {
    v("customerHatsList", customerHatsList);
    v("valentineHat", valentineHat);
    v("easterHat", easterHat);
    v("halHat", halHat);
    v("santaHat", santaHat);
    v("elfHat", elfHat);
    v("cnyHat", cnyHat);
    v("flowerDaisyHat", flowerDaisyHat);
    v("annivHat", annivHat);
    v("independentHat", independentHat);
}

void HatManager::Awake() {
    // A copy that fails to claim the instance stops here with its list unbuilt and the hats'
    // indices untouched.
    if (!PersistentSingleton::Claim(instance, *this)) return;
    hatList_.clear();
    int i = 0;
    for (HatController* hat : GetComponentsInChildren<HatController>(true)) {
        // The index equals the hat's position in hatList_, so Hat(hat->index) finds the same hat
        // again.
        hat->index = i++;
        hatList_.emplace_back(hat);
    }
    numberOfHatUnlocked = Prefs::Instance().GetInt(kHatsUnlockedPref, 0);
}

HatController* HatManager::Hat(int index) const {
    if (index < 0 || index >= static_cast<int>(hatList_.size())) return nullptr;
    return hatList_[static_cast<size_t>(index)].Get();
}

int HatManager::IndexOfName(int name) const {
    // There is no early exit, so a later match replaces an earlier one: matches at 2 and 5 give 5.
    int found = 0;
    for (size_t i = 0; i < hatList_.size(); ++i)
        if (const HatController* h = hatList_[i].Get(); h && static_cast<int>(h->hatNameForPreference) == name)
            found = static_cast<int>(i);
    return found;
}

void HatManager::SetPreferredHat(int index) {
    // The name's enum value is stored, not the position, so the choice survives a reordering of
    // the catalogue. An index out of range stores nothing.
    if (HatController* hat = Hat(index))
        Prefs::Instance().SetInt(kHatPreferencePref, static_cast<int>(hat->hatNameForPreference));
}

int HatManager::GetPreferredIndexHat() const {
    return IndexOfName(Prefs::Instance().GetInt(kHatPreferencePref, static_cast<int>(kDefaultHat)));
}

void HatManager::AssignHatPreference(MeshRenderer& meshFilter) {
    HatController* hat = Hat(GetPreferredIndexHat());
    // The index falls back to 0, so with no match the first hat is worn; null here means an empty
    // catalogue or an empty handle.
    if (!hat) return;
    hat->AssignHat(meshFilter);
    GameManager* gm = GameManager::instance.Get();
    CanvasManager* hud = gm ? gm->canvasManagerInstance.Get() : nullptr;
    GameObject* portraitObj = hud ? hud->playerCustomisationInstance.Get() : nullptr;
    auto* portrait = portraitObj ? portraitObj->GetComponent<PlayerCustomisationController>() : nullptr;
    if (Image* img = portrait ? portrait->hatImage.Get() : nullptr) hat->AssignSprite(*img);
}

void HatManager::AssignRandomCustomerHat(MeshRenderer& meshFilter) {
    // An empty list has no valid element for the random index below.
    if (customerHatsList.empty()) return;
    const auto& pick = customerHatsList[static_cast<size_t>(Random::Range(0, static_cast<int>(customerHatsList.size())))];
    if (HatController* hat = pick.Get()) hat->AssignHat(meshFilter);
}

void HatManager::PrizeUnlock(const Handle<HatController>& handle) {
    HatController* hat = handle.Get();
    if (!hat) {
        Log::Error("HatManager: a prize hat is not set");
        return;
    }
    // A prize paid again after an interrupted claim must not count twice.
    if (hat->isUnlocked) return;
    hat->UnlockHat();
    // Counted and saved only on the first unlock; going from 2 to 3, both the preference and the
    // progression event carry 3.
    ++numberOfHatUnlocked;
    Prefs::Instance().SetInt(kHatsUnlockedPref, numberOfHatUnlocked);
    GameSingleton::SubmitGAProgressionCompleted("HatsUnlocked", numberOfHatUnlocked);
}

void HatManager::WearPrize(const Handle<HatController>& handle) {
    HatController* hat = handle.Get();
    if (!hat) return;
    // Stored before the player is re-dressed, and kept even when no player exists, so the next
    // read of the preference finds it.
    Prefs::Instance().SetInt(kHatPreferencePref, static_cast<int>(hat->hatNameForPreference));
    GameManager* gm = GameManager::instance.Get();
    if (PlayerHumanController* player = gm ? gm->playerHumanInstance.Get() : nullptr) player->UpdateHatPreference(false);
}
