// The small screen and world effects: the pop-in, the fridge door's trigger, the objective arrow and the
// endless turns.

#include <gtest/gtest.h>

#include <cmath>

#include "game/hud/Effects.h"
#include "game/mart/GameManager.h"
#include "platform/core/Log.h"
#include "platform/physics/Physics.h"
#include "platform/visuals/Particles.h"
#include "tests/mart/AppTestEnv.h"

namespace {

// The fridge the trigger stands in front of (the shelves' fridge controller takes the same named calls).
class TestFridge : public Component {
    PLUMBURY_COMPONENT(TestFridge, Component)
public:
    bool open = false;
    int opens = 0;
    int closes = 0;
    static void RegisterMethods(MethodTable& t) {
        t.Bind("OpenDoor", &TestFridge::OpenDoor);
        t.Bind("CloseDoor", &TestFridge::CloseDoor);
    }
    void OpenDoor() {
        open = true;
        ++opens;
    }
    void CloseDoor() {
        open = false;
        ++closes;
    }
};
PLUMBURY_REGISTER_COMPONENT(TestFridge)

class EffectsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetQuiet(true);
        engine.ActivateScene(std::make_unique<Scene>("Store1", 1));
    }
    void TearDown() override {
        GameManager::instance.Reset();
        Log::SetQuiet(false);
    }
    void StepSeconds(double s) {
        for (int i = 0, n = static_cast<int>(std::lround(s * 60)); i < n; ++i) engine.Step();
    }
    // Someone on `layer` with a body, standing at `at`.
    GameObject* Walker(const char* name, int layer, Vec3 at) {
        GameObject* o = engine.CreateObject(name);
        o->SetLayer(layer);
        o->transform.SetPosition(at);
        o->AddComponent<BoxCollider>();
        auto* body = o->AddComponent<Rigidbody>();
        body->isKinematic = true;
        body->useGravity = false;
        return o;
    }

    AppTestEnv env;
    Engine engine;
};

TEST_F(EffectsTest, APopInCalledAgainMidwayStillEndsAtTheModelsOwnScale) {
    // Guards against the second call remembering the half-grown scale, leaving the model small for good.
    GameManager* gm = engine.CreateObject("GameManager")->AddComponent<GameManager>();
    GameObject* effect = engine.CreateObject("BigEffect");
    effect->AddComponent<ParticleSystem>();
    effect->SetActive(false);
    gm->particleList.resize(6);
    gm->particleList[static_cast<size_t>(Particletype::Big)] = Handle<ParticleSystem>(effect->GetComponent<ParticleSystem>());
    GameObject* model = engine.CreateObject("Tile");
    model->transform.SetLocalScale({2, 2, 2});
    model->transform.SetPosition({4, 0, 3});
    auto* pop = model->AddComponent<ModelPlayParticle>();

    pop->AnimateModelWithDelay(Particletype::Big, 0.1f);
    StepSeconds(0.15);
    const float midway = model->transform.LocalScale().x;
    ASSERT_GT(midway, 0);
    ASSERT_LT(midway, 2);
    pop->AnimateModelWithDelay(Particletype::Big, 0.1f);
    EXPECT_EQ(model->transform.LocalScale(), Vec3::Zero());
    StepSeconds(0.5);
    EXPECT_NEAR(model->transform.LocalScale().x, 2, 1e-4);
    EXPECT_NEAR(model->transform.LocalScale().z, 2, 1e-4);
    ParticleSystem* ps = pop->debugPS.Get();
    ASSERT_NE(ps, nullptr) << "no particle with the pop";
    EXPECT_TRUE(ps->IsPlaying());
    EXPECT_EQ(ps->transform().Position(), (Vec3{4, 0, 3}));
}

TEST_F(EffectsTest, APopInWithoutAParticleTypePlaysNone) {
    // Guards against the None type asking the pools for an effect that does not exist.
    GameObject* model = engine.CreateObject("Plot");
    auto* pop = model->AddComponent<ModelPlayParticle>();
    Log::ClearKept();
    pop->AnimateModelWithDelay(Particletype::None, 0);
    StepSeconds(0.3);
    EXPECT_NEAR(model->transform.LocalScale().x, 1, 1e-4);
    EXPECT_FALSE(pop->debugPS);
    EXPECT_TRUE(Log::ErrorLines().empty());
}

