#pragma once
// The physics facade of the running engine: colliders, rigid bodies, the layer matrix and ray casts.
// Include this one header to use physics; PhysicsWorld.h has the contact rules.
//
// Layers are the GameObject's layer, 0-31. A layer mask has bit n set for layer n (Physics::LayerBit);
// an object on a layer outside 0-31 meets every layer and is in no mask.

#include <vector>

#include "platform/visuals/Camera.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

// Static calls on the running engine's PhysicsWorld.
class Physics {
public:
    static constexpr int kAllLayers = ~0;
    static constexpr int LayerBit(int layer) { return layer >= 0 && layer < 32 ? static_cast<int>(1u << layer) : 0; }

    // The running engine's world, made on first use.
    static PhysicsWorld& World();

    // Ray casts. Triggers count by default: the map's markers are triggers that taps must find.
    static bool Raycast(const Ray& ray, float maxDistance, int layerMask, RaycastHit& hit, bool includeTriggers = true);
    static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance, int layerMask = kAllLayers,
                                              bool includeTriggers = true);
    // From the main camera through a screen point (pixels from the bottom-left), between the camera's near
    // and far clip planes. False without a main camera.
    static bool RaycastFromScreen(Vec2 screenPoint, int layerMask, RaycastHit& hit, bool includeTriggers = true);

    // Layer matrix: by default every layer meets every layer, triggers included.
    static void IgnoreLayerCollision(int a, int b, bool ignore = true);
    static bool GetIgnoreLayerCollision(int a, int b);

    static Vec3 Gravity();
    static void SetGravity(Vec3 gravity);
};
