/*
 * Gives the pond's goods a delayed pop as they are sent out and plays a splash where one is picked
 * up.
 */
#include "game/stations/FactoryFishPond.h"

#include "game/goods/MyObjectController.h"
#include "platform/motion/Tween.h"
#include "platform/visuals/Particles.h"

PLUMBURY_REGISTER_COMPONENT(FactoryFishPond)

namespace {
constexpr float kGrowDelay = 0.15f;
constexpr float kGrowDuration = 0.25f;
constexpr float kSplashHeight = -1;
}  // namespace

void FactoryFishPond::Fields(FieldVisitor& v) {
    Super::Fields(v);
    v("pickUpParticlePS", pickUpParticlePS);
}

void FactoryFishPond::OnOutputSent(MyObjectController& good) {
    // Hidden at once, the good stays at zero for 0.15 s and is full size at 0.4 s.
    good.transform().SetLocalScale(Vec3::Zero());
    Tween::Scale(good.transform(), Vec3::One(), kGrowDuration)->SetDelay(kGrowDelay)->SetEase(Ease::OutBack);
}

void FactoryFishPond::PlayFishPickUpParticle(Vec3 position) {
    const GameObject* original = pickUpParticlePS.Get();
    if (!original) return;
    // Only x and z follow the pick-up; the height is fixed at -1.
    GameObject* splash = Instantiate(*original, nullptr, Vec3{position.x, kSplashHeight, position.z}, Quat::Identity());
    splash->SetActive(true);
    if (auto* ps = splash->GetComponent<ParticleSystem>()) ps->Play();
}
