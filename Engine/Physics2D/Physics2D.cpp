// The 2D physics façade.
#include "Engine/Physics2D/Physics2D.h"

#include "Engine/Core/Runtime.h"
#include "Engine/Physics2D/Physics2DWorld.h"

namespace Engine {

namespace {
// Forwards the static physics calls, arguments unchanged, to the Physics2DWorld of the current
// runtime. The world is looked up anew on each call and not cached here, so a change of current
// runtime takes effect with the next call.
Physics2DWorld& World() { return Runtime::Current().system<Physics2DWorld>(); }
} // namespace

Vector2 Physics2D::gravity() { return World().gravity(); }
void Physics2D::SetGravity(Vector2 gravity) { World().SetGravity(gravity); }
RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance, int layerMask) {
    return World().Raycast(origin, direction, distance, layerMask);
}
Collider2D* Physics2D::OverlapPoint(Vector2 point, int layerMask) { return World().OverlapPoint(point, layerMask); }
RaycastHit2D Physics2D::GetRayIntersection(const Ray& ray, float distance, int layerMask) {
    return World().GetRayIntersection(ray, distance, layerMask);
}

} // namespace Engine
