// The rail network: node merge, nearest node, routes, rail choice, registrations, obstacles.
#include "Tessera/Scripts/RailSystem/RailNavigationGrid.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <stdexcept>

#include "Engine/Core/Transform.h"
#include "Tessera/Scripts/RailSystem/Rail.h"
#include "Tessera/Scripts/RailSystem/RailNavigationAgent.h"
#include "Tessera/Scripts/RailSystem/RailPointController.h"

namespace Tessera::RailSystem {

using Engine::Handle;
using Engine::Vector3;

namespace {

// Cells and queries reach this much beyond the tolerance, so that rounding in the cell arithmetic
// can never hide a point closer than the tolerance.
constexpr double kCellMargin = 1.01;

float Axis(Vector3 v, int axis) { return axis == 0 ? v.x : (axis == 1 ? v.y : v.z); }

bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// The share of a rail that `distance` covers: the whole rail when it has no length.
float Fraction(float distance, const Rail& rail) {
    const float length = rail.CurveLength();
    return length > 0.0f ? distance / length : 1.0f;
}

// One shared empty list lets AgentsOnRail return a reference, and the node test a pointer, for a
// rail the grid does not know.
const std::vector<RailNavigationAgent*> kNoAgents;

} // namespace

// --- Routes.

std::vector<Handle<Rail>> RouteRails::Rails() const {
    std::vector<Handle<Rail>> result;
    const RailNavigationGrid* grid = _grid.get();
    result.reserve(_order.size());
    // Routes hold rail indices, which stay with their rail across rebuilds, so an old route still
    // resolves to the same rails. Without its grid every entry becomes an empty handle.
    for (uint32_t index : _order) result.emplace_back(grid ? grid->_railByIndex[index] : Handle<Rail>());
    return result;
}

uint32_t RouteRails::RankOf(const Rail& rail) const {
    const RailNavigationGrid* grid = _grid.get();
    if (!grid) return kNotOnRoute;
    const uint32_t index = grid->FindRailIndex(rail);
    // The bound covers three cases: an unknown rail, a rail that got its index after the route was
    // found, and an empty route, whose rank table has no entries.
    return index < _rank.size() ? _rank[index] : kNotOnRoute;
}

// --- Spatial hashes.

std::size_t RailNavigationGrid::SpatialHash::Hash(const CellKey& k) {
    // Mixed so that the low bits, which pick the slot, depend on every bit of the cell.
    uint64_t h = static_cast<uint64_t>(static_cast<uint32_t>(k.x)) * 0x9E3779B97F4A7C15ull ^
                 static_cast<uint64_t>(static_cast<uint32_t>(k.y)) * 0xC2B2AE3D27D4EB4Full ^
                 static_cast<uint64_t>(static_cast<uint32_t>(k.z)) * 0x165667B19E3779F9ull;
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDull;
    h ^= h >> 33;
    return static_cast<std::size_t>(h);
}

void RailNavigationGrid::SpatialHash::Reset(double tolerance, std::size_t expected) {
    // A tolerance of 0.5 gives a reach of 0.505 and cells of 2.02. A query is then 1.01 wide, half
    // a cell, and touches at most two cells along each axis.
    cellSize = 4.0 * tolerance * kCellMargin;
    reach = tolerance * kCellMargin;
    // The size stays a power of two because slots are picked with a mask. For 20 expected points
    // it grows from 16 to 64, the first such size that is at least 40.
    std::size_t size = 16;
    while (size < expected * 2) size *= 2;
    slots.assign(size, Slot{});
    next.clear();
}

int32_t RailNavigationGrid::SpatialHash::CellOf(double coordinate) const {
    // Cells are centred on multiples of their size, so that points on a plane or a lattice lie
    // mid-cell; far-out coordinates share the outermost cells.
    const double cell = std::floor(coordinate / cellSize + 0.5);
    return static_cast<int32_t>(std::clamp(cell, -2147483647.0, 2147483647.0));
}

uint32_t RailNavigationGrid::SpatialHash::Head(const CellKey& key) const {
    const std::size_t mask = slots.size() - 1;
    // Linear probing: a key lies somewhere between its home slot and the next empty one, so an
    // empty slot proves it absent. The loop ends because Insert keeps at least half of the slots
    // empty, and nothing is ever removed singly.
    for (std::size_t i = Hash(key) & mask;; i = (i + 1) & mask) {
        const Slot& slot = slots[i];
        if (slot.head == kNone) return kNone;
        if (slot.key == key) return slot.head;
    }
}

void RailNavigationGrid::SpatialHash::Insert(Vector3 p, uint32_t id) {
    // The link table is indexed by id, so it grows even for a point that is then left out.
    if (next.size() <= id) next.resize(id + 1, kNone);
    if (!Finite(p)) return; // a point that is nowhere meets nothing
    if (next.size() * 2 > slots.size()) { // keep the table at most half full
        std::vector<Slot> old(slots.size() * 2, Slot{});
        old.swap(slots);
        const std::size_t mask = slots.size() - 1;
        for (const Slot& slot : old) {
            if (slot.head == kNone) continue;
            std::size_t i = Hash(slot.key) & mask;
            while (slots[i].head != kNone) i = (i + 1) & mask;
            // Only the cell heads move. The chains behind them link ids and not slots, so they
            // stay valid when the table grows.
            slots[i] = slot;
        }
    }
    const CellKey key{CellOf(p.x), CellOf(p.y), CellOf(p.z)};
    const std::size_t mask = slots.size() - 1;
    std::size_t i = Hash(key) & mask;
    while (slots[i].head != kNone && !(slots[i].key == key)) i = (i + 1) & mask;
    // The new point becomes the head of its cell and links to the previous head; in an empty cell
    // its link stays kNone and ends the chain. Chains therefore run from newest to oldest, and
    // callers that need the lowest id or rail order must see to that themselves.
    if (slots[i].head != kNone) next[id] = slots[i].head;
    slots[i] = {key, id};
}

// Hands over every point in the cells the query touches, including points beyond the tolerance, so
// callers must test the distance. Each id comes once, as a point is stored in one cell.
template <class Fn> void RailNavigationGrid::SpatialHash::ForEachNear(Vector3 p, Fn&& fn) const {
    if (!Finite(p)) return;
    // Cells are four reaches wide: the query spans one or two per axis.
    auto range = [&](float c, int32_t& lo, int32_t& hi) {
        lo = CellOf(static_cast<double>(c) - reach);
        hi = CellOf(static_cast<double>(c) + reach);
    };
    int32_t x0, x1, y0, y1, z0, z1;
    range(p.x, x0, x1);
    range(p.y, y0, y1);
    range(p.z, z0, z1);
    for (int32_t x = x0; x <= x1; ++x)
        for (int32_t y = y0; y <= y1; ++y)
            for (int32_t z = z0; z <= z1; ++z)
                for (uint32_t id = Head({x, y, z}); id != kNone; id = next[id]) fn(id);
}

// --- Building.

void RailNavigationGrid::Awake() { Init(); }

uint32_t RailNavigationGrid::RailIndex(const Rail& rail) {
    // A rail gets the next free index when first seen and keeps it for the grid's life. The four
    // tables below grow in step, so one index is valid in all of them; a new table per rail must
    // be extended here too.
    auto [it, inserted] = _railIndexById.try_emplace(rail.instanceId(), static_cast<uint32_t>(_railByIndex.size()));
    if (inserted) {
        _railByIndex.emplace_back(const_cast<Rail*>(&rail));
        _railNodesForward.push_back(kNone);
        _railNodesBackwards.push_back(kNone);
        _agentsByRail.emplace_back();
    }
    return it->second;
}

uint32_t RailNavigationGrid::FindRailIndex(const Rail& rail) const {
    auto it = _railIndexById.find(rail.instanceId());
    return it == _railIndexById.end() ? kNone : it->second;
}

// Rebuilds nodes and links but keeps rail indices and agent registrations, so vehicles under way
// stay visible to each other. All rail ends are collected and hashed before the first node is
// made, because a node gathers every rail that meets there at the moment it is created.
void RailNavigationGrid::Init() {
    _railNodes.clear();
    // The inputs of node n lie in _nodeInputs from _nodeInputStart[n] up to, not including,
    // _nodeInputStart[n + 1]. Two nodes with 2 and 1 inputs give the starts 0, 2, 3, hence the
    // leading 0.
    _nodeInputStart.assign(1, 0u);
    _nodeInputs.clear();
    std::fill(_railNodesForward.begin(), _railNodesForward.end(), kNone);
    std::fill(_railNodesBackwards.begin(), _railNodesBackwards.end(), kNone);
    // Nodes carry the number of their build, so one that an agent has kept from before can be told
    // from the present ones, whose indices may mean other nodes.
    ++_build;
    _treeDirty = true;
    if (autoDetectRails) {
        rails.clear();
        for (Rail* rail : GetComponentsInChildren<Rail>()) rails.emplace_back(rail);
    }
    for (const Handle<Rail>& rail : rails)
        if (Rail* r = rail.get()) r->RecreateBezierCurves();

    const std::size_t count = rails.size();
    _starts.assign(count, Vector3::zero());
    _ends.assign(count, Vector3::zero());
    _railsIndex.assign(count, kNone);
    const bool joins = tolerance > 0.0f; // with no tolerance nothing is near anything
    // Nodes are put into their hash even when nothing joins, and the cell arithmetic divides by a
    // size derived from this value, so it must not be 0.
    const double reach = joins ? static_cast<double>(tolerance) : 1.0;
    _startHash.Reset(reach, count);
    _endHash.Reset(reach, count);
    _nodeHash.Reset(reach, count);
    for (std::size_t i = 0; i < count; ++i) {
        const Rail* rail = rails[i].get();
        // An empty handle keeps its place with index kNone, so that _starts, _ends and _railsIndex
        // stay aligned with rails.
        if (!rail) continue;
        _railsIndex[i] = RailIndex(*rail);
        // GetPosition takes the inversion into account, so an inverted rail starts at its last
        // point and the links follow the direction of travel. The curves must have been rebuilt by
        // now.
        _starts[i] = rail->GetPosition(0.0f);
        _ends[i] = rail->GetPosition(1.0f);
        if (!joins) continue;
        _startHash.Insert(_starts[i], static_cast<uint32_t>(i));
        _endHash.Insert(_ends[i], static_cast<uint32_t>(i));
    }
    // Node numbers follow the order of rails, start before end. That order matters, since lookups
    // settle ties in favour of the lower number.
    for (std::size_t i = 0; i < count; ++i) {
        if (_railsIndex[i] == kNone) continue;
        CreateNodeIfNotExists(_starts[i]);
        CreateNodeIfNotExists(_ends[i]);
    }
}

RailNode* RailNavigationGrid::GetRailNodeAtPosition(Vector3 position) const {
    if (!(tolerance > 0.0f)) return nullptr;
    uint32_t first = kNone;
    _nodeHash.ForEachNear(position, [&](uint32_t id) {
        // Cells hand over ids in no useful order, so the lowest one is kept explicitly: where
        // several nodes are within reach, the earliest made wins.
        if (id < first && Vector3::Distance(_railNodes[id]->Position, position) < tolerance) first = id;
    });
    return first == kNone ? nullptr : _railNodes[first].get();
}

void RailNavigationGrid::GetConnectedRails(Vector3 position, float pointOnRails, std::vector<uint32_t>& found) const {
    found.clear();
    if (!(tolerance > 0.0f)) return;
    const bool atEnd = pointOnRails >= 1.0f;
    const std::vector<Vector3>& points = atEnd ? _ends : _starts;
    (atEnd ? _endHash : _startHash).ForEachNear(position, [&](uint32_t i) {
        if (Vector3::Distance(points[i], position) < tolerance) found.push_back(i);
    });
    // Sorting restores the order of the rails list, which makes a node's inputs and outputs, and
    // so the routes, independent of the hash layout.
    std::sort(found.begin(), found.end());
}

// The first rail end that finds no node within the tolerance becomes a node at its exact position;
// later ends close to it join without moving it. Rails that end there become its inputs and rails
// that start there its outputs.
void RailNavigationGrid::CreateNodeIfNotExists(Vector3 position) {
    if (GetRailNodeAtPosition(position)) return;
    std::vector<Handle<Rail>> inputs, outputs;
    std::vector<uint32_t> inputIndices, outputIndices;
    GetConnectedRails(position, 1.0f, _connected);
    for (uint32_t i : _connected) {
        inputs.push_back(rails[i]);
        inputIndices.push_back(_railsIndex[i]);
    }
    GetConnectedRails(position, 0.0f, _connected);
    for (uint32_t i : _connected) {
        outputs.push_back(rails[i]);
        outputIndices.push_back(_railsIndex[i]);
    }
    auto node = std::make_shared<RailNode>(position, std::move(inputs), std::move(outputs));
    const auto id = static_cast<uint32_t>(_railNodes.size());
    // These stamps and the index lists let later searches go straight to the grid's tables without
    // looking rails up by id.
    node->_grid = this;
    node->_build = _build;
    node->_index = id;
    node->_inputIndices = std::move(inputIndices);
    node->_outputIndices = std::move(outputIndices);
    _railNodes.push_back(node);
    _nodeInputs.insert(_nodeInputs.end(), node->_inputIndices.begin(), node->_inputIndices.end());
    _nodeInputStart.push_back(static_cast<uint32_t>(_nodeInputs.size()));
    _nodeHash.Insert(position, id);
    _treeDirty = true;
    // Closeness does not carry over from end to end. With tolerance 0.5 and rail ends at 0, 0.4
    // and 0.8 along a line, the node at 0 takes the end at 0.4; the end at 0.8 makes a second node
    // that claims 0.4 as well, and this throws. A rail listed twice in rails trips the same test.
    for (std::size_t k = 0; k < node->_inputIndices.size(); ++k) {
        uint32_t& slot = _railNodesForward[node->_inputIndices[k]];
        if (slot != kNone)
            throw std::runtime_error("RailNavigationGrid: rail '" + node->Inputs[k]->name() +
                                     "' ends at two nodes; rail ends that meet must lie within the tolerance of each other");
        slot = id;
    }
    // The link from a rail back to its start node is what FindRouteRails follows from the
    // destination, so it has to be just as unambiguous.
    for (std::size_t k = 0; k < node->_outputIndices.size(); ++k) {
        uint32_t& slot = _railNodesBackwards[node->_outputIndices[k]];
        if (slot != kNone)
            throw std::runtime_error("RailNavigationGrid: rail '" + node->Outputs[k]->name() +
                                     "' starts at two nodes; rail ends that meet must lie within the tolerance of each other");
        slot = id;
    }
}

// --- Nearest node.

void RailNavigationGrid::BuildNearestTree() const {
    // Builds a k-d tree inside one array: the middle element of a range is its tree node, and the
    // halves on either side are its subtrees. It is built by the first nearest-node query after a
    // change, so making many nodes costs no repeated sorting.
    _tree.clear();
    for (uint32_t i = 0; i < _railNodes.size(); ++i)
        if (Finite(_railNodes[i]->Position)) _tree.push_back(i);
    _treeAxis.assign(_tree.size(), 0);
    // Ranges still to split; a work list keeps the build off the call stack.
    std::vector<std::pair<std::size_t, std::size_t>> ranges{{0, _tree.size()}};
    while (!ranges.empty()) {
        auto [lo, hi] = ranges.back();
        ranges.pop_back();
        if (hi - lo <= 1) continue;
        Vector3 min = _railNodes[_tree[lo]]->Position, max = min;
        for (std::size_t i = lo + 1; i < hi; ++i) {
            const Vector3 p = _railNodes[_tree[i]]->Position;
            min = {std::min(min.x, p.x), std::min(min.y, p.y), std::min(min.z, p.z)};
            max = {std::max(max.x, p.x), std::max(max.y, p.y), std::max(max.z, p.z)};
        }
        const Vector3 extent = max - min;
        // Splitting along the widest axis keeps the ranges compact, so that searches can skip
        // more. Extents of 10, 2 and 30 choose axis 2; equal extents choose the earlier axis.
        const int axis = extent.x >= extent.y && extent.x >= extent.z ? 0 : (extent.y >= extent.z ? 1 : 2);
        // NearestInTree computes the middle with the same formula. The tree's shape is stored
        // nowhere else, so the two must change together.
        const std::size_t mid = lo + (hi - lo) / 2;
        // Only the middle element gets its final place; the rest are merely divided around it.
        // Elements with an equal coordinate may land on either side, which the search allows for
        // by also crossing at exactly the best distance.
        std::nth_element(_tree.begin() + static_cast<std::ptrdiff_t>(lo), _tree.begin() + static_cast<std::ptrdiff_t>(mid),
                         _tree.begin() + static_cast<std::ptrdiff_t>(hi), [&](uint32_t a, uint32_t b) {
                             return Axis(_railNodes[a]->Position, axis) < Axis(_railNodes[b]->Position, axis);
                         });
        _treeAxis[mid] = static_cast<uint8_t>(axis);
        ranges.emplace_back(lo, mid);
        ranges.emplace_back(mid + 1, hi);
    }
    _treeDirty = false;
}

void RailNavigationGrid::NearestInTree(std::size_t lo, std::size_t hi, Vector3 position, uint32_t& best,
                                       float& bestDistance) const {
    // Depth is the tree's height, about log2 of the node count.
    if (lo >= hi) return;
    const std::size_t mid = lo + (hi - lo) / 2;
    const uint32_t id = _tree[mid];
    const Vector3 at = _railNodes[id]->Position;
    const float distance = Vector3::Distance(at, position);
    // At equal distance the lower node number wins, so the answer equals that of a plain scan in
    // creation order and does not depend on the tree's layout.
    if (distance < bestDistance || (distance == bestDistance && id < best)) {
        best = id;
        bestDistance = distance;
    }
    const int axis = _treeAxis[mid];
    const double offset = static_cast<double>(Axis(position, axis)) - static_cast<double>(Axis(at, axis));
    const bool lowFirst = offset < 0.0;
    // The side holding the position comes first, as it tends to shrink the best distance early.
    // With the split at x = 10 and the position at x = 7, the low side is searched, and the high
    // side only if the best distance is still about 3 or more.
    if (lowFirst) NearestInTree(lo, mid, position, best, bestDistance);
    else NearestInTree(mid + 1, hi, position, best, bestDistance);
    // The other side can hold a node as near (an earlier one wins the tie) only within the best
    // distance of the split plane; the margin covers the rounding of the float distances.
    if (std::fabs(offset) <= static_cast<double>(bestDistance) * (1.0 + 1e-5) + 1e-18) {
        if (lowFirst) NearestInTree(mid + 1, hi, position, best, bestDistance);
        else NearestInTree(lo, mid, position, best, bestDistance);
    }
}

std::shared_ptr<RailNode> RailNavigationGrid::GetNearestRailNode(Vector3 position) const {
    if (_railNodes.empty()) return nullptr;
    if (_treeDirty) BuildNearestTree();
    uint32_t best = kNone;
    float bestDistance = std::numeric_limits<float>::infinity();
    NearestInTree(0, _tree.size(), position, best, bestDistance);
    // Nothing is found when no node has a finite position or when the given position is not a
    // number, since no distance then compares as smaller.
    return best == kNone ? nullptr : _railNodes[best];
}

// --- Routes and the next rail.

RouteRails RailNavigationGrid::GetRouteRails(const RailNode* sourceNode, const RailNode* destinationNode) {
    RouteRails route;
    route._grid = this;
    FindRouteRails(sourceNode, destinationNode, route);
    return route;
}

// Walks the network backwards from the destination, from each rail to the inputs of its start
// node, and ranks rails in the order it meets them. The route therefore holds every rail that
// leads to the destination without passing the source, not one path, and a low rank does not mean
// a short way. Null or equal nodes leave it empty.
void RailNavigationGrid::FindRouteRails(const RailNode* source, const RailNode* destination, RouteRails& route) {
    if (!destination || destination == source) return;
    // A rail counts as visited when its mark equals the number of this search, so the marks need
    // no clearing between searches.
    if (++_search == 0) { // the marks wrapped round: clear them once
        std::fill(_visited.begin(), _visited.end(), 0u);
        _search = 1;
    }
    // The destination's inputs in this grid's indices (a node of another build or grid is looked
    // up by its rails). A source of another build or grid is none of the nodes walked.
    std::vector<uint32_t> foreignInputs;
    const uint32_t* first = nullptr;
    const uint32_t* last = nullptr;
    if (OwnsNode(*destination)) {
        first = _nodeInputs.data() + _nodeInputStart[destination->_index];
        last = _nodeInputs.data() + _nodeInputStart[destination->_index + 1];
    } else {
        for (const Handle<Rail>& rail : destination->Inputs)
            if (const Rail* r = rail.get()) foreignInputs.push_back(RailIndex(*r));
        first = foreignInputs.data();
        last = first + foreignInputs.size();
    }
    const uint32_t sourceIndex = source && OwnsNode(*source) ? source->_index : kNone;
    // This must follow the lookup above, which may give new rails an index. New marks start at 0,
    // a number no search uses.
    _visited.resize(_railByIndex.size(), 0u);
    route._rank.assign(_railByIndex.size(), RouteRails::kNotOnRoute);

    // One frame per node being expanded: the inputs still to look at.
    struct Frame {
        const uint32_t* next;
        const uint32_t* end;
    };
    // An explicit stack makes the walk depth-first without deep recursion. If the destination has
    // inputs A and B, and C leads into A, the ranks are A 0, C 1, B 2.
    std::vector<Frame> stack{{first, last}};
    while (!stack.empty()) {
        Frame& frame = stack.back();
        if (frame.next == frame.end) {
            stack.pop_back();
            continue;
        }
        // The frame is advanced before anything is pushed, because push_back may move the frames
        // and leave this reference dangling.
        const uint32_t rail = *frame.next++;
        // Skipping visited rails ends the walk in networks with loops and keeps each rail's first
        // rank.
        if (_visited[rail] == _search) continue;
        _visited[rail] = _search;
        route._rank[rail] = static_cast<uint32_t>(route._order.size());
        route._order.push_back(rail);
        const uint32_t start = _railNodesBackwards[rail];
        // A rail that leaves the source has already been ranked, as the agent must be able to take
        // it; only the walk beyond the source stops here.
        if (start == kNone || start == sourceIndex) continue;
        stack.push_back({_nodeInputs.data() + _nodeInputStart[start], _nodeInputs.data() + _nodeInputStart[start + 1]});
    }
}

bool RailNavigationGrid::IsRailBusy(uint32_t railIndex) const {
    return railIndex < _agentsByRail.size() && !_agentsByRail[railIndex].empty();
}

// Picks the first free rail in route order among the node's outputs. With rank 4 occupied and rank
// 7 free it takes 7; with both occupied it takes 4, and the agent queues there. The result is
// false, with a null rail, at the destination or where no output is on the route.
bool RailNavigationGrid::TryToGetNextRail(const RailNode* sourceNode, const RailNode* destinationNode,
                                          const RouteRails& routeRails, Rail*& nextRail, bool& endOfTrackReached) const {
    nextRail = nullptr;
    endOfTrackReached = true;
    if (!sourceNode || sourceNode == destinationNode || sourceNode->Outputs.empty()) return false;
    // The outputs that are on the route, in route order, each once.
    struct Candidate {
        uint32_t rank;
        Rail* rail;
        uint32_t index;
    };
    std::vector<Candidate> candidates;
    for (const Handle<Rail>& output : sourceNode->Outputs) {
        Rail* rail = output.get();
        if (!rail) continue;
        const uint32_t rank = routeRails.RankOf(*rail);
        if (rank != RouteRails::kNotOnRoute) candidates.push_back({rank, rail, FindRailIndex(*rail)});
    }
    if (candidates.empty()) return false;
    std::sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) { return a.rank < b.rank; });
    Rail* chosen = candidates.front().rail;
    for (const Candidate& c : candidates)
        if (c.index == kNone || !IsRailBusy(c.index)) {
            chosen = c.rail;
            break;
        }
    nextRail = chosen;
    endOfTrackReached = false;
    return true;
}

