#pragma once
// Sits on the main camera and places it, every frame after LateUpdate, at the live virtual camera; when the
// live one changes it blends from where the camera was to the new one over the blend's time.

#include <string>
#include <vector>

#include "platform/motion/VirtualCamera.h"

enum class CameraBlendStyle { Cut, Linear, EaseInOut, EaseIn, EaseOut };
PLUMBURY_ENUM_NAMES(CameraBlendStyle, "Cut", "Linear", "EaseInOut", "EaseIn", "EaseOut");

struct CameraBlend {
    CameraBlendStyle style = CameraBlendStyle::EaseInOut;
    float time = 2;  // seconds; 0 cuts
    void Fields(FieldVisitor& v);
    // Blend weight at `t` in [0, 1] of the blend's time.
    float Weight(float t) const;
};

// A blend for one pair of virtual cameras, named by their objects; an empty name matches any camera.
struct CameraBlendRule {
    std::string from;
    std::string to;
    CameraBlend blend;
    void Fields(FieldVisitor& v);
};

class CameraBrain : public Component {
    PLUMBURY_COMPONENT(CameraBrain, Component)
public:
    CameraBlend defaultBlend;
    // Checked before the default: an exact pair first, then any-to-`to`, then `from`-to-any.
    std::vector<CameraBlendRule> customBlends;
    bool ignoreTimeScale = false;  // blends and damping on unscaled time

    void Fields(FieldVisitor& v) override;

    // The virtual camera the brain follows (the end of a running blend); null when none is enabled.
    VirtualCamera* ActiveVirtualCamera() const { return active_.Get(); }
    bool IsBlending() const { return blending_; }
    // Time through the running blend, 0 to 1 before easing; 1 when not blending.
    float BlendProgress() const;
    // The blend used from one live camera to the next (from may be null: the camera's own pose).
    CameraBlend BlendBetween(const VirtualCamera* from, const VirtualCamera& to) const;

    // Ends any blend and puts the camera on the live virtual camera now (a cut).
    void SnapToActive();
    // One frame: picks the live camera, advances the blend, places this object and its Camera's lens.
    // The camera rig calls it after the virtual cameras have updated.
    void UpdateBrain(double dt);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    CameraPose CurrentPose() const;
    void Apply(const CameraPose& pose);

    Handle<VirtualCamera> active_;
    bool everLive_ = false;  // the first live camera is cut to, not blended from the start pose
    bool blending_ = false;
    CameraBlend blend_;
    double blendElapsed_ = 0;
    CameraPose blendFrom_;
    // The camera blended from, while it stays enabled: the start of the blend follows it.
    Handle<VirtualCamera> blendFromCamera_;
};
