// The 3D physics façade.
#include "Engine/Physics/Physics.h"

#include "Engine/Core/Runtime.h"
#include "Engine/Physics/Physics3DSystem.h"

namespace Engine {

namespace {
// Forwards each static call to the Physics3DSystem of the current Runtime, looked up anew each
// time, so no pointer to a system is kept here.
Physics3DSystem& System() { return Runtime::Current().system<Physics3DSystem>(); }
} // namespace

Vector3 Physics::gravity() { return System().settings().gravity; }
void Physics::SetGravity(Vector3 gravity) {
    // Works on a copy of all settings so that queriesHitTriggers survives a change of gravity.
    Physics3DSettings settings = System().settings();
    settings.gravity = gravity;
    System().SetSettings(settings);
}
RaycastHit Physics::Raycast(const Ray& ray, float maxDistance, int layerMask) {
    return System().Raycast(ray, maxDistance, layerMask);
}
std::vector<Collider*> Physics::OverlapSphere(Vector3 center, float radius, int layerMask) {
    return System().OverlapSphere(center, radius, layerMask);
}

} // namespace Engine
