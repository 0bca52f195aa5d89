// 2D ray, point and camera-ray queries: which collider is hit, where, and what the layer mask and triggers change.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Engine/Core/Runtime.h"
#include "Engine/Math/Ray.h"
#include "Engine/Physics2D/BoxCollider2D.h"
#include "Engine/Physics2D/CircleCollider2D.h"
#include "Engine/Physics2D/Physics2D.h"
#include "Engine/Physics2D/Physics2DWorld.h"
#include "Engine/Physics2D/Rigidbody2D.h"

using namespace Engine;

namespace {

// Two pins on one spot (the second nearer the camera and on layer 3), a trigger zone and a wall.
class Board {
public:
    // The static Physics2D queries take no runtime argument, so each test builds a single Board
    // and asks about that one.
    Runtime runtime;

    // The order of creation matters: "pin" has to come first, both because equal hits go to the
    // older collider and because a test below picks it as root object 0. The wall spans 9.5..10.5
    // in x and -2..2 in y, the zone 4..6 in x.
    Board() {
        Add("pin", {0.0f, 0.0f, 0.0f}, 0).AddComponent<BoxCollider2D>();
        Add("front pin", {0.0f, 0.0f, -1.0f}, 3).AddComponent<BoxCollider2D>();
        Add("zone", {5.0f, 0.0f, 0.0f}, 0).AddComponent<CircleCollider2D>(1.0f).SetIsTrigger(true);
        Add("wall", {10.0f, 0.0f, 0.0f}, 0).AddComponent<BoxCollider2D>(Vector2{1.0f, 4.0f});
    }

    GameObject& Add(std::string name, Vector3 position, int layer) {
        GameObject& go = runtime.CreateObject(std::move(name));
        go.transform().SetPosition(position);
        go.SetLayer(layer);
        return go;
    }
};

// The collider is read only when the hit converts to true, so a miss gives "nothing" instead of a
// null access.
std::string NameOf(const RaycastHit2D& hit) { return hit ? hit.collider->gameObject().name() : "nothing"; }

TEST(Physics2DQueries, RaycastsHitTheFirstColliderAlongTheRay) {
    struct Case {
        const char* name;
        Vector2 origin, direction;
        float distance;
        int mask;
        bool hitTriggers;
        const char* expected;
        float expectedDistance;
        Vector2 expectedNormal;
    };
    const int all = Physics2D::AllLayers;
    // The distances follow from the board: from x = -5 to the pins' face at -0.5 is 4.5, from 2 to
    // the zone's edge at 4 is 2, and from 2 to the wall's face at 9.5 is 7.5. The direction {2, 0}
    // still gives 4.5, so its length does not scale the distance. A ray that starts inside reports
    // distance 0 and a normal against its direction.
    const std::vector<Case> cases = {
        {"equal hits go to the older collider", {-5, 0}, {1, 0}, Mathf::Infinity, all, true, "pin", 4.5f, {-1, 0}},
        {"layer mask skips the older pin", {-5, 0}, {2, 0}, Mathf::Infinity, ~(1 << 0), true, "front pin", 4.5f, {-1, 0}},
        {"only the front pin's layer", {-5, 0}, {1, 0}, 100.0f, 1 << 3, true, "front pin", 4.5f, {-1, 0}},
        {"triggers are hit by default", {2, 0}, {1, 0}, Mathf::Infinity, all, true, "zone", 2.0f, {-1, 0}},
        {"unless queries skip triggers", {2, 0}, {1, 0}, Mathf::Infinity, all, false, "wall", 7.5f, {-1, 0}},
        {"short of everything", {2, 0}, {1, 0}, 1.5f, all, true, "nothing", 0.0f, {}},
        {"from the wall back towards the zone", {12, 0}, {-1, 0}, Mathf::Infinity, all, true, "wall", 1.5f, {1, 0}},
        {"starting inside a collider", {9.8f, 1.0f}, {0, 1}, Mathf::Infinity, all, true, "wall", 0.0f, {0, -1}},
        {"empty mask", {-5, 0}, {1, 0}, Mathf::Infinity, 0, true, "nothing", 0.0f, {}},
    };
    Board board;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Physics2DSettings settings;
        settings.queriesHitTriggers = c.hitTriggers;
        // Set anew for each case, since all cases share one board and the one that skips triggers
        // would otherwise affect those after it.
        board.runtime.system<Physics2DWorld>().SetSettings(settings);
        RaycastHit2D hit = Physics2D::Raycast(c.origin, c.direction, c.distance, c.mask);
        ASSERT_EQ(NameOf(hit), c.expected);
        if (!hit) continue;
        EXPECT_NEAR(hit.distance, c.expectedDistance, 1e-3f);
        EXPECT_EQ(hit.normal, c.expectedNormal);
        EXPECT_EQ(hit.point, c.origin + c.direction.normalized() * c.expectedDistance);
        // The fraction is the part of the allowed distance that was used, 4.5 / 100 = 0.045 for
        // the front pin's layer. Under an infinite limit it is 0.
        EXPECT_NEAR(hit.fraction, std::isfinite(c.distance) ? c.expectedDistance / c.distance : 0.0f, 1e-5f);
    }
}

