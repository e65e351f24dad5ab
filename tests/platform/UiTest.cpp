// The UI toolkit driven as a player drives it: presses, drags and typing through UiEvents, with layout,
// ray casts, canvas groups, widgets and rich text checked against hand-worked numbers.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/FieldsJsonImpl.h"
#include "platform/core/Log.h"
#include "platform/ui/Ui.h"

namespace {

constexpr float kEps = 1e-3f;

// Notes every pointer event it receives, with the pointer in its own local space.
class PointerRecorder : public UiBehaviour,
                        public PointerDownHandler,
                        public PointerUpHandler,
                        public PointerClickHandler,
                        public BeginDragHandler,
                        public DragHandler,
                        public EndDragHandler {
    PLUMBURY_COMPONENT(PointerRecorder, UiBehaviour)
public:
    struct Entry {
        std::string kind;
        Vec2 local;
        GameObject* pressObject;
        Camera* pressCamera;
    };
    std::vector<Entry> entries;

    void OnPointerDown(const PointerEvent& e) override { Note("down", e); }
    void OnPointerUp(const PointerEvent& e) override { Note("up", e); }
    void OnPointerClick(const PointerEvent& e) override { Note("click", e); }
    void OnBeginDrag(const PointerEvent& e) override { Note("begin", e); }
    void OnDrag(const PointerEvent& e) override { Note("drag", e); }
    void OnEndDrag(const PointerEvent& e) override { Note("end", e); }

    std::vector<std::string> Kinds() const {
        std::vector<std::string> out;
        for (auto& e : entries) out.push_back(e.kind);
        return out;
    }

private:
    void Note(const char* kind, const PointerEvent& e) {
        Vec2 local{-9999, -9999};
        rectTransform().ScreenPointToLocalPoint(e.position, local);
        entries.push_back({kind, local, e.pressObject, e.pressCamera});
    }
};

// Only hears releases, as the settings screen's slider hook does.
class ReleaseCounter : public Component, public PointerUpHandler {
    PLUMBURY_COMPONENT(ReleaseCounter, Component)
public:
    int releases = 0;
    void OnPointerUp(const PointerEvent& e) override { ++releases; }
};

// A menu whose buttons name its methods in content.
class UiMenuStub : public Component {
    PLUMBURY_COMPONENT(UiMenuStub, Component)
public:
    int closes = 0;
    void OnPressCloseButton() { ++closes; }
    static void RegisterMethods(MethodTable& t) { t.Bind("OnPressCloseButton", &UiMenuStub::OnPressCloseButton); }
};
// Registered so that Instantiate can copy it.
PLUMBURY_REGISTER_COMPONENT(UiMenuStub)

bool Near(Vec2 a, Vec2 b, float eps = kEps) { return std::fabs(a.x - b.x) <= eps && std::fabs(a.y - b.y) <= eps; }

::testing::AssertionResult SameRect(const UiRect& actual, const UiRect& expected) {
    if (Near(actual.min, expected.min) && Near(actual.max, expected.max)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "rect (" << actual.min.x << ", " << actual.min.y << ")-(" << actual.max.x
                                         << ", " << actual.max.y << "), expected (" << expected.min.x << ", "
                                         << expected.min.y << ")-(" << expected.max.x << ", " << expected.max.y << ")";
}

// The screen is 1080x1920, so a scale-1 canvas has its centre at (540, 960) and anchored positions of
// centred rectangles are offsets from there.
constexpr Vec2 kCentre{540, 960};

class UiFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Camera::SetScreenSize(1080, 1920);
        Log::SetQuiet(true);
        Log::ClearKept();
    }
    void TearDown() override {
        Camera::SetScreenSize(1080, 1920);
        Log::SetQuiet(false);
    }

    UiEvents& Ui() { return engine.GetSystem<UiEvents>(); }

    Canvas* MakeCanvas(const std::string& name, int sortingOrder = 0) {
        GameObject* o = engine.CreateObject(name);
        auto* c = o->AddComponent<Canvas>();
        c->sortingOrder = sortingOrder;
        return c;
    }
    GameObject* MakeRect(const std::string& name, GameObject* parent, Vec2 position, Vec2 size) {
        GameObject* o = engine.CreateObject(name, parent);
        auto* rt = o->AddComponent<RectTransform>();
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(position);
        return o;
    }
    Button* MakeButton(const std::string& name, GameObject* parent, Vec2 position, Vec2 size, int* clicks) {
        GameObject* o = MakeRect(name, parent, position, size);
        o->AddComponent<Image>();
        auto* b = o->AddComponent<Button>();
        if (clicks) b->onClick.AddListener([clicks] { ++*clicks; });
        return b;
    }

    void Tap(Vec2 p) {
        Ui().Tap(p);
        engine.Step();
    }
    void Press(Vec2 p) {
        Ui().PointerDown(p);
        engine.Step();
    }
    void Move(Vec2 p) {
        Ui().PointerMove(p);
        engine.Step();
    }
    void Release(Vec2 p) {
        Ui().PointerUp(p);
        engine.Step();
    }

    Engine engine;
};

// ---------------------------------------------------------------- canvas groups and interactable

struct GroupCase {
    const char* name;
    bool outerInteractable;
    bool outerEnabled;
    bool innerInteractable;
    bool innerIgnoresParents;
    bool buttonInteractable;
    bool clicks;
};
void PrintTo(const GroupCase& c, std::ostream* os) { *os << c.name; }

class UiGroupTest : public UiFixture, public ::testing::WithParamInterface<GroupCase> {};

TEST_P(UiGroupTest, PressReachesButtonOnlyWhenEveryGroupAboveAllowsIt) {
    // A group that is not interactable must make every button below it deaf, while still taking the press
    // so that what lies behind (the joystick's touch area) does not get it either.
    const GroupCase& c = GetParam();
    Canvas* canvas = MakeCanvas("hud");
    GameObject* floor = MakeRect("floor", &canvas->gameObject(), {0, 0}, {1080, 1920});
    floor->AddComponent<Image>();
    auto* behind = floor->AddComponent<PointerRecorder>();
    GameObject* outer = MakeRect("outer", &canvas->gameObject(), {0, 0}, {600, 600});
    auto* outerGroup = outer->AddComponent<CanvasGroup>();
    outerGroup->interactable = c.outerInteractable;
    outerGroup->SetEnabled(c.outerEnabled);
    GameObject* inner = MakeRect("inner", outer, {0, 0}, {600, 600});
    auto* innerGroup = inner->AddComponent<CanvasGroup>();
    innerGroup->interactable = c.innerInteractable;
    innerGroup->ignoreParentGroups = c.innerIgnoresParents;
    int clicks = 0;
    Button* button = MakeButton("close", inner, {0, 0}, {200, 100}, &clicks);
    button->interactable = c.buttonInteractable;

    Tap(kCentre);
    EXPECT_EQ(clicks, c.clicks ? 1 : 0);
    EXPECT_TRUE(behind->entries.empty()) << "the press went through the button to the floor";
    EXPECT_EQ(button->IsInteractable(), c.clicks);
    EXPECT_EQ(button->CurrentTint(), c.clicks ? button->normalColor : button->disabledColor);
}

