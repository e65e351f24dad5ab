// Visibility callbacks frame by frame: the frames at which OnBecameVisible and OnBecameInvisible fire for
// moving, parented, pooled and camera-switched renderers, recorded from the engine that tested every
// renderer every frame, so that cached bounds and culled retests keep every callback on its frame.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/visuals/Camera.h"
#include "platform/visuals/Renderer.h"

namespace {

struct Heard {
    int64_t frame;
    std::string who;
    bool visible;
    bool operator==(const Heard&) const = default;
};

std::vector<Heard>* journal = nullptr;

// Writes each callback into the journal with the frame it came at.
class FrameWatcher : public Component {
    PLUMBURY_COMPONENT(FrameWatcher, Component)
protected:
    void OnBecameVisible() override { Note(true); }
    void OnBecameInvisible() override { Note(false); }

private:
    void Note(bool visible) {
        if (journal) journal->push_back({Time::FrameCount(), Name(), visible});
    }
};

// One scene: set up, then a step per frame that moves things before the engine's frame.
struct Script {
    const char* name;
    std::function<void(Engine&)> setUp;
    std::function<void(Engine&, int)> beforeFrame;
    int frames;
    std::vector<Heard> expected;
};

GameObject* Watched(Engine& e, const char* name, Vec3 position, GameObject* parent = nullptr) {
    GameObject* o = e.CreateObject(name, parent);
    o->transform.SetLocalPosition(position);
    o->AddComponent<Renderer>();
    o->AddComponent<FrameWatcher>();
    return o;
}

Camera* MakeCamera(Engine& e, const char* name, bool main) {
    GameObject* o = e.CreateObject(name);
    if (main) o->SetTag("MainCamera");
    return o->AddComponent<Camera>();
}

GameObject* Find(Engine& e, const char* path) { return e.ActiveScene().Find(path); }

std::vector<Script> Scripts() {
    return {
        {"Moving",
         [](Engine& e) {
             MakeCamera(e, "Main", true);
             Watched(e, "Runner", {-40, 0, 20});
             Watched(e, "Climber", {0, -30, 15});
             Watched(e, "Leaver", {0, 0, 10});
         },
         [](Engine& e, int f) {
             Find(e, "Runner")->transform.Translate({1.3f, 0, 0});
             Find(e, "Climber")->transform.SetPosition({0, -30 + 0.9f * static_cast<float>(f), 15});
             Find(e, "Leaver")->transform.Translate({0, 0, -0.4f});
         },
         90,
         {
          {1, "Leaver", true},
          {24, "Climber", true},
          {26, "Runner", true},
          {26, "Leaver", false},
          {37, "Runner", false},
          {45, "Climber", false},
         }},
        {"Parented",
         [](Engine& e) {
             MakeCamera(e, "Main", true);
             GameObject* shelf = e.CreateObject("Shelf");
             shelf->transform.SetPosition({0, 0, 20});
             GameObject* stack = e.CreateObject("Stack", shelf);
             stack->transform.SetLocalPosition({8, 0, 0});
             Watched(e, "Top", {0, 2, 0}, stack);
             Watched(e, "Bottom", {0, 0, 0}, stack);
             Watched(e, "Loose", {-30, 0, 20});
         },
         [](Engine& e, int f) {
             // The shelf turns about its own axis, carrying the stack round it; the stack grows.
             Find(e, "Shelf")->transform.SetRotation(Quat::Euler({0, 7.0f * static_cast<float>(f), 0}));
             Find(e, "Shelf/Stack")->transform.SetLocalScale(Vec3::One() * (1 + 0.05f * static_cast<float>(f)));
             // A loose good is picked up into the stack and later set down out of view.
             if (f == 30) Find(e, "Loose")->transform.SetParent(&Find(e, "Shelf/Stack")->transform, false);
             if (f == 70) Find(e, "Shelf/Stack/Loose")->transform.SetParent(nullptr, true);
             if (f == 75) Find(e, "Loose")->transform.SetPosition({0, 0, -20});
         },
         100,
         {
          {7, "Top", true},
          {7, "Bottom", true},
          {24, "Top", false},
          {24, "Bottom", false},
          {27, "Top", true},
          {27, "Bottom", true},
          {58, "Loose", true},
          {64, "Loose", false},
         }},
        {"Pooled",
         [](Engine& e) {
             MakeCamera(e, "Main", true);
             Watched(e, "Note", {0, 0, 10});
             Watched(e, "Coin", {60, 0, 10});
         },
         [](Engine& e, int f) {
             GameObject* note = Find(e, "Note");
             GameObject* coin = Find(e, "Coin");
             // Taken back to the pool and handed out again, sometimes somewhere else.
             if (f % 10 == 3) note->SetActive(false);
             if (f % 10 == 6) note->SetActive(true);
             if (f == 40) note->transform.SetPosition({60, 0, 10});
             if (f == 44) note->transform.SetPosition({0, 0, 10});
             if (f % 7 == 0) coin->SetActive(!coin->ActiveSelf());
             if (f == 21) coin->transform.SetPosition({0, 1, 10});
             if (f == 50) coin->GetComponent<Renderer>()->SetEnabled(false);
             if (f == 53) coin->GetComponent<Renderer>()->SetEnabled(true);
         },
         70,
         {
          {1, "Note", true},
          {3, "Note", false},
          {7, "Note", true},
          {13, "Note", false},
          {17, "Note", true},
          {22, "Coin", true},
          {23, "Note", false},
          {27, "Note", true},
          {28, "Coin", false},
          {33, "Note", false},
          {36, "Coin", true},
          {37, "Note", true},
          {41, "Note", false},
          {42, "Coin", false},
          {47, "Note", true},
          {50, "Coin", true},
          {50, "Coin", false},
          {53, "Note", false},
          {54, "Coin", true},
          {56, "Coin", false},
          {57, "Note", true},
          {63, "Note", false},
          {64, "Coin", true},
          {67, "Note", true},
         }},
        {"CameraSwitched",
         [](Engine& e) {
             MakeCamera(e, "Main", true);
             Camera* side = MakeCamera(e, "Side", true);
             side->transform().SetPosition({100, 0, 0});
             side->gameObject().SetActive(false);
             Watched(e, "Front", {0, 0, 10});
             Watched(e, "Aside", {100, 0, 10});
             Watched(e, "Edge", {9, 0, 20});
         },
         [](Engine& e, int f) {
             GameObject* main = Find(e, "Main");
             GameObject* side = Find(e, "Side");
             if (f == 10) { main->SetActive(false); side->SetActive(true); }
             if (f == 20) { side->SetActive(false); main->SetActive(true); }
             // The main camera pans, zooms and turns its culling on and off.
             if (f > 20 && f < 40) main->transform.Rotate({0, 1.5f, 0});
             if (f == 45) main->GetComponent<Camera>()->fieldOfView = 20;
             if (f == 50) main->GetComponent<Camera>()->fieldOfView = 60;
             if (f == 55) main->GetComponent<Camera>()->cullingMask = 0;
             if (f == 58) main->GetComponent<Camera>()->cullingMask = ~0;
             if (f == 60) Find(e, "Edge")->SetLayer(3);
             if (f == 62) main->GetComponent<Camera>()->cullingMask = ~(1 << 3);
             if (f == 64) main->GetComponent<Camera>()->farClip = 15;
             if (f == 66) main->GetComponent<Camera>()->orthographic = true;
             if (f == 68) Camera::SetScreenSize(300, 1920);
             if (f == 70) Camera::SetScreenSize(1080, 1920);
         },
         75,
         {
          {1, "Front", true},
          {11, "Front", false},
          {11, "Aside", true},
          {21, "Front", true},
          {21, "Aside", false},
          {25, "Edge", true},
          {36, "Front", false},
          {56, "Edge", false},
          {59, "Edge", true},
          {63, "Edge", false},
          {67, "Front", true},
          {69, "Front", false},
          {71, "Front", true},
         }},
    };
}

class VisibilityFramesTest : public ::testing::TestWithParam<Script> {};

TEST_P(VisibilityFramesTest, CallbacksComeAtTheRecordedFrames) {
    // Guards against a cached or skipped visibility test that tells a change a frame late, early or never.
    const Script& s = GetParam();
    std::vector<Heard> heard;
    journal = &heard;
    {
        Engine engine;
        s.setUp(engine);
        for (int f = 0; f < s.frames; ++f) {
            s.beforeFrame(engine, f);
            engine.Step();
        }
    }
    journal = nullptr;
    Camera::SetScreenSize(1080, 1920);
    std::string got;
    for (const Heard& h : heard)
        got += "{" + std::to_string(h.frame) + ", \"" + h.who + "\", " + (h.visible ? "true" : "false") + "},\n";
    EXPECT_EQ(heard, s.expected) << got;
}

INSTANTIATE_TEST_SUITE_P(Visibility, VisibilityFramesTest, ::testing::ValuesIn(Scripts()),
                         [](const auto& info) { return std::string(info.param.name); });

// A camera that drifts, turns and zooms over a field of still, bobbing and growing boxes: every frame,
// what each box last heard must be what a full test sees now. Renderers are retested only once they or
// the camera may have crossed a frustum plane, so a slack measured too generously shows up here as a box
// that entered or left the view unheard.
TEST(VisibilitySlackTest, ReportedStateFollowsAFullTestEveryFrame) {
    Engine engine;
    std::vector<Renderer*> boxes;
    for (int x = -12; x <= 12; ++x)
        for (int z = -4; z <= 40; z += 2) {
            GameObject* o = Watched(engine, "box", {1.5f * static_cast<float>(x), 0, static_cast<float>(z)});
            boxes.push_back(o->GetComponent<Renderer>());
        }
    Camera* cam = MakeCamera(engine, "cam", true);
    cam->farClip = 30;
    int64_t changes = 0;
    for (int f = 0; f < 600; ++f) {
        float t = static_cast<float>(f) / 60.0f;
        cam->transform().SetPosition({3 * std::sin(t * 0.7f), 4 + std::sin(t * 1.3f), -6 + 4 * t});
        cam->transform().SetEulerAngles({20 + 10 * std::sin(t), 25 * std::sin(t * 0.4f), 0});
        cam->fieldOfView = 50 + 15 * std::sin(t * 0.9f);
        for (size_t i = 0; i < boxes.size(); i += 3) {
            Transform& bt = boxes[i]->transform();
            Vec3 p = bt.Position();
            bt.SetPosition({p.x, 0.5f * std::sin(t * 3 + static_cast<float>(i)), p.z});
        }
        for (size_t i = 1; i < boxes.size(); i += 7) boxes[i]->halfExtents = Vec3{1, 1, 1} * (0.5f + 0.4f * std::sin(t * 2));
        // Bounds whose centre slides inside a box that stands still.
        for (size_t i = 2; i < boxes.size(); i += 11) boxes[i]->centre = {1.5f * std::sin(t * 2.5f), 0, 0};
        engine.Step();
        for (Renderer* r : boxes) {
            bool seen = r->IsVisible();
            changes += seen != r->IsReportedVisible();
            ASSERT_EQ(r->IsReportedVisible(), seen) << "frame " << f << " box at " << r->transform().Position().x << ", "
                                                    << r->transform().Position().z;
        }
    }
    EXPECT_EQ(changes, 0);
}

}  // namespace
