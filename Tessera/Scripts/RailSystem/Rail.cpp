// Rails: chained Bezier curves through rail points.
#include "Tessera/Scripts/RailSystem/Rail.h"

#include <stdexcept>

#include "Engine/Core/Transform.h"

namespace Tessera::RailSystem {

using Engine::Quaternion;
using Engine::Transform;
using Engine::Vector3;
using Math::CubicBezier;

namespace {

// Joins child rail points with one cubic curve per neighbouring pair and answers position, tangent
// and rotation for a fraction of the whole rail's length. RecreateBezierCurves builds the curves
// and two maps of where each point lies, in length and as a fraction. The queries go through
// GetBezierSegment, which picks the curve and the fraction within it; until a build succeeds it
// hands out a shared zero curve.
const CubicBezier& ZeroCurve() {
    static const CubicBezier zero = CubicBezier::Zero();
    return zero;
}

} // namespace

void Rail::Awake() {
    if (!_curvesCreated) RecreateBezierCurves();
}

void Rail::SetY(float y) {
    Vector3 p = transform().position();
    p.y = y;
    transform().SetPosition(p);
}

std::array<Vector3, 4> Rail::GetBezierPoints(int segment) const {
    const Transform& from = _railPoints[static_cast<std::size_t>(segment)]->transform();
    const Transform& to = _railPoints[static_cast<std::size_t>(segment) + 1]->transform();
    const float fromLength = _railPoints[static_cast<std::size_t>(segment)]->BezierTangentLength;
    const float toLength = _railPoints[static_cast<std::size_t>(segment) + 1]->BezierTangentLength;
    // Both segments meeting at a point use its one forward direction, so with positive tangent
    // lengths they line up there. From z = 0 to z = 10, both facing +z, lengths 2 and 3 put the
    // inner control points at z = 2 and z = 7.
    return {from.position(), from.position() + from.forward() * fromLength, to.position() - to.forward() * toLength,
            to.position()};
}

void Rail::RecreateBezierCurves() {
    std::vector<Engine::Handle<RailPoint>> points;
    for (RailPoint* point : GetComponentsInChildren<RailPoint>()) points.emplace_back(point);
    // Stored before the loop below because GetBezierPoints reads _railPoints.
    _railPoints = points;
    if (points.size() < 2) return;
    if (quality < 1) throw std::invalid_argument("Rail '" + name() + "' needs a quality of at least 1");

    _segmentCount = static_cast<int32_t>(points.size()) - 1;
    std::vector<CubicBezier> curves;
    curves.reserve(static_cast<std::size_t>(_segmentCount));
    std::vector<float> lengths(points.size(), 0.0f);
    std::vector<float> normalized(points.size(), 0.0f);
    float total = 0.0f;
    for (int k = 0; k < _segmentCount; ++k) {
        const auto [a, b, c, d] = GetBezierPoints(k);
        curves.emplace_back(a, b, c, d, quality);
        total += curves.back().Length();
        lengths[static_cast<std::size_t>(k) + 1] = total;
    }
    // A rail of length 0 keeps its normalised map at 0 rather than 0 / 0.
    if (total > 0.0f)
        for (std::size_t k = 1; k < points.size(); ++k) normalized[k] = lengths[k] / total;
    // Replaced only once every segment is built; curve references handed out by GetBezierSegment
    // before this must not be used afterwards.
    _curves = std::move(curves);
    _pointLengthMap = std::move(lengths);
    _pointNormalizedMap = std::move(normalized);
    _totalLength = total;
    _curvesCreated = true;
}

const CubicBezier& Rail::GetBezierSegment(float t, float& segmentT) const {
    if (!_curvesCreated) {
        segmentT = 0.0f;
        return ZeroCurve();
    }
    // The search scales t by the total length itself, so it takes the length map with a fraction.
    // With segment lengths 2 and 6, t = 0.625 becomes 5 and lands in segment 1, where (0.625 -
    // 0.25) / 0.75 gives segmentT 0.5.
    const int k = CubicBezier::BinarySearch(_pointLengthMap, t);
    if (k < 0) throw std::out_of_range("Rail '" + name() + "': a position below 0 is not on the rail");
    const auto at = static_cast<std::size_t>(k);
    const float span = _pointNormalizedMap[at + 1] - _pointNormalizedMap[at];
    // A zero-length segment (coincident points) is entered at its start instead of at 0 / 0.
    segmentT = span > 0.0f ? (t - _pointNormalizedMap[at]) / span : 0.0f;
    return _curves[at];
}

Vector3 Rail::GetPosition(float t) const {
    if (railMotionType != RailMotionType::Bezier) return Vector3::zero();
    float segmentT = 0.0f;
    // Inverted, t = 0.25 reads the rail at 0.75, and a t above 1 turns negative, which
    // GetBezierSegment rejects on a rail with length.
    const CubicBezier& curve = GetBezierSegment(inverted ? 1.0f - t : t, segmentT);
    return CubicBezier::RealPointOnCurve(curve, segmentT);
}

Vector3 Rail::GetTangent(float t) const {
    if (railMotionType != RailMotionType::Bezier) return Vector3::zero();
    float segmentT = 0.0f;
    const CubicBezier& curve = GetBezierSegment(inverted ? 1.0f - t : t, segmentT);
    return CubicBezier::RealTangentOnCurve(curve, segmentT);
}

Quaternion Rail::GetRotation(float t) const {
    // Other motion types follow no curve and get the neutral rotation.
    if (railMotionType != RailMotionType::Bezier) return Quaternion::identity();
    float segmentT = 0.0f;
    const CubicBezier& curve = GetBezierSegment(inverted ? 1.0f - t : t, segmentT);
    return CubicBezier::RealRotationOnCurve(curve, segmentT);
}

} // namespace Tessera::RailSystem
