// Vectors, quaternions, float helpers, random numbers and noise.
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <set>
#include <vector>

#include "Engine/Math/Mathf.h"
#include "Engine/Math/Quaternion.h"
#include "Engine/Random/RandomGenerator.h"

using namespace Engine;

namespace {

// Checks the maths helpers against values worked out by hand and against a second way of computing
// the same result. Quaternions are compared as rotations or, where two formulas must agree
// exactly, by their bits, and turned vectors within a tolerance on each axis. The random number
// tests draw from fixed seeds, so their results repeat from run to run.
void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(Quaternion, EulerAnglesRoundTripAndApplyZThenXThenY) {
    const Vector3 cases[] = {{0, 0, 0}, {30, 0, 0}, {0, 45, 0}, {0, 0, 60}, {10, 20, 30}, {350, 100, 5}, {80, 270, 190}};
    for (Vector3 euler : cases) {
        SCOPED_TRACE(testing::Message() << euler.x << "," << euler.y << "," << euler.z);
        Quaternion q = Quaternion::Euler(euler);
        // Several sets of angles can give one rotation, as 350 and -10 about x do, so the angles
        // read back are turned into a quaternion again and the rotations compared.
        EXPECT_TRUE(Quaternion::Euler(q.eulerAngles()) == q);
        // The rightmost factor acts first, so z is applied before x and x before y.
        Quaternion composed = Quaternion::Euler(0, euler.y, 0) * Quaternion::Euler(euler.x, 0, 0) * Quaternion::Euler(0, 0, euler.z);
        EXPECT_TRUE(composed == q);
    }
    ExpectNear(Quaternion::Euler(0, 90, 0) * Vector3::forward(), Vector3::right());
    ExpectNear(Quaternion::Euler(90, 0, 0) * Vector3::forward(), Vector3::down());
    ExpectNear(Quaternion::Euler(0, 0, 90) * Vector3::right(), Vector3::up());
    ExpectNear(Quaternion::Euler(0, 90, 0).eulerAngles(), {0, 90, 0});
}

TEST(Quaternion, EulerAboutZAloneIsTheFullProductBitForBit) {
    // Comparing the bit patterns keeps 0 and -0 apart, which == on floats would treat as equal.
    auto bits = [](Quaternion q) {
        return std::array<uint32_t, 4>{std::bit_cast<uint32_t>(q.x), std::bit_cast<uint32_t>(q.y),
                                       std::bit_cast<uint32_t>(q.z), std::bit_cast<uint32_t>(q.w)};
    };
    // The reference result: one quaternion for each axis from its half angle, multiplied out in
    // full even where an angle is zero.
    auto product = [](float x, float y, float z) {
        auto half = [](float degrees) { return degrees * Mathf::Deg2Rad * 0.5f; };
        Quaternion qx{std::sin(half(x)), 0, 0, std::cos(half(x))};
        Quaternion qy{0, std::sin(half(y)), 0, std::cos(half(y))};
        Quaternion qz{0, 0, std::sin(half(z)), std::cos(half(z))};
        return qy * qx * qz;
    };
    const float inf = std::numeric_limits<float>::infinity();
    std::vector<float> angles = {0.0f, -0.0f, 1e-30f, -1e-30f, 90.0f, -90.0f, 180.0f, -180.0f, 360.0f, 720.0f,
                                 1e6f, -1e6f, 3.4e38f, inf, -inf, std::numeric_limits<float>::quiet_NaN()};
    // The uneven step gives angles that are mostly not round, over more than a full turn in both
    // directions.
    for (float z = -400.0f; z <= 400.0f; z += 0.37f) angles.push_back(z);
    const std::vector<float> others = {0.0f, -0.0f, 30.0f}; // at run time, as the angles: nothing folded
    for (float z : angles)
        for (float x : others)
            for (float y : others) {
                SCOPED_TRACE(testing::Message() << x << " " << y << " " << z);
                Quaternion expected = product(x, y, z), actual = Quaternion::Euler(x, y, z);
                // The sine and cosine of an infinite or NaN angle are NaN, and NaN has many bit
                // patterns, so for those angles it is enough that both results are NaN.
                if (std::isfinite(z)) EXPECT_EQ(bits(actual), bits(expected));
                else EXPECT_TRUE(std::isnan(actual.w) && std::isnan(expected.w));
            }
}

TEST(Quaternion, LookRotationAngleAxisSlerpRotateTowards) {
    Quaternion look = Quaternion::LookRotation({1, 0, 1});
    ExpectNear(look * Vector3::forward(), Vector3{1, 0, 1}.normalized());
    ExpectNear(look * Vector3::up(), Vector3::up());
    // A zero vector has no direction to look in, so the result is no rotation at all.
    EXPECT_TRUE(Quaternion::LookRotation(Vector3::zero()) == Quaternion::identity());
    // Looking straight up runs parallel to the usual up direction, where a cross product of the
    // two vanishes. Forward must still end on the target.
    ExpectNear(Quaternion::LookRotation(Vector3::up()) * Vector3::forward(), Vector3::up());

    Quaternion a = Quaternion::identity(), b = Quaternion::AngleAxis(90, Vector3::up());
    EXPECT_NEAR(Quaternion::Angle(a, b), 90.0f, 1e-3f);
    EXPECT_NEAR(Quaternion::Angle(a, Quaternion::Slerp(a, b, 0.25f)), 22.5f, 1e-2f);
    EXPECT_NEAR(Quaternion::Angle(a, Quaternion::RotateTowards(a, b, 30)), 30.0f, 1e-2f);
    // Only 90 degrees lie between the two, so a step of 200 ends on b and does not turn past it.
    EXPECT_TRUE(Quaternion::RotateTowards(a, b, 200) == b);
    EXPECT_TRUE(Quaternion::Slerp(a, b, 2.0f) == b) << "t is clamped";
}

TEST(Mathf, RoundsHalfToEvenAndMovesTowards) {
    // Ties go to the even neighbour, so 2.5 goes down to 2 while 3.5 goes up to 4.
    EXPECT_EQ(Mathf::RoundToInt(2.5f), 2);
    EXPECT_EQ(Mathf::RoundToInt(3.5f), 4);
    EXPECT_EQ(Mathf::RoundToInt(-2.5f), -2);
    EXPECT_EQ(Mathf::Round(9.5f), 10.0f);
    EXPECT_EQ(Mathf::MoveTowards(0, 10, 3), 3);
    // Only 1 is left to go, less than the step of 3, so it lands on the target.
    EXPECT_EQ(Mathf::MoveTowards(9, 10, 3), 10);
    EXPECT_EQ(Mathf::Clamp(5, 0, 3), 3);
    EXPECT_EQ(Mathf::Lerp(0, 10, 1.5f), 10);
    // The short way from 350 to 10 passes through 0 and is 20, not -340.
    EXPECT_NEAR(Mathf::DeltaAngle(350, 10), 20, 1e-4f);
    float v = 0, x = 0;
    // v carries the velocity from one call to the next and must be the same variable throughout.
    // 600 frames make ten seconds, many times the smoothing time of 0.3.
    for (int i = 0; i < 600; ++i) x = Mathf::SmoothDamp(x, 10, v, 0.3f, 1.0f / 60.0f);
    EXPECT_NEAR(x, 10, 1e-3f);
    EXPECT_EQ(Vector3::MoveTowards({0, 0, 0}, {0, 0, 10}, 4), Vector3(0, 0, 4));
    // Vector equality has a tolerance: a difference of about 1e-6 is accepted and one of 1e-4 is
    // not.
    EXPECT_TRUE(Vector3(1, 1, 1) == Vector3(1, 1, 1.000001f));
    EXPECT_FALSE(Vector3(1, 1, 1) == Vector3(1, 1, 1.0001f));
}

TEST(Random, IntegerRangesExcludeTheUpperBoundFloatRangesIncludeBoth) {
    RandomGenerator random(42);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        int v = random.Range(-2, 3);
        ASSERT_GE(v, -2);
        ASSERT_LT(v, 3);
        seen.insert(v);
        float f = random.Range(0.9f, 1.25f);
        ASSERT_GE(f, 0.9f);
        ASSERT_LE(f, 1.25f);
    }
    // The whole numbers from -2 up to but not including 3 are five, and all of them must turn up.
    EXPECT_EQ(seen.size(), 5u);
    // An empty range gives back its lower bound.
    EXPECT_EQ(random.Range(7, 7), 7);
    EXPECT_EQ(random.Range(1, 2), 1);
    EXPECT_EQ(RandomGenerator(5).NextUInt(), RandomGenerator(5).NextUInt()) << "seeded runs repeat";
    EXPECT_NE(RandomGenerator(5).NextUInt(), RandomGenerator(6).NextUInt());
}

