#pragma once
// A camera placement the brain can drive the main camera from: follow and look-at targets with offsets,
// a lens and a priority. Switching is by activation: among enabled virtual cameras of the highest
// priority, the one enabled last is live; disabling it hands back to the one enabled before.

#include <cstdint>

#include "platform/core/Engine.h"

// Where a camera is and what it sees.
struct CameraPose {
    Vec3 position{};
    Quat rotation{};
    float fieldOfView = 60;  // vertical, degrees

    static CameraPose Lerp(const CameraPose& a, const CameraPose& b, float t);
};

class VirtualCamera : public Component {
    PLUMBURY_COMPONENT(VirtualCamera, Component)
public:
    int priority = 10;
    // Without a follow target the camera stays where its object is; without a look-at target it keeps its
    // object's rotation (a fixed-angle follow camera).
    Handle<GameObject> follow;
    Handle<GameObject> lookAt;
    Vec3 followOffset{0, 0, -10};  // world space, from the follow target
    Vec3 lookAtOffset{};           // world space, from the look-at target
    float fieldOfView = 60;        // vertical, degrees
    float damping = 0;             // seconds for the position to close most of the gap (time constant); 0 snaps

    void Fields(FieldVisitor& v) override;

    // Targets: a transform's object, or null to clear. A new target is jumped to, not damped towards.
    void SetFollow(Transform* target);
    void SetLookAt(Transform* target);
    Transform* Follow() const;
    Transform* LookAt() const;

    // Makes this the newest among its priority, as if just enabled.
    void Prioritize();
    // Driving the main camera, alone or as the end of a blend.
    bool IsLive() const;
    // The pose it asks for, as of its last update (its own object's transform and its lens).
    CameraPose State() const;

    // Moves this object to the follow point and turns it to the look-at point; the camera rig calls it once
    // a frame after LateUpdate. The first update after enabling snaps, whatever the damping.
    void UpdateState(float dt);
    // Activation order among enabled virtual cameras; larger is newer.
    uint64_t ActivationStamp() const { return activationStamp_; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    uint64_t activationStamp_ = 0;
    bool snapNext_ = true;
};
