// RailNavigationGrid: turns a set of rails into a directed network. Wherever rail ends meet within
// `tolerance` it places a RailNode with the rails arriving (inputs) and leaving (outputs); on that
// network it answers the navigation agents: the nearest node, the rails that lead to a
// destination, the next rail at a node (preferring rails no agent is on), who is registered on
// which rail, and whether another agent stands in front of a probe point.
//
// Rules, and how they are kept at scale:
//  - Node merge: an end joins the first node created within `tolerance` (strictly less) of it;
//    otherwise it makes a node whose inputs and outputs are all rails, in rail order, with an
//    end or start there. Both lookups go through spatial hashes of cells a little larger than the
//    tolerance, so a build is linear in the number of rails.
//  - Nearest node: smallest distance, the earlier node on a tie; a k-d tree over the nodes, built
//    on the first query after the network changed.
//  - Route: every rail from whose end the destination is reached following rails forwards
//    without passing through the source node, in the order of a depth-first walk backwards from
//    the destination that never expands the source nor a rail twice. The walk keeps its own
//    stack (a network of any size cannot overflow the call stack) and marks rails in an array.
//  - Start and end of a rail are its positions at t = 0 and 1 at the time of Init, so they follow
//    the rail's inversion then; later inversions do not change the network.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/Math/Vector3.h"
#include "Tessera/Scripts/RailSystem/RailNode.h"
#include "Tessera/Scripts/RailSystem/RouteRails.h"

namespace Tessera::RailSystem {

class Rail;
class RailNavigationAgent;

class RailNavigationGrid : public Engine::Behaviour {
public:
    std::vector<Engine::Handle<Rail>> rails; // the network's rails; missing entries are skipped
    bool autoDetectRails = false;           // take the rails of this object and its active descendants at Init
    bool alwaysDrawRails = false;           // for drawing tools: show the network also when not selected
    float tolerance = 0.1f;                 // rail ends closer than this (world units) meet; <= 0 joins nothing

    // Builds the network again (also run when the component is created); registrations stay.
    // Throws std::runtime_error when two nodes claim one rail end (ends within twice the
    // tolerance that were not merged), leaving the network built up to that end.
    void Init();

    [[nodiscard]] std::shared_ptr<RailNode> GetNearestRailNode(Engine::Vector3 position) const;
    [[nodiscard]] RouteRails GetRouteRails(const RailNode* sourceNode, const RailNode* destinationNode);
    // False, with endOfTrackReached, when the source is the destination, has no outputs, or none
    // of its outputs is on the route (an unreachable destination ends the trip like an arrival).
    // Otherwise the first output in route order that no agent is registered on, else the first.
    [[nodiscard]] bool TryToGetNextRail(const RailNode* sourceNode, const RailNode* destinationNode,
                                        const RouteRails& routeRails, Rail*& nextRail, bool& endOfTrackReached) const;
    [[nodiscard]] std::shared_ptr<RailNode> GetNodeAtEndOfRail(const Rail& rail) const;
    // An agent registered twice is listed twice; unregistering removes its first listing.
    void RegisterOnRail(Rail& rail, RailNavigationAgent& agent);
    void UnregisterFromRail(const Rail& rail, const RailNavigationAgent& agent);
    // Another agent registered on the rail at minT <= t <= 1, closer than radius to the probe
    // point and less than `angle` degrees off the asking agent's forward axis.
    [[nodiscard]] bool IsObstacleOnRail(const Rail& rail, const RailNavigationAgent& agent, float minT,
                                        Engine::Vector3 probePosition, float radius, float angle) const;
    // Another agent within thresholdDistance before the node on an arriving rail (within radius
    // of the probe) or after it on a leaving rail (within radiusOut), in front as above.
    [[nodiscard]] bool IsObstacleNearNode(const RailNode& node, const RailNavigationAgent& agent, float thresholdDistance,
                                          Engine::Vector3 probePosition, float radius, float radiusOut, float angle) const;

    const std::vector<std::shared_ptr<RailNode>>& railNodes() const { return _railNodes; }
    // The agents registered on the rail, in registration order (empty for an unknown rail).
    [[nodiscard]] const std::vector<RailNavigationAgent*>& AgentsOnRail(const Rail& rail) const;

protected:
    void Awake() override;

private:
    friend class RouteRails;