class FridgeTest : public EffectsTest {
protected:
    void SetUp() override {
        EffectsTest::SetUp();
        fridge = engine.CreateObject("Fridge")->AddComponent<TestFridge>();
        GameObject* zone = engine.CreateObject("FridgeRadar");
        auto* box = zone->AddComponent<BoxCollider>();
        box->isTrigger = true;
        box->size = {4, 2, 4};
        radar = zone->AddComponent<FridgeRadarController>();
        radar->shelfFridgeInstance = Handle<Component>(fridge);
    }
    void MoveTo(GameObject* o, Vec3 at) {
        o->transform.SetPosition(at);
        engine.Step();
    }
    static constexpr Vec3 kInside{0, 0, 0};
    static constexpr Vec3 kAway{20, 0, 0};

    TestFridge* fridge = nullptr;
    FridgeRadarController* radar = nullptr;
};

TEST_F(FridgeTest, TheDoorStaysOpenUntilTheLastCustomerHasLeft) {
    // Guards against the door closing on the second customer while one is still at the fridge.
    GameObject* a = Walker("CustomerA", 12, kAway);
    GameObject* b = Walker("CustomerB", 12, kAway);
    engine.Step();
    MoveTo(a, kInside);
    MoveTo(b, kInside);
    EXPECT_TRUE(fridge->open);
    EXPECT_EQ(radar->numberOfPlayersOrCustomers, 2);
    MoveTo(a, kAway);
    EXPECT_TRUE(fridge->open);
    MoveTo(b, kAway);
    EXPECT_FALSE(fridge->open);
    EXPECT_EQ(radar->numberOfPlayersOrCustomers, 0);
}

TEST_F(FridgeTest, ACustomerPooledInsideTheTriggerNoLongerHoldsTheDoor) {
    // Guards against a customer that was sent back to its pool while at the fridge keeping the door open.
    GameObject* c = Walker("Customer", 12, kAway);
    GameObject* thief = Walker("Thief", 15, kAway);
    engine.Step();
    MoveTo(c, kInside);
    ASSERT_TRUE(fridge->open);
    c->SetActive(false);  // back to the pool
    engine.Step();
    EXPECT_FALSE(fridge->open);
    MoveTo(thief, kInside);
    EXPECT_TRUE(fridge->open) << "thieves open it too";
    Destroy(thief);
    engine.Step();
    engine.Step();
    EXPECT_FALSE(fridge->open);
    EXPECT_EQ(radar->numberOfPlayersOrCustomers, 0);
}

TEST_F(FridgeTest, OtherLayersAreIgnored) {
    // Guards against loose goods or mats opening the door.
    GameObject* good = Walker("Loose", 9, kAway);
    engine.Step();
    MoveTo(good, kInside);
    EXPECT_FALSE(fridge->open);
    EXPECT_EQ(fridge->opens, 0);
}

struct RadarCase {
    const char* name;
    float distance;
    float scale;
};

class ObjectiveRadarTest : public EffectsTest, public ::testing::WithParamInterface<RadarCase> {};

TEST_P(ObjectiveRadarTest, TheArrowShrinksAsTheObjectiveNears) {
    // Guards against the arrow's size not following min(distance / 15, 1).
    const RadarCase& c = GetParam();
    GameObject* goal = engine.CreateObject("Goal");
    goal->transform.SetPosition({0, 0, c.distance});
    GameObject* arrow = engine.CreateObject("Arrow");
    arrow->SetActive(false);
    auto* radar = arrow->AddComponent<ObjectiveRadarController>();
    radar->SetLookAtTransform(goal->transform);
    arrow->SetActive(true);
    engine.Step();
    EXPECT_NEAR(radar->distance, c.distance, 1e-4);
    EXPECT_NEAR(arrow->transform.LocalScale().x, c.scale, 1e-5);
    EXPECT_NEAR(arrow->transform.LocalScale().y, c.scale, 1e-5);
    EXPECT_NEAR(arrow->transform.Forward().z, 1, 1e-4) << "it points at the objective";
}

