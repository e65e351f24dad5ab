// World billboards: an operation that reads outside the entry list (a -1 from a missing kind, an index
// one past the end) and crashes or writes the wrong entry, and a pooled billboard that makes new entry
// objects at every reuse and never lets the old ones go.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "game/hud/CWCommUIController.h"
#include "game/hud/CWRequirementController.h"
#include "game/mart/EventManager.h"
#include "game/mart/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace {

// A scene with the event bus, the mart manager, an entry template and one billboard of each kind.
class BillboardTest : public ::testing::Test {
protected:
    // The tree is built under a root that is switched off and turned on only once the entry
    // template has its label and icon, so no part of it goes live half wired. The template itself
    // is switched off separately and stays off when the root comes on; the entries made from it
    // are what become visible.
    void SetUp() override {
        Log::SetQuiet(true);
        engine.ActivateScene(std::make_unique<Scene>("Store1", 1));
        root = engine.CreateObject("Mart");
        root->SetActive(false);
        engine.CreateObject("EventManager", root)->AddComponent<EventManager>();
        gm = engine.CreateObject("GameManager", root)->AddComponent<GameManager>();
        entry = engine.CreateObject("Entry", root);
        entry->SetActive(false);
        auto* holder = entry->AddComponent<CWHolderController>();
        holder->requirementTMP = engine.CreateObject("Amount", entry)->AddComponent<Label>();
        holder->objectIconList = engine.CreateObject("Icon", entry)->AddComponent<Image>();
        root->SetActive(true);
        engine.Step();
    }
    // Quiet is a static switch that outlives the fixture, so it is put back for the tests that
    // follow.
    void TearDown() override { Log::SetQuiet(false); }

    // Every billboard shares the one entry template but gets its own "Entries" object as the
    // parent. Fields particular to T are still unset on return: the caller fills them in before
    // stepping the engine.
    template <class T>
    T* Make(const std::string& name) {
        GameObject* obj = engine.CreateObject(name, root);
        auto* b = obj->AddComponent<T>();
        b->requirementHolderObj = entry;
        b->requirementHolderTransform = engine.CreateObject("Entries", obj);
        return b;
    }

    static std::string Text(const CWRequirementController& b, int i) {
        CWHolderController* e = b.EntryAt(i);
        return e && e->requirementTMP ? e->requirementTMP->text : "<none>";
    }

    Engine engine;
    // Borrowed pointers to objects the engine made; the fixture never deletes them. They are built
    // anew in SetUp for each test.
    GameObject* root = nullptr;
    GameManager* gm = nullptr;
    GameObject* entry = nullptr;
};

// ---------------------------------------------------------------- The fourteen operations

struct OperationCase {
    // Becomes the test's name suffix, so it must be unique and hold only letters, digits and
    // underscores. The test body also compares it with "ResetForNewUse", so renaming that row
    // changes what is checked.
    const char* name;
    std::function<void(CWRequirementController&)> call;
};

// googletest prints a parameter through this when a case fails; without it the message would be a
// dump of the struct's bytes.
std::ostream& operator<<(std::ostream& os, const OperationCase& c) { return os << c.name; }

// The rows with indexes assume the two entries the test creates, 0 and 1: index 2 is the first one
// past the end. Egg is never among them, so its lookup yields -1 and that goes straight into the
// update. Changing the number of entries in the test means changing the AtCount rows too.
const OperationCase kOperations[] = {
    {"SetCashAmount", [](CWRequirementController& b) { b.SetCashAmount(-5); }},
    {"HideCashText", [](CWRequirementController& b) { b.HideCashText(); }},
    {"UpdateLevelText", [](CWRequirementController& b) { b.UpdateLevelText("9"); }},
    {"FillingUpProgress", [](CWRequirementController& b) { b.FillingUpProgress(0.5f); }},
    {"FillingUpProgressToZero", [](CWRequirementController& b) { b.FillingUpProgress(0); }},
    {"UpdateTimerText", [](CWRequirementController& b) { b.UpdateTimerText("0:10"); }},
    {"ResetForNewUse", [](CWRequirementController& b) { b.ResetForNewUse(); }},
    {"HideHolder", [](CWRequirementController& b) { b.HideHolder(); }},
    {"ShowHolder", [](CWRequirementController& b) { b.ShowHolder(); }},
    {"TurnOnCashier", [](CWRequirementController& b) { b.TurnOnCashier(); }},
    {"TurnOnHappyFace", [](CWRequirementController& b) { b.TurnOnHappyFace(); }},
    {"TurnOnThiefFace", [](CWRequirementController& b) { b.TurnOnThiefFace(); }},
    {"TurnOnCaughtFace", [](CWRequirementController& b) { b.TurnOnCaughtFace(); }},
    {"PulsatingCash", [](CWRequirementController& b) { b.PulsatingCash(); }},
    {"StopPulsatingCash", [](CWRequirementController& b) { b.StopPulsatingCash(); }},
    // The indexed entry operations, with indexes outside the list.
    {"UpdateMinusOne", [](CWRequirementController& b) { b.UpdateCWRequirement(-1, "x"); }},
    {"UpdateAtCount", [](CWRequirementController& b) { b.UpdateCWRequirement(2, "x"); }},
    {"UpdateFarOut", [](CWRequirementController& b) { b.UpdateCWRequirement(1 << 30, "x"); }},
    {"TurnOffMinusOne", [](CWRequirementController& b) { b.TurnOffIndex(-1); }},
    {"TurnOffAtCount", [](CWRequirementController& b) { b.TurnOffIndex(2); }},
    {"TurnOnMinusOne", [](CWRequirementController& b) { b.TurnOnIndex(-1); }},
    {"TurnOnAtCount", [](CWRequirementController& b) { b.TurnOnIndex(2); }},
    {"UpdateMissingKind", [](CWRequirementController& b) { b.UpdateCWRequirement(b.GetIndexFor(MyObjectType::Egg), "x"); }},
};

