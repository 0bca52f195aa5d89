// CubicBezier: one cubic Bezier curve in world space with a sampled arc-length table, so that
// points can be placed by the fraction of the curve's length travelled ("real t") instead of by
// the polynomial parameter ("raw t").
//
// The table holds q + 1 cumulative chord lengths at raw t = 0, 1/q, ..., 1 (a polyline
// approximation; its last entry is taken as the curve's length). A real-t query costs one binary
// search over the table and one polynomial evaluation. The value is small (three coefficient
// quadruples, q and a shared reference to the immutable table) and is passed by copy.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "Engine/Math/Quaternion.h"
#include "Engine/Math/Vector3.h"

namespace Tessera::Math {

class CubicBezier {
public:
    // The power-basis coefficients of one axis: x cubic, y quadratic, z linear, w constant.
    struct Coefficients {
        float x = 0.0f;
        float y = 0.0f;
        float z = 0.0f;
        float w = 0.0f;
    };

    // The curve through a (raw t 0) and d (raw t 1), leaving a towards b and arriving at d from c,
    // with a table of q equal raw-t steps. Throws std::invalid_argument for q below 1.
    CubicBezier(Engine::Vector3 a, Engine::Vector3 b, Engine::Vector3 c, Engine::Vector3 d, int32_t q);

    // arcMap[q]: the summed chord lengths, in world units.
    [[nodiscard]] float Length() const { return (*_arcMap)[static_cast<std::size_t>(_q)]; }
    // All four control points at the origin, q = 2: length 0, every point the origin.
    [[nodiscard]] static CubicBezier Zero();

    [[nodiscard]] static Engine::Vector3 PointOnCurve(const CubicBezier& curve, float t);
    [[nodiscard]] static Engine::Vector3 RealPointOnCurve(const CubicBezier& curve, float realT);
    // The derivative at the raw t for realT, not normalised.
    [[nodiscard]] static Engine::Vector3 RealTangentOnCurve(const CubicBezier& curve, float realT);
    // Forward along the tangent, world up as up; a zero tangent gives the identity.
    [[nodiscard]] static Engine::Quaternion RotationOnCurve(const CubicBezier& curve, float t);
    [[nodiscard]] static Engine::Quaternion RealRotationOnCurve(const CubicBezier& curve, float realT);

    // The interval r of a non-decreasing table with map[0] = 0 such that
    // map[r] <= map[last] * t <= map[r + 1]: 0 for t = 0, last - 1 for t >= 1, -1 for t < 0.
    [[nodiscard]] static int BinarySearch(std::span<const float> map, float t);

    const Coefficients& cX() const { return _cX; }
    const Coefficients& cY() const { return _cY; }
    const Coefficients& cZ() const { return _cZ; }
    int32_t q() const { return _q; }
    std::span<const float> arcMap() const { return *_arcMap; }

private:
    // Raw t for a real t in 0..1 (above 1 the last interval is extrapolated). Throws
    // std::out_of_range for a negative real t, whose interval does not exist.
    [[nodiscard]] float RawT(float realT) const;
    [[nodiscard]] static Engine::Vector3 TangentOnCurve(const CubicBezier& curve, float t);
    [[nodiscard]] float X(float t) const { return V(_cX, t); }
    [[nodiscard]] float Y(float t) const { return V(_cY, t); }
    [[nodiscard]] float Z(float t) const { return V(_cZ, t); }
    [[nodiscard]] float Tx(float t) const { return Tangent(_cX, t); }
    [[nodiscard]] float Ty(float t) const { return Tangent(_cY, t); }
    [[nodiscard]] float Tz(float t) const { return Tangent(_cZ, t); }
    // The coefficients of one axis from its four control values, in curve order.
    [[nodiscard]] static Coefficients CalcRates(float a, float b, float c, float d);
    [[nodiscard]] static float V(const Coefficients& c, float t) { return c.x * t * t * t + c.y * t * t + c.z * t + c.w; }
    [[nodiscard]] static float Tangent(const Coefficients& c, float t) { return 3.0f * c.x * t * t + 2.0f * c.y * t + c.z; }

    Coefficients _cX, _cY, _cZ;
    int32_t _q;
    // Shared by copies; never written after construction.
    std::shared_ptr<const std::vector<float>> _arcMap;
};

} // namespace Tessera::Math
