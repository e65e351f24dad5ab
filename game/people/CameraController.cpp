/*
 * Runs every camera move as a set of activations plus delayed calls by name. A timed highlight
 * aims a virtual camera, switches it on and the previous view off, drops the pending steps, and
 * only then books its own control freeze, UI camera return and way back. That order matters,
 * because CancelSteps removes every delayed call on the rig. Most highlights end in
 * DisableHighlightCamera, the safe-box one in DisableMenuUpgradeCam, and a zoom-out in
 * FocusBackOnPlayer. masterButtonsOwed_ carries the HUD buttons' return across a cancelled step.
 */
#include "game/people/CameraController.h"

#include "game/hud/CanvasManager.h"
#include "game/people/PlayerHumanController.h"
#include "game/mart/GameManager.h"

PLUMBURY_REGISTER_COMPONENT(CameraController)

namespace {
// Extra freeze after the camera is back, so the player does not walk off during the blend home.
constexpr float kControlTail = 0.5f;
// The UI camera comes back a little after the main camera has (single highlights), and after the whole
// two-target show has blended home.
constexpr float kUiCamTail = 0.75f;
// With a 1.5 s highlight the UI camera is back after 2 s, together with the player's control,
// instead of the 2.25 s of a plain highlight.
constexpr float kUiCamTailAfterUpgrade = 0.5f;
constexpr float kUiCamTailTwoTargets = 1.5f;
// The second target of a two-target show is held this long when the editor gave no duration.
constexpr float kSecondHighlightFallback = 2;

// Steps of a highlight, cancelled by the next step of a two-target show while its UI camera return stays.
constexpr const char* kHighlightSteps[] = {"StartTheHighlight", "StartTheMultipleHighlight", "StartSecondHighlight",
                                           "DisableHighlightCamera", "DisableMenuUpgradeCam", "FocusBackOnPlayer",
                                           "ShowMasterButtons"};
}  // namespace

void CameraController::Fields(FieldVisitor& v) {
    v("mainCam", mainCam);
    v("highlightCam_1", highlightCam_1);
    v("highlightCam_2", highlightCam_2);
    v("menuUpgradeCam", menuUpgradeCam);
    v("zoomOutCam", zoomOutCam);
    v("phoneOrderCam", phoneOrderCam);
    v("mart3DCam", mart3DCam);
    v("safeBoxCam", safeBoxCam);
    v("map3DCam", map3DCam);
    v("uiCam", uiCam);
    v("cam", cam);
    v("highlight_duration", highlight_duration);
    v("shouldDisableUICam", shouldDisableUICam);
}

// Invoke and CancelInvoke find the steps by these strings, so a renamed step must change here, at
// its calls and, except for EnableUICam, in kHighlightSteps.
void CameraController::RegisterMethods(MethodTable& t) {
    t.Bind("StartTheHighlight", &CameraController::StartTheHighlight);
    t.Bind("StartTheMultipleHighlight", &CameraController::StartTheMultipleHighlight);
    t.Bind("StartSecondHighlight", &CameraController::StartSecondHighlight);
    t.Bind("DisableHighlightCamera", &CameraController::DisableHighlightCamera);
    t.Bind("DisableMenuUpgradeCam", &CameraController::DisableMenuUpgradeCam);
    t.Bind("EnableUICam", &CameraController::EnableUICam);
    t.Bind("FocusBackOnPlayer", &CameraController::FocusBackOnPlayer);
    t.Bind("ShowMasterButtons", &CameraController::ShowMasterButtons);
}

void CameraController::Awake() {
    if (GameManager* gm = GameManager::instance.Get()) gm->cameraInstance = Handle<CameraController>(this);
    if (!cam) cam = Handle<Camera>(GetComponent<Camera>());
}

// ---------------------------------------------------------------- Helpers

void CameraController::SetOn(const Handle<VirtualCamera>& camera, bool on) {
    if (VirtualCamera* c = camera.Get()) c->gameObject().SetActive(on);
}

// Position and aim both follow the same target; callers do this before switching the camera on.
void CameraController::Focus(const Handle<VirtualCamera>& camera, Transform& target) {
    if (VirtualCamera* c = camera.Get()) {
        c->SetFollow(&target);
        c->SetLookAt(&target);
    }
}

void CameraController::TakeAwayPlayerControlFor(float seconds) {
    GameManager* gm = GameManager::instance.Get();
    if (!gm) return;
    if (PlayerHumanController* player = gm->playerHumanInstance.Get()) player->TakeAwayControlFor(seconds);
    else gm->ReportMissingReference("playerHumanInstance");
}