std::shared_ptr<RailNode> RailNavigationGrid::GetNodeAtEndOfRail(const Rail& rail) const {
    const uint32_t index = FindRailIndex(rail);
    if (index == kNone || _railNodesForward[index] == kNone) return nullptr;
    return _railNodes[_railNodesForward[index]];
}

// --- Registrations and obstacles.

void RailNavigationGrid::RegisterOnRail(Rail& rail, RailNavigationAgent& agent) {
    // The list keeps a plain pointer, so the agent has to unregister before it is destroyed, as
    // its OnDestroy does. Entering a rail twice adds two entries.
    _agentsByRail[RailIndex(rail)].push_back(&agent);
}

void RailNavigationGrid::UnregisterFromRail(const Rail& rail, const RailNavigationAgent& agent) {
    const uint32_t index = FindRailIndex(rail);
    if (index == kNone) return;
    std::vector<RailNavigationAgent*>& list = _agentsByRail[index];
    auto it = std::find(list.begin(), list.end(), &agent);
    // Removes a single entry, matching one registration, and ignores an agent that is not listed.
    if (it != list.end()) list.erase(it);
}

const std::vector<RailNavigationAgent*>& RailNavigationGrid::AgentsOnRail(const Rail& rail) const {
    const uint32_t index = FindRailIndex(rail);
    // The reference must not be kept: giving a new rail its index can move all the lists.
    return index == kNone ? kNoAgents : _agentsByRail[index];
}

