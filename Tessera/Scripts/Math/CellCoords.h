// Integer grid coordinates with grid (Manhattan) distance and wrap-around arithmetic.
#pragma once

#include <any>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace Tessera::Math {

// All operations are pure. Arithmetic wraps around as 32-bit two's complement does.
struct CellCoords {
    int32_t X = 0;
    int32_t Y = 0;

    constexpr CellCoords() = default;
    constexpr CellCoords(int32_t x, int32_t y) : X(x), Y(y) {}

    static constexpr CellCoords Zero() { return {}; }

    // |a.X − b.X| + |a.Y − b.Y|.
    static constexpr int32_t Distance(CellCoords a, CellCoords b) {
        return Add(Abs(Sub(a.X, b.X)), Abs(Sub(a.Y, b.Y)));
    }

    constexpr bool Equals(CellCoords other) const { return X == other.X && Y == other.Y; }
    // True only for a CellCoords with equal X and Y.
    bool Equals(const std::any& obj) const {
        const auto* other = std::any_cast<CellCoords>(&obj);
        return other && Equals(*other);
    }
    // Equal coordinates hash equally.
    std::size_t GetHashCode() const;
    // "(x: 3 y: -2)".
    std::string ToString() const;

    constexpr bool operator==(CellCoords other) const { return Equals(other); }
    constexpr bool operator!=(CellCoords other) const { return !Equals(other); }
    constexpr CellCoords operator+() const { return *this; }
    constexpr CellCoords operator-() const { return {Sub(0, X), Sub(0, Y)}; }
    // The same as unary minus.
    constexpr CellCoords operator!() const { return -*this; }
    constexpr CellCoords operator+(CellCoords b) const { return {Add(X, b.X), Add(Y, b.Y)}; }
    constexpr CellCoords operator-(CellCoords b) const { return {Sub(X, b.X), Sub(Y, b.Y)}; }

private:
    // Through unsigned arithmetic, where overflow is defined.
    static constexpr int32_t Add(int32_t a, int32_t b) {
        return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
    }
    static constexpr int32_t Sub(int32_t a, int32_t b) {
        return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
    }
    static constexpr int32_t Abs(int32_t a) { return a < 0 ? Sub(0, a) : a; }
};

} // namespace Tessera::Math

template <> struct std::hash<Tessera::Math::CellCoords> {
    std::size_t operator()(const Tessera::Math::CellCoords& c) const noexcept { return c.GetHashCode(); }
};