void CameraController::CancelSteps() {
    // Has to be asked before the cancel wipes the answer. It only ever sets the flag, so a debt
    // from an earlier cancel survives further ones.
    if (IsInvoking("FocusBackOnPlayer") || IsInvoking("ShowMasterButtons")) masterButtonsOwed_ = true;
    CancelInvoke();
}

// Call it after CancelSteps: the other way round, the cancel would drop EnableUICam and leave the
// UI camera off.
void CameraController::SwitchUiCamOffFor(float seconds) {
    if (!shouldDisableUICam) return;
    DisableUICam();
    Invoke("EnableUICam", seconds);
}

// ---------------------------------------------------------------- Highlights

void CameraController::ImmediateHighlightFor(Transform& tracking) {
    Focus(highlightCam_1, tracking);
    StartTheHighlight();
}

void CameraController::TurnOnHighlightCamFor(Transform& tracking) {
    Focus(highlightCam_1, tracking);
    // This also drops the return of a highlight still showing; its camera then stays on until the
    // new highlight's own return.
    CancelSteps();
    Invoke("StartTheHighlight", kHighlightDelay);
}

// With a duration of 1.5 s the main camera returns at 1.5 s, control at 2 s and the UI camera at
// 2.25 s.
void CameraController::StartTheHighlight() {
    const float d = HighlightDuration();
    SetOn(highlightCam_1, true);
    SetOn(mainCam, false);
    CancelSteps();
    TakeAwayPlayerControlFor(d + kControlTail);
    SwitchUiCamOffFor(d + kUiCamTail);
    Invoke("DisableHighlightCamera", d);
}

void CameraController::ImmediateHighlightAfterUpgradeFor(Transform& tracking) {
    const float d = HighlightDuration();
    Focus(menuUpgradeCam, tracking);
    SetOn(menuUpgradeCam, true);
    SetOn(mainCam, false);
    CancelSteps();
    TakeAwayPlayerControlFor(d + kControlTail);
    SwitchUiCamOffFor(d + kUiCamTailAfterUpgrade);
    // The plain highlight's return serves here too, since it also switches menuUpgradeCam off.
    Invoke("DisableHighlightCamera", d);
}

void CameraController::ImmediateHighlightForSafeboxAfterUpgrade(Transform& tracking) {
    const float d = HighlightDuration();
    Focus(menuUpgradeCam, tracking);
    SetOn(menuUpgradeCam, true);
    // This highlight starts from the safe-box view, so that camera gives way instead of the main
    // one.
    SetOn(safeBoxCam, false);
    CancelSteps();
    TakeAwayPlayerControlFor(d + kControlTail);
    SwitchUiCamOffFor(d + kUiCamTailAfterUpgrade);
    Invoke("DisableMenuUpgradeCam", d);
}

// Both targets are fixed now, though the show starts only after the delay.
void CameraController::TurnOnMultipleHighlightCamFor(Transform& tracking1, Transform& tracking2) {
    Focus(highlightCam_1, tracking1);
    Focus(highlightCam_2, tracking2);
    CancelSteps();
    Invoke("StartTheMultipleHighlight", kHighlightDelay);
}

// With 1.5 s per target the second one takes over at 1.5 s, the main camera returns at 3 s,
// control at 3.5 s and the UI camera at 4.5 s.
void CameraController::StartTheMultipleHighlight() {
    const float d = HighlightDuration();
    SetOn(highlightCam_1, true);
    SetOn(mainCam, false);
    CancelSteps();
    TakeAwayPlayerControlFor(2 * d + kControlTail);
    SwitchUiCamOffFor(2 * d + kUiCamTailTwoTargets);
    Invoke("StartSecondHighlight", d);
}

void CameraController::StartSecondHighlight() {
    SetOn(highlightCam_2, true);
    SetOn(highlightCam_1, false);
    // The UI camera's return was timed for the whole show and stays.
    for (const char* step : kHighlightSteps) CancelInvoke(step);
    // With highlight_duration at 0 the first target shows for 1.5 s and the second for 2 s, so the
    // main camera returns 3.5 s after the start.
    Invoke("DisableHighlightCamera", highlight_duration > 0 ? highlight_duration : kSecondHighlightFallback);
}

// Shared return of the plain, upgrade and two-target highlights: it switches off every camera they
// may have used, so it need not know which one ran.
void CameraController::DisableHighlightCamera() {
    SetOn(mainCam, true);
    SetOn(highlightCam_1, false);
    SetOn(highlightCam_2, false);
    SetOn(menuUpgradeCam, false);
    SetOn(safeBoxCam, false);
    // A highlight that cut a zoom-out short also ends the wide view, which nothing else would switch off.
    SetOn(zoomOutCam, false);
    // A view that waits for its own call back (the order car) stays in front of the main camera.
    if (VirtualCamera* order = phoneOrderCam.Get(); order && order->gameObject().ActiveSelf()) order->Prioritize();
    // Pays for a zoom-out return or button step that a highlight cancelled; clearing the flag
    // first keeps it to one payment.
    if (masterButtonsOwed_) {
        masterButtonsOwed_ = false;
        Invoke("ShowMasterButtons", kMasterButtonsDelay);
    }
}