// An agent is an obstacle when it lies within the range of t, closer to the probe than the radius,
// and less than the angle off the asking agent's forward axis. The asking agent is left out, since
// it is registered on its own rail.
bool RailNavigationGrid::ObstacleOnRailList(const RailNavigationAgent& agent, float minT, float maxT, Vector3 probePosition,
                                            float radius, float angle, const std::vector<RailNavigationAgent*>& list) {
    const Vector3 forward = agent.transform().forward();
    for (const RailNavigationAgent* other : list) {
        if (other == &agent) continue;
        const RailPointController* controller = other->controller();
        if (!controller) continue;
        const float t = controller->CurrentT();
        if (!(minT <= t && t <= maxT)) continue;
        const Vector3 position = other->transform().position();
        if (!(Vector3::Distance(position, probePosition) < radius)) continue;
        const Vector3 toOther = position - probePosition;
        const float lengths = forward.magnitude() * toOther.magnitude();
        float degrees = 0.0f;
        // With forward (0, 0, 1), an offset of (1, 0, 1) gives 45 degrees and (1, 0, -1) gives
        // 135, so a limit of 90 stops only for the first. An agent exactly at the probe keeps 0
        // degrees and counts as in front. The clamp guards acos against a quotient that rounding
        // has pushed past 1.
        if (!(lengths < 1e-15f)) degrees = std::acos(std::clamp(Vector3::Dot(forward, toOther) / lengths, -1.0f, 1.0f)) * 57.29578f;
        if (degrees < angle) return true;
    }
    return false;
}

