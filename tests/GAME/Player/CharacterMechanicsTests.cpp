// The player character walked with the joystick through the character controller: the stick's
// turn, full speed at any deflection, the smoothing and the turn rate, sliding along a wall,
// steps it climbs and one too high, the speed boost, the trigger pop-up and the agent animator.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "Engine/Animation/Animator.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Math/Mathf.h"
#include "Engine/Navigation/NavMeshAgent.h"
#include "Engine/Navigation/NavMeshSource.h"
#include "Engine/Navigation/NavMeshSurface.h"
#include "Engine/Physics/BoxCollider.h"
#include "Engine/Physics/CharacterController.h"
#include "GAME/Scripts/Player/CharacterAnimator.h"
#include "GAME/Scripts/Player/CharacterMechanics.h"
#include "GAME/Scripts/Player/PlayerTrigger.h"
#include "GAME/Scripts/UI/Popups/PopupHandler.h"
#include "GAME/Scripts/UI/Popups/PopupManager.h"
#include "Tessera/Scripts/ComponentInjection/SceneComponentContainer.h"
#include "Tessera/Scripts/CreativeTracker/OnScreenJoystickAdapter.h"

using namespace Engine;
using GAME::Player::CharacterMechanics;

namespace {

// Fifty of these frames make one second, so at speed 5 the hero covers 0.1 units a step.
constexpr float kStep = 0.02f; // one fixed step per frame

// One static controller serves all the animators here. The order of the layers counts: Base is 0
// and Carry is 1, the index whose weight is read in the flag test.
AnimatorControllerRef Flags() {
    static const AnimatorControllerRef controller = AnimatorController::Create(AnimatorControllerDef{
        .name = "Flags",
        .parameters = {{.name = "run"}, {.name = "carrying"}, {.name = "working"}, {.name = "cleaning"},
                       {.name = "fight", .type = AnimatorParameterType::Trigger}},
        .layers = {AnimatorLayerDef{.name = "Base", .states = {{.name = "Idle"}}}, AnimatorLayerDef{.name = "Carry", .states = {{.name = "Hold"}}}}});
    return controller;
}

void Box(Scene& scene, Vector3 centre, Vector3 size) {
    GameObject& go = scene.CreateObject("Box");
    go.transform().SetPosition(centre);
    go.AddComponent<BoxCollider>(size);
}

// A scene with ground, the joystick, the character at the origin facing +z, and whatever `more`
// adds; speed 5, no smoothing, a quick turn unless changed before the first frame.
struct Walk {
    Runtime runtime;
    CharacterMechanics* character = nullptr;
    Animator* animator = nullptr;

