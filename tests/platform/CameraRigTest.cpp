// The camera rig: which virtual camera is live (activation order and priority), blends of the main camera
// between them (time, easing, cuts, interruptions), and follow and look-at targets.

#include <gtest/gtest.h>

#include <string>

#include "platform/visuals/Camera.h"
#include "platform/motion/CameraRig.h"

namespace {

class CameraRigTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameObject* o = engine.CreateObject("Main Camera");
        o->SetTag("MainCamera");
        camera = o->AddComponent<Camera>();
        brain = o->AddComponent<CameraBrain>();
        brain->defaultBlend = {CameraBlendStyle::Cut, 0};
    }

    // A virtual camera at `position`, enabled now or left off.
    VirtualCamera* Make(const std::string& name, Vec3 position, bool active = true) {
        GameObject* o = engine.CreateObject(name);
        o->transform.SetPosition(position);
        VirtualCamera* v = o->AddComponent<VirtualCamera>();
        if (!active) o->SetActive(false);
        return v;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Step();
    }
    Vec3 CameraAt() const { return camera->transform().Position(); }

    Engine engine;
    Camera* camera = nullptr;
    CameraBrain* brain = nullptr;
};

TEST_F(CameraRigTest, NewestActivatedWinsAndDeactivatingFallsBack) {
    // The rig switches only by activation: the last camera switched on is live, switching it off returns
    // to the one that was live before it, not to the first or to none.
    VirtualCamera* follow = Make("FollowCam", {0, 10, -10});
    VirtualCamera* highlight = Make("HighlightCam", {5, 8, 0}, false);
    VirtualCamera* zoomOut = Make("ZoomOutCam", {0, 30, -30}, false);
    engine.Step();
    EXPECT_EQ(brain->ActiveVirtualCamera(), follow);
    EXPECT_EQ(CameraAt(), Vec3(0, 10, -10));

    highlight->gameObject().SetActive(true);
    zoomOut->gameObject().SetActive(true);
    engine.Step();
    EXPECT_EQ(brain->ActiveVirtualCamera(), zoomOut);
    EXPECT_TRUE(zoomOut->IsLive());
    EXPECT_FALSE(highlight->IsLive());

    zoomOut->gameObject().SetActive(false);
    engine.Step();
    EXPECT_EQ(brain->ActiveVirtualCamera(), highlight);
    EXPECT_EQ(CameraAt(), Vec3(5, 8, 0));

    highlight->SetEnabled(false);
    engine.Step();
    EXPECT_EQ(brain->ActiveVirtualCamera(), follow);

    // Switching an older camera on again makes it the newest.
    highlight->SetEnabled(true);
    engine.Step();
    EXPECT_EQ(brain->ActiveVirtualCamera(), highlight);
    follow->Prioritize();
    engine.Step();
    EXPECT_EQ(brain->ActiveVirtualCamera(), follow);
}

TEST_F(CameraRigTest, HigherPriorityBeatsNewer) {
    // Priority must rank before activation order, so a background camera cannot steal a raised one.
    VirtualCamera* raised = Make("Raised", {1, 0, 0});
    raised->priority = 20;
    Make("Newer", {2, 0, 0});
    engine.Step();
    EXPECT_EQ(brain->ActiveVirtualCamera(), raised);
}

TEST_F(CameraRigTest, NothingEnabledLeavesTheCameraWhereItIs) {
    // With every virtual camera off the main camera must keep its last pose, not jump to the origin.
    VirtualCamera* only = Make("Only", {3, 4, 5});
    engine.Step();
    only->gameObject().SetActive(false);
    engine.Step();
    EXPECT_EQ(brain->ActiveVirtualCamera(), nullptr);
    EXPECT_EQ(CameraAt(), Vec3(3, 4, 5));
}

TEST_F(CameraRigTest, LinearBlendIsHalfwayAtHalfTimeAndEndsExactlyOnTarget) {
    // A blend must take its whole time, pass the midpoint at half time and finish on the target exactly.
    brain->defaultBlend = {CameraBlendStyle::Linear, 2};
    Make("A", {0, 0, 0});
    VirtualCamera* b = Make("B", {10, 0, 0}, false);
    VirtualCamera* lensB = b;
    lensB->fieldOfView = 40;
    engine.Step();
    EXPECT_EQ(CameraAt(), Vec3(0, 0, 0));  // the first live camera is cut to
    EXPECT_FALSE(brain->IsBlending());

    b->gameObject().SetActive(true);
    Frames(60);
    EXPECT_TRUE(brain->IsBlending());
    EXPECT_EQ(brain->ActiveVirtualCamera(), b);
    EXPECT_NEAR(CameraAt().x, 5.0f, 1e-3f);
    EXPECT_NEAR(camera->fieldOfView, 50.0f, 1e-3f);
    Frames(59);
    EXPECT_TRUE(brain->IsBlending());
    EXPECT_LT(CameraAt().x, 10.0f);
    engine.Step();
    EXPECT_FALSE(brain->IsBlending());
    EXPECT_EQ(CameraAt(), Vec3(10, 0, 0));
    EXPECT_EQ(camera->fieldOfView, 40.0f);
}

struct EaseCase {
    const char* name;
    CameraBlendStyle style;
    float quarterX;  // camera x a quarter of the way through a 0 -> 10 blend
};

class CameraBlendStyleTest : public CameraRigTest, public ::testing::WithParamInterface<EaseCase> {};