// Ends on the safe-box view with the main camera still off; a later call such as FocusBackOnPlayer
// leads back to the player.
void CameraController::DisableMenuUpgradeCam() {
    SetOn(safeBoxCam, true);
    SetOn(mainCam, false);
    SetOn(highlightCam_1, false);
    SetOn(highlightCam_2, false);
    SetOn(menuUpgradeCam, false);
}

// Pending steps and the UI camera are left as they are. For a duration of 3 s the main camera
// returns at 3 s, and control and the HUD buttons at 3.5 s.
void CameraController::ZoomOut(Transform& tracking, float duration) {
    Focus(zoomOutCam, tracking);
    SetOn(zoomOutCam, true);
    SetOn(mainCam, false);
    TakeAwayPlayerControlFor(duration + kControlTail);
    Invoke("FocusBackOnPlayer", duration);
}

// ---------------------------------------------------------------- Focus until called back

void CameraController::FocusOnCarForPhoneOrder(Transform& carTransform) {
    // No return is booked; the view lasts until FocusBackOnPlayer or FocusBackOnPlayerMap3D
    // switches it off.
    Focus(phoneOrderCam, carTransform);
    SetOn(phoneOrderCam, true);
    SetOn(mainCam, false);
}

void CameraController::FocusBackOnPlayer() {
    SetOn(mainCam, true);
    SetOn(zoomOutCam, false);
    SetOn(phoneOrderCam, false);
    SetOn(safeBoxCam, false);
    // The call below settles the debt; left set, it would make the next highlight bring the
    // buttons back a second time.
    masterButtonsOwed_ = false;
    Invoke("ShowMasterButtons", kMasterButtonsDelay);
}

void CameraController::FocusOnMart(Transform& martTransform) {
    Focus(mart3DCam, martTransform);
    SetOn(mart3DCam, true);
    SetOn(mainCam, false);
}

// Makes the same camera switches as FocusBackOnPlayer but neither books the HUD buttons nor clears
// a debt for them.
void CameraController::FocusBackOnPlayerMap3D() {
    SetOn(mainCam, true);
    SetOn(zoomOutCam, false);
    SetOn(phoneOrderCam, false);
    SetOn(safeBoxCam, false);
}

void CameraController::FocusOnSafeBox(Transform& safeBoxTransform) {
    Focus(safeBoxCam, safeBoxTransform);
    SetOn(safeBoxCam, true);
    SetOn(mainCam, false);
}

void CameraController::GoIntoMapMode(Transform& newFocus) {
    Focus(map3DCam, newFocus);
    SetOn(map3DCam, true);
    SetOn(mainCam, false);
}

// The only place that switches map3DCam off, so each GoIntoMapMode needs this call to leave the
// map view.
void CameraController::GoBackToGameplayMode() {
    SetOn(map3DCam, false);
    SetOn(mainCam, true);
}

void CameraController::ShowMasterButtons() {
    GameManager* gm = GameManager::instance.Get();
    if (CanvasManager* hud = gm ? gm->canvasManagerInstance.Get() : nullptr) hud->ShowMasterButtonsHolder();
}

// ---------------------------------------------------------------- Cameras

Camera* CameraController::GetMainCam() {
    // Looked up on demand as well as in Awake, so a caller that runs earlier still gets the
    // camera.
    if (!cam) cam = Handle<Camera>(GetComponent<Camera>());
    return cam.Get();
}

void CameraController::DisableUICam() {
    if (GameObject* ui = uiCam.Get()) ui->SetActive(false);
    // Setting a bit that is already set changes nothing, so overlapping highlights may call this
    // repeatedly and one EnableUICam undoes it.
    if (Camera* c = GetMainCam()) c->cullingMask |= kUiLayerBit;
}

void CameraController::EnableUICam() {
    if (GameObject* ui = uiCam.Get()) ui->SetActive(true);
    // Clears the UI bit alone and keeps the other layers of the mask.
    if (Camera* c = GetMainCam()) c->cullingMask &= ~kUiLayerBit;
}

Camera* CameraController::UiCamera() const {
    GameObject* ui = uiCam.Get();
    return ui ? ui->GetComponent<Camera>() : nullptr;
}