TEST(Random, SmallSeedsDrawWellMixedFirstNumbers) {
    // The first ten draws of each of the seeds 0..63 from 4 and 8 choices: no value repeats
    // five times in a row (chance puts that near 1 % over all of them; weak seeding gave eight
    // equal draws in a row for seed 1).
    int longest = 0;
    for (int choices : {4, 8}) {
        for (uint32_t seed = 0; seed < 64; ++seed) {
            RandomGenerator random(seed);
            // -1 can never be drawn, so the first draw starts a run of length 1.
            int run = 0, previous = -1;
            for (int draw = 0; draw < 10; ++draw) {
                const int value = random.Range(0, choices);
                run = value == previous ? run + 1 : 1;
                previous = value;
                longest = std::max(longest, run);
            }
        }
    }
    EXPECT_LT(longest, 5);
}

TEST(Random, PerlinNoiseStaysInUnitRangeAndIsSmooth) {
    for (int i = 0; i < 1000; ++i) {
        // x goes from -100 to about 270, so negative coordinates are covered as well.
        float x = static_cast<float>(i) * 0.37f - 100.0f, y = static_cast<float>(i) * 0.11f;
        float n = PerlinNoise(x, y);
        ASSERT_GE(n, 0.0f);
        ASSERT_LE(n, 1.0f);
        // A step of 0.001 may change the value by 0.01 at most, which rules out jumps between
        // neighbouring points.
        EXPECT_NEAR(PerlinNoise(x + 0.001f, y), n, 0.01f);
    }
    EXPECT_EQ(PerlinNoise(3.3f, 4.4f), PerlinNoise(3.3f, 4.4f));
}

} // namespace
