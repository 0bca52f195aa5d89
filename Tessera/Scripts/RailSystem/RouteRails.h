// RouteRails: the rails that lead to a destination, in the order the route search found them,
// with a rank per rail so that membership and order are answered without scanning the list.
#pragma once

#include <cstdint>
#include <limits>
#include <vector>

#include "Engine/Core/Handle.h"

namespace Tessera::RailSystem {

class Rail;
class RailNavigationGrid;

class RouteRails {
public:
    static constexpr uint32_t kNotOnRoute = std::numeric_limits<uint32_t>::max();

    std::size_t size() const { return _order.size(); }
    bool empty() const { return _order.empty(); }
    // The rails in discovery order (a new list; destroyed rails read as empty handles).
    [[nodiscard]] std::vector<Engine::Handle<Rail>> Rails() const;
    [[nodiscard]] bool Contains(const Rail& rail) const { return RankOf(rail) != kNotOnRoute; }
    // The rail's place in the list, or kNotOnRoute.
    [[nodiscard]] uint32_t RankOf(const Rail& rail) const;

private:
    friend class RailNavigationGrid;

    Engine::Handle<RailNavigationGrid> _grid; // whose rail indices the lists below use
    std::vector<uint32_t> _order;             // rail indices in discovery order
    std::vector<uint32_t> _rank;              // by rail index; kNotOnRoute for rails not listed
};

} // namespace Tessera::RailSystem
