// The camera rig and the player's control: a highlight that lets the player walk or pay while the camera
// shows something, a first freeze's pending return that ends a later, longer freeze early, an earlier
// highlight's return step that cuts a later one short, and a van exit the player can walk out of.

#include "game/people/FollowController.h"
#include "tests/people/CharacterTest.h"

namespace {

// Shared mart for the camera tests: one rig with a highlight time of 1.5 s and two targets well
// apart. The checks sit about 0.05 to 0.1 s either side of an expected switch, so a changed delay
// in the rig or the freeze shows as a failure on one side of it.
class CameraControlTest : public CharacterTest {
protected:
    void SetUp() override {
        // The base set-up has to run first, because the rig and both targets are added to the mart
        // it makes.
        CharacterTest::SetUp();
        rig = mart->AddCameraRig(1.5f, true);
        target = mart->Add("NewShelf");
        target->transform.SetPosition({0, 0, 20});
        second = mart->Add("NewMachine");
        second->transform.SetPosition({20, 0, 0});
    }
    // Steps `seconds` holding the joystick at `input`.
    void HoldFor(double seconds, Vec2 input) {
        // Adding 0.5 rounds to the nearest whole frame at 60 a second, so 1.95 s is 117 frames
        // even if the product comes out a hair below.
        for (int i = 0, n = static_cast<int>(seconds * 60 + 0.5); i < n; ++i) mart->StepWithInput(input);
    }
    static bool On(const Handle<VirtualCamera>& cam) { return cam->gameObject().ActiveSelf(); }
    Vec3 Where() const { return mart->playerObject->transform.Position(); }