    static constexpr uint32_t kNone = UINT32_MAX;
    struct CellKey {
        int32_t x, y, z;
        bool operator==(const CellKey&) const = default;
    };
    // Points bucketed by cells of four times the tolerance (and a little more), so that the
    // points within the tolerance of a place lie in one or two cells per axis. An open-addressing table
    // of cells, each the head of a chain through `next` (newest first).
    struct SpatialHash {
        struct Slot {
            CellKey key;
            uint32_t head = kNone; // kNone: the slot is free
        };
        double cellSize = 1.0;
        double reach = 0.0; // the query distance, with a margin for rounding
        std::vector<Slot> slots; // a power of two in size
        std::vector<uint32_t> next;
        void Reset(double tolerance, std::size_t expected);
        [[nodiscard]] static std::size_t Hash(const CellKey& k);
        [[nodiscard]] int32_t CellOf(double coordinate) const;
        void Insert(Engine::Vector3 p, uint32_t id);
        [[nodiscard]] uint32_t Head(const CellKey& key) const;
        // Calls fn(id) for every point in the cells that points within the tolerance of p lie in.
        template <class Fn> void ForEachNear(Engine::Vector3 p, Fn&& fn) const;
    };

    [[nodiscard]] bool IsRailBusy(uint32_t railIndex) const;
    [[nodiscard]] static bool ObstacleOnRailList(const RailNavigationAgent& agent, float minT, float maxT,
                                                 Engine::Vector3 probePosition, float radius, float angle,
                                                 const std::vector<RailNavigationAgent*>& list);
    void CreateNodeIfNotExists(Engine::Vector3 position);
    [[nodiscard]] RailNode* GetRailNodeAtPosition(Engine::Vector3 position) const;
    // Indices into `rails` of the rails whose position at pointOnRails (0 or 1) is near, ascending.
    void GetConnectedRails(Engine::Vector3 position, float pointOnRails, std::vector<uint32_t>& found) const;
    void FindRouteRails(const RailNode* source, const RailNode* destination, RouteRails& routeRails);
    // The grid's index of a rail; kept for the component's life, so routes and registrations
    // stay valid across Init. RailIndex assigns one on first sight, FindRailIndex does not.
    uint32_t RailIndex(const Rail& rail);
    [[nodiscard]] uint32_t FindRailIndex(const Rail& rail) const;
    [[nodiscard]] bool OwnsNode(const RailNode& node) const { return node._grid == this && node._build == _build; }
    void BuildNearestTree() const;
    void NearestInTree(std::size_t lo, std::size_t hi, Engine::Vector3 position, uint32_t& best, float& bestDistance) const;

    std::vector<std::shared_ptr<RailNode>> _railNodes;
    std::vector<uint32_t> _railNodesForward;   // by rail index: the node at the rail's end, or kNone
    std::vector<uint32_t> _railNodesBackwards; // by rail index: the node at the rail's start, or kNone
    std::vector<std::vector<RailNavigationAgent*>> _agentsByRail; // by rail index

    std::unordered_map<uint64_t, uint32_t> _railIndexById; // rail instance id -> rail index
    std::vector<Engine::Handle<Rail>> _railByIndex;
    uint64_t _build = 0; // counts Inits, so nodes of an earlier build are told apart

    // State of one Init: the ends of `rails` and their hashes, and the nodes' hash.
    std::vector<Engine::Vector3> _starts, _ends;
    std::vector<uint32_t> _railsIndex; // by position in `rails`: the rail index, or kNone
    SpatialHash _startHash, _endHash, _nodeHash;
    std::vector<uint32_t> _connected; // scratch

    // The nodes' inputs as rail indices, flat: node n's are _nodeInputs[_nodeInputStart[n] ..
    // _nodeInputStart[n + 1]), so that the route search walks plain arrays.
    std::vector<uint32_t> _nodeInputStart{0};
    std::vector<uint32_t> _nodeInputs;
    std::vector<uint32_t> _visited; // by rail index: the route search that last listed the rail
    uint32_t _search = 0;

    // The nearest-node tree: node indices arranged as an implicit balanced tree, the split axis
    // of each subtree at its middle entry.
    mutable bool _treeDirty = true;
    mutable std::vector<uint32_t> _tree;
    mutable std::vector<uint8_t> _treeAxis;
};

} // namespace Tessera::RailSystem