TEST(Physics2DQueries, AZeroDirectionOrAPointQueryYieldsTheColliderUnderThePointNearestTheCamera) {
    struct Case {
        Vector2 point;
        int mask;
        const char* expected;
    };
    // At (0.2, 0.2) both pins cover the point and the front one wins with its z of -1, unless the
    // mask leaves only layer 0. (5.5, 0.5) lies 0.707 from the zone's centre, within its radius of
    // 1.
    const std::vector<Case> cases = {
        {{0.2f, 0.2f}, Physics2D::AllLayers, "front pin"},
        {{0.2f, 0.2f}, 1 << 0, "pin"},
        {{5.5f, 0.5f}, Physics2D::AllLayers, "zone"},
        {{2.0f, 2.0f}, Physics2D::AllLayers, "nothing"},
        {{10.4f, 1.9f}, Physics2D::AllLayers, "wall"},
    };
    Board board;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        RaycastHit2D hit = Physics2D::Raycast(c.point, Vector2::zero(), Mathf::Infinity, c.mask);
        EXPECT_EQ(NameOf(hit), c.expected);
        if (hit) {
            EXPECT_EQ(hit.point, c.point);
        }
        // Must agree with the zero-length cast above, but answers with a plain pointer that is
        // null when nothing is there.
        Collider2D* overlap = Physics2D::OverlapPoint(c.point, c.mask);
        EXPECT_EQ(overlap ? overlap->gameObject().name() : "nothing", c.expected);
    }
}

TEST(Physics2DQueries, CameraRaysMeetEachColliderInThePlaneOfItsZ) {
    struct Case {
        const char* name;
        Ray ray;
        float distance;
        const char* expected;
        float expectedDistance;
    };
    // From z = -10 the front pin's plane at z = -1 is 9 away, so a limit of 8 stops short of it.
    // The slanted ray crosses that plane at (4.5, 0.45), beside the pin, and the zone's plane z =
    // 0 at (5, 0.5), inside the circle; its distance is the full 3D length of about 11.19.
    const std::vector<Case> cases = {
        {"straight ahead at the pins: the nearer plane first", {{0.2f, 0.2f, -10.0f}, {0, 0, 1}}, Mathf::Infinity, "front pin", 9.0f},
        {"too short to reach a plane", {{0.2f, 0.2f, -10.0f}, {0, 0, 1}}, 8.0f, "nothing", 0.0f},
        {"looking away", {{0.2f, 0.2f, -10.0f}, {0, 0, -1}}, Mathf::Infinity, "nothing", 0.0f},
        {"slanted into the zone", {{0.0f, 0.0f, -10.0f}, {5.0f, 0.5f, 10.0f}}, Mathf::Infinity, "zone", Vector3(5.0f, 0.5f, 10.0f).magnitude()},
        {"parallel to the planes: a 2D cast", {{-5.0f, 0.0f, 0.0f}, {1, 0, 0}}, Mathf::Infinity, "pin", 4.5f},
    };
    Board board;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RaycastHit2D hit = Physics2D::GetRayIntersection(c.ray, c.distance);
        ASSERT_EQ(NameOf(hit), c.expected);
        if (hit) {
            EXPECT_NEAR(hit.distance, c.expectedDistance, 1e-3f);
        }
    }
}

TEST(Physics2DQueries, QueriesSeeObjectsMadeAndMovedEarlierInTheFrame) {
    Board board;
    // Relies on "pin" being the first object that Board creates.
    GameObject& pin = *board.runtime.activeScene().rootObjects()[0];
    pin.transform().SetPosition({-3.0f, 0.0f, 0.0f});
    GameObject& coin = board.Add("coin", {0.0f, 3.0f, 0.0f}, 0);
    coin.AddComponent<CircleCollider2D>();
    coin.AddComponent<Rigidbody2D>();

    // No step has run yet, so the query itself has to take in the moved pin and the new coin. The
    // empty direction makes this a point query.
    EXPECT_EQ(NameOf(Physics2D::Raycast({-3.0f, 0.1f}, {})), "pin");
    EXPECT_EQ(NameOf(Physics2D::Raycast({0.0f, 3.0f}, {})), "coin");
    board.runtime.Step(0.02f);
    coin.SetActive(false);
    EXPECT_EQ(Physics2D::OverlapPoint(Vector2(coin.transform().position())), nullptr) << "an inactive object is out of the world";
    // Active again before the body is switched off, so that the next null can only come from
    // SetSimulated.
    coin.SetActive(true);
    coin.GetComponent<Rigidbody2D>()->SetSimulated(false);
    EXPECT_EQ(Physics2D::OverlapPoint(Vector2(coin.transform().position())), nullptr) << "and so is a body that is not simulated";
}

} // namespace