INSTANTIATE_TEST_SUITE_P(
    UiGroups, UiGroupTest,
    ::testing::Values(GroupCase{"AllInteractable", true, true, true, false, true, true},
                      GroupCase{"OuterGroupOff", false, true, true, false, true, false},
                      GroupCase{"InnerGroupOff", true, true, false, false, true, false},
                      GroupCase{"InnerIgnoresOuterOff", false, true, true, true, true, true},
                      GroupCase{"DisabledGroupHasNoEffect", false, false, true, false, true, true},
                      GroupCase{"ButtonItselfOff", true, true, true, false, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- ray cast order

struct ThroughCase {
    const char* name;
    std::function<void(GameObject& top, GameObject& clip)> change;
    bool topGetsIt;
};
void PrintTo(const ThroughCase& c, std::ostream* os) { *os << c.name; }

class UiRaycastTest : public UiFixture, public ::testing::WithParamInterface<ThroughCase> {};

TEST_P(UiRaycastTest, TopmostTargetTakesThePressUnlessSomethingLetsItThrough) {
    // Two buttons overlap: the later sibling is on top and must take the press, unless it cannot be hit.
    Canvas* canvas = MakeCanvas("hud");
    int bottomClicks = 0, topClicks = 0;
    MakeButton("bottom", &canvas->gameObject(), {0, 0}, {300, 300}, &bottomClicks);
    GameObject* clip = MakeRect("clip", &canvas->gameObject(), {0, 0}, {400, 400});
    clip->AddComponent<RectMask>();
    Button* top = MakeButton("top", clip, {20, 20}, {300, 300}, &topClicks);
    GetParam().change(top->gameObject(), *clip);

    Tap(kCentre);
    EXPECT_EQ(topClicks, GetParam().topGetsIt ? 1 : 0);
    EXPECT_EQ(bottomClicks, GetParam().topGetsIt ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(
    UiThrough, UiRaycastTest,
    ::testing::Values(
        ThroughCase{"NothingChanged", [](GameObject&, GameObject&) {}, true},
        ThroughCase{"TopInactive", [](GameObject& t, GameObject&) { t.SetActive(false); }, false},
        ThroughCase{"TopNotRaycastTarget", [](GameObject& t, GameObject&) { t.GetComponent<Image>()->raycastTarget = false; },
                    false},
        ThroughCase{"TopGraphicDisabled", [](GameObject& t, GameObject&) { t.GetComponent<Image>()->SetEnabled(false); },
                    false},
        ThroughCase{"TopGroupDoesNotBlock",
                    [](GameObject& t, GameObject&) { t.AddComponent<CanvasGroup>()->blocksRaycasts = false; }, false},
        ThroughCase{"TopFadedOutStillBlocks", [](GameObject& t, GameObject&) { t.AddComponent<CanvasGroup>()->alpha = 0; },
                    true},
        ThroughCase{"TopScaledToNothing", [](GameObject& t, GameObject&) { t.transform.SetLocalScale({0, 0, 1}); }, false},
        ThroughCase{"TopMovedBehind", [](GameObject&, GameObject& clip) { clip.transform.SetAsFirstSibling(); }, false},
        // A pivot outside the rectangle moves the clip area off the press point (to x 580..980) while its
        // origin, and so the top button, stays put.
        ThroughCase{"TopClippedByMask",
                    [](GameObject&, GameObject& clip) { clip.GetComponent<RectTransform>()->SetPivot({-0.1f, -0.1f}); },
                    false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiFixture, NonInteractableTopButtonSwallowsThePress) {
    // A disabled button over another must not pass its press to the one below.
    Canvas* canvas = MakeCanvas("hud");
    int bottomClicks = 0, topClicks = 0;
    MakeButton("bottom", &canvas->gameObject(), {0, 0}, {300, 300}, &bottomClicks);
    Button* top = MakeButton("top", &canvas->gameObject(), {0, 0}, {300, 300}, &topClicks);
    top->interactable = false;
    Tap(kCentre);
    EXPECT_EQ(topClicks, 0);
    EXPECT_EQ(bottomClicks, 0);
}

class UiCanvasOrderTest : public UiFixture {};

TEST_F(UiCanvasOrderTest, SortOrderBeatsHierarchyAndOverlayBeatsWorld) {
    // A canvas with a higher sort order draws on top, so it must take the press even when it comes first
    // in the hierarchy; a world-space canvas is below every overlay.
    GameObject* camObj = engine.CreateObject("camera");
    camObj->SetTag("MainCamera");
    camObj->transform.SetPosition({0, 0, -10});
    camObj->AddComponent<Camera>();

    Canvas* popup = MakeCanvas("popup", 5);
    Canvas* hud = MakeCanvas("hud", 0);
    Canvas* world = MakeCanvas("world", 100);
    world->renderMode = Canvas::RenderMode::WorldSpace;
    world->rectTransform().SetSizeDelta({2000, 2000});
    world->transform().SetLocalScale({0.01f, 0.01f, 0.01f});

    int popupClicks = 0, hudClicks = 0, worldClicks = 0;
    Button* popupButton = MakeButton("ok", &popup->gameObject(), {0, 0}, {200, 200}, &popupClicks);
    MakeButton("map", &hud->gameObject(), {0, 0}, {200, 200}, &hudClicks);
    MakeButton("mat", &world->gameObject(), {0, 0}, {2000, 2000}, &worldClicks);

    Tap(kCentre);
    EXPECT_EQ(popupClicks, 1);
    EXPECT_EQ(hudClicks, 0);

    popup->sortingOrder = -1;
    Tap(kCentre);
    EXPECT_EQ(hudClicks, 1);
    EXPECT_EQ(popupClicks, 1);

    // A nested canvas that overrides sorting jumps above its root's siblings.
    GameObject* nestedObj = MakeRect("nested", &popup->gameObject(), {0, 0}, {200, 200});
    auto* nested = nestedObj->AddComponent<Canvas>();
    nested->overrideSorting = true;
    nested->sortingOrder = 10;
    popupButton->transform().SetParent(&nestedObj->transform, false);
    Tap(kCentre);
    EXPECT_EQ(popupClicks, 2);

    // With the overlays out of the way the world-space canvas is hit through the main camera.
    popup->gameObject().SetActive(false);
    hud->SetEnabled(false);
    Tap(kCentre);
    EXPECT_EQ(worldClicks, 1);
    world->raycastEnabled = false;
    Tap(kCentre);
    EXPECT_EQ(worldClicks, 1);
}

// ---------------------------------------------------------------- drags and local points

class UiDragTest : public UiFixture {};

TEST_F(UiDragTest, DragEventsReachTheHandlerWithItsLocalPoints) {
    // The joystick reads drag positions in its own rectangle: the handler must get down, begin, drag, up
    // and end in order, with local points exact under a scaled canvas, also when the press lands on a
    // child graphic that has no handlers of its own.
    Canvas* canvas = MakeCanvas("hud");
    canvas->scaleFactor = 2;
    GameObject* pad = MakeRect("pad", &canvas->gameObject(), {100, 200}, {300, 150});
    auto* padRt = pad->GetComponent<RectTransform>();
    padRt->SetAnchors({0, 0}, {0, 0});
    padRt->SetPivot({0, 0});
    auto* rec = pad->AddComponent<PointerRecorder>();
    GameObject* knob = MakeRect("knob", pad, {0, 0}, {0, 0});
    knob->GetComponent<RectTransform>()->SetAnchors({0, 0}, {1, 1});
    knob->AddComponent<Image>();
    engine.Step();

    // Canvas units are 2 px; the pad's pivot sits at (100, 200) units = (200, 400) px, so it covers
    // x 200..800, y 400..700 on screen.
    EXPECT_TRUE(SameRect(padRt->ScreenRect(), {{200, 400}, {800, 700}}));

    Press({260, 430});
    Move({264, 433});  // under the drag threshold: no drag yet
    Move({400, 500});
    Move({900, 800});  // outside the pad: the drag goes on
    Release({900, 800});

    std::vector<std::string> kinds{"down", "begin", "drag", "drag", "up", "end"};
    ASSERT_EQ(rec->Kinds(), kinds);
    std::vector<Vec2> locals{{30, 15}, {100, 50}, {100, 50}, {350, 200}, {350, 200}, {350, 200}};
    for (size_t i = 0; i < locals.size(); ++i)
        EXPECT_TRUE(Near(rec->entries[i].local, locals[i])) << rec->entries[i].kind << " at " << i << ": "
                                                            << rec->entries[i].local.x << ", " << rec->entries[i].local.y;
    EXPECT_EQ(rec->entries[0].pressObject, pad);
    EXPECT_EQ(rec->entries[0].pressCamera, nullptr) << "overlay canvases have no event camera";
}

TEST_F(UiDragTest, ReleaseOverTheSameHandlerClicksAndElsewhereDoesNot) {
    // A click is a press and a release over the same click handler; sliding off and releasing must not
    // click, and sliding back on must.
    Canvas* canvas = MakeCanvas("hud");
    int clicks = 0;
    MakeButton("buy", &canvas->gameObject(), {0, 0}, {200, 100}, &clicks);
    Press(kCentre);
    Move(kCentre + Vec2{300, 0});
    Release(kCentre + Vec2{300, 0});
    EXPECT_EQ(clicks, 0);
    Press(kCentre);
    Move(kCentre + Vec2{300, 0});
    Move(kCentre + Vec2{10, 0});
    Release(kCentre + Vec2{10, 0});
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiDragTest, WorldSpaceCanvasConvertsThroughItsCamera) {
    // A canvas over a mat is seen through a perspective camera: a screen point must map back to the local
    // point it shows, and presses on it must arrive with that point.
    GameObject* camObj = engine.CreateObject("camera");
    camObj->transform.SetPosition({1, 2, -10});
    camObj->transform.SetEulerAngles({5, 0, 0});
    auto* cam = camObj->AddComponent<Camera>();

    Canvas* canvas = MakeCanvas("mat ui");
    canvas->renderMode = Canvas::RenderMode::WorldSpace;
    canvas->worldCamera = cam;
    canvas->rectTransform().SetSizeDelta({400, 200});
    canvas->transform().SetPosition({0, 0, 0});
    canvas->transform().SetEulerAngles({0, 20, 0});
    canvas->transform().SetLocalScale({0.01f, 0.01f, 0.01f});
    GameObject* panel = MakeRect("panel", &canvas->gameObject(), {0, 0}, {400, 200});
    panel->AddComponent<Image>();
    auto* rec = panel->AddComponent<PointerRecorder>();
    engine.Step();

    auto* rt = panel->GetComponent<RectTransform>();
    for (Vec2 local : {Vec2{50, 25}, Vec2{-180, 90}, Vec2{0, 0}}) {
        Vec2 screen = rt->LocalPointToScreenPoint(local);
        Vec3 viaCamera = cam->WorldToScreenPoint(rt->transform().TransformPoint({local.x, local.y, 0}));
        EXPECT_TRUE(Near(screen, {viaCamera.x, viaCamera.y}, 1e-2f));
        Vec2 back;
        ASSERT_TRUE(rt->ScreenPointToLocalPoint(screen, back));
        EXPECT_TRUE(Near(back, local, 2e-2f)) << back.x << ", " << back.y;
    }
    Vec2 screen = rt->LocalPointToScreenPoint({50, 25});
    Tap(screen);
    ASSERT_EQ(rec->Kinds(), (std::vector<std::string>{"down", "up", "click"}));
    EXPECT_TRUE(Near(rec->entries[0].local, {50, 25}, 2e-2f));
    EXPECT_EQ(rec->entries[0].pressCamera, cam);
    // A point off the panel misses it.
    Tap(rt->LocalPointToScreenPoint({250, 0}));
    EXPECT_EQ(rec->entries.size(), 3u);
}

// ---------------------------------------------------------------- sliders

struct SliderCase {
    const char* name;
    Slider::Direction direction;
    float pressAt;   // pixels along the slider's axis from its left or bottom edge
    float dragTo;
    float pressValue;
    float dragValue;
};
void PrintTo(const SliderCase& c, std::ostream* os) { *os << c.name; }

class UiSliderTest : public UiFixture, public ::testing::WithParamInterface<SliderCase> {
protected:
    // A 0..10 slider of 200 px along its axis, centred on the screen, with fill and handle in their areas.
    Slider* MakeSlider(Slider::Direction direction) {
        bool horizontal = direction == Slider::Direction::LeftToRight || direction == Slider::Direction::RightToLeft;
        Canvas* canvas = MakeCanvas("settings");
        GameObject* o = MakeRect("music", &canvas->gameObject(), {0, 0}, horizontal ? Vec2{200, 20} : Vec2{20, 200});
        o->AddComponent<Image>();
        auto* slider = o->AddComponent<Slider>();
        slider->direction = direction;
        GameObject* fillArea = MakeRect("fill area", o, {0, 0}, {0, 0});
        fillArea->GetComponent<RectTransform>()->SetAnchors({0, 0}, {1, 1});
        GameObject* fill = MakeRect("fill", fillArea, {0, 0}, {0, 0});
        fill->AddComponent<Image>();
        GameObject* handleArea = MakeRect("handle area", o, {0, 0}, {0, 0});
        handleArea->GetComponent<RectTransform>()->SetAnchors({0, 0}, {1, 1});
        GameObject* handle = MakeRect("handle", handleArea, {0, 0}, horizontal ? Vec2{20, 0} : Vec2{0, 20});
        handle->AddComponent<Image>();
        slider->fillRect = fill->GetComponent<RectTransform>();
        slider->handleRect = handle->GetComponent<RectTransform>();
        slider->SetMaxValue(10);
        slider->SetValueWithoutNotify(0);
        return slider;
    }
    Vec2 Along(Slider::Direction d, float pixels) {
        bool horizontal = d == Slider::Direction::LeftToRight || d == Slider::Direction::RightToLeft;
        return horizontal ? Vec2{kCentre.x - 100 + pixels, kCentre.y} : Vec2{kCentre.x, kCentre.y - 100 + pixels};
    }
};

TEST_P(UiSliderTest, PressAndDragSetTheValueFromThePointer) {
    // The volume slider must take its value from where the finger is along it, in its direction, clamped
    // to the range, and tell its listeners each change; the release reaches every release handler on it.
    const SliderCase& c = GetParam();
    Slider* slider = MakeSlider(c.direction);
    auto* releases = slider->gameObject().AddComponent<ReleaseCounter>();
    std::vector<float> heard;
    slider->onValueChanged.AddListener([&](float v) { heard.push_back(v); });
    if (c.direction == Slider::Direction::RightToLeft || c.direction == Slider::Direction::TopToBottom)
        slider->SetValueWithoutNotify(10);  // keep the handle away from the press point
    engine.Step();

    Press(Along(c.direction, c.pressAt));
    EXPECT_NEAR(slider->Value(), c.pressValue, kEps);
    Move(Along(c.direction, c.dragTo));
    EXPECT_NEAR(slider->Value(), c.dragValue, kEps);
    Move(Along(c.direction, 5000));
    Release(Along(c.direction, 5000));
    bool reversed = c.direction == Slider::Direction::RightToLeft || c.direction == Slider::Direction::TopToBottom;
    float end = reversed ? 0 : 10;
    EXPECT_NEAR(slider->Value(), end, kEps);
    ASSERT_EQ(heard.size(), 3u);
    EXPECT_NEAR(heard[0], c.pressValue, kEps);
    EXPECT_NEAR(heard[1], c.dragValue, kEps);
    EXPECT_NEAR(heard[2], end, kEps);
    EXPECT_EQ(releases->releases, 1);

    // Dragged to the far end, the handle sits at the far edge of its area (anchor 1 along the axis) in
    // every direction, and the fill covers the normalized value of the area (all of it, or none when
    // reversed).
    int axis = c.direction == Slider::Direction::LeftToRight || c.direction == Slider::Direction::RightToLeft ? 0 : 1;
    Vec2 handleMin = slider->handleRect->AnchorMin();
    EXPECT_NEAR(axis == 0 ? handleMin.x : handleMin.y, 1, kEps);
    Vec2 fill = slider->fillRect->Size();
    Vec2 area = slider->fillRect->gameObject().Parent()->GetComponent<RectTransform>()->Size();
    EXPECT_NEAR(axis == 0 ? fill.x : fill.y, (axis == 0 ? area.x : area.y) * slider->NormalizedValue(), kEps);
}

INSTANTIATE_TEST_SUITE_P(UiDirections, UiSliderTest,
                         ::testing::Values(SliderCase{"LeftToRight", Slider::Direction::LeftToRight, 50, 150, 2.5f, 7.5f},
                                           SliderCase{"RightToLeft", Slider::Direction::RightToLeft, 50, 150, 7.5f, 2.5f},
                                           SliderCase{"BottomToTop", Slider::Direction::BottomToTop, 20, 120, 1, 6},
                                           SliderCase{"TopToBottom", Slider::Direction::TopToBottom, 20, 120, 9, 4}),
                         [](const auto& info) { return std::string(info.param.name); });

class UiSliderBehaviourTest : public UiSliderTest {};

TEST_F(UiSliderBehaviourTest, GrabbingTheHandleKeepsItUnderTheFinger) {
    // Pressing on the handle must not make it jump to the finger; it moves by what the finger moves.
    Slider* slider = MakeSlider(Slider::Direction::LeftToRight);
    slider->SetValueWithoutNotify(5);  // handle centred on the screen, 20 px wide
    engine.Step();
    Press(kCentre + Vec2{5, 0});
    EXPECT_NEAR(slider->Value(), 5, kEps);
    Move(kCentre + Vec2{25, 0});
    EXPECT_NEAR(slider->Value(), 6, kEps);
    Release(kCentre + Vec2{25, 0});
}

TEST_F(UiSliderBehaviourTest, WholeNumbersSilentSetsAndInteractable) {
    // Whole-number sliders round, silent sets tell nobody, and a slider that is not interactable ignores
    // the finger.
    Slider* slider = MakeSlider(Slider::Direction::LeftToRight);
    int heard = 0;
    slider->onValueChanged.AddListener([&](float) { ++heard; });
    slider->SetWholeNumbers(true);
    Press(Along(Slider::Direction::LeftToRight, 52));  // 2.6
    Release(Along(Slider::Direction::LeftToRight, 52));
    EXPECT_FLOAT_EQ(slider->Value(), 3);
    EXPECT_EQ(heard, 1);
    slider->SetValueWithoutNotify(7);
    EXPECT_EQ(heard, 1);
    slider->SetValue(42);
    EXPECT_FLOAT_EQ(slider->Value(), 10);
    EXPECT_EQ(heard, 2);
    slider->interactable = false;
    Press(Along(Slider::Direction::LeftToRight, 20));
    Release(Along(Slider::Direction::LeftToRight, 20));
    EXPECT_FLOAT_EQ(slider->Value(), 10);
    EXPECT_EQ(heard, 2);
}

// ---------------------------------------------------------------- text input and keyboard

struct FinishCase {
    const char* name;
    std::function<void(OnScreenKeyboard&)> finish;
    const char* endText;
};
void PrintTo(const FinishCase& c, std::ostream* os) { *os << c.name; }

class UiTextInputTest : public UiFixture, public ::testing::WithParamInterface<FinishCase> {};

TEST_P(UiTextInputTest, TypingThroughTheKeyboardEndsTheEdit) {
    // A tap on the field opens the keyboard; typed text shows within the limit and the edit ends with
    // onEndEdit when the keyboard finishes (a cancel puts the old text back).
    Canvas* canvas = MakeCanvas("credits");
    GameObject* o = MakeRect("password", &canvas->gameObject(), {0, 0}, {400, 80});
    o->AddComponent<Image>();
    auto* input = o->AddComponent<TextInput>();
    GameObject* textObj = MakeRect("text", o, {0, 0}, {400, 80});
    auto* label = textObj->AddComponent<Label>();
    label->raycastTarget = false;
    input->textComponent = label;
    input->characterLimit = 8;
    input->SetTextWithoutNotify("old");
    std::vector<std::string> changes, ends;
    input->onValueChanged.AddListener([&](std::string t) { changes.push_back(t); });
    input->onEndEdit.AddListener([&](std::string t) { ends.push_back(t); });

    Tap(kCentre);
    OnScreenKeyboard& keyboard = Ui().Keyboard();
    ASSERT_TRUE(input->IsFocused());
    ASSERT_TRUE(keyboard.IsVisible());
    EXPECT_EQ(keyboard.Text(), "old");
    EXPECT_FALSE(keyboard.Multiline());

    keyboard.Backspace();
    keyboard.Backspace();
    keyboard.Backspace();
    keyboard.TypeText("Brave Otterz");
    engine.Step();
    EXPECT_EQ(input->Text(), "Brave Ot");
    EXPECT_EQ(label->text, "Brave Ot");
    EXPECT_EQ(changes, (std::vector<std::string>{"Brave Ot"}));
    EXPECT_TRUE(ends.empty());

    GetParam().finish(keyboard);
    engine.Step();
    EXPECT_FALSE(input->IsFocused());
    EXPECT_FALSE(keyboard.IsVisible());
    EXPECT_EQ(ends, (std::vector<std::string>{GetParam().endText}));
    EXPECT_EQ(input->Text(), GetParam().endText);
    EXPECT_EQ(label->text, GetParam().endText);
}

INSTANTIATE_TEST_SUITE_P(
    UiFinish, UiTextInputTest,
    ::testing::Values(FinishCase{"Done", [](OnScreenKeyboard& k) { k.Done(); }, "Brave Ot"},
                      FinishCase{"LineBreak", [](OnScreenKeyboard& k) { k.TypeText("\n"); }, "Brave Ot"},
                      FinishCase{"LostFocus", [](OnScreenKeyboard& k) { k.LoseFocus(); }, "Brave Ot"},
                      FinishCase{"Cancel", [](OnScreenKeyboard& k) { k.Cancel(); }, "old"}),
    [](const auto& info) { return std::string(info.param.name); });

class UiKeyboardTest : public UiFixture {};

TEST_F(UiKeyboardTest, PolledKeyboardReportsTextAndStatus) {
    // The credits screen opens the keyboard itself and polls it each frame: it must see the typed text,
    // multi-byte characters counted as one, and the done status after a line break.
    OnScreenKeyboard& k = OnScreenKeyboard::Current();
    EXPECT_FALSE(k.IsVisible());
    k.TypeText("ignored");  // nothing is open
    k.Open("", OnScreenKeyboard::Layout::Default, false, false, false, 6);
    EXPECT_EQ(k.GetStatus(), OnScreenKeyboard::Status::Visible);
    k.TypeText("完成ab");
    k.TypeText("cdef");
    EXPECT_EQ(k.Text(), "完成abcd");
    k.Backspace();
    EXPECT_EQ(k.Text(), "完成abc");
    k.TypeText("x\ny");
    EXPECT_EQ(k.GetStatus(), OnScreenKeyboard::Status::Done);
    EXPECT_EQ(k.Text(), "完成abcx");
    k.TypeText("z");
    EXPECT_EQ(k.Text(), "完成abcx");
    EXPECT_EQ(OnScreenKeyboard::CharacterCount("完成abcx"), 6);
}

// ---------------------------------------------------------------- rich text

struct StripCase {
    const char* name;
    const char* raw;
    const char* plain;
};
void PrintTo(const StripCase& c, std::ostream* os) { *os << c.name; }

class UiRichTextTest : public ::testing::TestWithParam<StripCase> {};

TEST_P(UiRichTextTest, PlainTextDropsMarkupOnly) {
    // Labels are read back by tests and drawn from the plain text: markup must go and everything else,
    // including stray angle brackets and unknown tags, must stay.
    EXPECT_EQ(RichText::Strip(GetParam().raw), GetParam().plain);
}

INSTANTIATE_TEST_SUITE_P(
    UiTags, UiRichTextTest,
    ::testing::Values(StripCase{"Color", "<color=#FF0000>+5</color> cash", "+5 cash"},
                      StripCase{"ColorByName", "<COLOR=red>x</COLOR>", "x"},
                      StripCase{"QuotedColor", "<color=\"#80FF80AA\">ok</color>", "ok"},
                      StripCase{"SizeAndBold", "<size=40>Lvl</size> <b>3</b>", "Lvl 3"},
                      StripCase{"RelativeSizes", "<size=150%>a</size><size=+4>b</size><size=-4>c</size>", "abc"},
                      StripCase{"SpriteByIndex", "<sprite=0> 1.2K", " 1.2K"},
                      StripCase{"SpriteByName", "<sprite name=\"coin\">x<sprite=\"icons\" index=3>", "x"},
                      StripCase{"Nested", "<b><i><u><s>deep</s></u></i></b>", "deep"},
                      StripCase{"Alpha", "<alpha=#80>half</alpha>", "half"},
                      StripCase{"LineBreak", "a<br>b", "a\nb"},
                      StripCase{"NoParse", "<noparse><b>x</b></noparse>", "<b>x</b>"},
                      StripCase{"StrayBrackets", "5 < 6 > 4", "5 < 6 > 4"},
                      StripCase{"UnknownTag", "<blink>x", "<blink>x"},
                      StripCase{"CloseWithNothingOpen", "</b>x", "</b>x"},
                      StripCase{"BadColor", "<color=nope>x</color>", "<color=nope>x</color>"},
                      StripCase{"Unclosed", "<b>x", "x"},
                      StripCase{"OpenBracketAtEnd", "x<", "x<"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(UiRichTextRunsTest, RunsCarryColourSizeAndStyle) {
    // The window draws runs: each must carry the style its tags give, starting from the label's own.
    TextStyle base;
    base.size = 40;
    base.color = {0.5f, 0.5f, 0.5f, 1};
    auto runs = RichText::Parse("<color=#00FF00>A</color><size=50%>B</size><b>C</b>D<sprite name=coin>", base);
    ASSERT_EQ(runs.size(), 5u);
    EXPECT_EQ(runs[0].text, "A");
    EXPECT_EQ(runs[0].color, (Color{0, 1, 0, 1}));
    EXPECT_EQ(runs[1].text, "B");
    EXPECT_FLOAT_EQ(runs[1].size, 20);
    EXPECT_EQ(runs[1].color, base.color);
    EXPECT_TRUE(runs[2].bold);
    EXPECT_EQ(runs[3].text, "D");
    EXPECT_FALSE(runs[3].bold);
    EXPECT_TRUE(runs[4].isSprite);
    EXPECT_EQ(runs[4].spriteName, "coin");

    Engine engine;
    GameObject* o = engine.CreateObject("label");
    auto* label = o->AddComponent<Label>();
    label->text = "<b>Speed</b> - Lvl.3";
    EXPECT_EQ(label->PlainText(), "Speed - Lvl.3");
    label->richText = false;
    EXPECT_EQ(label->PlainText(), "<b>Speed</b> - Lvl.3");
    EXPECT_EQ(label->Runs().size(), 1u);
}

// ---------------------------------------------------------------- layout

struct LayoutCase {
    const char* name;
    Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    UiRect screen;
};
void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

class UiLayoutTest : public UiFixture, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(UiLayoutTest, ChildRectFollowsAnchorsPivotAndSize) {
    // Hit testing uses the computed screen rectangle: anchors, pivot, position and size must combine as
    // the layout defines. The parent is 400x200 centred, so it covers x 340..740, y 860..1060.
    const LayoutCase& c = GetParam();
    Canvas* canvas = MakeCanvas("hud");
    GameObject* parent = MakeRect("panel", &canvas->gameObject(), {0, 0}, {400, 200});
    GameObject* child = engine.CreateObject("child", parent);
    auto* rt = child->AddComponent<RectTransform>();
    rt->SetAnchors(c.anchorMin, c.anchorMax);
    rt->SetPivot(c.pivot);
    rt->SetSizeDelta(c.sizeDelta);
    rt->SetAnchoredPosition(c.anchoredPosition);
    EXPECT_TRUE(SameRect(rt->ScreenRect(), c.screen));
    EXPECT_TRUE(Near(rt->AnchoredPosition(), c.anchoredPosition));
}

INSTANTIATE_TEST_SUITE_P(
    UiAnchors, UiLayoutTest,
    ::testing::Values(
        LayoutCase{"Centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {{490, 935}, {590, 985}}},
        LayoutCase{"Offset", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {30, -20}, {100, 50}, {{520, 915}, {620, 965}}},
        LayoutCase{"StretchInset", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20}, {{350, 870}, {730, 1050}}},
        LayoutCase{"TopLeftCorner", {0, 1}, {0, 1}, {0, 1}, {10, -10}, {50, 30}, {{350, 1020}, {400, 1050}}},
        LayoutCase{"RightEdgeStrip", {1, 0}, {1, 1}, {1, 0.5f}, {-5, 0}, {40, 0}, {{695, 860}, {735, 1060}}},
        LayoutCase{"BottomHalf", {0, 0}, {1, 0.5f}, {0.5f, 0}, {0, 0}, {0, 0}, {{340, 860}, {740, 960}}}),
    [](const auto& info) { return std::string(info.param.name); });

class UiRectTransformTest : public UiFixture {};

TEST_F(UiRectTransformTest, TransformMovesAndReparentingAreTakenIntoTheAnchoredPosition) {
    // Money icons are reparented to the counter keeping their place and then tweened to its centre by
    // anchored position: the anchored position must describe where the Transform put them.
    Canvas* canvas = MakeCanvas("hud");
    GameObject* counter = MakeRect("counter", &canvas->gameObject(), {300, 800}, {200, 80});
    GameObject* icon = MakeRect("icon", &canvas->gameObject(), {-100, -50}, {40, 40});
    auto* rt = icon->GetComponent<RectTransform>();
    UiRect before = rt->ScreenRect();

    icon->transform.SetParent(&counter->transform, true);
    EXPECT_TRUE(SameRect(rt->ScreenRect(), before));
    EXPECT_TRUE(Near(rt->AnchoredPosition(), {-400, -850}));
    rt->SetAnchoredPosition({0, 0});
    EXPECT_TRUE(SameRect(rt->ScreenRect(), {{820, 1740}, {860, 1780}}));

    icon->transform.SetPosition({100, 100, 0});  // screen pixels on an overlay canvas
    EXPECT_TRUE(Near(rt->AnchoredPosition(), {100 - 840, 100 - 1760}));
    engine.Step();
    EXPECT_TRUE(SameRect(rt->ScreenRect(), {{80, 80}, {120, 120}}));
}

TEST_F(UiRectTransformTest, ParentResizeAndScreenSizeReachChildren) {
    // A stretched child must follow its parent's size at once, and a canvas with a reference resolution
    // must keep its layout in canvas units when the screen changes.
    Canvas* canvas = MakeCanvas("hud");
    canvas->referenceResolution = {1080, 1920};
    GameObject* panel = MakeRect("panel", &canvas->gameObject(), {0, 0}, {400, 200});
    GameObject* bar = MakeRect("bar", panel, {0, 0}, {0, 0});
    auto* barRt = bar->GetComponent<RectTransform>();
    barRt->SetAnchors({0, 0}, {1, 1});
    panel->GetComponent<RectTransform>()->SetSizeDelta({600, 100});
    EXPECT_TRUE(Near(barRt->Size(), {600, 100}));
    EXPECT_TRUE(SameRect(barRt->ScreenRect(), {{240, 910}, {840, 1010}}));

    Camera::SetScreenSize(540, 960);
    engine.Step();
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 0.5f);
    EXPECT_TRUE(Near(canvas->rectTransform().Size(), {1080, 1920}));
    EXPECT_TRUE(SameRect(barRt->ScreenRect(), {{120, 455}, {420, 505}}));
    Vec2 local;
    ASSERT_TRUE(barRt->ScreenPointToLocalPoint({270, 480}, local));
    EXPECT_TRUE(Near(local, {0, 0}));
}

// ---------------------------------------------------------------- scroll views

class UiScrollViewTest : public UiFixture {
protected:
    // A 300x300 viewport at the centre showing the top of a 900-unit tall list, vertical only, clamped.
    void SetUp() override {
        UiFixture::SetUp();
        Canvas* canvas = MakeCanvas("manage menu");
        GameObject* view = MakeRect("scroll", &canvas->gameObject(), {0, 0}, {300, 300});
        view->AddComponent<Image>();
        view->AddComponent<RectMask>();
        scroll = view->AddComponent<ScrollView>();
        scroll->horizontal = false;
        scroll->movementType = ScrollView::Movement::Clamped;
        scroll->inertia = false;
        GameObject* content = MakeRect("content", view, {0, 0}, {0, 900});
        auto* crt = content->GetComponent<RectTransform>();
        crt->SetAnchors({0, 1}, {1, 1});
        crt->SetPivot({0.5f, 1});
        crt->SetAnchoredPosition({0, 0});
        scroll->content = crt;
        // A row button at the top of the list: screen y 1010..1110 while the top is shown.
        row = MakeButton("mart1", content, {0, -50}, {200, 100}, &clicks);
        row->GetComponent<RectTransform>()->SetAnchors({0.5f, 1}, {0.5f, 1});
        scroll->onValueChanged.AddListener([this](Vec2 p) { heard.push_back(p.y); });
        engine.Step();
    }
    ScrollView* scroll = nullptr;
    Button* row = nullptr;
    int clicks = 0;
    std::vector<float> heard;
};

TEST_F(UiScrollViewTest, DragScrollsTheContentWithinItsBounds) {
    // Dragging the list up must move it by what the finger moved once the drag began, only vertically,
    // and never past either end.
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 1, kEps);
    Press({540, 900});
    Move({560, 1000});  // the drag begins here
    Move({600, 1100});
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 1 - 100.0f / 600.0f, kEps);
    EXPECT_NEAR(scroll->content->AnchoredPosition().x, 0, kEps);
    Move({600, 2500});
    Release({600, 2500});
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 0, kEps);
    EXPECT_FALSE(heard.empty());
    EXPECT_NEAR(heard.back(), 0, kEps);

    scroll->SetVerticalNormalizedPosition(0.5f);
    engine.Step();
    EXPECT_NEAR(scroll->content->AnchoredPosition().y, 300, kEps);
    EXPECT_NEAR(heard.back(), 0.5f, kEps);
}

TEST_F(UiScrollViewTest, DragOnARowScrollsInsteadOfClicking) {
    // A finger that drags a list row scrolls the list and must not press the row's button; a small
    // wobble under the threshold is still a click.
    Press({540, 1060});
    EXPECT_TRUE(row->IsPressed());
    Move({540, 1065});
    Release({540, 1065});
    EXPECT_EQ(clicks, 1);

    Press({540, 1060});
    Move({540, 1110});  // past the threshold: the list takes the drag from here
    EXPECT_FALSE(row->IsPressed()) << "the drag took the pointer, the row must get its release";
    Move({540, 1160});
    Release({540, 1160});
    EXPECT_EQ(clicks, 1);
    EXPECT_NEAR(scroll->content->AnchoredPosition().y, 50, kEps);
}

TEST_F(UiScrollViewTest, RowsOutsideTheViewportCannotBePressed) {
    // Once scrolled out of the viewport a row is clipped: a tap where it now lies must not press it.
    scroll->SetVerticalNormalizedPosition(0.5f);  // content up by 300: the row at screen y 1310..1410
    engine.Step();
    EXPECT_TRUE(SameRect(row->rectTransform().ScreenRect(), {{440, 1310}, {640, 1410}}));
    Tap({540, 1360});
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(Ui().IsPointOverUi({540, 1360}));
}

TEST_F(UiScrollViewTest, FlingGlidesOnUnscaledTimeAndStops) {
    // With inertia a released list keeps moving for a while, also while the game is paused, and comes to
    // rest inside its bounds.
    scroll->inertia = true;
    engine.SetTimeScale(0);
    Press({540, 900});
    Move({540, 920});
    Move({540, 960});
    Release({540, 960});
    float atRelease = scroll->content->AnchoredPosition().y;
    engine.Step();
    EXPECT_GT(scroll->content->AnchoredPosition().y, atRelease);
    EXPECT_TRUE(engine.StepUntil([&] { return scroll->Velocity().y == 0; }, 600));
    float y = scroll->content->AnchoredPosition().y;
    EXPECT_GE(y, 0);
    EXPECT_LE(y, 600);
}

// ---------------------------------------------------------------- toggles

class UiToggleTest : public UiFixture {};

TEST_F(UiToggleTest, ClicksFlipAndGroupsKeepOneOn) {
    // Joystick mode switches sit in a group: turning one on must turn the other off, and the only one on
    // cannot be clicked off unless the group allows it.
    Canvas* canvas = MakeCanvas("settings");
    GameObject* groupObj = MakeRect("modes", &canvas->gameObject(), {0, 0}, {600, 200});
    auto* group = groupObj->AddComponent<ToggleGroup>();
    auto makeToggle = [&](const char* name, Vec2 at) {
        GameObject* o = MakeRect(name, groupObj, at, {100, 100});
        o->AddComponent<Image>();
        auto* t = o->AddComponent<Toggle>();
        GameObject* check = MakeRect("check", o, {0, 0}, {50, 50});
        auto* img = check->AddComponent<Image>();
        img->raycastTarget = false;
        t->graphic = img;
        t->SetGroup(group);
        return t;
    };
    Toggle* fixed = makeToggle("fixed", {-150, 0});
    Toggle* dynamic = makeToggle("dynamic", {150, 0});
    std::vector<std::string> heard;
    fixed->onValueChanged.AddListener([&](bool on) { heard.push_back(on ? "fixed on" : "fixed off"); });
    dynamic->onValueChanged.AddListener([&](bool on) { heard.push_back(on ? "dynamic on" : "dynamic off"); });

    Tap(kCentre + Vec2{-150, 0});
    EXPECT_TRUE(fixed->IsOn());
    Tap(kCentre + Vec2{150, 0});
    EXPECT_TRUE(dynamic->IsOn());
    EXPECT_FALSE(fixed->IsOn());
    EXPECT_FALSE(fixed->graphic->Enabled());
    Tap(kCentre + Vec2{150, 0});
    EXPECT_TRUE(dynamic->IsOn()) << "the last one on must stay on";
    EXPECT_EQ(heard, (std::vector<std::string>{"fixed on", "fixed off", "dynamic on"}));

    group->allowSwitchOff = true;
    Tap(kCentre + Vec2{150, 0});
    EXPECT_FALSE(dynamic->IsOn());
    EXPECT_FALSE(group->AnyTogglesOn());
}

// ---------------------------------------------------------------- pointer state

class UiPointerStateTest : public UiFixture {};

TEST_F(UiPointerStateTest, FrameStateAndOverUiQuery) {
    // The joystick and the map read raw touches and skip those on UI: the went-down flag must last one
    // frame, and "over UI" must hold only over a raycast target.
    Canvas* canvas = MakeCanvas("hud");
    GameObject* panel = MakeRect("panel", &canvas->gameObject(), {0, 0}, {200, 200});
    panel->AddComponent<Image>();
    GameObject* deco = MakeRect("deco", &canvas->gameObject(), {400, 0}, {100, 100});
    deco->AddComponent<Image>()->raycastTarget = false;

    Ui().PointerDown(kCentre, 3);
    EXPECT_FALSE(Ui().PointerHeld(3)) << "input waits for the frame";
    engine.Step();
    EXPECT_TRUE(Ui().PointerWentDown(3));
    EXPECT_TRUE(Ui().PointerHeld(3));
    EXPECT_TRUE(Ui().IsPointerOverUi(3));
    EXPECT_FALSE(Ui().IsPointerOverUi(0));
    engine.Step();
    EXPECT_FALSE(Ui().PointerWentDown(3));
    EXPECT_TRUE(Ui().PointerHeld(3));
    Ui().PointerMove(kCentre + Vec2{400, 0}, 3);
    engine.Step();
    EXPECT_TRUE(Ui().PointerHeld(3));
    EXPECT_FALSE(Ui().IsPointerOverUi(3)) << "decoration that is not a raycast target is not UI for touches";
    Ui().PointerMove(kCentre + Vec2{0, 300}, 3);
    Ui().PointerUp(kCentre + Vec2{0, 300}, 3);
    engine.Step();
    EXPECT_TRUE(Ui().PointerWentUp(3));
    EXPECT_FALSE(Ui().PointerHeld(3));
    EXPECT_TRUE(Near(Ui().PointerPosition(3), kCentre + Vec2{0, 300}));
    EXPECT_FALSE(Ui().IsPointerOverUi(3));

    UiRaycastHit hit = Ui().Raycast(kCentre + Vec2{50, 50});
    ASSERT_TRUE(hit.Hit());
    EXPECT_EQ(hit.object, panel);
    EXPECT_TRUE(Near(hit.localPoint, {50, 50}));
    canvas->gameObject().SetActive(false);
    EXPECT_FALSE(Ui().IsPointOverUi(kCentre));
}

TEST_F(UiPointerStateTest, CancelEndsPressesWithoutClicks) {
    // When the app loses focus mid-press the press must end (release handlers run) without a click.
    Canvas* canvas = MakeCanvas("hud");
    GameObject* o = MakeRect("pad", &canvas->gameObject(), {0, 0}, {200, 200});
    o->AddComponent<Image>();
    auto* rec = o->AddComponent<PointerRecorder>();
    Press(kCentre);
    Ui().CancelPointers();
    engine.Step();
    EXPECT_EQ(rec->Kinds(), (std::vector<std::string>{"down", "up"}));
    EXPECT_FALSE(Ui().PointerHeld());
}

// ---------------------------------------------------------------- content and listeners

class UiContentTest : public UiFixture {};

TEST_F(UiContentTest, EveryWidgetIsCreatableByNameAndReadsItsFields) {
    // Scene files make UI by type name and set it through fields: each type must be known and its
    // values, enums by name, must land (and stay within their limits).
    for (const char* name : {"RectTransform", "Canvas", "CanvasGroup", "Image", "Label", "RectMask", "Button", "Slider",
                             "Toggle", "ToggleGroup", "ScrollView", "TextInput", "Selectable"})
        EXPECT_TRUE(ComponentTypes::Has(name)) << name;

    GameObject* o = engine.CreateObject("bar");
    auto* image = static_cast<Image*>(o->AddComponentByName("Image"));
    auto errors = FieldsFromJson(
        nlohmann::json::parse(R"({"sprite": "ui/xp_fill", "type": "Filled", "fillMethod": "Horizontal",
                                 "fillAmount": 1.5, "color": [1, 0, 0], "raycastTarget": false})"),
        *image);
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(image->sprite.address, "ui/xp_fill");
    EXPECT_EQ(image->type, Image::Type::Filled);
    EXPECT_EQ(image->fillMethod, Image::FillMethod::Horizontal);
    EXPECT_FLOAT_EQ(image->FillAmount(), 1);
    EXPECT_FALSE(image->raycastTarget);

    auto* rt = o->GetComponent<RectTransform>();
    ASSERT_NE(rt, nullptr) << "a widget brings its rectangle";
    EXPECT_TRUE(FieldsFromJson(nlohmann::json::parse(R"({"anchorMin": [0, 1], "sizeDelta": [10, 20]})"), *rt).empty());
    EXPECT_TRUE(Near(rt->AnchorMin(), {0, 1}));

    auto* slider = static_cast<Slider*>(o->AddComponentByName("Slider"));
    FieldsFromJson(nlohmann::json::parse(R"({"minValue": 0, "maxValue": 1, "value": 3, "direction": "TopToBottom"})"),
                   *slider);
    EXPECT_FLOAT_EQ(slider->Value(), 1);
    EXPECT_EQ(slider->direction, Slider::Direction::TopToBottom);

    auto* canvas = static_cast<Canvas*>(engine.CreateObject("c")->AddComponentByName("Canvas"));
    FieldsFromJson(nlohmann::json::parse(R"({"renderMode": "WorldSpace", "sortingOrder": 3})"), *canvas);
    EXPECT_EQ(canvas->renderMode, Canvas::RenderMode::WorldSpace);
    nlohmann::json written = FieldsToJson(*canvas);
    EXPECT_EQ(written["renderMode"], "WorldSpace");
}

TEST_F(UiContentTest, ContentCallsAndCodeListenersRunInOrderAndSurviveCopies) {
    // Menus wire buttons to methods by name in content: the call must reach the named method (also on a
    // copy made by Instantiate, where it must point at the copy's menu), code listeners run after it, and
    // RemoveAllListeners leaves the content calls alone.
    Canvas* canvas = MakeCanvas("hud");
    GameObject* menuObj = MakeRect("menu", &canvas->gameObject(), {0, 0}, {400, 400});
    auto* menu = menuObj->AddComponent<UiMenuStub>();
    Button* close = MakeButton("close", menuObj, {0, 0}, {100, 100}, nullptr);
    close->onClick.persistentCalls.push_back({menu, "OnPressCloseButton"});
    std::vector<int> order;
    close->onClick.AddListener([&] { order.push_back(menu->closes); });

    Tap(kCentre);
    EXPECT_EQ(menu->closes, 1);
    EXPECT_EQ(order, (std::vector<int>{1}));
    close->onClick.RemoveAllListeners();
    Tap(kCentre);
    EXPECT_EQ(menu->closes, 2);
    EXPECT_EQ(order.size(), 1u);

    menuObj->SetActive(false);
    GameObject* copy = engine.Instantiate(*menuObj, &canvas->transform());
    copy->SetActive(true);
    Tap(kCentre);
    ASSERT_NE(copy->GetComponent<UiMenuStub>(), nullptr);
    EXPECT_EQ(copy->GetComponent<UiMenuStub>()->closes, 1);
    EXPECT_EQ(menu->closes, 2);

    // A name the target does not have is reported when the button wakes.
    GameObject* bad = MakeRect("bad", &canvas->gameObject(), {0, 0}, {10, 10});
    bad->SetActive(false);
    auto* badButton = bad->AddComponent<Button>();
    badButton->onClick.persistentCalls.push_back({menu, "OnPressNothing"});
    Log::ClearKept();
    bad->SetActive(true);
    ASSERT_EQ(Log::ErrorLines().size(), 1u);
    EXPECT_NE(Log::ErrorLines()[0].find("OnPressNothing"), std::string::npos);
}

TEST_F(UiContentTest, ListenerMayRemoveItselfWhileRunning) {
    // A one-shot listener that removes itself must not break the others or run twice.
    UiSignal<int> signal;
    std::vector<std::string> heard;
    UiSignal<int>::ListenerId once = 0;
    once = signal.AddListener([&](int v) {
        heard.push_back("once " + std::to_string(v));
        signal.RemoveListener(once);
    });
    signal.AddListener([&](int v) { heard.push_back("always " + std::to_string(v)); });
    signal.Invoke(1);
    signal.Invoke(2);
    EXPECT_EQ(heard, (std::vector<std::string>{"once 1", "always 1", "always 2"}));
    EXPECT_EQ(signal.ListenerCount(), 1);
}

TEST_F(UiContentTest, DrawListIsBackToFrontWithFadesAndMasks) {
    // The window draws from the list: later siblings and higher canvases last, canvas-group alpha in the
    // colour, and masked graphics carrying their clip rectangle.
    Canvas* hud = MakeCanvas("hud", 0);
    Canvas* popup = MakeCanvas("popup", 1);
    GameObject* back = MakeRect("back", &hud->gameObject(), {0, 0}, {10, 10});
    back->AddComponent<Image>();
    GameObject* fade = MakeRect("fade", &hud->gameObject(), {0, 0}, {10, 10});
    fade->AddComponent<CanvasGroup>()->alpha = 0.25f;
    fade->AddComponent<RectMask>();
    GameObject* front = MakeRect("front", fade, {0, 0}, {10, 10});
    auto* frontLabel = front->AddComponent<Label>();
    frontLabel->color = {1, 1, 1, 0.8f};
    GameObject* top = MakeRect("top", &popup->gameObject(), {0, 0}, {10, 10});
    top->AddComponent<Image>();
    engine.Step();

    UiDrawList list = Ui().DrawList();
    ASSERT_EQ(list.items.size(), 3u);
    EXPECT_EQ(&list.items[0].graphic->gameObject(), back);
    EXPECT_EQ(&list.items[1].graphic->gameObject(), front);
    EXPECT_EQ(&list.items[2].graphic->gameObject(), top);
    EXPECT_EQ(list.items[2].canvas, popup);
    EXPECT_NEAR(list.items[1].graphic->DrawColor().a, 0.2f, kEps);
    ASSERT_GE(list.items[1].mask, 0);
    EXPECT_EQ(&list.masks[static_cast<size_t>(list.items[1].mask)].mask->gameObject(), fade);
    EXPECT_EQ(list.items[0].mask, -1);
}

}  // namespace
