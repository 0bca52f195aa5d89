// Marks a piece of a map for the navigation-mesh build: walkable ground or an obstacle.
#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Math/Vector3.h"
#include "Engine/Navigation/NavigationTypes.h"

namespace Engine {

class NavMeshGeometry;
struct NavMeshBuildSettings;

// Placed on the objects of a map template (ground boxes and planes, obstacle boxes); a
// NavMeshSurface collects the enabled ones on active objects when it builds. The shape
// follows the object's transform (position, rotation, scale, parents) at build time; moving
// it later changes nothing until the next build. Rendering is separate.
class NavMeshSource : public Component {
public:
    NavMeshSource() = default;
    NavMeshSource(NavMeshSourceShape sourceShape, NavMeshArea sourceArea, Vector3 sourceSize, Vector3 sourceCenter = {})
        : shape(sourceShape), area(sourceArea), size(sourceSize), center(sourceCenter) {}

    NavMeshSourceShape shape = NavMeshSourceShape::Box;
    NavMeshArea area = NavMeshArea::Walkable;
    // Local units: a box's edge lengths; a plane uses x and z (y is ignored).
    Vector3 size{1.0f, 1.0f, 1.0f};
    // Local offset of the shape's centre from the object's origin.
    Vector3 center;

    // Adds the shape in world space. Obstacles carve from agentMaxClimb below their lowest
    // point (so ground they stand in or just above is carved too); an obstacle plane carves
    // up to agentMaxClimb above itself.
    void AppendTo(NavMeshGeometry& geometry, const NavMeshBuildSettings& settings) const;
};

} // namespace Engine
