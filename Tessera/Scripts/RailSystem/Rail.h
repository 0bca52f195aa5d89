// Rail: one directed track, a chain of cubic Bezier curves through the RailPoints of its object
// and its active descendants (hierarchy order), queried by the fraction t (0..1) of the whole
// rail's length.
//
// Curves are built in world space when the component is created (unless already built) and by
// RecreateBezierCurves; moving the points afterwards changes nothing until the next rebuild. An
// inverted rail mirrors t only: tangents and rotations keep the rail's own direction (first point
// towards last), as a vehicle reversing keeps facing forward. Equal steps of t cover equal lengths
// (within the chord approximation of the arc-length tables).
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/Math/Quaternion.h"
#include "Engine/Math/Vector3.h"
#include "Tessera/Scripts/Math/CubicBezier.h"
#include "Tessera/Scripts/RailSystem/RailMotionType.h"
#include "Tessera/Scripts/RailSystem/RailPoint.h"

namespace Tessera::RailSystem {

class Rail : public Engine::Behaviour {
public:
    RailMotionType railMotionType = RailMotionType::Bezier;
    int32_t quality = 10;  // arc-length table steps per curve, >= 1
    bool inverted = false; // t runs from the last point to the first

    bool IsInverted() const { return inverted; }
    int32_t SegmentCount() const { return _segmentCount; }
    // The rail's length in world units; 0 while it is not built.
    float CurveLength() const { return _totalLength; }

    // Collects the points again and rebuilds curves and length maps. With fewer than two active
    // points nothing changes. Throws std::invalid_argument for a quality below 1.
    void RecreateBezierCurves();
    void SetInverted(bool invert) { inverted = invert; }
    // Moves the rail's object to world height y, keeping x and z; built curves stay as they are.
    void SetY(float y);

    // World position, derivative (not normalised) and orientation (world up as up) at rail
    // fraction t in 0..1. A Linear rail answers the origin and the identity; an unbuilt rail the
    // origin. Throws std::out_of_range for t below 0.
    [[nodiscard]] Engine::Vector3 GetPosition(float t) const;
    [[nodiscard]] Engine::Vector3 GetTangent(float t) const;
    [[nodiscard]] Engine::Quaternion GetRotation(float t) const;

    // The points found by the last build.
    const std::vector<Engine::Handle<RailPoint>>& railPoints() const { return _railPoints; }
    // Cumulative length and normalised length at each point; entry 0 is 0.
    const std::vector<float>& pointLengthMap() const { return _pointLengthMap; }
    const std::vector<float>& pointNormalizedMap() const { return _pointNormalizedMap; }
    bool curvesCreated() const { return _curvesCreated; }

protected:
    void Awake() override;

private:
    // The curve holding rail fraction t and the fraction of that curve's length.
    [[nodiscard]] const Math::CubicBezier& GetBezierSegment(float t, float& segmentT) const;
    [[nodiscard]] std::array<Engine::Vector3, 4> GetBezierPoints(int segment) const;

    std::vector<Engine::Handle<RailPoint>> _railPoints;
    std::vector<Math::CubicBezier> _curves;
    std::vector<float> _pointLengthMap;
    std::vector<float> _pointNormalizedMap;
    int32_t _segmentCount = 0;
    float _totalLength = 0.0f;
    bool _curvesCreated = false;
};

} // namespace Tessera::RailSystem
