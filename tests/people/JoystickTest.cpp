// The joystick through real pointer events: a ring that does not appear under the finger, input that is
// not clamped to length 1 or ignores the dead zone, a dynamic ring that does not follow (or a fixed one
// that does), a menu that leaves the character walking, a broken HUD that sends a NaN direction, and the
// player steered by a drag onto a mat along the camera-turned direction.

#include <cmath>

#include "game/people/DynamicJoystick.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiEvents.h"
#include "tests/people/CharacterTest.h"

namespace {

// Feeds pointer events into the engine's UI system, steps one frame after each, and reads back the
// direction, the knob and the ring. Nearly everything works in screen points measured from the
// press, so an offset of 100 is one ring radius. Whatever a test changes on a joystick (dead zone,
// ring size, a second joystick) is changed before the mart opens, and the finger goes down after
// that. The last tests go further and follow a drag into the player's walk, a payment on a mat and
// the stored preference.
constexpr Vec2 kCentre{CharacterMart::kScreenWidth / 2.0f, CharacterMart::kScreenHeight / 2.0f};
constexpr float kRadius = 100;  // the fixture's ring is 200 wide

class JoystickTest : public CharacterTest {
protected:
    UiEvents& Ui() { return engine.GetSystem<UiEvents>(); }
    // Each of the three pointer helpers runs one whole frame after its event, so a test reads the
    // state after the frame's updates and not halfway through them.
    void Down(Vec2 p) {
        Ui().PointerDown(p);
        engine.Step();
    }
    void Move(Vec2 p) {
        Ui().PointerMove(p);
        engine.Step();
    }
    void Up(Vec2 p) {
        Ui().PointerUp(p);
        engine.Step();
    }
    // The tolerance is absolute and applied to each axis. A NaN on either axis makes its
    // comparison false, so a NaN direction fails the check instead of slipping through.
    static bool Near(Vec2 a, Vec2 b) { return std::fabs(a.x - b.x) < 1e-3f && std::fabs(a.y - b.y) < 1e-3f; }
    // Goes through the centre of the ring's rectangle, not its position, so the answer does not
    // depend on where the ring's pivot sits.
    Vec2 RingCentre(Joystick& js) {
        RectTransform* ring = js.background.Get();
        return ring->LocalPointToScreenPoint(ring->Rect().Center());
    }
    // Measured from the knob's anchor in the ring: zero at rest, and unaffected when the ring
    // itself moves.
    Vec2 Knob(Joystick& js) { return js.handle->AnchoredPosition(); }

