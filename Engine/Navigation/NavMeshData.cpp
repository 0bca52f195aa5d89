// Ownership of a built Detour mesh.
#include "Engine/Navigation/NavMeshData.h"

#include <DetourNavMesh.h>

namespace Engine {

NavMeshData::NavMeshData(dtNavMesh* mesh, Vector3 boundsMin, Vector3 boundsMax, Stats stats)
    : _mesh(mesh), _boundsMin(boundsMin), _boundsMax(boundsMax), _stats(stats) {}

NavMeshData::~NavMeshData() { dtFreeNavMesh(_mesh); }

} // namespace Engine
