// HierarchyVersion: a count raised by every change of where objects stand in a hierarchy (a
// parent's children, a scene's roots, an object's components), so that what remembers places
// (the draw order) confirms them only in a frame after one.
#pragma once

#include <atomic>
#include <cstdint>

namespace Engine {

class HierarchyVersion {
public:
    // Shared by every runtime of the process: a change in one makes the others check once more,
    // never less. Each runtime's changes are made on its own thread, so it sees its own raises.
    [[nodiscard]] static uint64_t Current() { return _value.load(std::memory_order_relaxed); }
    static void Raise() { _value.fetch_add(1, std::memory_order_relaxed); }

private:
    static inline std::atomic<uint64_t> _value{1};
};

} // namespace Engine