TEST_P(CameraBlendStyleTest, QuarterWayMatchesTheCurve) {
    // Each blend style must follow its curve, so the default ease-in-out starts and ends gently.
    brain->defaultBlend = {GetParam().style, 2};
    Make("A", {0, 0, 0});
    VirtualCamera* b = Make("B", {10, 0, 0}, false);
    engine.Step();
    b->gameObject().SetActive(true);
    Frames(30);
    EXPECT_NEAR(CameraAt().x, GetParam().quarterX, 1e-3f);
    EXPECT_NEAR(brain->BlendProgress(), 0.25f, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Styles, CameraBlendStyleTest,
                         ::testing::Values(EaseCase{"Linear", CameraBlendStyle::Linear, 2.5f},
                                           EaseCase{"EaseInOut", CameraBlendStyle::EaseInOut, 1.5625f},
                                           EaseCase{"EaseIn", CameraBlendStyle::EaseIn, 0.625f},
                                           EaseCase{"EaseOut", CameraBlendStyle::EaseOut, 4.375f}),
                         [](const ::testing::TestParamInfo<EaseCase>& info) { return std::string(info.param.name); });

TEST_F(CameraRigTest, CustomBlendRulesPickThePair) {
    // A rule for one pair must win over the default, and "any to X" must apply to every camera going to X.
    brain->defaultBlend = {CameraBlendStyle::Linear, 2};
    brain->customBlends.push_back({"", "Zoom", {CameraBlendStyle::Linear, 1}});
    brain->customBlends.push_back({"Follow", "Zoom", {CameraBlendStyle::Cut, 0}});
    VirtualCamera* follow = Make("Follow", {0, 0, 0});
    VirtualCamera* zoom = Make("Zoom", {10, 0, 0}, false);
    VirtualCamera* other = Make("Other", {20, 0, 0}, false);
    EXPECT_EQ(brain->BlendBetween(follow, *zoom).style, CameraBlendStyle::Cut);
    EXPECT_EQ(brain->BlendBetween(other, *zoom).time, 1.0f);
    EXPECT_EQ(brain->BlendBetween(zoom, *follow).time, 2.0f);

    engine.Step();
    zoom->gameObject().SetActive(true);
    engine.Step();
    EXPECT_FALSE(brain->IsBlending());
    EXPECT_EQ(CameraAt(), Vec3(10, 0, 0));
}

TEST_F(CameraRigTest, InterruptedBlendContinuesFromWhereTheCameraIs) {
    // A new switch during a blend must start from the mid-blend pose; a jump back to the old start would
    // flash on screen when two highlights come together.
    brain->defaultBlend = {CameraBlendStyle::Linear, 2};
    Make("A", {0, 0, 0});
    VirtualCamera* b = Make("B", {10, 0, 0}, false);
    VirtualCamera* c = Make("C", {10, 10, 0}, false);
    engine.Step();
    b->gameObject().SetActive(true);
    Frames(60);
    Vec3 mid = CameraAt();
    c->gameObject().SetActive(true);
    engine.Step();
    EXPECT_EQ(brain->ActiveVirtualCamera(), c);
    EXPECT_LT(Vec3::Distance(CameraAt(), mid), 0.2f);
    Frames(119);
    EXPECT_EQ(CameraAt(), Vec3(10, 10, 0));
}

TEST_F(CameraRigTest, FollowsAndLooksAtMovingTargets) {
    // A follow camera must track its target in the frame the target moves and face the look-at point.
    GameObject* player = engine.CreateObject("Player");
    VirtualCamera* v = Make("FollowCam", {0, 0, 0});
    v->SetFollow(&player->transform);
    v->SetLookAt(&player->transform);
    v->followOffset = {0, 10, -10};
    v->lookAtOffset = {0, 1, 0};
    engine.Step();
    EXPECT_EQ(CameraAt(), Vec3(0, 10, -10));

    player->transform.SetPosition({4, 0, 3});
    engine.Step();
    EXPECT_EQ(CameraAt(), Vec3(4, 10, -7));
    Vec3 toTarget = (Vec3{4, 1, 3} - CameraAt()).Normalized();
    EXPECT_NEAR(Vec3::Dot(camera->transform().Forward(), toTarget), 1.0f, 1e-4f);

    // A destroyed target leaves the camera where it was.
    engine.Destroy(player);
    engine.Step();
    EXPECT_EQ(v->Follow(), nullptr);
    EXPECT_EQ(CameraAt(), Vec3(4, 10, -7));
}

TEST_F(CameraRigTest, DampingApproachesAndHoldsWhenTimeStops) {
    // A damped camera must close on its target gradually, and freeze rather than snap at time scale 0.
    GameObject* player = engine.CreateObject("Player");
    VirtualCamera* v = Make("FollowCam", {0, 0, 0});
    v->followOffset = {};
    v->damping = 0.5f;
    v->SetFollow(&player->transform);
    engine.Step();
    player->transform.SetPosition({10, 0, 0});
    engine.Step();
    float first = CameraAt().x;
    EXPECT_GT(first, 0.0f);
    EXPECT_LT(first, 1.0f);

    engine.SetTimeScale(0);
    Frames(10);
    EXPECT_EQ(CameraAt().x, first);
    engine.SetTimeScale(1);
    Frames(300);
    EXPECT_NEAR(CameraAt().x, 10.0f, 1e-3f);
}

}  // namespace
