#pragma once
// The camera rig: virtual cameras switched by activation and the brain that moves the main camera to the
// live one, blending between them. Renderer visibility to that camera is in platform/Renderer.h.

#include <cstdint>
#include <vector>

#include "platform/motion/CameraBrain.h"
#include "platform/motion/VirtualCamera.h"

// The enabled virtual cameras and brains of one engine. Stepped after LateUpdate, when targets have moved
// for the frame: first every virtual camera, then every brain.
class CameraRig : public EngineSystem {
public:
    // The live choice: highest priority, and the newest activation among equals; null when none is enabled.
    VirtualCamera* Best() const;
    // Enabled virtual cameras in activation order.
    std::vector<VirtualCamera*> Cameras() const;
    // The first enabled brain (the main camera's).
    CameraBrain* Brain() const;

    uint32_t Phases() const override { return PhaseBit(Phase::AfterLateUpdate); }
    void Step(Phase phase, double scaledDt, double unscaledDt) override;

    // Registration, by the components when enabled and disabled.
    void Add(VirtualCamera& camera);
    void Remove(VirtualCamera& camera);
    void Add(CameraBrain& brain);
    void Remove(CameraBrain& brain);
    uint64_t NextStamp() { return ++stamp_; }

private:
    std::vector<Handle<VirtualCamera>> cameras_;
    std::vector<Handle<CameraBrain>> brains_;
    uint64_t stamp_ = 0;
};
