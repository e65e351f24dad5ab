// Hats and skins: the worn hat kept across a restart, the first-run default, loads shared by everyone who
// asks while they run, shoppers and thieves that never pile up hats, and the cash and video unlocks.

#include <set>

#include <gtest/gtest.h>

#include "game/hud/HatManager.h"
#include "game/hud/SkinManager.h"
#include "game/people/CustomerAgentController.h"
#include "game/people/MeshAndHatRandomController.h"
#include "platform/scenes/Scenes.h"
#include "platform/scenes/TemplateStore.h"
#include "platform/storage/Prefs.h"
#include "platform/visuals/MeshRenderer.h"
#include "tests/hud/RewardsMart.h"

namespace {

class HatsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetQuiet(true);
        mart.Open();
        mart.StepSeconds(0.1);
    }
    void TearDown() override { Log::SetQuiet(false); }
    int IndexOf(HatName name) const {
        for (const auto& h : mart.hats->hatList())
            if (h->hatNameForPreference == name) return h->hatIndex();
        return -1;
    }
    std::string PlayerHat() const {
        GameObject* hat = mart.player->hatMesh.Get();
        return hat ? hat->GetComponent<MeshRenderer>()->mesh.address : "";
    }
    std::string PlayerBody() const {
        GameObject* body = mart.player->skinnedMesh.Get();
        return body ? body->GetComponent<MeshRenderer>()->mesh.address : "";
    }

    RewardsMart mart;
};

TEST_F(HatsTest, ANewPlayerWearsTheClerksCapAndTheScreenMarksThatCap) {
    // Guards against the screen marking a hat the character does not wear before any choice.
    EXPECT_EQ(PlayerHat(), "mesh/hat/HatClerk");
    EXPECT_EQ(mart.hats->GetPreferredIndexHat(), IndexOf(HatName::HatClerk));
    EXPECT_EQ(PlayerBody(), "mesh/skin/SkinBlue");
}

TEST_F(HatsTest, TheChosenHatAndSkinAreWornAgainAfterARestart) {
    // Guards against the choice living only in memory.
    mart.hats->SetPreferredHat(IndexOf(HatName::HatChef));
    mart.skins->SetPreferredSkin(3);
    mart.player->UpdateHatPreference(false);
    mart.player->UpdateSkinPreference(false);
    mart.StepSeconds(0.1);
    EXPECT_EQ(PlayerHat(), "mesh/hat/HatChef");
    mart.Restart();
    mart.StepSeconds(0.1);
    EXPECT_EQ(PlayerHat(), "mesh/hat/HatChef");
    EXPECT_EQ(PlayerBody(), mart.skins->Skin(3)->skinMesh.address);
}

TEST_F(HatsTest, AnUnknownPreferenceDressesThePlayerInTheFirstHat) {
    // Guards against a hat missing from the catalogue leaving the character as it was.
    Prefs::Instance().SetInt(HatManager::kHatPreferencePref, 999);
    mart.player->UpdateHatPreference(false);
    mart.StepSeconds(0.1);
    EXPECT_EQ(PlayerHat(), mart.hats->Hat(0)->hatMeshAddressable.address);
}

TEST_F(HatsTest, EveryoneWhoAsksWhileAHatLoadsGetsIt) {
    // Guards against a second requester of a loading hat never being served.
    HatController* cowboy = mart.hats->Hat(IndexOf(HatName::HatCowboyHat));
    ASSERT_FALSE(cowboy->mesh.IsLoaded());
    auto* a = mart.engine().CreateObject("A")->AddComponent<MeshRenderer>();
    auto* b = mart.engine().CreateObject("B")->AddComponent<MeshRenderer>();
    cowboy->AssignHat(*a);
    cowboy->AssignHat(*b);
    mart.StepSeconds(0.1);
    EXPECT_EQ(a->mesh.address, "mesh/hat/HatCowboyHat");
    EXPECT_EQ(b->mesh.address, "mesh/hat/HatCowboyHat");
}

