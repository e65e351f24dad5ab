// Object pools: a member still in use (also one hidden with its holder) must never be handed out again,
// pools grow by instantiating and reuse in list order, dead members are skipped, and the mart manager makes
// one sub-pool per effect or billboard kind on first use without mixing effect and billboard pools.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/mart/CustomerPool.h"
#include "game/people/CustomerAgentController.h"
#include "game/mart/GameManager.h"
#include "game/mart/InputItemPool.h"
#include "game/mart/MyObjectPool.h"
#include "game/mart/PoolingController.h"
#include "game/goods/MyObjectController.h"
#include "game/stations/BoxController.h"
#include "platform/core/Log.h"
#include "platform/visuals/Particles.h"

namespace {

// A world billboard (its class is not built yet): a plain marker component on the template.
class PoolTestBillboard : public Component {
    PLUMBURY_COMPONENT(PoolTestBillboard, Component)
};
PLUMBURY_REGISTER_COMPONENT(PoolTestBillboard)


class PoolsTest : public ::testing::Test {
protected:
    // An inactive template object carrying component C.
    template <class C>
    GameObject* MakeTemplate(const char* name) {
        // The component is added while the object is still active; switching it off afterwards
        // keeps the template itself out of play.
        GameObject* t = engine.CreateObject(name);
        t->AddComponent<C>();
        t->SetActive(false);
        return t;
    }
    template <class P>
    P* MakePool(GameObject* original, int preload) {
        // The object is switched off before the pool is added, so prefab and preloadAmount are in
        // place before the pool starts up. Activating it earlier would let it start without a
        // template. The step at the end is needed because preloading happens in Start, not on
        // activation.
        GameObject* obj = engine.CreateObject("Pool");
        obj->SetActive(false);
        P* pool = obj->AddComponent<P>();
        pool->prefab = Handle<GameObject>(original);
        pool->preloadAmount = preload;
        obj->SetActive(true);
        engine.Step();  // Start: preload
        return pool;
    }

    // Each test gets its own engine, so objects from one test cannot be found by a pool in the
    // next.
    Engine engine;
};

// ---------------------------------------------------------------- Growth and reuse

TEST_F(PoolsTest, EmptyPoolInstantiatesOnFirstRequestAndReusesThatCopyOnceReturned) {
    auto* pool = MakePool<GameObjectPool>(MakeTemplate<MyObjectController>("Crate"), 0);
    EXPECT_TRUE(pool->managed_list.empty());
    GameObject* first = pool->Get();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->ActiveInHierarchy());
    pool->Return(first);
    EXPECT_FALSE(first->ActiveSelf());
    // The returned copy is the only member, so getting it back with the list still at one entry
    // shows that nothing new was instantiated.
    EXPECT_EQ(pool->Get(), first);
    EXPECT_EQ(pool->managed_list.size(), 1u);
}

TEST_F(PoolsTest, FiveRequestsOnThreePreloadedGiveThePreloadedInOrderThenTwoNewOnes) {
    auto* pool = MakePool<GameObjectPool>(MakeTemplate<MyObjectController>("Crate"), 3);
    ASSERT_EQ(pool->managed_list.size(), 3u);
    // The preloaded members are noted before the first request, because the list grows during the
    // loop below.
    std::vector<GameObject*> preloaded;
    for (auto& h : pool->managed_list) {
        EXPECT_FALSE(h->ActiveSelf());
        preloaded.push_back(h.Get());
    }
    std::vector<GameObject*> got;
    for (int i = 0; i < 5; ++i) got.push_back(pool->Get());
    // Requests one to three must match the list position by position; requests four and five find
    // all three in use and each add a member, 3 + 2 = 5.
    EXPECT_EQ(std::vector<GameObject*>(got.begin(), got.begin() + 3), preloaded);
    EXPECT_NE(got[3], got[4]);
    for (GameObject* g : preloaded) {
        EXPECT_NE(got[3], g);
        EXPECT_NE(got[4], g);
    }
    EXPECT_EQ(pool->managed_list.size(), 5u);
}

