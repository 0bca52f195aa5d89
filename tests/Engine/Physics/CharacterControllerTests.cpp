// The character controller stepped headless: sliding along walls at any speed, steps and slopes, staying grounded.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "Engine/Core/Runtime.h"
#include "Engine/Debug/Log.h"
#include "Engine/Math/Mathf.h"
#include "Engine/Physics/BoxCollider.h"
#include "Engine/Physics/CharacterController.h"

using namespace Engine;

namespace {

// Walks a capsule through small box-built worlds and checks where it ends up and what the
// controller reports. Each test builds obstacles with Box, adds a Character and advances the
// runtime with Steps. On every fixed step the Walker passes velocity × deltaTime to
// CharacterController::Move, keeps the returned flags, and then calls afterMove, where tests watch
// each step instead of only the end. The last test calls Move directly, without a Walker. The
// resting height 1.08 used throughout is half the capsule's height of 2 plus a 0.08 skin.
constexpr float kStep = 0.02f;
constexpr float kFall = -4.0f; // units per second, the constant fall the player character adds

// Moves its controller by velocity × dt every fixed step, as a walking character does.
class Walker : public Behaviour {
public:
    Vector3 velocity;
    // Counts the fixed steps really run, so tests derive the expected distance from it and not
    // from the number of frames asked for.
    int steps = 0;
    int groundedSteps = 0;
    CollisionFlags lastFlags = CollisionFlags::None;
    std::function<void(Walker&)> afterMove;

protected:
    void FixedUpdate() override {
        auto* controller = GetComponent<CharacterController>();
        lastFlags = controller->Move(velocity * Time::deltaTime());
        ++steps;
        groundedSteps += controller->isGrounded();
        // Runs after the move and the counters, so the hook sees this step's position and flags.
        if (afterMove) afterMove(*this);
    }
};

GameObject& Box(Runtime& runtime, Vector3 center, Vector3 size, Vector3 euler = {}) {
    GameObject& go = runtime.CreateObject("box");
    go.transform().SetPosition(center);
    go.transform().SetEulerAngles(euler);
    go.AddComponent<BoxCollider>(size);
    return go;
}

// A capsule of radius 0.5 and height 2 whose origin is its centre, standing on y = 0.
Walker& Character(Runtime& runtime, Vector3 position, Vector3 velocity) {
    GameObject& go = runtime.CreateObject("player");
    go.transform().SetPosition(position);
    go.AddComponent<CharacterController>();
    Walker& walker = go.AddComponent<Walker>();
    walker.velocity = velocity;
    return walker;
}

void Steps(Runtime& runtime, int count) {
    for (int i = 0; i < count; ++i) runtime.Step(kStep);
}

TEST(CharacterController, SlidesAlongAWallAndNeverPassesItAtAnySpeed) {
    struct Case {
        float speed;       // units per second, diagonally into the wall
        float thickness;   // of the wall along x
    };
    // At speed 10000 one step covers 7071 × 0.02 = 141 units along x, far more than the 0.2 wall,
    // so testing only the end position would miss it. Thickness 0 makes the wall a bare plane.
    const std::vector<Case> cases = {{10, 0.2f}, {100, 0.2f}, {1000, 0.2f}, {10000, 0.2f}, {10, 0.0f}, {10000, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE("speed " + std::to_string(c.speed) + ", wall " + std::to_string(c.thickness));
        Runtime runtime;
        // Wide enough for the fastest case, which slides about 141 × 20 = 2828 units along z.
        Box(runtime, {0.0f, -0.5f, 0.0f}, {1e5f, 1.0f, 1e5f});
        const float face = 3.0f - c.thickness * 0.5f;
        Box(runtime, {3.0f, 2.0f, 0.0f}, {c.thickness, 4.0f, 1e5f});
        // Splits the speed equally between x and z, so the length of the diagonal is the speed
        // itself.
        const float along = c.speed * std::sqrt(0.5f);
        Walker& walker = Character(runtime, {0.0f, 1.1f, 0.0f}, {along, kFall, along});
        bool crossed = false;
        walker.afterMove = [&](Walker& w) { crossed = crossed || w.transform().position().x + 0.5f > face + 1e-3f; };

        // The slowest case needs 2.32 / 0.1414, about 17 steps, to reach the wall, so 20 are
        // enough for it to be touching at the end.
        Steps(runtime, 20);
        Vector3 p = walker.transform().position();
        EXPECT_FALSE(crossed) << "the capsule reached past the wall's face";
        EXPECT_NEAR(p.x, face - 0.5f - 0.08f, 0.01f) << "stopped a skin's width from the wall";
        const float travelled = along * kStep * static_cast<float>(walker.steps);
        EXPECT_NEAR(p.z, travelled, travelled * 1e-3f + 0.01f) << "slid on along the wall";
        EXPECT_TRUE(HasFlag(walker.lastFlags, CollisionFlags::Sides));
        EXPECT_TRUE(HasFlag(walker.lastFlags, CollisionFlags::Below));
        EXPECT_NEAR(p.y, 1.08f, 0.01f);
    }
}

TEST(CharacterController, ClimbsLowStepsAndGentleSlopesButNotTallStepsOrSteepSlopes) {
    struct Case {
        const char* name;
        std::function<void(Runtime&)> build; // an obstacle starting at x = 2 across the path
        bool climbs;
        float finalHeight; // of the capsule's centre; 0: not checked
    };
    auto ramp = [](float degrees) {
        // Captures the angle by value, because this inner function runs long after the call to
        // ramp has returned.
        return [degrees](Runtime& runtime) {
            float a = degrees * Mathf::Deg2Rad;
            Vector3 normal{-std::sin(a), std::cos(a), 0.0f};
            // The top face is 40 long, so its centre lies 20 up the slope from the lower edge at x
            // = 2, y = 0. Going back by the normal, half the thickness of 2, gives the box's
            // centre.
            Vector3 top{2.0f + 20.0f * std::cos(a), 20.0f * std::sin(a), 0.0f}; // centre of the top face
            Box(runtime, top - normal, {40.0f, 2.0f, 10.0f}, {0.0f, 0.0f, degrees});
        };
    };
    const std::vector<Case> cases = {
        {"step of 0.2", [](Runtime& r) { Box(r, {22.0f, 0.1f, 0.0f}, {40.0f, 0.2f, 10.0f}); }, true, 1.28f},
        {"step of 0.29", [](Runtime& r) { Box(r, {22.0f, 0.145f, 0.0f}, {40.0f, 0.29f, 10.0f}); }, true, 1.37f},
        {"step of 0.5", [](Runtime& r) { Box(r, {22.0f, 0.25f, 0.0f}, {40.0f, 0.5f, 10.0f}); }, false, 1.08f},
        {"slope of 30 degrees", ramp(30.0f), true, 0.0f},
        {"slope of 60 degrees", ramp(60.0f), false, 1.08f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Runtime runtime;
        Box(runtime, {0.0f, -0.5f, 0.0f}, {100.0f, 1.0f, 100.0f});
        c.build(runtime);
        Walker& walker = Character(runtime, {0.0f, 1.08f, 0.0f}, {10.0f, kFall, 0.0f}); // the game's top speed
        // On open ground 100 steps cover 10 × 0.02 × 100 = 20 units, so passing x = 12 means well
        // onto the obstacle, while a blocked walker has ample time to reach it.
        Steps(runtime, 100);
        Vector3 p = walker.transform().position();
        if (c.climbs) {
            EXPECT_GT(p.x, 12.0f);
            EXPECT_TRUE(walker.GetComponent<CharacterController>()->isGrounded());
        } else {
            EXPECT_LT(p.x, 2.0f) << "held in front of the obstacle";
            EXPECT_TRUE(HasFlag(walker.lastFlags, CollisionFlags::Sides));
        }
        if (c.finalHeight > 0.0f) {
            EXPECT_NEAR(p.y, c.finalHeight, 0.01f);
        } else {
            EXPECT_GT(p.y, 1.08f + 2.0f) << "walked up the slope";
        }
    }
}

TEST(CharacterController, StaysGroundedWalkingAcrossASeamedFloorAndReportsItsVelocity) {
    Runtime runtime;
    // Six boxes 4 wide cover x from -4 to 20, with seams at 0, 4, 8, 12 and 16. The walker starts
    // above the first.
    for (int i = 0; i < 6; ++i) Box(runtime, {-2.0f + 4.0f * static_cast<float>(i), -0.5f, 0.0f}, {4.0f, 1.0f, 4.0f});
    Walker& walker = Character(runtime, {0.0f, 1.5f, 0.0f}, {10.0f, kFall, 1.0f});
    auto& controller = *walker.GetComponent<CharacterController>();
    int airborneAfterLanding = 0;
    bool landed = false;
    float lowest = 10.0f, highest = -10.0f;
    walker.afterMove = [&](Walker& w) {
        // Airborne steps count only after the first contact, since the drop from 1.5 to 1.08 at
        // 0.08 per step takes several steps.
        if (controller.isGrounded()) landed = true;
        else if (landed) ++airborneAfterLanding;
        if (landed) {
            lowest = std::min(lowest, w.transform().position().y);
            highest = std::max(highest, w.transform().position().y);
        }
    };
    // Ends at x = 16, past the last seam but before the floor's edge.
    Steps(runtime, 80);
    EXPECT_TRUE(landed);
    EXPECT_EQ(airborneAfterLanding, 0) << "every step on the floor is grounded, seams included";
    EXPECT_NEAR(lowest, 1.08f, 0.01f);
    EXPECT_LT(highest - lowest, 1e-3f);
    EXPECT_NEAR(walker.transform().position().x, 10.0f * kStep * static_cast<float>(walker.steps), 1e-3f);
    EXPECT_NEAR(controller.velocity().x, 10.0f, 1e-2f);
    // The walker asks for -4 on y, yet the reported velocity is near 0: it reflects the movement
    // achieved, not the one requested.
    EXPECT_NEAR(controller.velocity().y, 0.0f, 1e-2f);

    Steps(runtime, 40); // off the far edge of the floor at x = 20
    EXPECT_FALSE(controller.isGrounded());
    EXPECT_LT(walker.transform().position().y, 1.0f) << "falls once the floor ends";
}

TEST(CharacterController, OverlapRecoveryPushesOutOnlyWhenOnAndBadInputIsRefused) {
    for (bool recover : {true, false}) {
        SCOPED_TRACE(recover ? "recovery on" : "recovery off");
        Runtime runtime;
        Box(runtime, {0.0f, -0.5f, 0.0f}, {20.0f, 1.0f, 20.0f});
        Box(runtime, {0.7f, 1.0f, 0.0f}, {1.0f, 2.0f, 1.0f}); // reaches 0.3 into the capsule from +x
        GameObject& go = runtime.CreateObject("player");
        go.transform().SetPosition({0.0f, 1.08f, 0.0f});
        auto& controller = go.AddComponent<CharacterController>(CharacterControllerDef{.enableOverlapRecovery = recover});
        // A tiny downward move is enough to trigger recovery, and it has no x part, so any
        // sideways shift comes from the push alone.
        controller.Move({0.0f, -0.01f, 0.0f});
        if (recover) {
            EXPECT_LT(go.transform().position().x, -0.29f);
        } else {
            EXPECT_NEAR(go.transform().position().x, 0.0f, 1e-6f);
        }
        controller.Move({1.0f, 0.0f, 0.0f});
        EXPECT_LT(go.transform().position().x, recover ? -0.29f : 1e-6f) << "never deeper into the box";
        // With recovery off the capsule still overlaps the box here, so an overlap must block only
        // movement going deeper, or the character would be stuck.
        controller.Move({-1.0f, 0.0f, 0.0f});
        EXPECT_LT(go.transform().position().x, -0.9f) << "free to leave it";
    }

    // Starts before the component is added, so complaints about its settings are captured as well.
    LogCapture log;
    Runtime runtime;
    GameObject& go = runtime.CreateObject("player");
    auto& controller = go.AddComponent<CharacterController>(CharacterControllerDef{.radius = -1.0f, .slopeLimit = 120.0f});
    // Each refused setting falls back to a usable value, 0.5 and 45, and the component is still
    // created.
    EXPECT_EQ(controller.radius(), 0.5f);
    EXPECT_EQ(controller.slopeLimit(), 45.0f);
    EXPECT_EQ(controller.Move({std::nanf(""), 0.0f, 0.0f}), CollisionFlags::None);
    controller.SetIsTrigger(true);
    EXPECT_FALSE(controller.isTrigger());
    go.SetActive(false);
    controller.Move({1.0f, 0.0f, 0.0f});
    EXPECT_EQ(go.transform().position(), Vector3::zero());
    // Five refusals, five lines: radius, slope limit, the NaN move, the trigger request and the
    // move while inactive.
    EXPECT_EQ(log.lines().size(), 5u);
    EXPECT_TRUE(log.Contains("not active"));
}

} // namespace
