// Object and metadata ids of a stream to positions: the ids that writers count up from 1 in a
// table, the rest (negative, or beyond the table's limit) in a map.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

namespace Engine::Nrbf {

class IdIndex {
public:
    // Ids from 0 below `limit` go to the table, which grows with the largest such id met; the
    // reader sets a limit in proportion to its input, so the table is too.
    void SetTableLimit(std::size_t limit) { _limit = limit; }

    // False, changing nothing, when the id is taken.
    [[nodiscard]] bool Add(int32_t id, uint32_t position) {
        if (!InTable(id)) return _others.emplace(id, position).second;
        const auto i = static_cast<std::size_t>(id);
        if (i >= _table.size()) _table.resize(std::min(_limit, std::max(i + 1, _table.size() * 2)));
        if (_table[i] != 0) return false;
        _table[i] = position + 1;
        return true;
    }

    // The id's position, if it has one.
    [[nodiscard]] std::optional<uint32_t> Find(int32_t id) const {
        if (!InTable(id)) {
            auto it = _others.find(id);
            if (it == _others.end()) return std::nullopt;
            return it->second;
        }
        const auto i = static_cast<std::size_t>(id);
        if (i >= _table.size() || _table[i] == 0) return std::nullopt;
        return _table[i] - 1;
    }

private:
    bool InTable(int32_t id) const { return id >= 0 && static_cast<std::size_t>(id) < _limit; }

    std::size_t _limit = 0;
    std::vector<uint32_t> _table; // position + 1; 0 for a free id
    std::unordered_map<int32_t, uint32_t> _others;
};

} // namespace Engine::Nrbf
