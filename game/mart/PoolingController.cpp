/*
 * Serves pooled scene objects in four request paths that share one member list, objectList. Each
 * path asks PoolPolicy::FirstFree for a member to reuse, and when there is none has
 * PoolPolicy::Grow copy the template. A reused member is activated and then cleared or reset,
 * while a new copy is only activated. All four paths can return null, so callers must check the
 * result.
 */
#include "game/mart/PoolingController.h"

#include "game/hud/CWRequirementController.h"
#include "game/mart/GameManager.h"
#include "game/goods/MyObjectController.h"
#include "game/stations/BoxController.h"
#include "platform/visuals/Particles.h"

PLUMBURY_REGISTER_COMPONENT(PoolingController)

void PoolingController::Fields(FieldVisitor& v) {
    v("objectPooledtype", objectPooledtype);
    v("particlePooledType", particlePooledType);
    v("commUIType", commUIType);
}

ParticleSystem* PoolingController::GetPooledParticleSystem(const ParticleSystem& original, Particletype type) {
    particlePooledType = type;
    commUIType = CommUItype::NumberOfCommUI;
    objectPooledtype = MyObjectType::NumberOfTypes;
    servesParticles_ = true;

    // A member without a ParticleSystem never counts as finished, so activity alone decides
    // whether it is free.
    auto finished = [](const GameObject& o) {
        auto* ps = o.GetComponent<ParticleSystem>();
        return ps && !ps->IsAlive();
    };
    if (GameObject* obj = PoolPolicy::FirstFree(objectList, finished)) {
        obj->SetActive(true);
        if (auto* ps = obj->GetComponent<ParticleSystem>()) {
            // Particles left from the last use are cleared as well, so the caller's next play
            // starts from an empty effect.
            ps->Stop(true, ParticleStopBehavior::StopEmittingAndClear);
            return ps;
        }
        return nullptr;
    }
    GameObject* copy = PoolPolicy::Grow(objectList, &original.gameObject(), nullptr, "PoolingController");
    if (!copy) return nullptr;
    copy->SetActive(true);
    return copy->GetComponent<ParticleSystem>();
}

GameObject* PoolingController::GetPooledCommUIObject(const GameObject& original, CommUItype type) {
    commUIType = type;
    particlePooledType = Particletype::None;
    objectPooledtype = MyObjectType::NumberOfTypes;
    servesParticles_ = false;

    if (GameObject* obj = PoolPolicy::FirstFree(objectList)) {
        obj->SetActive(true);
        // A billboard handed out again starts empty; its entries stay for the new owner to take back.
        if (auto* billboard = obj->GetComponent<CWRequirementController>()) billboard->ResetForNewUse();
        return obj;
    }
    GameManager* manager = GameManager::instance.Get();
    GameObject* holder = nullptr;
    // Without a manager the holder stays null, and the billboard is made with no parent.
    if (manager) holder = (type == CommUItype::AdsUI ? manager->RVCanvasHolderTransform : manager->matUICanvasHolderTransform).Get();
    GameObject* copy = PoolPolicy::Grow(objectList, &original, holder ? &holder->transform : nullptr, "PoolingController");
    if (copy) copy->SetActive(true);
    return copy;
}

GameObject* PoolingController::GetPooledBoxObject(const GameObject& original) {
    if (GameObject* obj = PoolPolicy::FirstFree(objectList)) {
        obj->SetActive(true);
        if (auto* box = obj->GetComponent<BoxController>()) box->ResetForNewUse();
        return obj;
    }
    GameObject* copy = PoolPolicy::Grow(objectList, &original, nullptr, "PoolingController");
    if (copy) copy->SetActive(true);
    return copy;
}

GameObject* PoolingController::GetPooledObjectObject(const GameObject& original) {
    // The kind comes from the template, not from the member handed out; a template without
    // MyObjectController leaves the recorded kind as it was.
    if (auto* goods = original.GetComponent<MyObjectController>()) objectPooledtype = goods->GetObjectType();
    if (GameObject* obj = PoolPolicy::FirstFree(objectList)) {
        obj->SetActive(true);
        if (auto* goods = obj->GetComponent<MyObjectController>()) goods->ResetObjectForPooling();
        return obj;
    }
    GameObject* copy = PoolPolicy::Grow(objectList, &original, nullptr, "PoolingController");
    if (copy) copy->SetActive(true);
    return copy;
}
