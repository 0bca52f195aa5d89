// Rails: length-true positions over chained curves, inversion, unbuilt and degenerate rails.
#include "Tessera/Scripts/RailSystem/Rail.h"

#include <gtest/gtest.h>

#include <cmath>

#include "Tessera/RailSystem/RailFixtures.h"

namespace {

using namespace RailFixtures;
using Engine::Quaternion;

// Compares component by component with non-fatal checks, so one failing call reports each axis
// that is off. The default tolerance suits points that should be hit almost exactly; interpolated
// places pass a wider one.
void ExpectNear(Vector3 got, Vector3 want, float tolerance = 1e-3f) {
    EXPECT_NEAR(got.x, want.x, tolerance);
    EXPECT_NEAR(got.y, want.y, tolerance);
    EXPECT_NEAR(got.z, want.z, tolerance);
}

class RailTest : public testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so objects made in one test don't reach the
    // next. The tests create objects through static calls that don't name this runtime.
    Engine::Runtime runtime;
};

TEST_F(RailTest, ThreeStraightPointsGiveLengthTruePositions) {
    Rail& rail = MakeRail({{0, 0, 0}, {10, 0, 0}, {30, 0, 0}});
    EXPECT_EQ(rail.SegmentCount(), 2);
    EXPECT_NEAR(rail.CurveLength(), 30.0f, 1e-3f);
    ASSERT_EQ(rail.pointNormalizedMap().size(), 3u);
    // The second point lies 10 along a rail of 30, so its place is 1/3. Sharing t evenly between
    // the two segments would give 1/2 instead.
    EXPECT_NEAR(rail.pointNormalizedMap()[1], 1.0f / 3.0f, 1e-5f);
    EXPECT_EQ(rail.pointNormalizedMap()[2], 1.0f);
    // Straight segments with tangent length 0 crawl at their ends in raw t; the table's linear
    // steps between samples keep the placement within a few hundredths.
    ExpectNear(rail.GetPosition(0.5f), {15, 0, 0}, 0.05f);
    ExpectNear(rail.GetPosition(0.25f), {7.5f, 0, 0}, 0.05f);
    // 0.9 of 30 is 27, which is 17 into the second segment of 20.
    ExpectNear(rail.GetPosition(0.9f), {27, 0, 0}, 0.1f);
    ExpectNear(rail.GetPosition(1.0f), {30, 0, 0});
    // A rotation of zero faces +z, so travel along +x is a yaw of 90 degrees.
    EXPECT_EQ(rail.GetRotation(0.5f), Quaternion::Euler(0, 90, 0));
}

TEST_F(RailTest, AnInvertedRailMirrorsTOnlyAndKeepsItsOwnDirection) {
    Rail& rail = MakeRail({{0, 0, 0}, {10, 0, 0}, {30, 0, 0}}, 2.0f);
    // Read before the inversion, because afterwards 0.8 names a different place. Inversion turns t
    // into 1 - t, so 0.2 must then give these same values.
    const Vector3 tangentAt08 = rail.GetTangent(0.8f);
    const Quaternion rotationAt08 = rail.GetRotation(0.8f);
    rail.SetInverted(true);
    EXPECT_TRUE(rail.IsInverted());
    ExpectNear(rail.GetPosition(0.0f), {30, 0, 0});
    ExpectNear(rail.GetPosition(1.0f), {0, 0, 0});
    ExpectNear(rail.GetTangent(0.2f), tangentAt08);
    EXPECT_GT(rail.GetTangent(0.2f).x, 0.0f) << "the tangent still points from the first point to the last";
    EXPECT_EQ(rail.GetRotation(0.2f), rotationAt08);
}

TEST_F(RailTest, TangentLengthsBendTheCurveThroughThePointsForwardAxes) {
    // A right-angle turn: the first point faces +z, the last +x.
    Engine::GameObject& go = Engine::GameObject::Create("Bend");
    // The chord is 10·√2, about 14.14, and a quarter circle of radius 10 is about 15.7 long. The
    // length limits of 14.2 and 16 below therefore accept a rounded turn but neither a straight
    // line nor a wide detour.
    const Vector3 at[] = {{0, 0, 0}, {10, 0, 10}};
    const float yaw[] = {0, 90};
    for (int i = 0; i < 2; ++i) {
        Engine::GameObject& p = Engine::GameObject::Create("p", &go.transform());
        p.transform().SetPositionAndRotation(at[i], Quaternion::Euler(0, yaw[i], 0));
        p.AddComponent<RailPoint>().BezierTangentLength = 5.5f;
    }
    // Added after both points are in place: the length is read on the next line with no explicit
    // rebuild, so the rail has to find its points when it is added.
    Rail& rail = go.AddComponent<Rail>();
    EXPECT_GT(rail.CurveLength(), 14.2f) << "longer than the chord";
    EXPECT_LT(rail.CurveLength(), 16.0f);
    // Normalized because just the direction is checked here, not the tangent's magnitude.
    ExpectNear(rail.GetTangent(0.0f).normalized(), {0, 0, 1}, 1e-4f);
    ExpectNear(rail.GetTangent(1.0f).normalized(), {1, 0, 0}, 1e-4f);
    ExpectNear(rail.GetPosition(1.0f), {10, 0, 10});
}

