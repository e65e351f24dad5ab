#pragma once
// The app-wide hat catalogue (one HatController child per hat, in catalogue order): the worn hat's
// preference, dressing the player and the customers, and the seasonal prize hats. Lives from the loading
// scene for the whole run; a later copy removes itself.

#include <vector>

#include "game/hud/CosmeticTypes.h"
#include "game/hud/HatController.h"
#include "platform/core/Engine.h"

class MeshRenderer;

class HatManager : public Component {
    PLUMBURY_COMPONENT(HatManager, Component)
public:
    static constexpr const char* kHatPreferencePref = "HatPreference";
    static constexpr const char* kHatsUnlockedPref = "NumberOfHatsUnlocked";
    // What a player wears before choosing: the clerk's cap, on the character and on the screen alike.
    static constexpr HatName kDefaultHat = HatName::HatClerk;

    static inline Handle<HatManager> instance;

    std::vector<Handle<HatController>> customerHatsList;  // the hats customers may wear
    Handle<HatController> valentineHat, easterHat, halHat, santaHat, elfHat, cnyHat, flowerDaisyHat, annivHat,
        independentHat;
    int numberOfHatUnlocked = 0;
    bool isEasterOn = false;

    void Fields(FieldVisitor& v) override;

    // Catalogue
    const std::vector<Handle<HatController>>& hatList() const { return hatList_; }
    HatController* Hat(int index) const;

    // Preference
    void SetPreferredHat(int index);
    // Position of the last hat named by the preference; 0 when none is.
    int GetPreferredIndexHat() const;
    // The worn hat on `meshFilter` and its icon on the HUD portrait.
    void AssignHatPreference(MeshRenderer& meshFilter);
    void AssignRandomCustomerHat(MeshRenderer& meshFilter);

    void SetEasterOn() { isEasterOn = true; }
    bool IsEasterOn() const { return isEasterOn; }

    // Prize hats: unlocked, saved and counted once.
    void UnlockValentineHat() { PrizeUnlock(valentineHat); }
    void UnlockEasterHat() { PrizeUnlock(easterHat); }
    void UnlockElfHat() { PrizeUnlock(elfHat); }
    void UnlockSantaHat() { PrizeUnlock(santaHat); }
    void UnlockHalHat() { PrizeUnlock(halHat); }
    void UnlockCNYHat() { PrizeUnlock(cnyHat); }
    void UnlockAnnivHat() { PrizeUnlock(annivHat); }
    // The worn hat switched to a prize hat, and the player re-dressed.
    void UpdateHatPreferenceToValentineHat() { WearPrize(valentineHat); }
    void UpdateHatPreferenceToEasterHat() { WearPrize(easterHat); }
    void UpdateHatPreferenceToHalHat() { WearPrize(halHat); }
    void UpdateHatPreferenceToAnnivHat() { WearPrize(annivHat); }
    void UpdatePreferenceToSantaHat() { WearPrize(santaHat); }
    void UpdatePreferenceToElfHat() { WearPrize(elfHat); }
    void UpdatePreferenceToCNYHat() { WearPrize(cnyHat); }

protected:
    void Awake() override;

private:
    void PrizeUnlock(const Handle<HatController>& hat);
    void WearPrize(const Handle<HatController>& hat);
    int IndexOfName(int name) const;

    std::vector<Handle<HatController>> hatList_;
};
