// Static façade over the current runtime's 3D physics: gravity and queries.
#pragma once

#include <vector>

#include "Engine/Math/Mathf.h"
#include "Engine/Math/Vector3.h"
#include "Engine/Physics/RaycastHit.h"

namespace Engine {

class Collider;
struct Ray;

class Physics {
public:
    static constexpr int AllLayers = ~0;

    static Vector3 gravity();
    static void SetGravity(Vector3 gravity);
    // See Physics3DSystem for the rules of each query.
    [[nodiscard]] static RaycastHit Raycast(const Ray& ray, float maxDistance = Mathf::Infinity, int layerMask = AllLayers);
    [[nodiscard]] static std::vector<Collider*> OverlapSphere(Vector3 center, float radius, int layerMask = AllLayers);
};

} // namespace Engine
