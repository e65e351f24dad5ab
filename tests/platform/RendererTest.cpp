// Renderer visibility to the main camera: OnBecameVisible/OnBecameInvisible once per change, checked
// after the camera rig moved the camera, the is-visible-now query, culling layers and deactivation.

#include <gtest/gtest.h>

#include <cmath>

#include "platform/visuals/Camera.h"
#include "platform/motion/CameraRig.h"
#include "platform/visuals/Renderer.h"

namespace {

// Keeps the visibility flag the way goods objects do, and counts the calls.
class SeenFlag : public Component {
    PLUMBURY_COMPONENT(SeenFlag, Component)
public:
    bool isObjectVisible = false;
    int becameVisible = 0;
    int becameInvisible = 0;
    int* invisibleTally = nullptr;  // outlives the component

protected:
    void OnBecameVisible() override {
        isObjectVisible = true;
        ++becameVisible;
    }
    void OnBecameInvisible() override {
        isObjectVisible = false;
        ++becameInvisible;
        if (invisibleTally) ++*invisibleTally;
    }
};
PLUMBURY_REGISTER_COMPONENT(SeenFlag)

class RendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        // At the origin looking along +z: a unit box at (0, 0, 10) is in view, at (50, 0, 10) it is not.
        GameObject* o = engine.CreateObject("Main Camera");
        o->SetTag("MainCamera");
        camera = o->AddComponent<Camera>();
    }

    SeenFlag* MakeGood(Vec3 position) {
        GameObject* o = engine.CreateObject("Good");
        o->transform.SetPosition(position);
        renderer = o->AddComponent<Renderer>();
        return o->AddComponent<SeenFlag>();
    }

    Engine engine;
    Camera* camera = nullptr;
    Renderer* renderer = nullptr;
};

constexpr Vec3 kInView{0, 0, 10};
constexpr Vec3 kOutOfView{50, 0, 10};

TEST_F(RendererTest, EnteringAndLeavingTheViewFireOnceEach) {
    // Moves animate only for seen goods, so each crossing of the frustum's edge must be told exactly once.
    SeenFlag* flag = MakeGood(kOutOfView);
    engine.Step();
    EXPECT_EQ(flag->becameVisible, 0);
    EXPECT_FALSE(flag->isObjectVisible);

    flag->transform().SetPosition(kInView);
    EXPECT_TRUE(renderer->IsVisible());  // the query answers at once, the callback waits for the frame
    EXPECT_EQ(flag->becameVisible, 0);
    engine.Step();
    engine.Step();
    EXPECT_EQ(flag->becameVisible, 1);
    EXPECT_TRUE(flag->isObjectVisible);
    EXPECT_TRUE(renderer->IsReportedVisible());

    flag->transform().SetPosition(kOutOfView);
    EXPECT_FALSE(renderer->IsVisible());
    engine.Step();
    engine.Step();
    EXPECT_EQ(flag->becameInvisible, 1);
    EXPECT_EQ(flag->becameVisible, 1);
    EXPECT_FALSE(flag->isObjectVisible);
}

TEST_F(RendererTest, PartlyInsideCountsAsVisible) {
    // A box straddling the edge of the view is drawn, so it must count as seen.
    SeenFlag* flag = MakeGood({0, 0, 10});
    float halfWidth = 10 * std::tan(30 * kDeg2Rad) * camera->Aspect();
    flag->transform().SetPosition({halfWidth + 0.4f, 0, 10});
    EXPECT_TRUE(renderer->IsVisible());
    flag->transform().SetPosition({halfWidth + 0.8f, 0, 10});
    EXPECT_FALSE(renderer->IsVisible());
    // Bounds follow the object's scale.
    flag->transform().SetLocalScale({2, 2, 2});
    EXPECT_TRUE(renderer->IsVisible());
}

TEST_F(RendererTest, CheckedAfterTheRigMovedTheCamera) {
    // Visibility must be judged from where the camera is drawn this frame, not where it was before the
    // brain moved it, or a highlighted object would animate a frame late.
    // The renderer comes first, so the check cannot lean on the order systems were made in.
    SeenFlag* flag = MakeGood(kOutOfView);
    engine.Step();
    camera->gameObject().AddComponent<CameraBrain>()->defaultBlend = {CameraBlendStyle::Cut, 0};
    GameObject* vcamObj = engine.CreateObject("HighlightCam");
    vcamObj->transform.SetPosition({50, 0, 0});
    vcamObj->SetActive(false);
    vcamObj->AddComponent<VirtualCamera>();
    engine.Step();
    EXPECT_EQ(flag->becameVisible, 0);

    vcamObj->SetActive(true);
    engine.Step();
    EXPECT_EQ(camera->transform().Position(), Vec3(50, 0, 0));
    EXPECT_EQ(flag->becameVisible, 1);
}

TEST_F(RendererTest, HiddenObjectAnnouncesInvisibleAndIsSeenAgainOnReturn) {
    // A pooled good deactivated while seen must not keep a stale "visible" flag, and must be announced
    // again when it comes back in view.
    SeenFlag* flag = MakeGood(kInView);
    engine.Step();
    ASSERT_EQ(flag->becameVisible, 1);

    flag->gameObject().SetActive(false);
    EXPECT_EQ(flag->becameInvisible, 1);
    EXPECT_FALSE(flag->isObjectVisible);
    EXPECT_FALSE(renderer->IsVisible());
    engine.Step();
    EXPECT_EQ(flag->becameInvisible, 1);

    flag->gameObject().SetActive(true);
    engine.Step();
    EXPECT_EQ(flag->becameVisible, 2);

    renderer->SetEnabled(false);
    EXPECT_EQ(flag->becameInvisible, 2);
}

TEST_F(RendererTest, LayersTheCameraDoesNotDrawAreNotVisible) {
    // A renderer on a culled layer is never drawn, so it must not count as seen.
    SeenFlag* flag = MakeGood(kInView);
    flag->gameObject().SetLayer(5);
    camera->cullingMask = ~(1 << 5);
    engine.Step();
    EXPECT_FALSE(renderer->IsVisible());
    EXPECT_EQ(flag->becameVisible, 0);
    camera->cullingMask = ~0;
    engine.Step();
    EXPECT_EQ(flag->becameVisible, 1);
}

TEST_F(RendererTest, NoCameraMeansNothingIsVisible) {
    // Switching the main camera off must make seen objects invisible rather than freezing their flags.
    SeenFlag* flag = MakeGood(kInView);
    engine.Step();
    camera->gameObject().SetActive(false);
    engine.Step();
    EXPECT_EQ(flag->becameInvisible, 1);
    EXPECT_FALSE(renderer->IsVisible());
}

TEST_F(RendererTest, DestroyedObjectIsNotCalledBack) {
    // Destruction must not call hooks on components that are being torn down.
    int tally = 0;
    SeenFlag* flag = MakeGood(kInView);
    flag->invisibleTally = &tally;
    engine.Step();
    ASSERT_EQ(flag->becameVisible, 1);
    engine.Destroy(&flag->gameObject());
    engine.Step();
    EXPECT_EQ(tally, 0);
}

}  // namespace