// The fixture already derives from testing::Test, so only the parameter interface is mixed in;
// TestWithParam would bring in a second Test base.
class BillboardOperationTest : public BillboardTest, public ::testing::WithParamInterface<OperationCase> {};

TEST_P(BillboardOperationTest, EveryKindTakesItWithoutTouchingAnEntryItWasNotMeantFor) {
    const OperationCase& c = GetParam();
    CWRequirementController* kinds[] = {
        Make<CWRequirementController>("Base"),       Make<CWUpgradeRequirementController>("Upgrade"),
        Make<CWAdvertsingController>("Ads"),         Make<CWCustomerUIController>("Customer"),
        Make<CWFactoryUpgradeController>("Factory"), Make<CWShelfUpgradeController>("Shelf"),
    };
    engine.Step();
    for (CWRequirementController* b : kinds) {
        SCOPED_TRACE(b->gameObject().Name());
        // Two entries, neither of them cash: the customer's cash pulse has no entry to pulse.
        b->CreateRequirementFor(MyObjectType::Tomato);
        b->CreateRequirementFor(MyObjectType::Wheat);
        // The amounts differ from each other and from every text the operations pass ("x", "9",
        // "0:10"), so a write that lands on the wrong entry shows up below.
        b->UpdateCWRequirement(0, "3");
        b->UpdateCWRequirement(1, "4");
        c.call(*b);
        engine.Step();
        // A reset is the one operation meant to empty the list, so the checks that both entries
        // survived do not apply to it.
        const bool reset = std::string(c.name) == "ResetForNewUse";
        if (reset) {
            EXPECT_EQ(b->cWHolderControllerList.size(), 0u);
            continue;
        }
        ASSERT_EQ(b->cWHolderControllerList.size(), 2u);
        EXPECT_EQ(Text(*b, 0), "3");
        EXPECT_EQ(Text(*b, 1), "4");
        EXPECT_EQ(b->objectList, (std::vector<MyObjectType>{MyObjectType::Tomato, MyObjectType::Wheat}));
    }
}

