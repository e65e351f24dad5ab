/*
 * Drives a camera object from the virtual cameras known to CameraRig, following the best one and
 * blending when it changes. UpdateBrain asks the rig for the best camera, starts a blend on a
 * switch, and writes the resulting pose through Apply to the transform and to the Camera, if there
 * is one. SnapToActive takes the same choice but jumps there, dropping any blend. OnEnable
 * registers with the rig and clears the history, so UpdateBrain cuts to the first camera it finds
 * afterwards.
 */
#include "platform/motion/CameraBrain.h"

#include <algorithm>

#include "platform/visuals/Camera.h"
#include "platform/motion/CameraRig.h"

PLUMBURY_REGISTER_COMPONENT(CameraBrain)

void CameraBlend::Fields(FieldVisitor& v) {
    v("style", style);
    v("time", time);
}

float CameraBlend::Weight(float t) const {
    t = MathF::Clamp01(t);
    switch (style) {
        case CameraBlendStyle::Cut: return 1;
        case CameraBlendStyle::Linear: return t;
        // Flat at both ends: t of 0.25 gives 0.0625 * 2.5, about 0.156.
        case CameraBlendStyle::EaseInOut: return t * t * (3 - 2 * t);
        case CameraBlendStyle::EaseIn: return t * t;
        case CameraBlendStyle::EaseOut: return 1 - (1 - t) * (1 - t);
    }
    return t;
}

void CameraBlendRule::Fields(FieldVisitor& v) {
    v("from", from);
    v("to", to);
    v("blend", blend);
}

void CameraBrain::Fields(FieldVisitor& v) {
    v("defaultBlend", defaultBlend);
    v("customBlends", customBlends);
    v("ignoreTimeScale", ignoreTimeScale);
}

float CameraBrain::BlendProgress() const {
    if (!blending_ || blend_.time <= 0) return 1;
    return MathF::Clamp01(static_cast<float>(blendElapsed_ / blend_.time));
}

CameraBlend CameraBrain::BlendBetween(const VirtualCamera* from, const VirtualCamera& to) const {
    const std::string* fromName = from ? &from->Name() : nullptr;
    const std::string& toName = to.Name();
    const CameraBlendRule* anyFrom = nullptr;
    const CameraBlendRule* anyTo = nullptr;
    // An exact pair wins at once wherever it stands in the list; otherwise the first rule for the
    // target alone beats the first for the source alone, then defaultBlend applies. A rule with
    // both names empty never matches.
    for (const CameraBlendRule& r : customBlends) {
        bool fromMatches = fromName && !r.from.empty() && r.from == *fromName;
        bool toMatches = !r.to.empty() && r.to == toName;
        if (fromMatches && toMatches) return r.blend;
        if (r.from.empty() && toMatches && !anyFrom) anyFrom = &r;
        if (fromMatches && r.to.empty() && !anyTo) anyTo = &r;
    }
    if (anyFrom) return anyFrom->blend;
    if (anyTo) return anyTo->blend;
    return defaultBlend;
}

CameraPose CameraBrain::CurrentPose() const {
    const Camera* cam = GetComponent<Camera>();
    // Without a Camera there is no field of view to read, so the one left in blendFrom_ is carried
    // on.
    return {transform().Position(), transform().Rotation(), cam ? cam->fieldOfView : blendFrom_.fieldOfView};
}

void CameraBrain::Apply(const CameraPose& pose) {
    transform().SetPositionAndRotation(pose.position, pose.rotation);
    if (Camera* cam = GetComponent<Camera>()) cam->fieldOfView = pose.fieldOfView;
}

void CameraBrain::SnapToActive() {
    auto* rig = Engine::Current().FindSystem<CameraRig>();
    VirtualCamera* best = rig ? rig->Best() : nullptr;
    blending_ = false;
    blendFromCamera_.Reset();
    active_ = best;
    if (!best) return;
    everLive_ = true;
    best->UpdateState(0);
    Apply(best->State());
}

void CameraBrain::UpdateBrain(double dt) {
    auto* rig = Engine::Current().FindSystem<CameraRig>();
    VirtualCamera* best = rig ? rig->Best() : nullptr;
    VirtualCamera* current = active_.Get();
    if (best != current) {
        // everLive_ stays set, so the next camera can blend in from the resting pose; with no
        // source camera, only rules for the target alone or defaultBlend can apply.
        if (!best) {
            // Nothing to follow: the camera stays where it is.
            active_.Reset();
            blending_ = false;
            blendFromCamera_.Reset();
            return;
        }
        CameraBlend b = everLive_ ? BlendBetween(current, *best) : CameraBlend{CameraBlendStyle::Cut, 0};
        // Blend from what the camera shows now; from a camera still enabled, follow its moves; a blend cut
        // short by another switch starts from the mid-blend pose.
        bool fromLiveCamera = current && current->IsActiveAndEnabled() && !blending_;
        blendFrom_ = CurrentPose();
        blendFromCamera_ = fromLiveCamera ? current : nullptr;
        active_ = best;
        everLive_ = true;
        blending_ = b.style != CameraBlendStyle::Cut && b.time > 0;
        blend_ = b;
        blendElapsed_ = 0;
    }
    if (!best) return;
    CameraPose goal = best->State();
    if (!blending_) {
        Apply(goal);
        return;
    }
    // The frame of the switch counts towards the blend, so a blend of T seconds ends T seconds after it.
    blendElapsed_ += dt;
    // If the source is disabled or destroyed during the blend, blendFrom_ keeps its last pose and
    // the blend finishes from there.
    if (VirtualCamera* from = blendFromCamera_.Get(); from && from->IsActiveAndEnabled()) blendFrom_ = from->State();
    // The margin absorbs rounding: ten steps of 0.1 sum to just under 1 and must still end a 1
    // second blend.
    if (blendElapsed_ + 1e-6 >= blend_.time) {
        blending_ = false;
        blendFromCamera_.Reset();
        Apply(goal);  // exactly the goal, not a lerp that rounds near it
        return;
    }
    Apply(CameraPose::Lerp(blendFrom_, goal, blend_.Weight(static_cast<float>(blendElapsed_ / blend_.time))));
}

void CameraBrain::OnEnable() {
    active_.Reset();
    everLive_ = false;
    blending_ = false;
    blendFromCamera_.Reset();
    Engine::Current().GetSystem<CameraRig>().Add(*this);
}

void CameraBrain::OnDisable() {
    if (auto* rig = Engine::Current().FindSystem<CameraRig>()) rig->Remove(*this);
}
