// Grid coordinates, the exponential progression and the 2D rotation.
#include <gtest/gtest.h>

#include <any>
#include <climits>
#include <string>
#include <unordered_set>

#include "Tessera/Scripts/Math/CellCoords.h"
#include "Tessera/Scripts/Math/ExpPair.h"
#include "Tessera/Scripts/Math/Vector2Extension.h"

using Tessera::Math::CellCoords;

namespace {

// Checks the small value types and helpers of the grid maths against hand-worked results.
// CellCoords gets the most attention, because its equality and hash must agree for it to serve as
// a key in an unordered set, and its arithmetic has to wrap at the int limits. ExpPair and the
// vector rotation are compared as floats, with a tolerance.
TEST(CellCoords, GridDistanceAndArithmetic) {
    const CellCoords a(1, 2), b(4, -2);
    // Horizontal and vertical steps are added: |1 − 4| + |2 + 2| = 3 + 4 = 7.
    EXPECT_EQ(CellCoords::Distance(a, b), 7);
    EXPECT_EQ(CellCoords::Distance(b, a), 7);
    EXPECT_EQ(a + b, CellCoords(5, 0));
    EXPECT_EQ(a - b, CellCoords(-3, 4));
    EXPECT_EQ(!a, CellCoords(-1, -2));
    EXPECT_EQ(-a, !a);
    EXPECT_EQ(+a, a);
    EXPECT_EQ(CellCoords::Zero(), CellCoords(0, 0));
    EXPECT_TRUE(a != b);
    EXPECT_FALSE(a != CellCoords(1, 2));
}

TEST(CellCoords, ArithmeticWrapsAroundAsThirtyTwoBitIntegersDo) {
    EXPECT_EQ(CellCoords(INT_MAX, 0) + CellCoords(1, 0), CellCoords(INT_MIN, 0));
    EXPECT_EQ(CellCoords(INT_MIN, 0) - CellCoords(1, 0), CellCoords(INT_MAX, 0));
    // INT_MIN has no positive counterpart in 32 bits, so its negation wraps back to itself.
    EXPECT_EQ(-CellCoords(INT_MIN, 5), CellCoords(INT_MIN, -5));
    // A distance can therefore come out negative when coordinates lie this far apart.
    EXPECT_EQ(CellCoords::Distance({INT_MAX, 0}, {-1, 0}), INT_MIN) << "|INT_MAX + 1| wraps";
}

TEST(CellCoords, EqualityHashAndText) {
    const CellCoords c(3, -2);
    EXPECT_TRUE(c.Equals(std::any(CellCoords(3, -2))));
    EXPECT_FALSE(c.Equals(std::any(CellCoords(-2, 3))));
    // The string matches ToString exactly, yet the type held decides first.
    EXPECT_FALSE(c.Equals(std::any(std::string("(x: 3 y: -2)")))) << "another kind of object";
    EXPECT_FALSE(c.Equals(std::any()));
    EXPECT_EQ(c.GetHashCode(), CellCoords(3, -2).GetHashCode());
    EXPECT_NE(c.GetHashCode(), CellCoords(-2, 3).GetHashCode()) << "the order of X and Y counts";
    std::unordered_set<CellCoords> cells{{3, -2}, {3, -2}, {0, 0}};
    EXPECT_EQ(cells.size(), 2u);
    EXPECT_EQ(c.ToString(), "(x: 3 y: -2)");
}

TEST(ExpPair, GrowsTheBaseByTheRatePerLevel) {
    const Tessera::Math::ExpPair pair(100.0f, 1.5f);
    EXPECT_FLOAT_EQ(pair.GetValue(0), 100.0f);
    EXPECT_FLOAT_EQ(pair.GetValue(2), 225.0f);
    // A negative level divides by the rate.
    EXPECT_FLOAT_EQ(pair.GetValue(-1), 100.0f / 1.5f);
}

TEST(Vector2Extension, RotatesCounterClockwiseByDegrees) {
    struct Case {
        Engine::Vector2 v;
        float degrees;
        Engine::Vector2 expected;
    };
    const Case cases[] = {{{1, 0}, 90, {0, 1}}, {{1, 0}, -90, {0, -1}}, {{0, 2}, 180, {0, -2}}, {{3, 4}, 0, {3, 4}},
                          {{1, 0}, -17, {0.9563048f, -0.2923717f}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.degrees);
        const Engine::Vector2 r = Tessera::Math::Vector2Extension::Rotate(c.v, c.degrees);
        // The float cosine of 90 degrees is not exactly 0, hence the tolerance.
        EXPECT_NEAR(r.x, c.expected.x, 1e-5f);
        EXPECT_NEAR(r.y, c.expected.y, 1e-5f);
    }
}

} // namespace
