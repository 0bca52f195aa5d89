// Outline geometry: which outlines are refused and why, and that the convex pieces of the rest cover them exactly.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Engine/Math/Mathf.h"
#include "Engine/Physics2D/PolygonGeometry.h"

using namespace Engine;

namespace {

using Outline = PolygonGeometry::Outline;
using Failure = PolygonGeometry::Failure;

// Places the corners counter-clockwise from angle `turn`, without repeating the first at the end,
// so the signed area is positive. Regular(6, 1) starts at (1, 0) and goes on to (0.5, 0.866).
Outline Regular(int corners, float radius, float turn = 0.0f) {
    Outline points;
    for (int i = 0; i < corners; ++i) {
        float a = turn + 2.0f * Mathf::PI * static_cast<float>(i) / static_cast<float>(corners);
        points.push_back({radius * std::cos(a), radius * std::sin(a)});
    }
    return points;
}

// Compared point for point with the result of WithoutCollinear below, so its starting corner and
// winding matter.
const Outline kSquare = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
// A U: a 6 × 2 block with a 4 × 1 notch cut from the middle of its top.
const Outline kU = {{-3, -1}, {3, -1}, {3, 1}, {2, 1}, {2, 0}, {-2, 0}, {-2, 1}, {-3, 1}};
// The edges cross at (1.2, 1.2). The lobes, of areas 1.8 and 0.8, wind opposite ways, so the
// signed area is 1. Equal lobes would cancel to 0 and look like an outline without area.
const Outline kBowTie = {{0, 0}, {2, 2}, {2, 0}, {0, 3}}; // lobes of unequal area

TEST(PolygonGeometry, DecomposeRefusesWhatThePhysicsCannotTakeAndCoversTheRestWithConvexPieces) {
    struct Case {
        const char* name;
        Outline outline;
        PolygonLimits limits;
        Failure failure;
        // Cutting n corners into pieces of at most m takes (n - 2) / (m - 2) pieces, rounded up:
        // 14 / 6 gives 3 for the 16 corners, 4 / 1 gives 4 for the hexagon, 6 / 1 gives 6 for the
        // U in triangles.
        std::size_t pieces;
        float area; // of the outline, which the pieces must add up to
    };
    // In the last row the hexagon's area is 2.598, well over the least area of 0.9, but its fanned
    // triangles measure 0.433 or 0.866. That is why it fails as TooThin and not as NoArea.
    const std::vector<Case> cases = {
        {"counter-clockwise square", kSquare, {}, Failure::None, 1, 1.0f},
        {"clockwise square", {{0, 0}, {0, 1}, {1, 1}, {1, 0}}, {}, Failure::None, 1, 1.0f},
        {"square with a repeated, a collinear and a welded point",
         {{0, 0}, {0, 0}, {0.5f, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0.004f}}, {}, Failure::None, 1, 1.0f},
        {"16 corners fanned into pieces of at most 8", Regular(16, 2.0f), {}, Failure::None, 3, 8.0f * 4.0f * std::sin(Mathf::PI / 8.0f)},
        {"hexagon fanned into triangles", Regular(6, 1.0f), {.maxVertices = 3}, Failure::None, 4, 1.5f * std::sqrt(3.0f)},
        {"concave U ear-clipped", kU, {}, Failure::None, 6, 8.0f},
        {"collinear points", {{0, 0}, {1, 0}, {2, 0}}, {}, Failure::NoArea, 0, 0.0f},
        {"two distinct points", {{0, 0}, {1, 1}, {1.001f, 1.001f}}, {}, Failure::NoArea, 0, 0.0f},
        {"a triangle below the least area", {{0, 0}, {1, 0}, {0.5f, 1e-6f}}, {}, Failure::NoArea, 0, 0.0f},
        {"bow tie", kBowTie, {}, Failure::CrossesItself, 0, 0.0f},
        {"hexagon whose every fanned piece is a sliver", Regular(6, 1.0f), {.minArea = 0.9f, .maxVertices = 3}, Failure::TooThin, 0, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PolygonGeometry::Decomposition split = PolygonGeometry::Decompose(c.outline, c.limits);
        EXPECT_EQ(split.failure, c.failure);
        // Refused outlines expect 0 pieces, so the loop below does not run for them and the area
        // stays 0.
        ASSERT_EQ(split.pieces.size(), c.pieces);
        float area = 0.0f;
        for (const Outline& piece : split.pieces) {
            EXPECT_TRUE(PolygonGeometry::IsConvex(piece)) << "convex and counter-clockwise";
            EXPECT_TRUE(PolygonGeometry::IsUsablePiece(piece, c.limits));
            // The sum is of signed areas, so a clockwise piece would lower the total instead of
            // passing unnoticed.
            area += PolygonGeometry::SignedArea(piece);
        }
        EXPECT_NEAR(area, c.area, 1e-4f);
    }
}

TEST(PolygonGeometry, OutlineChecksTellWindingConvexityAndCrossings) {
    struct Case {
        const char* name;
        Outline outline;
        float signedArea;
        // Strict: a clockwise outline and one with a point in the middle of an edge both count as
        // not convex.
        bool convex;
        bool crosses;
    };
    const std::vector<Case> cases = {
        {"counter-clockwise square", kSquare, 1.0f, true, false},
        {"clockwise square", {{0, 0}, {0, 1}, {1, 1}, {1, 0}}, -1.0f, false, false},
        {"square with a point on an edge", {{0, 0}, {0.5f, 0}, {1, 0}, {1, 1}, {0, 1}}, 1.0f, false, false},
        {"concave U", kU, 8.0f, false, false},
        {"bow tie", kBowTie, 1.0f, false, true},
        {"edges that only touch at a corner", {{0, 0}, {2, 0}, {1, 1}, {2, 2}, {0, 2}, {1, 1}}, 2.0f, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(PolygonGeometry::SignedArea(c.outline), c.signedArea, 1e-5f);
        EXPECT_EQ(PolygonGeometry::IsConvex(c.outline), c.convex);
        EXPECT_EQ(PolygonGeometry::CrossesItself(c.outline), c.crosses);
    }
    EXPECT_EQ(PolygonGeometry::WithoutCollinear({{0, 0}, {0.5f, 0}, {1, 0}, {1, 1}, {0, 1}}), kSquare);
    // (0.001, 0) joins the point before it, and (0, 0.002) joins the first point across the
    // closing edge, so welding has to wrap around.
    EXPECT_EQ(PolygonGeometry::Weld(std::vector<Vector2>{{0, 0}, {0.001f, 0}, {1, 0}, {1, 1}, {0, 0.002f}}, 0.005f),
              (Outline{{0, 0}, {1, 0}, {1, 1}}));
}

} // namespace