TEST_F(PoolsTest, ReturnOldestTakesBackTheFirstMemberInUseAndNothingWhenNoneIs) {
    auto* pool = MakePool<GameObjectPool>(MakeTemplate<MyObjectController>("Crate"), 2);
    // Both preloaded members are inactive at this point, so there is nothing to take back and the
    // call must leave them alone.
    pool->ReturnOldest();
    for (auto& h : pool->managed_list) EXPECT_FALSE(h->ActiveSelf());

    GameObject* a = pool->Get();
    GameObject* b = pool->Get();
    // Members are handed out in list order, so a stands before b and is the one taken back.
    pool->ReturnOldest();
    EXPECT_FALSE(a->ActiveSelf());
    EXPECT_TRUE(b->ActiveSelf());
}

TEST_F(PoolsTest, DestroyOldestRemovesTheFirstMemberAndIgnoresAnEmptyPool) {
    auto* empty = MakePool<GameObjectPool>(MakeTemplate<MyObjectController>("Crate"), 0);
    empty->DestroyOldest();
    EXPECT_TRUE(empty->managed_list.empty());

    auto* pool = MakePool<GameObjectPool>(MakeTemplate<MyObjectController>("Crate"), 2);
    // A handle rather than a pointer, since it can still be asked whether the object lives after
    // it has been destroyed.
    Handle<GameObject> first = pool->managed_list.front();
    pool->DestroyOldest();
    // Asked without a step in between: the member has to be gone as soon as DestroyOldest returns.
    EXPECT_FALSE(first.IsAlive());
    EXPECT_EQ(pool->managed_list.size(), 1u);
}

TEST_F(PoolsTest, AddExistingAdoptsOnceAndDestroyingThePoolDestroysEveryMember) {
    auto* pool = MakePool<GameObjectPool>(MakeTemplate<MyObjectController>("Crate"), 1);
    GameObject* placed = engine.CreateObject("Placed");
    // The object was made outside the pool, so the pool has to add it by hand. The second call
    // must find it already listed: one preloaded plus one adopted gives 2, not 3.
    pool->AddExisting(placed);
    pool->AddExisting(placed);
    ASSERT_EQ(pool->managed_list.size(), 2u);
    // A copy of the handles, because the pool's own list goes away with the pool.
    std::vector<Handle<GameObject>> members = pool->managed_list;
    Destroy(&pool->gameObject());
    // The members are checked only after a frame has run, so the test does not demand that they
    // vanish inside the Destroy call.
    engine.Step();
    for (auto& h : members) EXPECT_FALSE(h.IsAlive());
}

TEST_F(PoolsTest, LeavingTheSceneWithPoolsInItTearsThemDownCleanly) {
    // The pools sit before their members among the scene's roots, and each destroys its members.
    auto* goods = MakePool<MyObjectPool>(MakeTemplate<MyObjectController>("Goods"), 3);
    auto* crates = MakePool<GameObjectPool>(MakeTemplate<MyObjectController>("Crate"), 3);
    std::vector<Handle<GameObject>> members = goods->managed_list;
    members.insert(members.end(), crates->managed_list.begin(), crates->managed_list.end());
    // Changing the scene takes down pools and members together. A member may thus be reached
    // twice, once through its pool and once as a root of the old scene, and that must do no harm.
    engine.ActivateScene(std::make_unique<Scene>("Store2", 2));
    engine.Step();
    for (auto& h : members) EXPECT_FALSE(h.IsAlive());
    MakePool<GameObjectPool>(MakeTemplate<MyObjectController>("Crate"), 2);  // torn down with the engine
}