bool RailNavigationGrid::IsObstacleOnRail(const Rail& rail, const RailNavigationAgent& agent, float minT, Vector3 probePosition,
                                          float radius, float angle) const {
    const uint32_t index = FindRailIndex(rail);
    if (index == kNone || _agentsByRail[index].empty()) return false;
    return ObstacleOnRailList(agent, minT, 1.0f, probePosition, radius, angle, _agentsByRail[index]);
}

// Looks at the last stretch of each rail that enters the node and the first stretch of each rail
// that leaves it. With a threshold of 3 and rails 12 units long these are t from 0.75 to 1 and
// from 0 to 0.25; a rail shorter than the threshold is covered whole.
bool RailNavigationGrid::IsObstacleNearNode(const RailNode& node, const RailNavigationAgent& agent, float thresholdDistance,
                                            Vector3 probePosition, float radius, float radiusOut, float angle) const {
    const bool owned = node._grid == this; // rail indices are kept across builds
    auto listOf = [&](const std::vector<Handle<Rail>>& ends, const std::vector<uint32_t>& indices, std::size_t k) {
        // A node made by this grid carries its rail indices; for another grid's node the rails are
        // looked up, and unknown ones yield the shared empty list.
        const uint32_t index = owned ? indices[k] : (ends[k] ? FindRailIndex(*ends[k]) : kNone);
        return index == kNone ? &kNoAgents : &_agentsByRail[index];
    };
    for (std::size_t k = 0; k < node.Inputs.size(); ++k) {
        const std::vector<RailNavigationAgent*>* list = listOf(node.Inputs, node._inputIndices, k);
        const Rail* rail = node.Inputs[k].get();
        if (list->empty() || !rail) continue;
        if (ObstacleOnRailList(agent, 1.0f - Fraction(thresholdDistance, *rail), 1.0f, probePosition, radius, angle, *list))
            return true;
    }
    for (std::size_t k = 0; k < node.Outputs.size(); ++k) {
        const std::vector<RailNavigationAgent*>* list = listOf(node.Outputs, node._outputIndices, k);
        const Rail* rail = node.Outputs[k].get();
        if (list->empty() || !rail) continue;
        if (ObstacleOnRailList(agent, 0.0f, Fraction(thresholdDistance, *rail), probePosition, radiusOut, angle, *list))
            return true;
    }
    return false;
}

} // namespace Tessera::RailSystem