    // A second joystick of the dynamic kind on the fixture's canvas, over the first.
    DynamicJoystick* AddDynamic() {
        GameObject* area = engine.CreateObject("DynamicJoystick", &mart->canvas->gameObject());
        // Covers the whole screen, so a press at any point the tests use falls inside it.
        area->AddComponent<RectTransform>()->SetSizeDelta({CharacterMart::kScreenWidth, CharacterMart::kScreenHeight});
        area->AddComponent<Image>()->color = Color::Clear();
        GameObject* ring = engine.CreateObject("Ring", area);
        auto* ringRect = ring->AddComponent<RectTransform>();
        // The same size as the fixture's ring, so an offset of 100 means length 1 on both
        // joysticks.
        ringRect->SetSizeDelta({2 * kRadius, 2 * kRadius});
        GameObject* knob = engine.CreateObject("Knob", ring);
        auto* knobRect = knob->AddComponent<RectTransform>();
        knobRect->SetSizeDelta({80, 80});
        auto* js = area->AddComponent<DynamicJoystick>();
        js->background = Handle<RectTransform>(ringRect);
        js->handle = Handle<RectTransform>(knobRect);
        return js;
    }
};

TEST_F(JoystickTest, TheRingAppearsUnderTheFingerAndTheInputIsTheOffsetInRadiiClampedToOne) {
    mart->Open();
    Joystick& js = *mart->joystick;
    EXPECT_FALSE(js.background->gameObject().ActiveSelf()) << "the ring shows before any touch";
    // Away from the screen's centre, so a ring that simply showed up in the middle would fail.
    const Vec2 press = kCentre + Vec2{-200, -300};
    Down(press);
    EXPECT_TRUE(js.isPointerDown);
    EXPECT_TRUE(js.background->gameObject().ActiveSelf());
    EXPECT_TRUE(Near(RingCentre(js), press));
    EXPECT_TRUE(Near(js.Direction(), {}));

    struct Step {
        Vec2 offset, input, knob;
    };
    // Offsets count from the press, not from the previous step. The last one is 500 long, five
    // radii: clamping keeps its direction, 300/500 and 400/500, and puts the knob at (60, 80) on
    // the ring's edge.
    const Step steps[] = {
        {{50, 0}, {0.5f, 0}, {50, 0}},
        {{0, -100}, {0, -1}, {0, -100}},
        {{60, 80}, {0.6f, 0.8f}, {60, 80}},
        {{200, 0}, {1, 0}, {100, 0}},    // twice the radius: length 1, the knob at the ring's edge
        {{300, 400}, {0.6f, 0.8f}, {60, 80}},
    };
    for (const Step& s : steps) {
        Move(press + s.offset);
        EXPECT_TRUE(Near(js.Direction(), s.input)) << "offset " << s.offset.x << ", " << s.offset.y;
        EXPECT_TRUE(Near(Knob(js), s.knob));
        EXPECT_TRUE(Near(RingCentre(js), press)) << "the fixed ring moved";
    }
    Up(press + Vec2{300, 400});
    EXPECT_FALSE(js.isPointerDown);
    EXPECT_TRUE(Near(js.Direction(), {}));
    EXPECT_TRUE(Near(Knob(js), {}));
    EXPECT_FALSE(js.background->gameObject().ActiveSelf());
}

// With a zone of 0.2, 15 points give 0.15 and count as nothing, while 30 points give 0.3. Past the
// zone the value is passed on as it is, not rescaled to start from zero at the zone's edge.
TEST_F(JoystickTest, InsideTheDeadZoneTheInputIsZeroButTheFingerCountsAsDown) {
    mart->joystick->deadZone = -0.2f;  // made absolute at start
    mart->Open();
    Joystick& js = *mart->joystick;
    EXPECT_FLOAT_EQ(js.DeadZone(), 0.2f);
    Down(kCentre);
    Move(kCentre + Vec2{15, 0});
    EXPECT_TRUE(js.isPointerDown);
    EXPECT_TRUE(Near(js.Direction(), {}));
    Move(kCentre + Vec2{30, 0});
    EXPECT_TRUE(Near(js.Direction(), {0.3f, 0}));
}

TEST_F(JoystickTest, TheDynamicRingFollowsAFingerPastItsThresholdWhileTheFixedOneStays) {
    DynamicJoystick* dynamic = AddDynamic();
    // The player must read this joystick, not the fixture's, before the mart opens.
    mart->player->joystick = Handle<Component>(dynamic);
    mart->Open();
    Down(kCentre);
    // Three radii out: the ring moves by the 200 points beyond its own radius, which leaves the
    // finger exactly on its edge and the length at 1.
    Move(kCentre + Vec2{300, 0});
    EXPECT_TRUE(Near(RingCentre(*dynamic), kCentre + Vec2{200, 0})) << "the ring did not follow";
    EXPECT_TRUE(Near(dynamic->Direction(), {1, 0}));
    // Coming back inside the ring does not drag it along: 250 - 200 leaves 50 points, half a
    // radius.
    Move(kCentre + Vec2{250, 0});
    EXPECT_TRUE(Near(dynamic->Direction(), {0.5f, 0}));
    EXPECT_TRUE(Near(RingCentre(*dynamic), kCentre + Vec2{200, 0}));
}

TEST_F(JoystickTest, AMenuOpenedWhileTheFingerIsDownStopsTheCharacterAtOnce) {
    mart->Open();
    Joystick& js = *mart->joystick;
    Down(kCentre);
    Move(kCentre + Vec2{100, 0});
    mart->StepFrames(10);
    // Without this the zero below would prove nothing, because a player who never walked also
    // stands still.
    ASSERT_GT(P().GetDirectionMagnitude(), 0.5f);
    // No pointer-up is sent, so the joystick has to let go of a finger that is still on the
    // screen.
    P().ResetControlForMenu();
    engine.Step();
    EXPECT_FALSE(js.isPointerDown);
    EXPECT_FLOAT_EQ(P().GetDirectionMagnitude(), 0);
    const Vec3 at = mart->playerObject->transform.Position();
    Move(kCentre + Vec2{0, 100});  // the finger stays on the screen and keeps dragging
    mart->StepFrames(10);
    EXPECT_TRUE(Near(js.Direction(), {}));
    EXPECT_EQ(mart->playerObject->transform.Position(), at);
}

// A zero radius would turn the offset into a division by zero. Once a NaN reached the player's
// position, every later step added to it would stay NaN, so the position is checked as well as the
// input.
TEST_F(JoystickTest, ARingOfSizeZeroGivesNoInputInsteadOfANaNDirection) {
    mart->joystick->background->SetSizeDelta({0, 0});
    mart->Open();
    Down(kCentre);
    Move(kCentre + Vec2{40, 10});
    mart->StepFrames(2);
    EXPECT_TRUE(Near(mart->joystick->Direction(), {}));
    const Vec3 p = mart->playerObject->transform.Position();
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.z));
}

