/*
 * Moves a camera's own transform after the object it follows, turns it toward the one it looks at,
 * and reports the result as a pose. Setting a target or enabling the component raises snapNext_,
 * which makes the next UpdateState jump to the goal instead of easing. Enabling also takes a stamp
 * from CameraRig and registers there; disabling unregisters.
 */
#include "platform/motion/VirtualCamera.h"

#include <cmath>

#include "platform/motion/CameraRig.h"

PLUMBURY_REGISTER_COMPONENT(VirtualCamera)

CameraPose CameraPose::Lerp(const CameraPose& a, const CameraPose& b, float t) {
    return {Vec3::Lerp(a.position, b.position, t), Quat::Slerp(a.rotation, b.rotation, t),
            MathF::Lerp(a.fieldOfView, b.fieldOfView, t)};
}

void VirtualCamera::Fields(FieldVisitor& v) {
    v("priority", priority);
    v("follow", follow);
    v("lookAt", lookAt);
    v("followOffset", followOffset);
    v("lookAtOffset", lookAtOffset);
    v("fieldOfView", fieldOfView);
    v("damping", damping);
}

void VirtualCamera::SetFollow(Transform* target) {
    follow = target ? &target->gameObject() : nullptr;
    snapNext_ = true;
}

void VirtualCamera::SetLookAt(Transform* target) {
    lookAt = target ? &target->gameObject() : nullptr;
    snapNext_ = true;
}

Transform* VirtualCamera::Follow() const {
    GameObject* o = follow.Get();
    return o ? &o->transform : nullptr;
}

Transform* VirtualCamera::LookAt() const {
    GameObject* o = lookAt.Get();
    return o ? &o->transform : nullptr;
}

void VirtualCamera::Prioritize() {
    // A disabled camera can skip this, since OnEnable takes a new stamp anyway.
    if (IsActiveAndEnabled()) activationStamp_ = Engine::Current().GetSystem<CameraRig>().NextStamp();
}

bool VirtualCamera::IsLive() const {
    if (!IsActiveAndEnabled()) return false;
    auto* rig = Engine::Current().FindSystem<CameraRig>();
    CameraBrain* brain = rig ? rig->Brain() : nullptr;
    return brain && brain->ActiveVirtualCamera() == this;
}

CameraPose VirtualCamera::State() const { return {transform().Position(), transform().Rotation(), fieldOfView}; }

void VirtualCamera::UpdateState(float dt) {
    if (Transform* f = Follow()) {
        Vec3 goal = f->Position() + followOffset;
        Vec3 at = goal;
        // damping is a time constant in the units of dt: at 0.5, a 0.5 step gives k = 1 - e^-1,
        // about 0.63 of the remaining distance.
        if (!snapNext_ && damping > 0) {
            // Exponential approach: frame-rate independent, never overshoots; holds still when time stops.
            float k = dt > 0 ? 1.0f - std::exp(-dt / damping) : 0.0f;
            at = Vec3::Lerp(transform().Position(), goal, k);
        }
        transform().SetPosition(at);
    }
    // Runs after the move because the direction depends on the new position; the turn itself is
    // not damped.
    if (Transform* l = LookAt()) transform().LookAt(l->Position() + lookAtOffset);
    snapNext_ = false;
}

void VirtualCamera::OnEnable() {
    CameraRig& rig = Engine::Current().GetSystem<CameraRig>();
    activationStamp_ = rig.NextStamp();
    // Must precede UpdateState(0): without the snap, a dt of 0 gives k = 0 and a damped camera
    // would stay where it was.
    snapNext_ = true;
    rig.Add(*this);
    // Placed at once, so a brain that cuts or blends to it this frame sees where it will be.
    UpdateState(0);
}

void VirtualCamera::OnDisable() {
    if (auto* rig = Engine::Current().FindSystem<CameraRig>()) rig->Remove(*this);
}