TEST_F(HatsTest, APooledShopperReusedManyTimesWearsOneHatFromTheShoppersList) {
    // Guards against a shopper gathering a hat object at every reuse.
    std::string error;
    GameObject* original = Scenes::Templates().Root("Customer", error);
    ASSERT_NE(original, nullptr) << error;
    GameObject* customer = Instantiate(*original);
    ASSERT_NE(customer, nullptr);
    auto* agent = customer->GetComponent<CustomerAgentController>();
    ASSERT_NE(agent, nullptr);
    GameObject* body = customer->transform.Find("Body") ? &customer->transform.Find("Body")->gameObject() : nullptr;
    ASSERT_NE(body, nullptr);
    const size_t children = body->Children().size();
    std::set<std::string> allowed;
    for (const auto& h : mart.hats->customerHatsList) allowed.insert(h->hatMeshAddressable.address);
    std::set<std::string> seen;
    for (int i = 0; i < 20; ++i) {
        agent->ChangeHat();
        mart.StepSeconds(1.0 / 30);
        const std::string worn = agent->hatMeshFilter->mesh.address;
        EXPECT_TRUE(allowed.count(worn)) << worn;
        seen.insert(worn);
    }
    EXPECT_EQ(body->Children().size(), children);
    EXPECT_GT(seen.size(), 1u) << "hats are drawn at random";
}

TEST_F(HatsTest, AThiefPutsOnOneThiefHatHoweverOftenItSteals) {
    // Guards against a pooled thief gathering a thief hat at every theft.
    GameObject* thief = mart.engine().CreateObject("Thief");
    thief->SetActive(false);
    GameObject* slot = mart.engine().CreateObject("HatSlot", thief);
    GameObject* drawn = mart.engine().CreateObject("Cap");
    drawn->SetActive(false);
    GameObject* mask = mart.engine().CreateObject("ThiefMask");
    mask->SetActive(false);
    auto* looks = thief->AddComponent<MeshAndHatRandomController>();
    looks->hatSlotTransform = Handle<GameObject>(slot);
    looks->hatList = {Handle<GameObject>(drawn)};
    looks->thiefHat = Handle<GameObject>(mask);
    thief->SetActive(true);
    ASSERT_EQ(slot->Children().size(), 1u);
    for (int i = 0; i < 3; ++i) {
        looks->TurnOnThiefHat();
        mart.StepSeconds(0.3);
    }
    EXPECT_EQ(slot->Children().size(), 2u) << "the drawn hat and one thief hat";
    EXPECT_NEAR(looks->ThiefHatWorn()->transform.LocalScale().x, 1, 1e-4);
    EXPECT_NEAR(looks->currentHatTransform->transform.LocalScale().x, 0, 1e-4);
}

TEST_F(HatsTest, TheShippedThiefWalksInWithOneDrawnHatAndMasksUpOnce) {
    // Guards against the thief template missing its looks, or masking up again at every desk.
    std::string error;
    GameObject* original = Scenes::Templates().Root("Thief", error);
    ASSERT_NE(original, nullptr) << error;
    GameObject* thief = Instantiate(*original);
    auto* looks = thief->GetComponent<MeshAndHatRandomController>();
    ASSERT_NE(looks, nullptr);
    GameObject* slot = looks->hatSlotTransform.Get();
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot->Children().size(), 1u);
    EXPECT_FALSE(looks->skinnedMeshRenderer->mesh.Empty());
    looks->TurnOnThiefHat();
    looks->TurnOnThiefHat();
    mart.StepSeconds(0.3);
    EXPECT_EQ(slot->Children().size(), 2u);
}

TEST_F(HatsTest, VideoUnlocksCountUpAndUnlockAtTheirPriceAcrossARestart) {
    // Guards against watched videos being forgotten, or the hat unlocking a video early.
    HatController* ribbon = mart.hats->Hat(IndexOf(HatName::HatRibbon));
    ASSERT_EQ(ribbon->adCost, 2);
    ribbon->IncreaseCurrentWatchAd();
    EXPECT_FALSE(ribbon->IsOwned());
    mart.Restart();
    ribbon = mart.hats->Hat(IndexOf(HatName::HatRibbon));
    EXPECT_EQ(ribbon->currentAdCost, 1);
    ribbon->IncreaseCurrentWatchAd();
    EXPECT_TRUE(ribbon->IsOwned());
}

}  // namespace