TEST_F(RailTest, ALinearRailAnswersTheOriginAndTheIdentity) {
    // Neither point is at the origin, so a zero position can't be mistaken for a real place on
    // this rail.
    Rail& rail = MakeRail({{5, 0, 0}, {15, 0, 0}});
    rail.railMotionType = RailMotionType::Linear;
    for (float t : {0.0f, 0.5f, 1.0f}) {
        EXPECT_EQ(rail.GetPosition(t), Vector3::zero());
        EXPECT_EQ(rail.GetTangent(t), Vector3::zero());
        EXPECT_EQ(rail.GetRotation(t), Quaternion::identity());
    }
}

TEST_F(RailTest, OnlyActivePointsCountAndFewerThanTwoNeverBuild) {
    // The middle point is a far detour: if it still counted, the length would be 100 + 90 = 190
    // instead of 10.
    Rail& rail = MakeRail({{0, 0, 0}, {100, 0, 0}, {10, 0, 0}});
    // Deactivating the middle point and rebuilding gives a straight rail of 10.
    rail.transform().GetChild(1).gameObject().SetActive(false);
    rail.RecreateBezierCurves();
    EXPECT_NEAR(rail.CurveLength(), 10.0f, 1e-4f);

    Engine::GameObject& lone = Engine::GameObject::Create("Lone");
    Engine::GameObject::Create("p", &lone.transform()).AddComponent<RailPoint>();
    // One point makes no segment, so no curve is built and the getters fall back to zero values
    // instead of throwing.
    Rail& unbuilt = lone.AddComponent<Rail>();
    EXPECT_FALSE(unbuilt.curvesCreated());
    EXPECT_EQ(unbuilt.CurveLength(), 0.0f);
    EXPECT_EQ(unbuilt.GetPosition(0.7f), Vector3::zero());

    // A built rail that loses its points keeps its curves.
    rail.transform().GetChild(0).gameObject().SetActive(false);
    // One active point is left now, too few to build from, so the rebuild must leave the earlier
    // curve of length 10 as it was.
    rail.RecreateBezierCurves();
    EXPECT_NEAR(rail.CurveLength(), 10.0f, 1e-4f);
    EXPECT_TRUE(rail.curvesCreated());
}

TEST_F(RailTest, CurvesStayInWorldSpaceUntilRebuilt) {
    Rail& rail = MakeRail({{0, 0, 0}, {10, 0, 0}});
    // Moving a point doesn't touch the curve: the end stays at x = 10 until the rebuild below.
    rail.transform().GetChild(1).SetPosition({20, 0, 0});
    ExpectNear(rail.GetPosition(1.0f), {10, 0, 0});
    // Lifts the rail's transform, and its child points with it, while the built curve stays at y =
    // 0. The rebuild then picks up both changes at once, giving (20, 3, 0).
    rail.SetY(3.0f);
    EXPECT_EQ(rail.transform().position().y, 3.0f);
    ExpectNear(rail.GetPosition(1.0f), {10, 0, 0});
    rail.RecreateBezierCurves();
    ExpectNear(rail.GetPosition(1.0f), {20, 3, 0});
}

TEST_F(RailTest, CoincidentPointsGiveTheirPlaceInsteadOfNotANumber) {
    // The total length is 0, so dividing by it to normalize distances would give NaN.
    Rail& stuck = MakeRail({{4, 0, 4}, {4, 0, 4}});
    EXPECT_EQ(stuck.CurveLength(), 0.0f);
    for (float t : {0.0f, 0.5f, 1.0f}) {
        SCOPED_TRACE(t);
        ExpectNear(stuck.GetPosition(t), {4, 0, 4});
    }
    // The zero-length segment sits between two of length 10, so t = 0.5 falls exactly on the
    // doubled point, while 0.75 checks that the segment after it is still placed correctly.
    Rail& kinked = MakeRail({{0, 0, 0}, {10, 0, 0}, {10, 0, 0}, {20, 0, 0}});
    EXPECT_NEAR(kinked.CurveLength(), 20.0f, 1e-3f);
    for (float t : {0.0f, 0.5f, 0.75f, 1.0f}) {
        SCOPED_TRACE(t);
        const Vector3 p = kinked.GetPosition(t);
        EXPECT_FALSE(std::isnan(p.x));
        EXPECT_NEAR(p.x, 20.0f * t, 0.1f);
    }
}

TEST_F(RailTest, APositionBelowZeroIsAnError) {
    Rail& rail = MakeRail({{0, 0, 0}, {10, 0, 0}});
    EXPECT_THROW((void)rail.GetPosition(-0.2f), std::out_of_range);
}

} // namespace
