// A navigation-mesh surface: builds the mesh agents walk on from the sources of a map.
#pragma once

#include <memory>

#include "Engine/Core/Component.h"
#include "Engine/Navigation/NavMeshBuildSettings.h"
#include "Engine/Navigation/NavigationTypes.h"

namespace Engine {

class NavMeshData;

// Which NavMeshSources a build collects.
enum class NavMeshCollect {
    Children, // this object and its descendants (a map root)
    Scene,    // every loaded scene
};

// BuildNavMesh() collects the enabled NavMeshSources on active objects, builds a mesh with
// `settings` and hands it to the runtime's NavigationSystem, which moves every agent onto it.
// The surface owns what it built: disabling or destroying it takes its mesh away, enabling it
// again puts the last one back.
class NavMeshSurface : public Component {
public:
    NavMeshBuildSettings settings;
    NavMeshCollect collect = NavMeshCollect::Children;

    // Builds and installs the mesh; takes milliseconds for a battle map (see the benchmarks).
    // On failure (bad settings, nothing walkable, a map too large) the result says why, the
    // reason is logged as a warning and the mesh in use stays.
    NavMeshBuildResult BuildNavMesh();
    // The last mesh this surface built, or null.
    const NavMeshData* navMeshData() const { return _data.get(); }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::shared_ptr<NavMeshData> _data;
};

} // namespace Engine
