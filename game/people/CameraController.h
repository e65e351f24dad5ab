#pragma once
// The camera rig of a mart, on the scene's rendering camera: switches between the main follow camera and
// the focus cameras that show the player something (a new station, an upgrade, a thief, the order car, a
// mart on the map) by activating one virtual camera and deactivating another; the rig blends between them.
// While a highlight or zoom-out shows, the player's control is taken away, and the world UI camera may be
// switched off. Every timed step is a delayed call by name on the rig, and a new highlight cancels the
// steps of the previous one, so the latest request wins.

#include "platform/visuals/Camera.h"
#include "platform/motion/VirtualCamera.h"

class CameraController : public Component {
    PLUMBURY_COMPONENT(CameraController, Component)
public:
    static constexpr int kUiLayerBit = 1 << 5;  // the UI layer in culling masks
    static constexpr float kHighlightDelay = 1;  // seconds before a highlight asked by an unlock mat starts
    static constexpr float kMasterButtonsDelay = 0.5f;

    // Editor-set: the virtual cameras (each on its own object, switched by activation).
    Handle<VirtualCamera> mainCam;
    Handle<VirtualCamera> highlightCam_1;
    Handle<VirtualCamera> highlightCam_2;
    Handle<VirtualCamera> menuUpgradeCam;
    Handle<VirtualCamera> zoomOutCam;
    Handle<VirtualCamera> phoneOrderCam;
    Handle<VirtualCamera> mart3DCam;
    Handle<VirtualCamera> safeBoxCam;
    Handle<VirtualCamera> map3DCam;
    Handle<GameObject> uiCam;  // the camera object that draws world-space UI
    Handle<Camera> cam;        // the rendering camera on this object (found when unset)
    float highlight_duration = 1.5f;  // seconds a highlight shows; 0 counts as 1.5
    bool shouldDisableUICam = false;

    void Fields(FieldVisitor& v) override;
    static void RegisterMethods(MethodTable& t);

    // Highlights with a timed return
    void ImmediateHighlightFor(Transform& tracking);
    // An unlock mat's core item: the highlight starts 1 s later.
    void TurnOnHighlightCamFor(Transform& tracking);
    // Two core items: the first shown for the highlight's time, then the second; starts 1 s later.
    void TurnOnMultipleHighlightCamFor(Transform& tracking1, Transform& tracking2);
    void ImmediateHighlightAfterUpgradeFor(Transform& tracking);
    // As above, returning to the safe-box view.
    void ImmediateHighlightForSafeboxAfterUpgrade(Transform& tracking);
    // A wide view after a store tile unlock, back on the player after `duration` seconds.
    void ZoomOut(Transform& tracking, float duration);

    // Focus until called back
    void FocusOnCarForPhoneOrder(Transform& carTransform);
    // Main camera on, the wide, order-car and safe-box views off; the HUD's main buttons 0.5 s later.
    void FocusBackOnPlayer();
    void FocusOnMart(Transform& martTransform);
    void FocusBackOnPlayerMap3D();
    void FocusOnSafeBox(Transform& safeBoxTransform);
    void GoIntoMapMode(Transform& newFocus);
    void GoBackToGameplayMode();

    // Cameras
    Camera* GetMainCam();
    // UI camera object off and the UI layer drawn by the rendering camera instead; and back.
    void DisableUICam();
    void EnableUICam();
    Camera* UiCamera() const;

    // Steps run by name
    void StartTheHighlight();
    void StartTheMultipleHighlight();
    void StartSecondHighlight();
    void DisableHighlightCamera();
    void DisableMenuUpgradeCam();
    void ShowMasterButtons();

    // The highlight's time as used (0 in the editor counts as 1.5).
    float HighlightDuration() const { return highlight_duration > 0 ? highlight_duration : 1.5f; }

protected:
    void Awake() override;

private:
    static void SetOn(const Handle<VirtualCamera>& camera, bool on);
    static void Focus(const Handle<VirtualCamera>& camera, Transform& target);
    static void TakeAwayPlayerControlFor(float seconds);
    // Cancels every pending step of the rig. A pending return from a zoom-out still owes the HUD its main
    // buttons: that debt is kept and paid when the new highlight returns.
    void CancelSteps();
    void SwitchUiCamOffFor(float seconds);

    bool masterButtonsOwed_ = false;
};
