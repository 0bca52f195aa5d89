// Static façade over the current runtime's 2D physics world: gravity and queries.
#pragma once

#include "Engine/Math/Mathf.h"
#include "Engine/Math/Vector2.h"
#include "Engine/Physics2D/RaycastHit2D.h"

namespace Engine {

class Collider2D;
struct Ray;

class Physics2D {
public:
    static constexpr int AllLayers = ~0;

    static Vector2 gravity();
    static void SetGravity(Vector2 gravity);

    // See Physics2DWorld for the rules of each query.
    [[nodiscard]] static RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance = Mathf::Infinity,
                                              int layerMask = AllLayers);
    [[nodiscard]] static Collider2D* OverlapPoint(Vector2 point, int layerMask = AllLayers);
    [[nodiscard]] static RaycastHit2D GetRayIntersection(const Ray& ray, float distance = Mathf::Infinity,
                                                         int layerMask = AllLayers);
};

} // namespace Engine
