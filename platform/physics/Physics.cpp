/*
 * Forwards calls to the current engine's PhysicsWorld, looked up anew each time, so no state is
 * kept here; only the screen ray cast adds work, turning a pixel into a bounded ray.
 */
#include "platform/physics/Physics.h"

PhysicsWorld& Physics::World() { return Engine::Current().GetSystem<PhysicsWorld>(); }

bool Physics::Raycast(const Ray& ray, float maxDistance, int layerMask, RaycastHit& hit, bool includeTriggers) {
    return World().Raycast(ray, maxDistance, layerMask, includeTriggers, hit);
}

// Hits come nearest first; a zero direction or negative distance gives an empty list.
std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int layerMask, bool includeTriggers) {
    return World().RaycastAll(ray, maxDistance, layerMask, includeTriggers);
}

bool Physics::RaycastFromScreen(Vec2 screenPoint, int layerMask, RaycastHit& hit, bool includeTriggers) {
    Camera* cam = Camera::Main();
    if (!cam) return false;
    Ray ray = cam->ScreenPointToRay(screenPoint);
    Vec3 nearPoint = cam->ScreenToWorldPoint({screenPoint.x, screenPoint.y, cam->nearClip});
    Vec3 farPoint = cam->ScreenToWorldPoint({screenPoint.x, screenPoint.y, cam->farClip});
    // hit.distance counts from the near plane, not the camera. The length is measured point to
    // point, since a slanted ray travels farther than farClip - nearClip.
    Ray clipped{nearPoint, ray.direction};
    return World().Raycast(clipped, Vec3::Distance(nearPoint, farPoint), layerMask, includeTriggers, hit);
}

// Ignoring layers whose colliders already touch ends those contacts, with Exit events, in the next
// simulated step.
void Physics::IgnoreLayerCollision(int a, int b, bool ignore) { World().IgnoreLayerCollision(a, b, ignore); }
bool Physics::GetIgnoreLayerCollision(int a, int b) { return World().GetIgnoreLayerCollision(a, b); }
Vec3 Physics::Gravity() { return World().Gravity(); }
void Physics::SetGravity(Vec3 gravity) { World().SetGravity(gravity); }
