// RGBA colour with 8-bit channels, as colour pickers and materials store it.
#pragma once

#include <cmath>
#include <cstdint>

#include "Engine/Math/Color.h"

namespace Engine {

struct Color32 {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    uint8_t a = 0;

    constexpr Color32() = default;
    constexpr Color32(uint8_t r_, uint8_t g_, uint8_t b_, uint8_t a_) : r(r_), g(g_), b(b_), a(a_) {}

    // Each channel clamped to 0..1, times 255, rounded half to even.
    static Color32 From(Color c) { return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)}; }
    // Each channel divided by 255.
    constexpr Color ToColor() const { return Color::FromBytes(r, g, b, a); }

    constexpr bool operator==(const Color32&) const = default;

private:
    static uint8_t Channel(float v) {
        v = v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
        return static_cast<uint8_t>(std::nearbyint(v * 255.0f));
    }
};

} // namespace Engine