INSTANTIATE_TEST_SUITE_P(Distances, ObjectiveRadarTest,
                         ::testing::Values(RadarCase{"Far", 30, 1}, RadarCase{"AtFullSize", 15, 1},
                                           RadarCase{"Half", 7.5f, 0.5f}, RadarCase{"Near", 3, 0.2f}),
                         [](const ::testing::TestParamInfo<RadarCase>& info) { return std::string(info.param.name); });

TEST_F(EffectsTest, TheArrowHidesWithoutAnObjectiveAndForgetsItWhenHidden) {
    // Guards against an arrow pointing at a stale objective after it was hidden.
    GameObject* arrow = engine.CreateObject("Arrow");
    arrow->SetActive(false);
    auto* radar = arrow->AddComponent<ObjectiveRadarController>();
    arrow->SetActive(true);
    EXPECT_FALSE(arrow->ActiveSelf());
    GameObject* goal = engine.CreateObject("Goal");
    radar->SetLookAtTransform(goal->transform);
    arrow->SetActive(true);
    EXPECT_TRUE(arrow->ActiveSelf());
    arrow->SetActive(false);
    EXPECT_FALSE(radar->lookAtTransform);
}

TEST_F(EffectsTest, TurnsGoBothWaysAtTheSameSpeedAndTheCoinBobsAndSpins) {
    // Guards against a reversed turn going at another speed, and the idle coin standing still.
    auto* left = engine.CreateObject("Left")->AddComponent<Rotating>();
    auto* right = engine.CreateObject("Right")->AddComponent<Rotating>();
    right->direction = -1;
    auto* ui = engine.CreateObject("Spinner")->AddComponent<RotatingUI>();
    ui->duration = 2;
    GameObject* coin = engine.CreateObject("Coin");
    coin->transform.SetPosition({0, 2, 0});
    coin->AddComponent<CoinIdleController>();
    engine.Step();  // start; the turns take their first step in this frame
    StepSeconds(1.25);
    const double t = 1.25 + 1.0 / 60;
    EXPECT_NEAR(left->transform().LocalEulerAngles().y, 72 * t, 0.05);
    EXPECT_NEAR(right->transform().LocalEulerAngles().y, 360 - 72 * t, 0.05);
    EXPECT_NEAR(ui->transform().LocalEulerAngles().z, 180 * t, 0.05);
    EXPECT_NEAR(coin->transform.Position().y, 3 - (t - 1), 0.01) << "on its way back down";
    EXPECT_NEAR(coin->transform.EulerAngles().y, 120 * t, 0.05);
}

TEST_F(EffectsTest, TheUpgradeTextFollowsAndTheCpiCanvasVanishesAfterASecond) {
    // Guards against the text staying behind its character and the one-second canvas staying up.
    GameObject* player = engine.CreateObject("Player");
    auto* text = engine.CreateObject("UpgradeText")->AddComponent<UpgradeTextAnim>();
    text->SetFollow(player->transform);
    auto* cpi = engine.CreateObject("CpiCanvas")->AddComponent<WorldCanvasCPIOnly>();
    auto* wiggle = engine.CreateObject("Wiggle")->AddComponent<Wiggle>();
    engine.Step();
    player->transform.SetPosition({3, 0, 4});
    StepSeconds(0.9);
    EXPECT_EQ(text->transform().Position(), (Vec3{3, 0, 4}));
    EXPECT_EQ(cpi->transform().LocalScale(), Vec3::One());
    StepSeconds(0.2);
    EXPECT_EQ(cpi->transform().LocalScale(), Vec3::Zero());
    EXPECT_NEAR(wiggle->transform().LocalEulerAngles().z, 350, 0.5f) << "tilted by 10 degrees once";
}

}  // namespace