TEST_F(PoolsTest, CustomerPoolAdoptsPlacedAgentsButNotItsTemplate) {
    // The template is inactive and carries the customer component, just like Customer2 below. Only
    // its being the pool's prefab tells the two apart; if it were adopted, it would be handed out
    // as a customer.
    GameObject* original = MakeTemplate<CustomerAgentController>("CustomerTemplate");
    GameObject* walking = engine.CreateObject("Customer1");
    walking->AddComponent<CustomerAgentController>();
    GameObject* waiting = engine.CreateObject("Customer2");
    waiting->AddComponent<CustomerAgentController>();
    waiting->SetActive(false);
    engine.CreateObject("Shelf");  // not a customer

    // The pool is made last so that the placed customers exist when its start step looks for them.
    auto* pool = MakePool<CustomerPool>(original, 1);
    // One preloaded copy plus the two placed customers; the shelf and the template are left out.
    ASSERT_EQ(pool->managed_list.size(), 3u);
    EXPECT_FALSE(PoolPolicy::Contains(pool->managed_list, *original));
    EXPECT_TRUE(PoolPolicy::Contains(pool->managed_list, *walking));
    EXPECT_TRUE(PoolPolicy::Contains(pool->managed_list, *waiting));
    // The preloaded copy comes first, then the hidden placed one; the walking one is in use.
    GameObject* preloaded = pool->managed_list.front().Get();
    // Nothing is returned between the two requests, so the second has to move on to the next free
    // member and pass over the walking one.
    EXPECT_EQ(pool->Get<CustomerAgentController>(), preloaded->GetComponent<CustomerAgentController>());
    EXPECT_EQ(pool->Get<CustomerAgentController>(), waiting->GetComponent<CustomerAgentController>());
}

// ---------------------------------------------------------------- Members in use under a hidden holder

// Each pool kind, as a way to ask it for one member; the held member goes under a shelf that is then hidden.
struct HeldCase {
    const char* name;
    // Works in two stages: make builds the pool inside the running test's engine and returns a
    // function that asks it for one member. A ready pool could not be stored in the table, as the
    // cases are listed before any fixture exists.
    std::function<std::function<GameObject*()>(PoolsTest&, Engine&)> make;
};

class HeldMemberTest : public PoolsTest, public ::testing::WithParamInterface<HeldCase> {};

TEST_P(HeldMemberTest, AMemberUnderAHiddenHolderIsNotHandedOutTwice) {
    auto get = GetParam().make(*this, engine);
    GameObject* held = get();
    ASSERT_NE(held, nullptr);
    GameObject* shelf = engine.CreateObject("Shelf");
    // Hiding the shelf leaves the member's own switch on but makes it inactive in the hierarchy. A
    // pool that judged by ActiveInHierarchy would take it for free and pull it off the shelf, so
    // the two asserts below make sure that the test really reaches this state.
    held->transform.SetParent(&shelf->transform);
    shelf->SetActive(false);
    ASSERT_FALSE(held->ActiveInHierarchy());
    ASSERT_TRUE(held->ActiveSelf());

    GameObject* next = get();
    EXPECT_NE(next, held);
    EXPECT_TRUE(held->ActiveSelf());

    // Once its holder lets it go, it is free again.
    held->SetActive(false);
    // Both members are free now, and the test accepts either, so it does not tie the pool kinds to
    // one search order.
    next->SetActive(false);
    GameObject* again = get();
    EXPECT_TRUE(again == held || again == next);
}