INSTANTIATE_TEST_SUITE_P(Operations, BillboardOperationTest, ::testing::ValuesIn(kOperations),
                         [](const ::testing::TestParamInfo<OperationCase>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- Entries

TEST_F(BillboardTest, AResetHidesTheOldEntriesAndTheNextEntryStandsAtIndexZero) {
    auto* b = Make<CWRequirementController>("Card");
    engine.Step();
    for (MyObjectType t : {MyObjectType::Tomato, MyObjectType::Wheat, MyObjectType::Egg}) b->CreateRequirementFor(t);
    // Collected before the reset, because the emptied list no longer leads to them. Reading them
    // afterwards relies on a reset hiding the entry objects and not destroying them.
    std::vector<CWHolderController*> old;
    for (int i = 0; i < 3; ++i) old.push_back(b->EntryAt(i));
    b->ResetForNewUse();
    for (CWHolderController* e : old) EXPECT_FALSE(e->gameObject().ActiveSelf());
    b->CreateRequirementFor(MyObjectType::Coin);
    ASSERT_EQ(b->cWHolderControllerList.size(), 1u);
    EXPECT_TRUE(b->EntryAt(0)->gameObject().ActiveSelf());
    EXPECT_EQ(b->GetIndexFor(MyObjectType::Coin), 0);
    EXPECT_EQ(b->GetIndexFor(MyObjectType::Tomato), -1);
    EXPECT_EQ(Text(*b, 0), "") << "a reused entry starts without the old amount";
}

TEST_F(BillboardTest, APooledBillboardReusedAHundredTimesHoldsNoMoreEntriesThanItsLargestList) {
    GameObject* tpl = engine.CreateObject("UnlockWorkerUI", root);
    tpl->SetActive(false);
    auto* card = tpl->AddComponent<CWUpgradeRequirementController>();
    card->requirementHolderObj = entry;
    // The list is indexed by the enum's value, so it is sized to the count before the slot is
    // filled.
    gm->cwCommUIList.resize(static_cast<size_t>(CommUItype::NumberOfCommUI));
    gm->cwCommUIList[static_cast<size_t>(CommUItype::UnlockWorkerUI)] = tpl;

    CWRequirementController* first = nullptr;
    for (int use = 0; use < 100; ++use) {
        auto* b = gm->GetPooledCommUI(CommUItype::UnlockWorkerUI);
        ASSERT_NE(b, nullptr);
        if (!first) first = b;
        EXPECT_EQ(b, first) << "use " << use << ": the returned billboard was not handed out again";
        EXPECT_TRUE(b->cWHolderControllerList.empty()) << "use " << use << ": handed out with the last owner's list";
        // Runs 1, 2, 3, 1, 2, 3 and so on. Over 100 uses that is 33 * 6 + 1 = 199 entries
        // requested, so a billboard that made new objects at each reuse would end with 199 where 3
        // are expected.
        const int entries = 1 + use % 3;
        for (int i = 0; i < entries; ++i) b->CreateRequirementFor(MyObjectType::Coin);
        b->UpdateCWRequirement(entries - 1, std::to_string(use));
        EXPECT_EQ(Text(*b, entries - 1), std::to_string(use));
        engine.Step();
        // Switching the object off is all it takes to give it back; the next request must find it
        // again.
        b->gameObject().SetActive(false);  // returned
    }
    EXPECT_EQ(first->MadeEntryCount(), 3u);
    // Counts the real objects as a check on the billboard's own tally. Only direct children are
    // seen, which works because this card, unlike those from Make, is given no separate parent for
    // its entries.
    size_t under = 0;
    for (const auto& child : first->gameObject().Children())
        if (child->GetComponent<CWHolderController>()) ++under;
    EXPECT_EQ(under, 3u) << "entry objects pile up under the billboard";
}

TEST_F(BillboardTest, ACashPulseStartsOnceAndAgainAfterItStopped) {
    auto* b = Make<CWCustomerUIController>("Customer");
    engine.Step();
    b->CreateRequirementFor(MyObjectType::Tomato);
    b->CreateRequirementFor(MyObjectType::Coin);
    b->PulsatingCash();
    // Coin was added second, after Tomato, so the cash entry is at index 1.
    EXPECT_EQ(b->cashIndex, 1);
    EXPECT_TRUE(b->EntryAt(1)->isPulsatingCash);
    EXPECT_FALSE(b->EntryAt(0)->isPulsatingCash);
    // Asked again while already pulsing: the single stop below must still end it.
    b->PulsatingCash();
    engine.Step();
    b->StopPulsatingCash();
    EXPECT_FALSE(b->EntryAt(1)->isPulsatingCash);
    b->PulsatingCash();
    EXPECT_TRUE(b->EntryAt(1)->isPulsatingCash);
}

TEST_F(BillboardTest, AnAdBillboardSwapsTheCouponIconForTheVideoIconWhenTheLastCouponGoes) {
    auto* b = Make<CWAdvertsingController>("Ads");
    b->adObj = engine.CreateObject("Ad", &b->gameObject());
    b->couponObj = engine.CreateObject("Coupon", &b->gameObject());
    engine.Step();
    EventManager::TriggerScoreEvent("PlayerCoupon", 1);
    EXPECT_TRUE(b->couponObj->ActiveSelf());
    EXPECT_FALSE(b->adObj->ActiveSelf());
    EventManager::TriggerScoreEvent("PlayerCoupon", 0);
    EXPECT_FALSE(b->couponObj->ActiveSelf());
    EXPECT_TRUE(b->adObj->ActiveSelf());
    // The last count was 0, so the video icon is showing. Had the hidden billboard heard the 3, it
    // would have swapped back to the coupon icon.
    b->gameObject().SetActive(false);
    EventManager::TriggerScoreEvent("PlayerCoupon", 3);
    EXPECT_TRUE(b->adObj->ActiveSelf()) << "a hidden billboard does not listen";
}

}  // namespace
