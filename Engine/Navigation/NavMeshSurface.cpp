// Collecting sources, building, and handing the mesh to the navigation system.
#include "Engine/Navigation/NavMeshSurface.h"

#include <vector>

#include "Engine/Core/Runtime.h"
#include "Engine/Debug/Log.h"
#include "Engine/Navigation/NavMeshBuilder.h"
#include "Engine/Navigation/NavMeshGeometry.h"
#include "Engine/Navigation/NavMeshSource.h"
#include "Engine/Navigation/NavigationSystem.h"

namespace Engine {

// Gathers sources into a temporary geometry, builds a mesh from it and keeps that in _data, which
// enabling installs in the navigation system and disabling withdraws. Installs pass this surface
// as owner, and the withdrawal relies on it.
NavMeshBuildResult NavMeshSurface::BuildNavMesh() {
    std::vector<NavMeshSource*> sources = collect == NavMeshCollect::Children
                                              ? gameObject().GetComponentsInChildren<NavMeshSource>()
                                              : runtime().FindObjectsOfType<NavMeshSource>();
    NavMeshGeometry geometry;
    for (const NavMeshSource* source : sources)
        if (source->enabled()) source->AppendTo(geometry, settings);
    NavMeshBuildResult result = NavMeshBuilder::Build(geometry, settings);
    if (!result.ok()) {
        Debug::LogWarning("NavMeshSurface on " + gameObject().name() + ": " + result.error);
        return result;
    }
    // Reached only after a successful build, so a failed one leaves the previous mesh here for
    // OnEnable.
    _data = result.data;
    // A disabled surface keeps the mesh for when it is enabled.
    if (isActiveAndEnabled()) runtime().system<NavigationSystem>().SetNavMesh(_data, this);
    return result;
}

void NavMeshSurface::OnEnable() {
    NavigationSystem& navigation = runtime().system<NavigationSystem>();
    // Nothing to do before the first successful build, or when this very mesh is already in use.
    if (_data && navigation.navMesh() != _data.get()) navigation.SetNavMesh(_data, this);
}

void NavMeshSurface::OnDisable() {
    // Another surface may have installed its mesh since; the owner check keeps this one from
    // clearing it.
    if (NavigationSystem* navigation = runtime().findSystem<NavigationSystem>();
        navigation && navigation->navMeshOwner() == this)
        navigation->SetNavMesh(nullptr);
}

} // namespace Engine