TEST(JoystickAloneTest, AJoystickOutsideACanvasSaysSo) {
    Log::SetQuiet(true);
    // Drops lines kept from earlier tests, which would upset the count of exactly one below.
    Log::ClearKept();
    {
        Engine engine;
        engine.CreateObject("Stray")->AddComponent<FixedJoystick>();
        engine.Step();
    }
    Log::SetQuiet(false);
    ASSERT_EQ(Log::ErrorLines().size(), 1u);
    EXPECT_EQ(Log::ErrorLines()[0], Joystick::kNoCanvasError);
}

TEST_F(JoystickTest, ADragWalksThePlayerAlongTheCameraTurnedDirectionOntoAMat) {
    // Pushing right walks the player along (cos 38.576, 0, sin 38.576): the camera looks down the mart at
    // that angle.
    const float theta = 38.576f * 3.14159265f / 180;
    const Vec3 along{std::cos(theta), 0, std::sin(theta)};
    // Eight units along the drag's direction, about (6.25, 0, 4.99).
    TestUnlockMat* mat = mart->AddUnlockMat("Unlock", along * 8, 50);
    mart->Open();
    P().Wallet().cashAmount = 100;
    Down(kCentre);
    Move(kCentre + Vec2{kRadius, 0});
    EXPECT_NEAR(P().direction.x, along.x, 1e-4f);
    EXPECT_NEAR(P().direction.z, along.z, 1e-4f);
    // The finger does not move again: a held drag keeps the player walking.
    ASSERT_TRUE(engine.StepUntil([&] { return mat->steppedOn > 0; }, 120));
    Up(kCentre + Vec2{kRadius, 0});
    const Vec3 p = mart->playerObject->transform.Position();
    // Comparing z / x with the direction's own ratio works for a walk that starts at the origin.
    EXPECT_NEAR(p.z / p.x, along.z / along.x, 1e-3f) << "the player left the line of the drag";
    mart->StepSeconds(6);
    EXPECT_EQ(mat->Paid(), 50);
}

TEST_F(JoystickTest, TheFixedJoystickPreferenceSwitchesJoysticksAndIsStored) {
    DynamicJoystick* dynamic = AddDynamic();
    mart->hud->dynamicJoystick = Handle<Joystick>(dynamic);
    mart->Open();
    ASSERT_FALSE(P().IsFixedJoystickOn());
    P().UpdateJoystickPreference();
    EXPECT_TRUE(P().IsFixedJoystickOn());
    EXPECT_EQ(P().joystick.Id(), mart->joystick->Id());
    EXPECT_EQ(Prefs::Instance().GetInt("FixedJoystick"), 1);
    P().UpdateJoystickPreference();
    EXPECT_EQ(P().joystick.Id(), dynamic->Id());
    // Only the chosen joystick stays active, so the two never compete for one touch.
    EXPECT_FALSE(mart->joystick->gameObject().ActiveSelf());
    EXPECT_TRUE(dynamic->gameObject().ActiveSelf());
    EXPECT_EQ(Prefs::Instance().GetInt("FixedJoystick"), 0);
}

}  // namespace
