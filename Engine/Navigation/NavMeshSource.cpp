// A navigation source's shape in world space.
#include "Engine/Navigation/NavMeshSource.h"

#include "Engine/Core/Transform.h"
#include "Engine/Navigation/NavMeshBuildSettings.h"
#include "Engine/Navigation/NavMeshGeometry.h"

namespace Engine {

// Turns the component's local box or rectangle into world-space corners and hands them to the
// geometry, which decides whether they become a prism, faces or a carve. The transform is read on
// every call, so no placement is cached here.
void NavMeshSource::AppendTo(NavMeshGeometry& geometry, const NavMeshBuildSettings& settings) const {
    const Transform& t = transform();
    const Vector3 half = size * 0.5f;
    if (shape == NavMeshSourceShape::Box) {
        NavMeshGeometry::BoxCorners corners;
        for (int i = 0; i < 8; ++i) {
            // The bits of i pick the signs in the order BoxCorners expects: i = 5 (binary 101)
            // gives +x, -y, +z. The offset is added before the transform, so it rotates and scales
            // too.
            const Vector3 local{center.x + ((i & 1) ? half.x : -half.x), center.y + ((i & 2) ? half.y : -half.y),
                                center.z + ((i & 4) ? half.z : -half.z)};
            corners[static_cast<std::size_t>(i)] = t.TransformPoint(local);
        }
        geometry.AddBox(corners, area, settings.agentMaxClimb);
        return;
    }
    const NavMeshGeometry::PlaneCorners corners = {
        t.TransformPoint({center.x - half.x, center.y, center.z - half.z}),
        t.TransformPoint({center.x + half.x, center.y, center.z - half.z}),
        t.TransformPoint({center.x + half.x, center.y, center.z + half.z}),
        t.TransformPoint({center.x - half.x, center.y, center.z + half.z}),
    };
    geometry.AddPlane(corners, t.up(), area, settings.agentMaxClimb, settings.agentMaxClimb);
}

} // namespace Engine
