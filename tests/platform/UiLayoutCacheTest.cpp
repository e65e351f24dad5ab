// The UI layout pass that runs only when something changed: each kind of change a rectangle's setters do
// not see still reaches the layout by the next frame, and a frame in which nothing changed writes nothing.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/ui/Ui.h"

namespace {

struct LayoutChange {
    const char* name;
    // Changes the scene between two frames; `panel` is a 100 x 100 rectangle anchored to the canvas's
    // bottom-left corner at (50, 50), `holder` a 400 x 400 one in the middle.
    std::function<void(Canvas& canvas, RectTransform& panel, RectTransform& holder)> change;
    Vec3 panelWorld;  // where the panel's pivot is on screen after the next frame
};

class UiLayoutCacheTest : public ::testing::TestWithParam<LayoutChange> {
protected:
    void SetUp() override {
        Camera::SetScreenSize(1080, 1920);
        canvas = engine.CreateObject("hud")->AddComponent<Canvas>();
        GameObject* h = engine.CreateObject("holder", &canvas->gameObject());
        holder = h->AddComponent<RectTransform>();
        holder->SetSizeDelta({400, 400});
        GameObject* p = engine.CreateObject("panel", &canvas->gameObject());
        panel = p->AddComponent<RectTransform>();
        panel->SetAnchors({0, 0}, {0, 0});
        panel->SetSizeDelta({100, 100});
        panel->SetAnchoredPosition({50, 50});
        p->AddComponent<Image>();
        engine.Step();
    }
    void TearDown() override { Camera::SetScreenSize(1080, 1920); }

    Engine engine;
    Canvas* canvas = nullptr;
    RectTransform* panel = nullptr;
    RectTransform* holder = nullptr;
};

TEST_P(UiLayoutCacheTest, TheNextFrameLaysOutWhatChanged) {
    // Guards against a cached layout that misses a change made outside the rectangles' own setters.
    ASSERT_EQ(panel->transform().Position(), Vec3(50, 50, 0));
    GetParam().change(*canvas, *panel, *holder);
    engine.Step();
    EXPECT_EQ(panel->transform().Position(), GetParam().panelWorld);
}

INSTANTIATE_TEST_SUITE_P(
    UiLayout, UiLayoutCacheTest,
    ::testing::Values(
        LayoutChange{"Nothing", [](Canvas&, RectTransform&, RectTransform&) {}, {50, 50, 0}},
        LayoutChange{"ScreenSize", [](Canvas&, RectTransform&, RectTransform&) { Camera::SetScreenSize(2160, 1920); },
                     {50, 50, 0}},
        LayoutChange{"ScaleFactor", [](Canvas& c, RectTransform&, RectTransform&) { c.scaleFactor = 2; },
                     {100, 100, 0}},
        LayoutChange{"NewParentKeepingLocalPose",
                     [](Canvas&, RectTransform& p, RectTransform& h) { p.transform().SetParent(&h.transform(), false); },
                     {390, 810, 0}},
        LayoutChange{"MovedThroughTheTransform",
                     [](Canvas&, RectTransform& p, RectTransform&) { p.transform().SetPosition({300, 200, 0}); },
                     {300, 200, 0}},
        LayoutChange{"RootModeTurnedToWorld",
                     [](Canvas& c, RectTransform&, RectTransform&) {
                         c.renderMode = Canvas::RenderMode::WorldSpace;
                     },
                     // A world-space root stands at its anchored position, the origin; the panel keeps
                     // its place in the root's rectangle, still the size of the screen.
                     {-490, -910, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiLayoutCacheTest, AStandingFrameWritesNoTransform) {
    // Guards against a layout pass that rewrites every rectangle every frame, which also throws away the
    // world poses cached below it.
    uint32_t before = panel->transform().WorldVersion();
    for (int i = 0; i < 3; ++i) engine.Step();
    EXPECT_EQ(panel->transform().WorldVersion(), before);
    // A move through the Transform is taken into the anchored position by the next layout.
    panel->transform().SetPosition({70, 80, 0});
    engine.Step();
    EXPECT_EQ(panel->AnchoredPosition(), Vec2(70, 80));
}

}  // namespace
