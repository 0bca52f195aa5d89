// Cubic Bezier curves with arc-length placement.
#include "Tessera/Scripts/Math/CubicBezier.h"

#include <stdexcept>

namespace Tessera::Math {

using Engine::Quaternion;
using Engine::Vector3;

// Samples a cubic curve into a table of running chord lengths and places points by distance
// travelled. The constructor turns the control points into polynomial coefficients, then evaluates
// them to fill the table. The Real queries pass through RawT, which uses BinarySearch to turn a
// length fraction into the polynomial parameter, and then call their plain counterparts.
CubicBezier::Coefficients CubicBezier::CalcRates(float a, float b, float c, float d) {
    // Control values 0, 0, 1, 1 give -2, 3, 0, 0, so t = 0.5 yields -0.25 + 0.75 = 0.5.
    return {3.0f * b - 3.0f * c + d - a, 3.0f * a - 6.0f * b + 3.0f * c, 3.0f * b - 3.0f * a, a};
}

CubicBezier::CubicBezier(Vector3 a, Vector3 b, Vector3 c, Vector3 d, int32_t q)
    : _cX(CalcRates(a.x, b.x, c.x, d.x)), _cY(CalcRates(a.y, b.y, c.y, d.y)), _cZ(CalcRates(a.z, b.z, c.z, d.z)), _q(q) {
    if (q < 1) throw std::invalid_argument("CubicBezier needs a quality of at least 1");
    // Entry 0 stays 0, as the search expects; entry i becomes the length up to raw t = i / q.
    auto map = std::make_shared<std::vector<float>>(static_cast<std::size_t>(q) + 1, 0.0f);
    const float step = 1.0f / static_cast<float>(q);
    Vector3 prev = PointOnCurve(*this, 0.0f);
    float sum = 0.0f;
    for (int32_t i = 1; i <= q; ++i) {
        const Vector3 p = PointOnCurve(*this, step * static_cast<float>(i));
        sum += Vector3::Distance(prev, p);
        (*map)[static_cast<std::size_t>(i)] = sum;
        prev = p;
    }
    _arcMap = std::move(map);
}

CubicBezier CubicBezier::Zero() { return CubicBezier(Vector3::zero(), Vector3::zero(), Vector3::zero(), Vector3::zero(), 2); }

Vector3 CubicBezier::PointOnCurve(const CubicBezier& curve, float t) { return {curve.X(t), curve.Y(t), curve.Z(t)}; }

Vector3 CubicBezier::TangentOnCurve(const CubicBezier& curve, float t) { return {curve.Tx(t), curve.Ty(t), curve.Tz(t)}; }

Vector3 CubicBezier::RealPointOnCurve(const CubicBezier& curve, float realT) { return PointOnCurve(curve, curve.RawT(realT)); }

Vector3 CubicBezier::RealTangentOnCurve(const CubicBezier& curve, float realT) {
    return TangentOnCurve(curve, curve.RawT(realT));
}

Quaternion CubicBezier::RotationOnCurve(const CubicBezier& curve, float t) {
    return Quaternion::LookRotation(TangentOnCurve(curve, t), Vector3::up());
}

Quaternion CubicBezier::RealRotationOnCurve(const CubicBezier& curve, float realT) {
    return RotationOnCurve(curve, curve.RawT(realT));
}

int CubicBezier::BinarySearch(std::span<const float> map, float t) {
    const int last = static_cast<int>(map.size()) - 1;
    const float target = map[static_cast<std::size_t>(last)] * t;
    int lo = 0, hi = last, mid = 0;
    while (hi > lo) {
        mid = lo + (hi - lo) / 2;
        if (map[static_cast<std::size_t>(mid)] < target) lo = mid + 1;
        else hi = mid;
    }
    // With two or more entries mid stays below last, so RawT can read map[i + 1]. The loop can
    // stop one entry too far: in 0, 1, 2, 3 with target 1.5 mid ends at 2, and 2 > 1.5 steps back
    // to 1.
    return map[static_cast<std::size_t>(mid)] > target ? mid - 1 : mid;
}

float CubicBezier::RawT(float realT) const {
    const std::vector<float>& map = *_arcMap;
    const int i = BinarySearch(map, realT);
    if (i < 0) throw std::out_of_range("CubicBezier: a real t below 0 has no place on the curve");
    const auto at = static_cast<std::size_t>(i);
    const float d = map[static_cast<std::size_t>(_q)] * realT - map[at];
    // Within 0.01 length units of a sample: that sample (this also keeps a zero-length interval
    // from being divided by).
    if (d < 0.01f) return static_cast<float>(i) / static_cast<float>(_q);
    // Table 0, 2, 5 with q = 2 and realT 0.6: the target 3 lies in interval 1, d is 1, and (1 / 3
    // + 1) / 2 gives about 0.667.
    return (d / (map[at + 1] - map[at]) + static_cast<float>(i)) / static_cast<float>(_q);
}

} // namespace Tessera::Math
