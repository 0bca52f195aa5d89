// Outline geometry for the 2D colliders: the checks an outline must pass and its split into convex pieces the physics can take.
//
// Pure functions on points in one plane; nothing here knows Box2D. Physics2DWorld scales a
// collider's outline, calls Decompose with Box2D's limits, and builds one shape per piece.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

#include "Engine/Math/Vector2.h"

namespace Engine {

// What a convex piece must be for the physics to take it. The defaults are Box2D's.
struct PolygonLimits {
    float weldDistance = 0.005f; // units; closer points count as one (Box2D's linear slop)
    float minArea = 1e-6f;       // units²; a piece of less area is a sliver and is dropped
    std::size_t maxVertices = 8; // points per convex piece, >= 3 (Box2D's b2_maxPolygonVertices)
};

class PolygonGeometry {
public:
    using Outline = std::vector<Vector2>;

    enum class Failure {
        None,
        NoArea,         // fewer than 3 distinct points, or (nearly) no area
        CrossesItself,  // two edges cross
        TooThin         // every piece was a sliver
    };

    struct Decomposition {
        std::vector<Outline> pieces;      // convex, counter-clockwise, each within the limits
        Failure failure = Failure::None;  // None exactly when there are pieces
        std::size_t distinctPoints = 0;   // after welding
    };

    // An outline in either winding, as a closed loop (the last point joins the first), split into
    // convex counter-clockwise pieces: a convex outline is fanned from its first point, a concave
    // one is ear-clipped into triangles; pieces the limits reject are dropped. Cost: linear for a
    // convex outline, cubic in the point count for a concave one.
    [[nodiscard]] static Decomposition Decompose(std::span<const Vector2> outline, const PolygonLimits& limits = {});

    // Positive for a counter-clockwise outline.
    [[nodiscard]] static float SignedArea(std::span<const Vector2> outline);
    // The outline without points within `distance` of the point before them, nor closing points
    // within it of the first point.
    [[nodiscard]] static Outline Weld(std::span<const Vector2> outline, float distance);
    // True if two edges that are not neighbours cross (touching at a point does not count).
    [[nodiscard]] static bool CrossesItself(std::span<const Vector2> outline);
    // True for a counter-clockwise outline whose every corner turns left.
    [[nodiscard]] static bool IsConvex(std::span<const Vector2> outline);
    // The outline without points lying on the straight line between their neighbours (at least
    // 3 points are kept).
    [[nodiscard]] static Outline WithoutCollinear(Outline outline);
    // Ear clipping of a counter-clockwise outline into triangles; none if no ear is left to clip
    // (the outline crosses itself).
    [[nodiscard]] static std::optional<std::vector<Outline>> Triangulate(Outline outline);
    // A convex counter-clockwise outline fanned from its first point into pieces of at most
    // maxVertices points.
    [[nodiscard]] static std::vector<Outline> Fan(std::span<const Vector2> convex, std::size_t maxVertices);
    // True if the physics can take the convex piece: 3 to maxVertices points, no two welded, enough area.
    [[nodiscard]] static bool IsUsablePiece(std::span<const Vector2> piece, const PolygonLimits& limits);
};

} // namespace Engine