    // `more` runs at the end of the scene's builder, after the hero has its defaults, so it can
    // override them before the first frame. The builder holds `more` and this object by reference,
    // so the scene is loaded here, inside the constructor, and a Walk must stay where it was made.
    explicit Walk(const std::function<void(Scene&, Transform& services, GameObject& hero)>& more = nullptr) {
        runtime.RegisterScene(0, "Walk", [&](Scene& scene) {
            GameObject& services = scene.CreateObject("Services");
            services.AddComponent<Tessera::ComponentInjection::SceneComponentContainer>();
            auto& stick = GameObject::Create("Stick", &services.transform()).AddComponent<Tessera::CreativeTracker::OnScreenJoystickAdapter>();
            Box(scene, {0, -0.5f, 0}, {60, 1, 60});
            GameObject& hero = scene.CreateObject("Hero");
            // Height 2 around a centre at 1 puts the foot of the capsule at the object's origin,
            // so position().y reads as the height of the feet.
            hero.AddComponent<CharacterController>(CharacterControllerDef{.radius = 0.5f, .height = 2.0f, .center = {0, 1, 0}});
            animator = &hero.AddComponent<Animator>(Flags());
            character = &hero.AddComponent<CharacterMechanics>();
            character->mContr = &stick;
            character->animator = animator;
            character->maxMoveSpeed = 5.0f;
            // In radians a second: 100 * 0.02 allows 2 radians a step, so even a half turn is done
            // in two steps.
            character->maxRotateSpeed = 100.0f;
            character->damping = 0.0f;
            if (more) more(scene, services.transform(), hero);
        });
        runtime.LoadScene(0);
        runtime.Step(kStep); // the first frame: starts, no step yet
    }
    void Stick(Vector2 direction) { runtime.input().SetJoystick(direction); }
    void Run(float seconds) {
        // Rounded, as 0.98f / 0.02f may come out just under 49 and a plain cast would then lose a
        // frame.
        for (int i = 0, n = static_cast<int>(std::lround(seconds / kStep)); i < n; ++i) runtime.Step(kStep);
    }
    Vector3 position() const { return character->transform().position(); }
    Vector3 facing() const { return character->transform().forward(); }
    bool running() const { return animator->GetBool("run"); }
};

// The world direction the stick (x, y) walks: turned 17 degrees clockwise seen from above.
Vector3 Ground(Vector2 stick) {
    // A negative angle here turns clockwise from above: the stick (0, 1) gives x = sin 17° = 0.292
    // and z = cos 17° = 0.956.
    const float r = -17.0f * Mathf::Deg2Rad;
    const Vector3 d{stick.x * std::cos(r) - stick.y * std::sin(r), 0, stick.x * std::sin(r) + stick.y * std::cos(r)};
    return d.normalized();
}

// The stick that walks along a world direction on the ground.
Vector2 StickFor(Vector3 along) {
    // The inverse of the turn in Ground: world +x needs the stick (0.956, 0.292) and world +z
    // needs (-0.292, 0.956).
    const float r = 17.0f * Mathf::Deg2Rad;
    return {along.x * std::cos(r) - along.z * std::sin(r), along.x * std::sin(r) + along.z * std::cos(r)};
}

TEST(CharacterMechanics, AnyDeflectionOfTheStickWalksAtFullSpeedSeventeenDegreesClockwise) {
    struct Case {
        Vector2 stick;
        Vector3 along;
    };
    const float s = std::sin(17.0f * Mathf::Deg2Rad), c = std::cos(17.0f * Mathf::Deg2Rad);
    // Deflections of 0.05 and about 0.85 expect the same 5 units a second as the full one.
    const Case cases[] = {{{0, 1}, {s, 0, c}}, {{0.05f, 0}, {c, 0, -s}}, {{-0.6f, -0.6f}, Ground({-1, -1})}};
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.stick.x) + ", " + std::to_string(k.stick.y));
        Walk w;
        w.Stick(k.stick);
        w.Run(kStep);
        EXPECT_NEAR(w.character->moveVector().magnitude(), 5.0f, 1e-4f) << "full speed in the first step without smoothing";
        EXPECT_TRUE(w.running());
        // These 49 steps and the one above make exactly one second, so the distance equals the
        // speed: for the stick (0, 1) about 1.46 along x and 4.78 along z.
        w.Run(0.98f);
        const Vector3 moved = w.position();
        EXPECT_NEAR(moved.x, k.along.x * 5.0f, 0.02f);
        EXPECT_NEAR(moved.z, k.along.z * 5.0f, 0.02f);
        EXPECT_NEAR(moved.y, 0.0f, 0.1f) << "the fall keeps it on the ground";
        EXPECT_NEAR(Vector3::Angle(w.facing(), k.along), 0.0f, 0.5f) << "it faces its travel";
        // Still -4 after 50 steps on the ground: the downward part does not build up from step to
        // step.
        EXPECT_NEAR(w.character->LastMoveVector().y, -4.0f, 1e-4f);
    }
}

TEST(CharacterMechanics, ReleasedTheRunStopsAtOnceWhileTheSpeedEasesOutAndTheFacingStays) {
    Walk w;
    w.character->damping = 0.2f;
    w.Stick({1, 0});
    // Five steps are 0.1 s, half the smoothing time, so the speed must still be under 4.
    w.Run(0.1f);
    EXPECT_LT(w.character->dampedMoveVector().magnitude(), 5.0f * 0.8f) << "smoothed: not full speed yet";
    w.Run(1.0f);
    EXPECT_NEAR(w.character->dampedMoveVector().magnitude(), 5.0f, 0.01f);
    const Vector3 facing = w.facing();
    w.Stick({});
    // One step parts the two vectors: moveVector drops to exactly zero with the stick, while
    // dampedMoveVector still holds more than 4 of its 5.
    w.Run(kStep);
    EXPECT_FALSE(w.running()) << "the same step";
    EXPECT_EQ(w.character->moveVector(), Vector3{});
    float previous = w.character->dampedMoveVector().magnitude();
    EXPECT_GT(previous, 4.0f);
    // With the step above these make 0.62 s, a little over three times 0.2 s. The speed may stay
    // or drop at each step but not rise, so a glide that overshot zero and grew again would fail.
    for (int i = 0; i < 30; ++i) {
        w.Run(kStep);
        const float now = w.character->dampedMoveVector().magnitude();
        EXPECT_LE(now, previous);
        previous = now;
    }
    EXPECT_LT(previous, 0.25f) << "about gone after three smoothing times";
    EXPECT_NEAR(Vector3::Angle(w.facing(), facing), 0.0f, 1e-3f);
}

