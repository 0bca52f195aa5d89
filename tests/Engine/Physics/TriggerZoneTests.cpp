// 3D trigger zones: who takes part, enter/stay/exit once each whatever way a side leaves, and the overlap geometry behind them.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Engine/Core/Runtime.h"
#include "Engine/Physics/BoxCollider.h"
#include "Engine/Physics/CapsuleCollider.h"
#include "Engine/Physics/CharacterController.h"
#include "Engine/Physics/Physics3DSystem.h"
#include "Engine/Physics/Rigidbody.h"
#include "Engine/Physics/Shape3D.h"
#include "Engine/Physics/SphereCollider.h"

using namespace Engine;

namespace {

// Turns step counts into distance: a Mover at 5 units/s covers 5 × 0.02 = 0.1 units in a step, so
// 60 steps carry it about 6 units.
constexpr float kStep = 0.02f;

// What one object heard, kept by the test so that it outlives the object.
struct Journal {
    std::vector<std::string> events;
    // Matches the whole string, kind and name together, so "enter:zone" and "exit:zone" are
    // counted apart. An event that was not heard gives 0.
    int Count(const std::string& event) const {
        int n = 0;
        for (const std::string& e : events) n += e == event;
        return n;
    }
};

// Writes trigger callbacks into a journal as "<kind>:<other object>".
class TriggerLog : public Behaviour {
public:
    // Keeps a reference, not a copy: events land in the test's own Journal, which can still be
    // read after a case has destroyed the object that carried this component.
    explicit TriggerLog(Journal& journal) : _journal(journal) {}

protected:
    void OnTriggerEnter(Collider& other) override { _journal.events.push_back("enter:" + other.gameObject().name()); }
    void OnTriggerStay(Collider& other) override { _journal.events.push_back("stay:" + other.gameObject().name()); }
    void OnTriggerExit(Collider& other) override { _journal.events.push_back("exit:" + other.gameObject().name()); }

private:
    Journal& _journal;
};

// Walks its controller along +x every fixed step (or slides its transform when it has none).
class Mover : public Behaviour {
public:
    float speed = 5.0f;

protected:
    void FixedUpdate() override {
        Vector3 motion{speed * Time::deltaTime(), 0.0f, 0.0f};
        // The enabled() check matters for WalkersColliderDisabled: with its controller switched
        // off, the walker goes on by sliding its transform instead of calling Move on a disabled
        // controller.
        if (auto* controller = GetComponent<CharacterController>(); controller && controller->enabled()) controller->Move(motion);
        else transform().SetPosition(transform().position() + motion);
    }
};

void Steps(Runtime& runtime, int count) {
    for (int i = 0; i < count; ++i) runtime.Step(kStep);
}

// A static trigger with no body, spanning 4..6 in x, 0..2 in y and -1..1 in z. Since it brings no
// body, the other side of a pair has to.
GameObject& Zone(Runtime& runtime) {
    GameObject& zone = runtime.CreateObject("zone");
    zone.transform().SetPosition({5.0f, 1.0f, 0.0f});
    zone.AddComponent<BoxCollider>(Vector3{2.0f, 2.0f, 2.0f}).SetIsTrigger(true);
    return zone;
}

// The two ways a moving object can count as the body side of a pair: through its
// CharacterController, or through a collider joined by a Rigidbody.
enum class MoverKind { Controller, Body };

// Starts at x = 0 at the height of the zone's centre, so that walking along +x leads straight
// through it. The Body kind has a sphere of radius 0.5, whose front reaches the zone's face at x =
// 4 when its centre is at 3.5, after about 35 steps.
GameObject& Walker(Runtime& runtime, MoverKind kind) {
    GameObject& go = runtime.CreateObject("player");
    go.SetTag("Player");
    go.transform().SetPosition({0.0f, 1.0f, 0.0f});
    if (kind == MoverKind::Controller) {
        go.AddComponent<CharacterController>();
    } else {
        go.AddComponent<SphereCollider>(0.5f);
        go.AddComponent<Rigidbody>(true);
    }
    go.AddComponent<Mover>();
    return go;
}

// One way for the pair to part, with the side or sides that must hear of it. A side that is itself
// destroyed or deactivated is not expected to get an exit; the side left behind is.
struct Leaving {
    const char* name;
    // Empty for WalksOut, where nothing is done and the walker simply leaves on its own feet.
    std::function<void(Runtime&, GameObject& walker, GameObject& zone)> leave; // done once inside
    bool walkerHears;                                                         // the walker's side gets its exit
    bool zoneHears;
};

// GoogleTest finds PrintTo through the argument's namespace, so both overloads have to stay beside
// their types. Without them a failing case would show its parameter as raw bytes.
void PrintTo(const Leaving& leaving, std::ostream* os) { *os << leaving.name; }
void PrintTo(MoverKind kind, std::ostream* os) { *os << (kind == MoverKind::Controller ? "controller" : "body"); }

class TriggerZone : public testing::TestWithParam<std::tuple<MoverKind, Leaving>> {};

TEST_P(TriggerZone, EnterAndExitFireOnceEachForBothSidesHoweverTheyPart) {
    auto [kind, leaving] = GetParam();
    Runtime runtime;
    GameObject& zone = Zone(runtime);
    Journal zoneLog, walkerLog;
    // Both logs are attached before the first step, so no enter can come before its listener.
    zone.AddComponent<TriggerLog>(zoneLog);
    GameObject& walker = Walker(runtime, kind);
    walker.AddComponent<TriggerLog>(walkerLog);

    Steps(runtime, 60); // 1.2 s at 5 units/s: centre at x = 5.9, inside the zone (4..6)
    // Fatal, unlike the checks after it: if the walker was not sensed in the first place, the
    // counts of stays and exits would say nothing.
    ASSERT_EQ(zoneLog.Count("enter:player"), 1);
    EXPECT_EQ(walkerLog.Count("enter:zone"), 1);
    // A loose lower bound. The Body walker touches the zone from about step 35 of the 60, which
    // leaves over twenty steps for stays.
    EXPECT_GT(zoneLog.Count("stay:player"), 5);
    EXPECT_EQ(zoneLog.Count("exit:player"), 0);

    if (leaving.leave) leaving.leave(runtime, walker, zone);
    // Long enough for the slowest parting: without any intervention the walker ends near x = 11.9,
    // far beyond the zone's face at x = 6. The enter counts must still be 1 afterwards, so neither
    // the parting nor the steps after it may start the pair anew.
    Steps(runtime, 60);
    EXPECT_EQ(zoneLog.Count("enter:player"), 1);
    EXPECT_EQ(zoneLog.Count("exit:player"), leaving.zoneHears ? 1 : 0);
    EXPECT_EQ(walkerLog.Count("enter:zone"), 1);
    EXPECT_EQ(walkerLog.Count("exit:zone"), leaving.walkerHears ? 1 : 0);
    // The events alone would not show a pair kept by mistake after one side is gone, so the
    // system's own count is read as well.
    EXPECT_EQ(runtime.system<Physics3DSystem>().overlappingPairCount(), 0);
}

// Combine crosses the two kinds with the six partings, which gives 12 tests.
INSTANTIATE_TEST_SUITE_P(
    Partings, TriggerZone,
    testing::Combine(
        testing::Values(MoverKind::Controller, MoverKind::Body),
        testing::Values(
            Leaving{"WalksOut", nullptr, true, true},
            Leaving{"WalkersColliderDisabled",
                    [](Runtime&, GameObject& w, GameObject&) { w.GetComponent<Collider>()->SetEnabled(false); }, true, true},
            Leaving{"WalkerDeactivated", [](Runtime&, GameObject& w, GameObject&) { w.SetActive(false); }, false, true},
            Leaving{"WalkerDestroyed", [](Runtime& r, GameObject& w, GameObject&) { r.Destroy(w); }, false, true},
            Leaving{"ZoneDestroyed", [](Runtime& r, GameObject&, GameObject& z) { r.Destroy(z); }, true, false},
            Leaving{"ZoneColliderDisabled",
                    [](Runtime&, GameObject&, GameObject& z) { z.GetComponent<Collider>()->SetEnabled(false); }, true, true})),
    [](const testing::TestParamInfo<std::tuple<MoverKind, Leaving>>& param) {
        // Builds names such as "ControllerWalksOut". GoogleTest accepts only letters, digits and
        // underscores here and wants each name to be unique, which a new Leaving's name has to
        // respect.
        return std::string(std::get<0>(param.param) == MoverKind::Controller ? "Controller" : "Body") +
               std::get<1>(param.param).name;
    });

TEST(TriggerZones, OnlyPairsWithATriggerAndABodyOnOneSideTakePart) {
    Runtime runtime;
    GameObject& zone = Zone(runtime);
    Journal zoneLog, carrierLog, cargoLog, solidLog, playerLog;
    zone.AddComponent<TriggerLog>(zoneLog);
    // The return type is spelled out because a lambda with a deduced one would return the
    // GameObject by value instead of a reference to the one in the scene.
    auto place = [&](const char* name, Vector3 position) -> GameObject& {
        GameObject& go = runtime.CreateObject(name);
        go.transform().SetPosition(position);
        return go;
    };
    place("static", {5.0f, 1.0f, 0.0f}).AddComponent<SphereCollider>(); // no body: never sensed

    // Has a body but no collider of its own; whatever it hears must come through the cargo below
    // it.
    GameObject& carrier = place("carrier", {5.0f, 1.0f, 0.5f});
    carrier.AddComponent<Rigidbody>();
    carrier.AddComponent<TriggerLog>(carrierLog);
    GameObject& cargo = runtime.CreateObject("cargo", &carrier.transform());
    cargo.AddComponent<CapsuleCollider>(0.2f, 1.0f, 2); // a body's child collider counts for the body
    cargo.AddComponent<TriggerLog>(cargoLog);

    // Placed 15 units from the zone, so that this pair is judged apart from it. The sphere has a
    // body and meets the wall, but neither collider is a trigger.
    GameObject& solidBody = place("solid body", {20.0f, 0.0f, 0.0f});
    solidBody.AddComponent<SphereCollider>();
    solidBody.AddComponent<Rigidbody>();
    solidBody.AddComponent<TriggerLog>(solidLog);
    place("wall", {20.5f, 0.0f, 0.0f}).AddComponent<BoxCollider>(); // solid against solid: nothing

    GameObject& player = place("player", {40.0f, 1.0f, 0.0f});
    player.AddComponent<CharacterController>();
    player.AddComponent<SphereCollider>(1.0f).SetIsTrigger(true); // its own trigger never senses itself
    player.AddComponent<TriggerLog>(playerLog);

    // The first step brings the enter and the next two a stay each, which makes the three events
    // expected of the zone. The step of the enter adds no stay.
    Steps(runtime, 3);
    EXPECT_EQ(zoneLog.Count("enter:cargo"), 1);
    EXPECT_EQ(zoneLog.Count("enter:static"), 0);
    // The total also rules out what the two counts above do not look for, such as a stay from
    // "static" or anything from the carrier under its own name.
    EXPECT_EQ(zoneLog.events.size(), 3u) << "enter, then two stays, of the cargo only";
    EXPECT_EQ(cargoLog.Count("enter:zone"), 1);
    EXPECT_EQ(carrierLog.Count("enter:zone"), 1) << "the body's object hears its child collider's trigger";
    EXPECT_TRUE(solidLog.events.empty());
    EXPECT_TRUE(playerLog.events.empty());
    // Zone and cargo only: the solid pair and the player's two colliders are not counted as pairs
    // either.
    EXPECT_EQ(runtime.system<Physics3DSystem>().overlappingPairCount(), 1);

    // Takes the controller out of detection, which leaves the trigger sphere as the player's only
    // part able to meet the zone. This also shows that two triggers sense each other.
    player.GetComponent<CharacterController>()->SetDetectCollisions(false);
    player.transform().SetPosition({5.0f, 1.0f, 0.0f});
    Steps(runtime, 1);
    EXPECT_EQ(playerLog.Count("enter:zone"), 1) << "its trigger collider still senses the zone";
    EXPECT_EQ(zoneLog.Count("enter:player"), 1) << "once: through the trigger, not the controller";
}

// --- The geometry the zones rest on.

TEST(Shape3D, OverlapTestsAgreeWithTheGeometry) {
    struct Case {
        const char* name;
        Shape3D a, b;
        bool overlap;
    };
    const Quaternion turned = Quaternion::Euler(0.0f, 45.0f, 0.0f);
    // Half extents: the boxes below are 1 × 1 × 1, with faces 0.5 from the centre.
    const Vector3 unit{0.5f, 0.5f, 0.5f};
    // Most cases come in pairs just either side of a limit. The box corner is 0.4 × sqrt(3) =
    // 0.693 from the sphere's centre, so radius 0.7 reaches it and 0.68 does not. Touching counts
    // as overlap: two unit spheres 2 apart do, 2.01 apart do not. The crossing capsules compare
    // 0.15 and 0.25 with their summed radii of 0.2.
    const std::vector<Case> cases = {
        {"spheres touching", Shape3D::Sphere({0, 0, 0}, 1), Shape3D::Sphere({2, 0, 0}, 1), true},
        {"spheres apart", Shape3D::Sphere({0, 0, 0}, 1), Shape3D::Sphere({2.01f, 0, 0}, 1), false},
        {"capsules crossing", Shape3D::Capsule({-2, 0, 0}, {2, 0, 0}, 0.1f), Shape3D::Capsule({0, -2, 0.15f}, {0, 2, 0.15f}, 0.1f), true},
        {"capsules skew apart", Shape3D::Capsule({-2, 0, 0}, {2, 0, 0}, 0.1f), Shape3D::Capsule({0, -2, 0.25f}, {0, 2, 0.25f}, 0.1f), false},
        {"sphere at a box corner", Shape3D::Box({0, 0, 0}, {}, unit), Shape3D::Sphere({0.9f, 0.9f, 0.9f}, 0.7f), true},
        {"sphere past a box corner", Shape3D::Box({0, 0, 0}, {}, unit), Shape3D::Sphere({0.9f, 0.9f, 0.9f}, 0.68f), false},
        {"turned box corner reaches", Shape3D::Box({0, 0, 0}, turned, unit), Shape3D::Sphere({1.0f, 0, 0}, 0.3f), true},
        {"unturned box would not", Shape3D::Box({0, 0, 0}, {}, unit), Shape3D::Sphere({1.0f, 0, 0}, 0.3f), false},
        {"capsule through a box", Shape3D::Box({0, 0, 0}, {}, unit), Shape3D::Capsule({0, -5, 0}, {0, 5, 0}, 0.01f), true},
        // The turned box's edge lies 0.5 × sqrt(2) = 0.7071 from its centre along x.
        {"capsule grazing a box edge", Shape3D::Box({0, 0, 0}, turned, unit), Shape3D::Capsule({0.75f, -5, 0}, {0.75f, 5, 0}, 0.045f), true},
        {"capsule clear of a box edge", Shape3D::Box({0, 0, 0}, turned, unit), Shape3D::Capsule({0.75f, -5, 0}, {0.75f, 5, 0}, 0.04f), false},
        {"boxes face to face", Shape3D::Box({0, 0, 0}, {}, unit), Shape3D::Box({0.99f, 0, 0}, {}, unit), true},
        {"boxes apart", Shape3D::Box({0, 0, 0}, {}, unit), Shape3D::Box({1.01f, 0, 0}, {}, unit), false},
        {"box edges crossing", Shape3D::Box({0, 0, 0}, turned, unit), Shape3D::Box({1.2f, 0, 0}, turned, unit), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.a.Overlaps(c.b), c.overlap);
        // Asked both ways round, because the answer must not depend on which shape comes first.
        EXPECT_EQ(c.b.Overlaps(c.a), c.overlap);
        // Holds in one direction only. Bounds may meet while the shapes do not: the sphere past
        // the box corner starts at 0.9 - 0.68 = 0.22 on each axis, inside the box's bounds, yet
        // misses the box.
        if (c.overlap) {
            EXPECT_TRUE(c.a.bounds().Intersects(c.b.bounds()));
        }
    }
}

} // namespace
