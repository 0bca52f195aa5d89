// 3D ray and sphere queries: the nearest collider of each shape, normals, layer masks, triggers, origins inside.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Engine/Core/Runtime.h"
#include "Engine/Math/Ray.h"
#include "Engine/Physics/BoxCollider.h"
#include "Engine/Physics/CapsuleCollider.h"
#include "Engine/Physics/CharacterController.h"
#include "Engine/Physics/Physics.h"
#include "Engine/Physics/Physics3DSystem.h"
#include "Engine/Physics/SphereCollider.h"

using namespace Engine;

namespace {

// Along +x: a turned, scaled box at 5 (layer 1), a sphere at 10, a lying capsule at 15 (trigger),
// a character at 20.
class Scene3D {
public:
    Runtime runtime;

    Scene3D() {
        GameObject& box = Add("box", {5.0f, 0.0f, 0.0f});
        // Puts the box alone on layer 1, so the mask ~(1 << 1) removes it and nothing else.
        box.SetLayer(1);
        box.transform().SetEulerAngles({0.0f, 45.0f, 0.0f});
        box.transform().SetLocalScale({2.0f, 1.0f, 2.0f});
        box.AddComponent<BoxCollider>(Vector3{0.5f, 1.0f, 0.5f}); // 1 × 1 × 1 after scale, a corner towards -x
        Add("sphere", {10.0f, 0.0f, 0.0f}).AddComponent<SphereCollider>(1.0f);
        // Radius 0.5, height 3, lying along z: it spans z from -1.5 to 1.5 with the round ends
        // included, and x from 14.5 to 15.5.
        auto& capsule = Add("capsule", {15.0f, 0.0f, 0.0f}).AddComponent<CapsuleCollider>(0.5f, 3.0f, 2);
        capsule.SetIsTrigger(true);
        Add("character", {20.0f, 0.0f, 0.0f}).AddComponent<CharacterController>();
    }

    GameObject& Add(std::string name, Vector3 position) {
        GameObject& go = runtime.CreateObject(std::move(name));
        go.transform().SetPosition(position);
        return go;
    }
};

TEST(PhysicsQueries, RaysHitTheNearestColliderOfEachShape) {
    struct Case {
        const char* name;
        Ray ray;
        float maxDistance;
        int mask;
        bool hitTriggers;
        const char* expected;
        float distance;
        Vector3 normal;
    };
    // Half the diagonal of a 1 × 1 square is 0.707, so the corner lies at about 4.293, just beyond
    // the short ray's 4.0.
    const float corner = 5.0f - std::sqrt(0.5f); // the turned box's corner faces the ray
    // A zero normal means it is not checked, as for the corner, where two faces meet. The ray from
    // inside the sphere ends at x = 14, short of the capsule, so finding nothing shows that a
    // collider containing the origin is not reported.
    const std::vector<Case> cases = {
        {"the box's corner first", {{0, 0, 0}, {1, 0, 0}}, Mathf::Infinity, Physics::AllLayers, true, "box", corner, {}},
        {"masked box: the sphere", {{0, 0, 0}, {1, 0, 0}}, Mathf::Infinity, ~(1 << 1), true, "sphere", 9.0f, {-1, 0, 0}},
        {"short ray", {{0, 0, 0}, {1, 0, 0}}, 4.0f, Physics::AllLayers, true, "nothing", 0.0f, {}},
        {"the capsule's side, a trigger", {{15, 5, 1}, {0, -1, 0}}, Mathf::Infinity, Physics::AllLayers, true, "capsule", 4.5f, {0, 1, 0}},
        {"the capsule's end cap", {{15, 0, 5}, {0, 0, -1}}, Mathf::Infinity, Physics::AllLayers, true, "capsule", 3.5f, {0, 0, 1}},
        {"triggers skipped", {{15, 5, 1}, {0, -1, 0}}, Mathf::Infinity, Physics::AllLayers, false, "nothing", 0.0f, {}},
        {"the character's capsule", {{25, 0, 0}, {-1, 0, 0}}, Mathf::Infinity, Physics::AllLayers, true, "character", 4.5f, {1, 0, 0}},
        {"from inside the sphere out", {{10, 0, 0}, {1, 0, 0}}, 4.0f, Physics::AllLayers, true, "nothing", 0.0f, {}},
        {"down onto the sphere", {{10, 10, 0}, {0, -1, 0}}, Mathf::Infinity, Physics::AllLayers, true, "sphere", 9.0f, {0, 1, 0}},
    };
    Scene3D scene;
    auto& system = scene.runtime.system<Physics3DSystem>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The trigger setting lives in the system and outlasts a query, so it is set again for
        // every case in the shared scene.
        system.SetSettings({.queriesHitTriggers = c.hitTriggers});
        RaycastHit hit = Physics::Raycast(c.ray, c.maxDistance, c.mask);
        // An assert, because the checks below read the hit and make sense only for the right
        // collider.
        ASSERT_EQ(hit ? hit.collider->gameObject().name() : "nothing", c.expected);
        if (!hit) continue;
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
        EXPECT_EQ(hit.point, c.ray.GetPoint(hit.distance));
        if (c.normal.sqrMagnitude() > 0.0f) {
            EXPECT_EQ(hit.normal, c.normal);
        }
    }
}

TEST(PhysicsQueries, OverlapSphereFindsEveryColliderItTouches) {
    struct Case {
        Vector3 center;
        float radius;
        int mask;
        std::vector<std::string> expected;
    };
    // A bare touch counts: radius 2 around 17.5 reaches exactly 15.5, the capsule's side, and
    // 19.5, the character's. Around 7.5, radius 2 takes in the box's corner at 5.707 and the
    // sphere's edge at 9, while radius 1 stops short of both.
    const std::vector<Case> cases = {
        {{7.5f, 0, 0}, 2.0f, Physics::AllLayers, {"box", "sphere"}},
        {{7.5f, 0, 0}, 2.0f, ~(1 << 1), {"sphere"}},
        {{7.5f, 0, 0}, 1.0f, Physics::AllLayers, {}},
        {{17.5f, 0, 0}, 2.0f, Physics::AllLayers, {"capsule", "character"}},
        {{12.5f, 0, 0}, 100.0f, Physics::AllLayers, {"box", "sphere", "capsule", "character"}},
    };
    // No settings are changed here, so the capsule being found shows that queries include triggers
    // by default.
    Scene3D scene;
    for (const Case& c : cases) {
        std::vector<std::string> found;
        for (Collider* collider : Physics::OverlapSphere(c.center, c.radius, c.mask)) found.push_back(collider->gameObject().name());
        // Vectors compare element by element, so the order matters too: the expected names follow
        // the order in which Scene3D adds its objects.
        EXPECT_EQ(found, c.expected) << "at " << c.center.x << " radius " << c.radius;
    }
}

} // namespace