TEST(CharacterMechanics, TurnsTowardsItsTravelNoFasterThanItsRotateSpeed) {
    Walk w;
    w.character->maxRotateSpeed = Mathf::PI / 2.0f; // a quarter turn a second
    const Vector3 start = w.facing();
    // The stick that walks along the world's +x: a quarter turn from the facing.
    w.Stick(StickFor(Vector3::right()));
    // 25 steps of 90 * 0.02 = 1.8 degrees make 45.
    w.Run(0.5f);
    EXPECT_NEAR(Vector3::Angle(start, w.facing()), 45.0f, 0.1f);
    EXPECT_NEAR(w.character->RotationDeltaY(), 90.0f, 0.1f) << "degrees per second";
    // 26 more steps make 51 where the quarter turn needs 50, so the last one turns nothing and the
    // rate reads 0.
    w.Run(0.52f);
    EXPECT_NEAR(Vector3::Angle(w.facing(), Vector3::right()), 0.0f, 0.1f);
    EXPECT_NEAR(w.character->RotationDeltaY(), 0.0f, 0.1f);
}

TEST(CharacterMechanics, SlidesAlongAWallItWalksIntoDiagonally) {
    // The wall is 0.4 thick around z = 3, so its near face is at 2.8 and a hero of radius 0.5 can
    // bring its centre to 2.3.
    Walk w([](Scene& scene, Transform&, GameObject&) { Box(scene, {0, 1, 3}, {40, 2, 0.4f}); });
    // This stick walks along about (0.81, 0.59), so the hero meets the wall after some 0.8 s with
    // x near 3.15. Only sliding on from there takes x past 5.
    w.Stick({0.6f, 0.8f});
    w.Run(2.0f);
    const Vector3 p = w.position();
    EXPECT_LT(p.z, 3.0f - 0.2f - 0.5f + 0.01f) << "the wall holds it";
    EXPECT_GT(p.z, 2.0f) << "it stays at the wall";
    EXPECT_GT(p.x, 5.0f) << "and slides along it";
}

TEST(CharacterMechanics, ClimbsALowStepAndStopsAtOneTooHigh) {
    struct Case {
        float height;
        bool climbs;
    };
    // Walk sets only the controller's radius, height and centre, so the climbing limit is the
    // default, and these heights must stay on either side of it.
    for (const Case c : {Case{0.2f, true}, Case{0.6f, false}}) {
        SCOPED_TRACE(c.height);
        // The box spans z from 2 to 10. Two seconds at speed 5 cover at most 10 units, so a hero
        // that climbed is still over it when its height is read.
        Walk w([&](Scene& scene, Transform&, GameObject&) { Box(scene, {0, c.height * 0.5f, 6}, {20, c.height, 8}); });
        w.Stick(StickFor(Vector3::forward()));
        w.Run(2.0f);
        if (c.climbs) {
            EXPECT_GT(w.position().z, 4.0f);
            EXPECT_NEAR(w.position().y, c.height, 0.1f);
        } else {
            EXPECT_LT(w.position().z, 2.0f - 0.5f + 0.01f);
            EXPECT_NEAR(w.position().y, 0.0f, 0.1f);
        }
    }
}

TEST(CharacterMechanics, TheBoostAddsToTheSpeedLastSetAndTheLooksFactorScalesIt) {
    Walk w;
    w.character->SetSpeed(3.0f);
    w.character->AdsUpdateSpeed(true);
    // The boost adds 2 to the 3 given to SetSpeed; only the animation is scaled, by 1.5.
    EXPECT_EQ(w.character->maxMoveSpeed, 5.0f);
    EXPECT_EQ(w.animator->speed(), 1.5f);
    w.character->maxMoveSpeed = 9.0f; // as a scene might set it
    w.character->AdsUpdateSpeed(false);
    // Switching off does not take 2 from the current 9, which would give 7, but goes back to the 3
    // that SetSpeed was given.
    EXPECT_EQ(w.character->maxMoveSpeed, 3.0f) << "the speed given to SetSpeed, not the scene's";
    EXPECT_EQ(w.animator->speed(), 1.0f);
    w.character->SetSpeedSkinMultiplier(2.0f);
    w.Stick({0, 1});
    w.Run(kStep);
    EXPECT_NEAR(w.character->moveVector().magnitude(), 6.0f, 1e-4f);
}

