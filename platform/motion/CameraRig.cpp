/*
 * Holds handles to the registered virtual cameras and brains, and once a frame updates the enabled
 * cameras before the enabled brains, so that a brain places itself from camera states of the same
 * frame. Handles whose object is gone are skipped while walking and erased after both walks.
 */
#include "platform/motion/CameraRig.h"

#include <algorithm>

VirtualCamera* CameraRig::Best() const {
    VirtualCamera* best = nullptr;
    for (const auto& h : cameras_) {
        VirtualCamera* c = h.Get();
        if (!c || !c->IsActiveAndEnabled()) continue;
        // Equal priority falls to the larger stamp: two cameras at priority 10 with stamps 3 and 7
        // give the second.
        if (!best || c->priority > best->priority ||
            (c->priority == best->priority && c->ActivationStamp() > best->ActivationStamp()))
            best = c;
    }
    return best;
}

std::vector<VirtualCamera*> CameraRig::Cameras() const {
    std::vector<VirtualCamera*> out;
    for (const auto& h : cameras_)
        if (VirtualCamera* c = h.Get(); c && c->IsActiveAndEnabled()) out.push_back(c);
    std::sort(out.begin(), out.end(), [](auto* a, auto* b) { return a->ActivationStamp() < b->ActivationStamp(); });
    return out;
}

CameraBrain* CameraRig::Brain() const {
    for (const auto& h : brains_)
        if (CameraBrain* b = h.Get(); b && b->IsActiveAndEnabled()) return b;
    return nullptr;
}

void CameraRig::Step(Phase phase, double scaledDt, double unscaledDt) {
    if (phase != Phase::AfterLateUpdate) return;
    CameraBrain* main = Brain();
    // The cameras share one clock, that of the first enabled brain; with no brain they run on
    // scaled time.
    double cameraDt = main && main->ignoreTimeScale ? unscaledDt : scaledDt;
    // Walking by index stays valid when an update registers another camera and the vector grows,
    // which would invalidate iterators.
    for (size_t i = 0; i < cameras_.size(); ++i)
        if (VirtualCamera* c = cameras_[i].Get(); c && c->IsActiveAndEnabled())
            c->UpdateState(static_cast<float>(cameraDt));
    for (size_t i = 0; i < brains_.size(); ++i)
        if (CameraBrain* b = brains_[i].Get(); b && b->IsActiveAndEnabled())
            b->UpdateBrain(b->ignoreTimeScale ? unscaledDt : scaledDt);
    std::erase_if(cameras_, [](const auto& h) { return !h.IsAlive(); });
    std::erase_if(brains_, [](const auto& h) { return !h.IsAlive(); });
}

void CameraRig::Add(VirtualCamera& camera) {
    for (const auto& h : cameras_)
        if (h.Id() == camera.Id()) return;
    cameras_.emplace_back(&camera);
}

void CameraRig::Remove(VirtualCamera& camera) {
    std::erase_if(cameras_, [&](const auto& h) { return h.Id() == camera.Id(); });
}

void CameraRig::Add(CameraBrain& brain) {
    for (const auto& h : brains_)
        if (h.Id() == brain.Id()) return;
    brains_.emplace_back(&brain);
}

void CameraRig::Remove(CameraBrain& brain) {
    std::erase_if(brains_, [&](const auto& h) { return h.Id() == brain.Id(); });
}