INSTANTIATE_TEST_SUITE_P(
    EveryPool, HeldMemberTest,
    ::testing::Values(
        HeldCase{"GameObjectPool",
                 [](PoolsTest& t, Engine& e) -> std::function<GameObject*()> {
                     GameObject* original = e.CreateObject("Crate");
                     original->SetActive(false);
                     GameObject* obj = e.CreateObject("Pool");
                     auto* pool = obj->AddComponent<GameObjectPool>();
                     pool->prefab = Handle<GameObject>(original);
                     // Preload is called directly, so these pools need no engine step before the
                     // first request.
                     pool->Preload(2);
                     // The lambda keeps a plain pointer, which holds because the pool belongs to
                     // the fixture's engine and that outlives the test body.
                     return [pool] { return pool->Get(); };
                 }},
        HeldCase{"MyObjectPool",
                 [](PoolsTest& t, Engine& e) -> std::function<GameObject*()> {
                     GameObject* original = e.CreateObject("Goods");
                     original->AddComponent<MyObjectController>();
                     original->SetActive(false);
                     auto* pool = e.CreateObject("ItemPool")->AddComponent<MyObjectPool>();
                     pool->prefab = Handle<GameObject>(original);
                     pool->Preload(2);
                     // The same type is asked for on each call, so a different type cannot be the
                     // reason for getting a different member.
                     return [pool] { return pool->GetObject(MyObjectType::Tomato); };
                 }},
        HeldCase{"InputItemPool",
                 [](PoolsTest& t, Engine& e) -> std::function<GameObject*()> {
                     GameObject* original = e.CreateObject("Goods");
                     original->AddComponent<MyObjectController>();
                     original->SetActive(false);
                     auto* pool = e.CreateObject("InputPool")->AddComponent<InputItemPool>();
                     pool->prefab = Handle<GameObject>(original);
                     pool->Preload(2);
                     return [pool] { return pool->GetObject(MyObjectType::Egg); };
                 }},
        HeldCase{"PoolingControllerBoxes",
                 [](PoolsTest& t, Engine& e) -> std::function<GameObject*()> {
                     GameObject* original = e.CreateObject("Box");
                     original->AddComponent<BoxController>();
                     original->SetActive(false);
                     auto* pool = e.CreateObject("BoxPool")->AddComponent<PoolingController>();
                     // This pool takes its template with each request instead of from a prefab
                     // field and is not preloaded, so its first member is made by the first call.
                     return [pool, original] { return pool->GetPooledBoxObject(*original); };
                 }}),
    [](const ::testing::TestParamInfo<HeldCase>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- Goods

TEST_F(PoolsTest, GoodsAreActivatedThenResetThenTypedWhetherReusedOrNew) {
    auto* pool = MakePool<MyObjectPool>(MakeTemplate<MyObjectController>("Goods"), 1);
    auto* first = pool->Get<MyObjectController>(MyObjectType::Milk);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->gameObject().ActiveSelf());
    EXPECT_EQ(first->myObjectType, MyObjectType::Milk);

    // Its previous life: taken, shrunk, a landing callback still pending.
    first->pickedUp = true;
    first->transform().SetLocalScale({0.2f, 0.2f, 0.2f});
    // The engine is not stepped before the good is reused, so the callback cannot run out by
    // itself; only a reset by the pool can make IsInvoking false below.
    first->Invoke("SetPickUpFalse", 5);
    first->gameObject().SetActive(false);
    auto* reused = pool->Get<MyObjectController>(MyObjectType::Egg);
    // Stops here if another object came back, since the checks below would then say nothing about
    // a reset.
    ASSERT_EQ(reused, first);
    EXPECT_TRUE(reused->gameObject().ActiveSelf());
    EXPECT_FALSE(reused->pickedUp);
    EXPECT_EQ(reused->transform().LocalScale(), reused->originalScale);
    EXPECT_FALSE(reused->IsInvoking("SetPickUpFalse"));
    EXPECT_EQ(reused->myObjectType, MyObjectType::Egg);

    // The pool's only member is in use by now, so this request has to instantiate, and the new
    // copy must come out active and typed as well.
    auto* made = pool->Get<MyObjectController>(MyObjectType::Coin);
    ASSERT_NE(made, nullptr);
    EXPECT_NE(made, reused);
    EXPECT_TRUE(made->gameObject().ActiveSelf());
    EXPECT_EQ(made->myObjectType, MyObjectType::Coin);
}

TEST_F(PoolsTest, AReusedPackingBoxIsOpenAgain) {
    // A box closed in its last use must not come back closed.
    GameObject* original = engine.CreateObject("Box");
    auto* box = original->AddComponent<BoxController>();
    // Both children stay switched on in the template.
    GameObject* closed = engine.CreateObject("Closed", original);
    GameObject* open = engine.CreateObject("Open", original);
    box->closedBoxObj = Handle<GameObject>(closed);
    box->openBoxObj = Handle<GameObject>(open);
    original->SetActive(false);
    auto* pool = engine.CreateObject("BoxPool")->AddComponent<PoolingController>();

    BoxController* used = pool->GetPooledBox(*original);
    ASSERT_NE(used, nullptr);
    // Puts the box into the state of a finished packing, then frees it by switching it off; the
    // pool is not told, it finds the box by its inactive state.
    used->closedBoxObj->SetActive(true);
    used->openBoxObj->SetActive(false);
    used->gameObject().SetActive(false);
    BoxController* again = pool->GetPooledBox(*original);
    ASSERT_EQ(again, used);
    EXPECT_TRUE(again->gameObject().ActiveSelf());
    EXPECT_FALSE(again->closedBoxObj->ActiveSelf());
    EXPECT_TRUE(again->openBoxObj->ActiveSelf());
}

TEST_F(PoolsTest, AGoodDestroyedByItsHolderIsSkippedAndLeavesThePool) {
    auto* pool = MakePool<MyObjectPool>(MakeTemplate<MyObjectController>("Goods"), 2);
    GameObject* doomed = pool->managed_list.front().Get();
    GameObject* other = pool->managed_list.back().Get();
    // The first member in the list is destroyed, the one the next request would reach first. The
    // request must step over it to the second.
    Destroy(doomed);
    EXPECT_EQ(pool->GetObject(MyObjectType::Coin), other);
    // One entry is left: the dead one was dropped, and no copy was made since a free member
    // remained.
    EXPECT_EQ(pool->managed_list.size(), 1u);
}

// ---------------------------------------------------------------- Effects and billboards through the manager

class SubPoolTest : public PoolsTest {
protected:
    // The manager stays inactive until its holders and template lists are filled. Both lists are
    // filled in the order of their enum, one template per kind, so that a kind's number finds its
    // template.
    void SetUp() override {
        GameObject* obj = engine.CreateObject("GameManager");
        obj->SetActive(false);
        gm = obj->AddComponent<GameManager>();
        matHolder = engine.CreateObject("MatUIHolder");
        rvHolder = engine.CreateObject("RVHolder");
        gm->matUICanvasHolderTransform = Handle<GameObject>(matHolder);
        gm->RVCanvasHolderTransform = Handle<GameObject>(rvHolder);
        for (int i = 0; i < static_cast<int>(CommUItype::NumberOfCommUI); ++i)
            gm->cwCommUIList.emplace_back(MakeTemplate<PoolTestBillboard>("Billboard"));
        for (const char* name : EnumNames<Particletype>::names) {
            GameObject* t = engine.CreateObject(std::string("Effect") + name);
            auto* ps = t->AddComponent<ParticleSystem>();
            // A single cycle of 1 second with particles living 0.5 seconds ends after 1.5 seconds
            // at the latest, so a test can wait for an effect to finish.
            ps->loop = false;
            ps->duration = 1;
            ps->startLifetime = 0.5f;
            t->SetActive(false);
            gm->particleList.emplace_back(ps);
        }
        obj->SetActive(true);
    }
    // The instance handle is shared by all tests and would otherwise still refer to this test's
    // manager.
    void TearDown() override { GameManager::instance.Reset(); }

    GameManager* gm = nullptr;
    GameObject* matHolder = nullptr;
    GameObject* rvHolder = nullptr;
};

TEST_F(SubPoolTest, EachKindGetsItsOwnSubPoolOnFirstUseNamedAfterTheKind) {
    EXPECT_TRUE(gm->poolingList.empty());
    // Five requests for three kinds. The repeated kinds must land in the sub-pool that their first
    // request made, and the list keeps the order of first use.
    gm->GetPooledCommUIObject(CommUItype::AdsUI);
    gm->GetPooledCommUIObject(CommUItype::AdsUI);
    gm->GetPooledParticleSystem(Particletype::Small);
    gm->GetPooledParticleSystem(Particletype::Small);
    gm->GetPooledCommUIObject(CommUItype::SkillUpgradeUI);
    ASSERT_EQ(gm->poolingList.size(), 3u);
    EXPECT_EQ(gm->poolingList[0]->gameObject().Name(), "AdsUI");
    EXPECT_EQ(gm->poolingList[1]->gameObject().Name(), "Small");
    EXPECT_EQ(gm->poolingList[2]->gameObject().Name(), "SkillUpgradeUI");
    for (auto& h : gm->poolingList) EXPECT_EQ(h->gameObject().Parent(), &gm->gameObject());
    // Both requested billboards are still shown, so the second request could not reuse the first.
    EXPECT_EQ(gm->poolingList[0]->objectList.size(), 2u);
}

TEST_F(SubPoolTest, AnEffectSearchForNoneNeverFindsABillboardPool) {
    // A billboard pool records None as its effect kind; asking for the None effect must not re-type it.
    GameObject* billboard = gm->GetPooledCommUIObject(CommUItype::UnlockWorkerUI);
    ParticleSystem* effect = gm->GetPooledParticleSystem(Particletype::None);
    ASSERT_NE(effect, nullptr);
    EXPECT_NE(&effect->gameObject(), billboard);
    ASSERT_EQ(gm->poolingList.size(), 2u);
    EXPECT_EQ(gm->poolingList[0]->commUIType, CommUItype::UnlockWorkerUI);
    // An effect pool records NumberOfCommUI, the count and not a real kind, as its billboard kind.
    // Each pool thus has a neutral value in the field it does not use, and a search must look at
    // both fields to tell the pools apart.
    EXPECT_EQ(gm->poolingList[1]->commUIType, CommUItype::NumberOfCommUI);
    EXPECT_EQ(gm->poolingList[1]->particlePooledType, Particletype::None);
}

TEST_F(SubPoolTest, BillboardsGoUnderTheirHolderAndAreReusedShown) {
    GameObject* ads = gm->GetPooledCommUIObject(CommUItype::AdsUI);
    GameObject* skill = gm->GetPooledCommUIObject(CommUItype::SkillUpgradeUI);
    // The holder depends on the kind: AdsUI goes under the RV holder, SkillUpgradeUI under the mat
    // holder.
    EXPECT_EQ(ads->Parent(), rvHolder);
    EXPECT_EQ(skill->Parent(), matHolder);

    // Hiding a billboard is all it takes to free it; the next request must show it again.
    ads->SetActive(false);
    EXPECT_EQ(gm->GetPooledCommUI<PoolTestBillboard>(CommUItype::AdsUI), ads->GetComponent<PoolTestBillboard>());
    EXPECT_TRUE(ads->ActiveSelf());
}

TEST_F(SubPoolTest, AFinishedEffectIsReusedStoppedAndEmptyWhileAPlayingOneIsNot) {
    ParticleSystem* first = gm->GetPooledParticleSystem(Particletype::Big);
    ASSERT_NE(first, nullptr);
    first->Play();
    // Live particles keep the first effect in use, so the second request needs another one.
    first->Emit(5);
    ParticleSystem* second = gm->GetPooledParticleSystem(Particletype::Big);
    EXPECT_NE(second, first);

    // With the second effect cleared as well, neither has anything left to play after the wait,
    // and the one earlier in the list is taken.
    second->Stop(true, ParticleStopBehavior::StopEmittingAndClear);
    engine.StepSeconds(3);  // the cycle and every particle are over
    ASSERT_FALSE(first->IsAlive());
    ParticleSystem* reused = gm->GetPooledParticleSystem(Particletype::Big);
    EXPECT_EQ(reused, first);
    // A reused effect arrives stopped, so the caller has to start it.
    EXPECT_FALSE(reused->IsPlaying());
    EXPECT_EQ(reused->ParticleCount(), 0);
}

TEST_F(SubPoolTest, AKindWithoutATemplateGivesNothingAndLogsIt) {
    // Cuts the templates down to two, which leaves Confetti without an entry.
    gm->particleList.resize(2);
    Log::SetQuiet(true);
    // Clears lines kept from before, so that the count below covers this one request.
    Log::ClearKept();
    EXPECT_EQ(gm->GetPooledParticleSystem(Particletype::Confetti), nullptr);
    EXPECT_EQ(Log::ErrorLines().size(), 1u);
    // Restored by hand, because this fixture's TearDown does not touch the log.
    Log::SetQuiet(false);
    Log::ClearKept();
    // A failed request must not leave an empty sub-pool behind.
    EXPECT_TRUE(gm->poolingList.empty());
}

}  // namespace