TEST(PlayerTrigger, AZoneWithAPopupHandlerOpensItsPopupAndOthersAreIgnored) {
    GameObject* popup = nullptr;
    // Trigger boxes let the hero walk through. Each is 1 deep, so the zone at z = 2 spans 1.5 to
    // 2.5 and the one at 5 spans 4.5 to 5.5.
    auto zone = [](Scene& scene, const char* name, float z) -> GameObject& {
        GameObject& go = scene.CreateObject(name);
        go.transform().SetPosition({0, 1, z});
        go.AddComponent<BoxCollider>(Vector3{3, 2, 1}).SetIsTrigger(true);
        return go;
    };
    Walk w([&](Scene& scene, Transform& services, GameObject& hero) {
        auto& popups = GameObject::Create("PopupManager", &services).AddComponent<GAME::UI::Popups::PopupManager>();
        popup = &scene.CreateObject("LoadingPopup");
        popups.loadingPopup = popup;
        hero.AddComponent<GAME::Scripts::Player::PlayerTrigger>();
        zone(scene, "Plain", 2);
        zone(scene, "Loading", 5).AddComponent<GAME::Scripts::UI::Popups::PopupHandler>().popupType =
            GAME::UI::Popups::PopupType::LoadingPopup;
    });
    popup->SetActive(false);
    w.Stick(StickFor(Vector3::forward()));
    // 20 steps of 0.1 bring the hero to z = 2, its front at 2.5 and well short of the second zone.
    w.Run(0.4f); // into the plain zone
    EXPECT_FALSE(popup->activeSelf()) << "a zone without a handler is ignored";
    w.Run(0.6f); // into the zone with the handler
    EXPECT_TRUE(popup->activeSelf());
}

TEST(CharacterAnimator, EachOperationSetsItsFlag) {
    Runtime runtime;
    GameObject& worker = runtime.CreateObject("Worker");
    auto& animator = worker.AddComponent<Animator>(Flags());
    auto& flags = worker.AddComponent<GAME::Player::CharacterAnimator>();
    flags.animator = &animator;
    flags.PlayerWorking(true);
    flags.PlayerCarryingStatus(true);
    flags.PlayerCleaningStatus(true);
    // This call takes a weight, not a flag, and it lands on layer 1.
    flags.PlayerCarryingCustomerStatus(0.75f);
    flags.Fight();
    flags.HerdingAnimal(true);
    EXPECT_TRUE(animator.GetBool("working"));
    EXPECT_TRUE(animator.GetBool("carrying"));
    EXPECT_TRUE(animator.GetBool("cleaning"));
    EXPECT_EQ(animator.GetLayerWeight(1), 0.75f);
    EXPECT_TRUE(animator.IsTriggerSet("fight"));
    flags.PlayerCarryingStatus(false);
    EXPECT_FALSE(animator.GetBool("carrying"));
    runtime.Step(kStep);
    EXPECT_FALSE(animator.GetBool("run")) << "no agent: the run flag is left alone";
}

TEST(CharacterAnimator, RunsWhileItsAgentMoves) {
    Runtime runtime;
    GameObject& map = runtime.CreateObject("Map");
    auto& surface = map.AddComponent<NavMeshSurface>();
    GameObject::Create("Ground", &map.transform())
        .AddComponent<NavMeshSource>(NavMeshSourceShape::Box, NavMeshArea::Walkable, Vector3{30, 1, 30}, Vector3{0, -0.5f, 0});
    ASSERT_TRUE(surface.BuildNavMesh().ok());
    GameObject& worker = runtime.CreateObject("Worker");
    auto& agent = worker.AddComponent<NavMeshAgent>();
    auto& animator = worker.AddComponent<Animator>(Flags());
    worker.AddComponent<GAME::Player::CharacterAnimator>().animator = &animator;
    ASSERT_TRUE(agent.SetDestination({6, 0, 0}));
    bool ran = false;
    // At most ten seconds of game time. Without `ran` the loop would end at once, since the agent
    // is also at rest before it sets off.
    for (int frame = 0; frame < 600 && !(ran && agent.velocity().magnitude() < 0.01f); ++frame) {
        runtime.Step(1.0f / 60.0f);
        // Speeds between rest and 0.5 are not judged, which leaves the script free to switch the
        // flag anywhere in that range.
        if (agent.velocity().magnitude() > 0.5f) {
            ran = true;
            EXPECT_TRUE(animator.GetBool("run"));
        }
    }
    ASSERT_TRUE(ran);
    // One more frame lets the script see the agent at rest, whichever of the two components
    // updates first.
    runtime.Step(1.0f / 60.0f);
    EXPECT_FALSE(animator.GetBool("run")) << "arrived";
}

} // namespace
