// RailNode: a place of the rail network where rail ends meet, with the rails arriving at it and
// the rails leaving it (both in the grid's rail order).
#pragma once

#include <cstdint>
#include <vector>

#include "Engine/Core/Handle.h"
#include "Engine/Math/Vector3.h"

namespace Tessera::RailSystem {

class Rail;
class RailNavigationGrid;

class RailNode {
public:
    RailNode(Engine::Vector3 position, std::vector<Engine::Handle<Rail>> inputs, std::vector<Engine::Handle<Rail>> outputs)
        : Position(position), Inputs(std::move(inputs)), Outputs(std::move(outputs)) {}

    Engine::Vector3 Position;                 // the rail end that created the node, world space
    std::vector<Engine::Handle<Rail>> Inputs;  // rails whose end (t = 1) lies here
    std::vector<Engine::Handle<Rail>> Outputs; // rails whose start (t = 0) lies here

private:
    friend class RailNavigationGrid;

    // Set by the grid that made the node: the grid, the node's place in that build of the network
    // and the grid's own indices of Inputs and Outputs, so that its queries need no lookups.
    const RailNavigationGrid* _grid = nullptr;
    uint64_t _build = 0;
    uint32_t _index = 0;
    std::vector<uint32_t> _inputIndices;
    std::vector<uint32_t> _outputIndices;
};

} // namespace Tessera::RailSystem
