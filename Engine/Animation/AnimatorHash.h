// The animator's name hash: 32-bit FNV-1a of the name's bytes, the same in every build and run.
#pragma once

#include <cstdint>
#include <string_view>

namespace Engine {

constexpr int AnimatorNameHash(std::string_view name) {
    uint32_t hash = 2166136261u;
    for (char c : name) {
        hash ^= static_cast<uint8_t>(c);
        hash *= 16777619u;
    }
    return static_cast<int>(hash);
}

} // namespace Engine