    CameraController* rig = nullptr;
    GameObject* target = nullptr;
    GameObject* second = nullptr;
};

// ---------------------------------------------------------------- Highlights freeze the player

TEST_F(CameraControlTest, AHighlightFreezesTheJoystickForItsTimePlusHalfASecond) {
    mart->Open();
    const Vec2 right{1, 0};
    // The player is already walking when the freeze starts, and the stick stays pushed until the
    // end, so both the stop and the restart come from the freeze alone.
    HoldFor(0.2, right);
    rig->ImmediateHighlightFor(target->transform);
    const Vec3 frozenAt = Where();
    // The freeze lasts 1.5 + 0.5 = 2.0 s. This stops 0.05 s before its end, and the next 0.1 s
    // crosses it.
    HoldFor(1.95, right);
    EXPECT_EQ(Where(), frozenAt) << "the joystick moved the player during the highlight";
    EXPECT_TRUE(P().isControlTakenAway);
    HoldFor(0.1, right);
    EXPECT_FALSE(P().isControlTakenAway);
    HoldFor(0.5, right);
    EXPECT_GT(Vec3::Distance(Where(), frozenAt), 2.0f) << "the joystick did not come back after the highlight";
}

TEST_F(CameraControlTest, MatWorkPausesDuringAHighlightAndResumesAfterIt) {
    TestUnlockMat* mat = mart->AddUnlockMat("Unlock", {8, 0, 0}, 100000);
    mart->Open();
    // The wallet holds ten times the mat's price and the price is high, so neither an empty wallet
    // nor a paid mat should be what stops the payments.
    P().Wallet().cashAmount = 1000000;
    ASSERT_TRUE(mart->WalkTo({8, 0, 0}, 600, 0.25f, [&] { return mat->steppedOn > 0; }));
    // Three payments prove that paying is under way before the highlight; otherwise an unchanged
    // count would prove nothing.
    ASSERT_TRUE(engine.StepUntil([&] { return mat->payments.size() >= 3; }, 600));
    rig->ImmediateHighlightFor(target->transform);
    const size_t before = mat->payments.size();
    const int64_t frozeAt = Time::FrameCount();
    mart->StepSeconds(1.95);
    EXPECT_EQ(mat->payments.size(), before) << "paid while the camera showed something";
    mart->StepSeconds(1);
    // This has to be fatal, since the next line reads the first payment after the pause by index.
    // Its frame must be at least 120 later, which is 2 s at 60 frames a second.
    ASSERT_GT(mat->payments.size(), before);
    EXPECT_GE(mat->payments[before].frame - frozeAt, 120) << "paying resumed before the 2 s freeze ended";
}

TEST_F(CameraControlTest, ASingleHighlightReturnsTheCameraAtItsTimeAndTheUiCameraAQuarterSecondAfterTheFreeze) {
    mart->Open();
    Camera* main = rig->GetMainCam();
    rig->ImmediateHighlightFor(target->transform);
    EXPECT_TRUE(On(rig->highlightCam_1));
    EXPECT_FALSE(On(rig->mainCam));
    EXPECT_FALSE(rig->uiCam->ActiveSelf());
    EXPECT_NE(main->cullingMask & CameraController::kUiLayerBit, 0) << "the main camera draws the UI meanwhile";
    EXPECT_EQ(rig->highlightCam_1->Follow(), &target->transform);
    // The steps land at 1.45 and 1.55 s around the camera's return at 1.5 s, then at 2.15 and 2.3
    // s around the UI camera's return at 1.5 + 0.5 + 0.25 = 2.25 s.
    mart->StepSeconds(1.45);
    EXPECT_FALSE(On(rig->mainCam));
    mart->StepSeconds(0.1);
    EXPECT_TRUE(On(rig->mainCam));
    EXPECT_FALSE(On(rig->highlightCam_1));
    mart->StepSeconds(0.6);  // 2.15 s
    EXPECT_FALSE(rig->uiCam->ActiveSelf());
    mart->StepSeconds(0.15);  // 2.3 s
    EXPECT_TRUE(rig->uiCam->ActiveSelf());
    // The UI layer leaves the main camera's mask once the UI camera is back, so the two do not
    // both draw it.
    EXPECT_EQ(main->cullingMask & CameraController::kUiLayerBit, 0);
}

TEST_F(CameraControlTest, ATwoTargetHighlightStartsASecondLaterAndShowsEachTargetForItsTime) {
    mart->Open();
    rig->TurnOnMultipleHighlightCamFor(target->transform, second->transform);
    // Just before the one-second delay ends nothing may have changed yet: neither the camera nor
    // the player's control.
    mart->StepSeconds(0.95);
    EXPECT_TRUE(On(rig->mainCam));
    EXPECT_FALSE(P().isControlTakenAway);
    mart->StepSeconds(0.1);  // 1.05
    EXPECT_TRUE(On(rig->highlightCam_1));
    EXPECT_TRUE(P().isControlTakenAway);
    mart->StepSeconds(1.5);  // 2.55
    EXPECT_TRUE(On(rig->highlightCam_2));
    EXPECT_FALSE(On(rig->highlightCam_1));
    mart->StepSeconds(1.4);  // 3.95
    EXPECT_TRUE(On(rig->highlightCam_2));
    mart->StepSeconds(0.1);  // 4.05: back at 1 + 2 x 1.5
    EXPECT_TRUE(On(rig->mainCam));
    EXPECT_FALSE(On(rig->highlightCam_2));
    EXPECT_TRUE(P().isControlTakenAway);
    mart->StepSeconds(0.5);  // 4.55: freeze of 2 x 1.5 + 0.5 from 1 s
    EXPECT_FALSE(P().isControlTakenAway);
    EXPECT_FALSE(rig->uiCam->ActiveSelf());
    mart->StepSeconds(1.0);  // 5.55: UI camera back at 1 + 2 x 1.5 + 1.5
    EXPECT_TRUE(rig->uiCam->ActiveSelf());
}

// ---------------------------------------------------------------- The later request wins

TEST_F(CameraControlTest, ASecondFreezeIsNotEndedEarlyByTheFirstOnesPendingReturn) {
    mart->Open();
    rig->ImmediateHighlightFor(target->transform);  // control back at 2.0 s
    mart->StepSeconds(1);
    rig->ImmediateHighlightFor(second->transform);  // control back at 3.0 s
    // At 1.6 s the first highlight's return at 1.5 s is past, while the second one's is not due
    // until 1 + 1.5 = 2.5 s.
    mart->StepSeconds(0.6);
    EXPECT_FALSE(On(rig->mainCam)) << "the first highlight's return step ran";
    mart->StepSeconds(0.6);  // 2.2 s
    EXPECT_TRUE(P().isControlTakenAway) << "the first freeze's return ended the second freeze";
    mart->StepSeconds(0.7);  // 2.9 s
    EXPECT_TRUE(P().isControlTakenAway);
    mart->StepSeconds(0.2);  // 3.1 s
    EXPECT_FALSE(P().isControlTakenAway);
}

TEST_F(CameraControlTest, AShorterFreezeDuringALongerOneKeepsTheLongerEnd) {
    mart->Open();
    rig->ZoomOut(target->transform, 3);  // control back at 3.5 s
    mart->StepSeconds(0.5);
    P().TakeAwayControlFor(1);  // would end at 1.5 s
    mart->StepSeconds(2.4);     // 2.9 s
    EXPECT_TRUE(P().isControlTakenAway);
    // The stored end must still come from the zoom-out's 3 + 0.5 s, with one frame on top; the
    // shorter request would have put it near 1.5 s.
    EXPECT_NEAR(P().ControlReturnTime(), 3.5 + 1.0 / 60, 1e-6);
    mart->StepSeconds(0.7);
    EXPECT_FALSE(P().isControlTakenAway);
}

TEST_F(CameraControlTest, AHighlightDuringAZoomOutStillEndsTheWideViewAndBringsTheButtonsBack) {
    mart->Open();
    // Hidden by hand first, so the last check passes only if something during the highlight or the
    // zoom-out turns the buttons on again.
    mart->hud->masterButtonsHolder->SetActive(false);
    rig->ZoomOut(target->transform, 2);
    mart->StepSeconds(0.5);
    rig->ImmediateHighlightFor(second->transform);
    // This reaches 3.5 s, beyond the end of both views: the zoom-out asked for 2 s from the start,
    // and the highlight runs from 0.5 to 2.0 s.
    mart->StepSeconds(3);
    EXPECT_TRUE(On(rig->mainCam));
    EXPECT_FALSE(On(rig->zoomOutCam)) << "the wide view stayed on after the highlight";
    EXPECT_TRUE(mart->hud->masterButtonsHolder->ActiveSelf()) << "the HUD's main buttons never came back";
}

TEST_F(CameraControlTest, LeavingForTheNextMartTakesControlForGoodWhateverWasPending) {
    mart->Open();
    // Leaves a return pending at 1 s, which the 3 s of stepping below runs well past.
    P().TakeAwayControlFor(1);
    P().DisappearForNextMart();
    EXPECT_TRUE(P().Record().hasUnlockedVan);
    mart->StepSeconds(3);
    EXPECT_TRUE(P().isControlTakenAway) << "a pending return handed control back during the van exit";
    EXPECT_EQ(mart->playerObject->transform.LocalScale(), Vec3::Zero());
    const Vec3 at = Where();
    // The flag alone is not enough: a pushed stick must also leave the player where it is.
    HoldFor(0.5, {1, 0});
    EXPECT_EQ(Where(), at);
}

// ---------------------------------------------------------------- Following

TEST_F(CameraControlTest, TheFollowTargetTakesThePlayersGroundPositionAndKeepsItsHeight) {
    GameObject* follow = mart->Add("Follow");
    follow->transform.SetPosition({0, 7, 0});
    follow->AddComponent<FollowController>()->playerTransform = Handle<GameObject>(mart->playerObject);
    mart->Open();
    // The goal differs in x and z, so swapped axes would show.
    ASSERT_TRUE(mart->WalkTo({5, 0, 3}));
    // One more frame lets the follow target catch up with the player's last move, whichever of the
    // two updates first.
    engine.Step();
    const Vec3 p = Where();
    EXPECT_FLOAT_EQ(follow->transform.Position().x, p.x);
    EXPECT_FLOAT_EQ(follow->transform.Position().z, p.z);
    EXPECT_FLOAT_EQ(follow->transform.Position().y, 7);
}

}  // namespace
