// Cubic Bezier curves: length-true placement, the arc-length table's search, the zero curve.
#include "Tessera/Scripts/Math/CubicBezier.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <vector>

namespace {

using Engine::Quaternion;
using Engine::Vector3;
using Tessera::Math::CubicBezier;

// Compares the real functions of CubicBezier, whose t is a fraction of the curve's length, with
// curves whose answers can be worked out by hand. A real t is found in the arc-length table, first
// by BinarySearch for the interval and then by placement within it, while PointOnCurve takes the
// raw parameter and serves as contrast. The remaining cases cover the edges of that lookup: a flat
// table, a t outside 0 to 1, and copies of a curve.
void ExpectNear(Vector3 got, Vector3 want, float tolerance = 1e-4f) {
    EXPECT_NEAR(got.x, want.x, tolerance);
    EXPECT_NEAR(got.y, want.y, tolerance);
    EXPECT_NEAR(got.z, want.z, tolerance);
}

TEST(CubicBezier, AStraightCurveIsPlacedByLengthAndEndsAtItsControlPoints) {
    // Control points at even thirds make x = 10t, so raw and real t agree here and the expected
    // points are exact.
    const CubicBezier curve({0, 0, 0}, {10.0f / 3, 0, 0}, {20.0f / 3, 0, 0}, {10, 0, 0}, 10);
    EXPECT_NEAR(curve.Length(), 10.0f, 1e-4f);
    ExpectNear(CubicBezier::RealPointOnCurve(curve, 0.0f), {0, 0, 0});
    ExpectNear(CubicBezier::RealPointOnCurve(curve, 0.5f), {5, 0, 0});
    ExpectNear(CubicBezier::RealPointOnCurve(curve, 1.0f), {10, 0, 0});
    // The tangent is not normalised: three times the step of 10/3 between control points gives 10
    // along the whole line.
    ExpectNear(CubicBezier::RealTangentOnCurve(curve, 0.3f), {10, 0, 0});
    EXPECT_EQ(CubicBezier::RealRotationOnCurve(curve, 0.3f), Quaternion::Euler(0, 90, 0));
}

TEST(CubicBezier, ZeroTangentsStillGiveEvenlySpacedPointsForEvenlySpacedRealT) {
    // a = b and c = d: the raw parametrisation crawls at both ends, the real one does not.
    const CubicBezier curve({0, 0, 0}, {0, 0, 0}, {30, 0, 0}, {30, 0, 0}, 40);
    float previous = 0.0f;
    for (int i = 1; i <= 10; ++i) {
        const float x = CubicBezier::RealPointOnCurve(curve, static_cast<float>(i) / 10.0f).x;
        // A tenth of the length of 30 is 3; the tolerance leaves room for interpolating between
        // table samples.
        EXPECT_NEAR(x - previous, 3.0f, 0.05f) << "step " << i;
        previous = x;
    }
    // Here x = 30(3t² − 2t³), which is 0.84 at t = 0.1, whereas the real point lies at 3.
    EXPECT_LT(CubicBezier::PointOnCurve(curve, 0.1f).x, 1.0f) << "raw t is not uniform on this curve";
}

TEST(CubicBezier, ACurvedCurveIsLengthTrueAlongItsChords) {
    // A quarter-circle-like arc: equal real-t steps cover equal chord lengths.
    const CubicBezier curve({0, 0, 0}, {0, 0, 5.5f}, {4.5f, 0, 10}, {10, 0, 10}, 64);
    std::vector<Vector3> points;
    // The arc is about 15.7 long, so each eighth is about 1.96. A chord is slightly shorter than
    // its arc, by far less than the 0.02 allowed.
    for (int i = 0; i <= 8; ++i) points.push_back(CubicBezier::RealPointOnCurve(curve, static_cast<float>(i) / 8.0f));
    for (std::size_t i = 1; i < points.size(); ++i)
        EXPECT_NEAR(Vector3::Distance(points[i - 1], points[i]), curve.Length() / 8.0f, 0.02f) << "step " << i;
    const Vector3 tangent = CubicBezier::RealTangentOnCurve(curve, 0.0f);
    EXPECT_NEAR(tangent.normalized().z, 1.0f, 1e-5f) << "the curve leaves a towards b";
}

TEST(CubicBezier, ZeroHasNoLengthAndAnswersTheOriginEverywhere) {
    const CubicBezier zero = CubicBezier::Zero();
    EXPECT_EQ(zero.Length(), 0.0f);
    EXPECT_EQ(zero.arcMap().size(), 3u);
    for (float t : {0.0f, 0.4f, 1.0f}) {
        SCOPED_TRACE(t);
        // No length means no fraction to look up and no direction to face, so the answers must be
        // fixed values rather than NaN.
        EXPECT_EQ(CubicBezier::RealPointOnCurve(zero, t), Vector3::zero());
        EXPECT_EQ(CubicBezier::RealTangentOnCurve(zero, t), Vector3::zero());
        EXPECT_EQ(CubicBezier::RealRotationOnCurve(zero, t), Quaternion::identity());
    }
}

TEST(CubicBezier, BinarySearchFindsTheIntervalOfAFractionOfTheTable) {
    const std::vector<float> map{0, 1, 3, 6};
    struct Case {
        float t;
        int want;
    };
    // The fraction is taken of the last entry: 0.25 × 6 = 1.5 lies between 1 and 3, which is
    // interval 1. A hit on a sample belongs to the interval it starts, except that the end and
    // anything beyond stay in the last interval, 2. Below the first entry the answer is −1.
    const Case cases[] = {{0.0f, 0}, {0.25f, 1}, {0.5f, 2}, {1.0f, 2}, {1.5f, 2}, {0.1f, 0}, {-0.1f, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t);
        EXPECT_EQ(CubicBezier::BinarySearch(map, c.t), c.want);
    }
    const std::vector<float> flat{0, 0, 0};
    // 0.7 × 0 = 0 equals every entry, and the first interval is the answer.
    EXPECT_EQ(CubicBezier::BinarySearch(flat, 0.7f), 0);
}

TEST(CubicBezier, RealTWithinASnapOfASampleLandsOnItAndBeyondOneIsExtrapolated) {
    const CubicBezier curve({0, 0, 0}, {10.0f / 3, 0, 0}, {20.0f / 3, 0, 0}, {10, 0, 0}, 10);
    // Samples lie 1 unit apart; 0.005 units past the sample at x = 3 snaps to it.
    EXPECT_NEAR(CubicBezier::RealPointOnCurve(curve, 0.3005f).x, 3.0f, 1e-4f);
    // 0.02 units past the sample is too far to snap, so the point is interpolated.
    EXPECT_NEAR(CubicBezier::RealPointOnCurve(curve, 0.302f).x, 3.02f, 1e-3f);
    EXPECT_GT(CubicBezier::RealPointOnCurve(curve, 1.1f).x, 10.5f);
}

TEST(CubicBezier, RejectsAQualityBelowOneAndARealTBelowZero) {
    EXPECT_THROW(CubicBezier({0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, 0), std::invalid_argument);
    const CubicBezier curve({0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, 4);
    // A negative t lies before the first sample, where there is no interval to place it in.
    EXPECT_THROW((void)CubicBezier::RealPointOnCurve(curve, -0.5f), std::out_of_range);
}

TEST(CubicBezier, CopiesShareTheirTable) {
    const CubicBezier curve({0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, 4);
    const CubicBezier copy = curve;
    // Equal addresses, not just equal contents, show that copying a curve does not duplicate the
    // table.
    EXPECT_EQ(copy.arcMap().data(), curve.arcMap().data());
}

} // namespace
