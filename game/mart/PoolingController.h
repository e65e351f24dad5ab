#pragma once
// One sub-pool of the mart manager: the effects of one Particletype, the billboards of one CommUItype, the
// packing boxes, or goods of one kind. It records its kind at its first request, so the manager's search by
// effect kind never finds a billboard pool and its search by billboard kind never finds an effect pool.

#include "game/mart/GameObjectPool.h"
#include "game/mart/SharedTypes.h"

class BoxController;
class CWRequirementController;
class MyObjectController;
class ParticleSystem;

class PoolingController : public Component {
    PLUMBURY_COMPONENT(PoolingController, Component)
public:
    // Members, in the order they were made; empty when the scene starts.
    PoolPolicy::Members objectList;

    // The kind served; NumberOfTypes, None and NumberOfCommUI until the first request says otherwise.
    MyObjectType objectPooledtype = MyObjectType::NumberOfTypes;
    Particletype particlePooledType = Particletype::None;
    CommUItype commUIType = CommUItype::NumberOfCommUI;

    void Fields(FieldVisitor& v) override;

    // True once a request for an effect has set this pool's kind.
    bool ServesParticles() const { return servesParticles_; }

    // Effects. A member is free when it is inactive or has finished (not playing, no particle left): effects
    // are not switched off when they end. A reused one is activated, stopped and cleared; a new one is made
    // at the scene's top. The caller places and plays it.
    ParticleSystem* GetPooledParticleSystem(const ParticleSystem& original, Particletype type);

    // World billboards. A reused one is activated and gets ResetForNewUse(); a new one is
    // made under the manager's mat label holder, or its rewarded-video holder for AdsUI.
    GameObject* GetPooledCommUIObject(const GameObject& original, CommUItype type);
    template <class Billboard = CWRequirementController>
    Billboard* GetPooledCommUI(const GameObject& original, CommUItype type) {
        GameObject* obj = GetPooledCommUIObject(original, type);
        return obj ? obj->GetComponent<Billboard>() : nullptr;
    }

    // Packing boxes: a reused one is activated and gets ResetForNewUse().
    GameObject* GetPooledBoxObject(const GameObject& original);
    template <class Box = BoxController>
    Box* GetPooledBox(const GameObject& original) {
        GameObject* obj = GetPooledBoxObject(original);
        return obj ? obj->GetComponent<Box>() : nullptr;
    }

    // Goods of the template's kind: a reused one is activated and gets ResetObjectForPooling().
    GameObject* GetPooledObjectObject(const GameObject& original);
    template <class Goods = MyObjectController>
    Goods* GetPooledObject(const GameObject& original) {
        GameObject* obj = GetPooledObjectObject(original);
        return obj ? obj->GetComponent<Goods>() : nullptr;
    }

private:
    bool servesParticles_ = false;
};
