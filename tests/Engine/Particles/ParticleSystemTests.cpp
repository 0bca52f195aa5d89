// Particle effects: the play/stop timeline, emission in game time, limits, shapes and settings.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <vector>

#include "Engine/Core/Runtime.h"
#include "Engine/Particles/ParticleSystem.h"
#include "Engine/Particles/ParticleWorld.h"

using namespace Engine;

namespace {

// Runs particle effects through real runtime frames and checks particle counts, ages, positions
// and the world's lists. Most tests build a Fixture, which owns a runtime with one object carrying
// one ParticleSystem, then call Play or Emit, step time and read the particles back. Members
// initialise top to bottom, so the runtime must come first, then the object made from it, then the
// effect added to that object. The world test uses a bare Runtime with several effects, and the
// settings test constructs systems without a game object.
struct Fixture {
    Runtime runtime;
    GameObject& object = runtime.CreateObject("effect");
    ParticleSystem& effect;
    explicit Fixture(ParticleSystemDef settings) : effect(object.AddComponent<ParticleSystem>(settings)) {}
    void Step(float dt, int frames = 1) {
        for (int i = 0; i < frames; ++i) runtime.Step(dt);
    }
};

TEST(ParticleSystem, PlayingLastsWhileEmittingOrWhileParticlesLive) {
    // With a rate of zero the burst is the only source: 5 particles living 0.5 s inside a 1 s
    // cycle.
    Fixture f({.duration = 1.0f, .startLifetime = 0.5f, .emissionRate = 0, .burstCount = 5, .playOnAwake = false});
    ParticleSystem& e = f.effect;
    EXPECT_FALSE(e.isPlaying());
    e.Play();
    EXPECT_TRUE(e.isEmitting());
    EXPECT_EQ(e.particleCount(), 5) << "the burst comes with Play";
    // Two frames of 0.25 s bring the age to exactly 0.5, so a particle goes as soon as its age
    // reaches its lifetime.
    f.Step(0.25f, 2);
    EXPECT_EQ(e.particleCount(), 0) << "the burst died at 0.5 s";
    EXPECT_TRUE(e.isPlaying()) << "the cycle still runs";
    f.Step(0.25f, 2);
    EXPECT_FALSE(e.isEmitting());
    EXPECT_FALSE(e.isPlaying()) << "cycle over and nothing alive";

    e.Play();
    f.Step(0.25f);
    // Stopped at 0.25 s, the particles have another 0.25 s to live, so isPlaying turns false at
    // 0.5 s, before the 1 s cycle would have ended.
    e.Stop();
    EXPECT_FALSE(e.isEmitting());
    EXPECT_TRUE(e.isPlaying()) << "stopped emitting; the particles finish";
    f.Step(0.25f);
    EXPECT_FALSE(e.isPlaying());

    e.Play();
    // No frame runs before the checks, so the clearing must take effect inside the call.
    e.Stop(ParticleStopBehavior::StopEmittingAndClear);
    EXPECT_FALSE(e.isPlaying());
    EXPECT_EQ(e.particleCount(), 0);
}

TEST(ParticleSystem, EmitsAtItsRateInGameTimeAndBurstsEveryLoop) {
    // A 0.125 s frame at 8 per second yields exactly one particle, and the 100 s lifetime keeps
    // deaths out of the count.
    Fixture f({.duration = 10.0f, .startLifetime = 100.0f, .emissionRate = 8.0f, .playOnAwake = false});
    f.effect.Play();
    f.Step(0.125f, 8);
    EXPECT_EQ(f.effect.particleCount(), 8);
    f.runtime.time().timeScale = 0.0f;
    f.Step(0.125f, 8);
    EXPECT_EQ(f.effect.particleCount(), 8) << "no game time, no emission";
    EXPECT_EQ(f.effect.particles()[0].age, 0.875f) << "and no ageing (emitted at the end of the first frame)";
    // Half speed turns 8 frames into 8 × 0.0625 = 0.5 game seconds, which add 4 particles to the 8
    // and move time() from 1.0 to 1.5.
    f.runtime.time().timeScale = 0.5f;
    f.Step(0.125f, 8);
    EXPECT_EQ(f.effect.particleCount(), 12);
    EXPECT_FLOAT_EQ(f.effect.time(), 1.5f);

    Fixture loop({.duration = 0.5f, .looping = true, .startLifetime = 100.0f, .emissionRate = 0, .burstCount = 3});
    EXPECT_EQ(loop.effect.particleCount(), 3) << "plays on awake";
    // Three frames reach 0.375 s, still inside the 0.5 s cycle; the fourth lands on 0.5 and wraps.
    loop.Step(0.125f, 3);
    EXPECT_EQ(loop.effect.particleCount(), 3);
    loop.Step(0.125f);
    EXPECT_EQ(loop.effect.particleCount(), 6) << "a new cycle, a new burst";
    loop.Step(0.25f, 4); // 0.333 s per frame at most: two more cycles
    EXPECT_EQ(loop.effect.particleCount(), 12);
    EXPECT_TRUE(loop.effect.isEmitting());
}

TEST(ParticleSystem, NeverHoldsMoreThanMaxParticles) {
    // Burst, Emit and rate each ask for more than the cap: 10, 10 and 1000 × 0.1 = 100 per frame.
    // No particle dies within the test to make room.
    Fixture f({.startLifetime = 10.0f, .emissionRate = 1000.0f, .burstCount = 10, .maxParticles = 4, .playOnAwake = false});
    f.effect.Play();
    EXPECT_EQ(f.effect.particleCount(), 4);
    f.effect.Emit(10);
    f.Step(0.1f, 3);
    EXPECT_EQ(f.effect.particleCount(), 4);
    ParticleSystemDef fewer = f.effect.settings();
    fewer.maxParticles = 2;
    // Lowering the cap trims live particles inside SetSettings, without waiting for a frame.
    f.effect.SetSettings(fewer);
    EXPECT_EQ(f.effect.particleCount(), 2);
}

TEST(ParticleSystem, ParticlesLiveInWorldSpaceAndFallWithGravity) {
    Fixture f({.startSpeed = 2.0f, .emissionRate = 0, .burstCount = 1, .gravity = {0, -8, 0}, .shape = ParticleShape::Point,
               .playOnAwake = false});
    f.object.transform().SetPosition({1, 2, 3});
    f.effect.Play();
    // Gravity changes the velocity before the position moves: 2 - 8 × 0.125 = 1, then 2 + 1 ×
    // 0.125 = 2.125. Moving with the old velocity first would give 2.25.
    f.Step(0.125f);
    // A copy, because the second Play adds to the particles and the earlier state is still needed
    // for comparison.
    Particle first = f.effect.particles()[0];
    EXPECT_EQ(first.velocity, Vector3(0, 1, 0));
    EXPECT_EQ(first.position, Vector3(1, 2.125f, 3));

    f.object.transform().SetPosition({5, 0, 0}); // moved and played at another point
    f.effect.Play();
    ASSERT_EQ(f.effect.particleCount(), 2);
    EXPECT_EQ(f.effect.particles()[0].position, first.position) << "the older particle stays where it was";
    EXPECT_EQ(f.effect.particles()[1].position, Vector3(5, 0, 0));
}

TEST(ParticleSystem, ShapesBoundWhereParticlesStartAndWhichWayTheyFly) {
    struct Case {
        const char* name;
        ParticleShape shape;
        std::function<void(const Particle&, const Transform&)> check;
    };
    const Case cases[] = {
        {"cone of 30 degrees around the rotated up axis", ParticleShape::Cone,
         [](const Particle& p, const Transform& t) {
             // The angle is measured from the axis, so a coneAngle of 30 opens 60 degrees in
             // total.
             EXPECT_LE(Vector3::Angle(p.velocity, t.up()), 30.01f);
             EXPECT_LE(Vector3::Distance(p.position, t.position()), 1.5f + 1e-4f);
             EXPECT_NEAR(Vector3::Dot(p.position - t.position(), t.up()), 0.0f, 1e-4f) << "on the disc";
         }},
        {"sphere of radius 1.5", ParticleShape::Sphere,
         [](const Particle& p, const Transform& t) {
             EXPECT_LE(Vector3::Distance(p.position, t.position()), 1.5f + 1e-4f);
             EXPECT_NEAR(p.velocity.magnitude(), 3.0f, 1e-4f);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f({.startSpeed = 3.0f, .emissionRate = 0, .burstCount = 200, .shape = c.shape, .radius = 1.5f,
                   .coneAngle = 30.0f, .playOnAwake = false});
        // The quarter turn about z lays the up axis along x, so a cone that ignored the object's
        // rotation would fail the angle check.
        f.object.transform().SetPositionAndRotation({2, 0, 0}, Quaternion::Euler(0, 0, 90));
        f.effect.Play();
        float sideways = 0;
        for (const Particle& p : f.effect.particles()) {
            c.check(p, f.object.transform());
            // For the cone, y is now across the axis and can reach 3 × sin 30° = 1.5, so 0.5 is
            // well within reach of 200 spread particles.
            sideways = std::max(sideways, std::abs(p.velocity.y));
        }
        EXPECT_GT(sideways, 0.5f) << "directions are spread, not all alike";
    }

    ParticleSystemDef seeded{.emissionRate = 0, .burstCount = 3, .playOnAwake = false, .randomSeed = 42};
    Fixture a(seeded), b(seeded);
    a.effect.Play();
    b.effect.Play();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(a.effect.particles()[i].velocity, b.effect.particles()[i].velocity) << "same seed";
}

TEST(ParticleSystem, PlaysOnAwakeWhenEnabledAndClearsWhenDeactivated) {
    Fixture f({.looping = true, .startLifetime = 5.0f, .emissionRate = 0, .burstCount = 2});
    EXPECT_TRUE(f.effect.isPlaying());
    f.object.SetActive(false);
    EXPECT_FALSE(f.effect.isPlaying());
    f.object.SetActive(true);
    // Two, not four: the first burst was cleared, and reactivating played the effect afresh.
    EXPECT_EQ(f.effect.particleCount(), 2);
}

TEST(ParticleSystem, TheWorldVisitsOnlyEffectsWithSomethingToDo) {
    Runtime runtime;
    ParticleWorld& world = runtime.system<ParticleWorld>();
    const ParticleSystemDef once{.duration = 0.5f, .startLifetime = 0.25f, .emissionRate = 0, .burstCount = 2, .playOnAwake = false};
    std::vector<ParticleSystem*> effects;
    for (int i = 0; i < 4; ++i) effects.push_back(&runtime.CreateObject("fx").AddComponent<ParticleSystem>(once));
    runtime.Step(0.1f);
    EXPECT_EQ(world.activeCount(), 0u) << "idle effects are not listed";

    // Both Play and a bare Emit put an effect on the active list at once, before any frame.
    effects[1]->Play();
    effects[3]->Emit(1);
    EXPECT_EQ(world.activeCount(), 2u);
    runtime.Step(0.3f);
    EXPECT_EQ(effects[1]->particleCount(), 0) << "simulated: the burst died";
    EXPECT_EQ(effects[3]->particleCount(), 0);
    // The first 0.3 s outlived the 0.25 s particles but not the 0.5 s cycle, so effect 1 needs
    // this second frame, reaching 0.6 s, to finish.
    runtime.Step(0.3f);
    EXPECT_FALSE(effects[1]->isPlaying());
    EXPECT_EQ(world.activeCount(), 0u) << "finished effects leave the list";

    // Played on an inactive object: simulated once the object is active again.
    GameObject& hidden = effects[0]->gameObject();
    hidden.SetActive(false);
    effects[0]->Emit(2);
    runtime.Step(0.1f);
    EXPECT_FLOAT_EQ(effects[0]->particles()[0].age, 0.0f) << "not simulated while inactive";
    hidden.SetActive(true);
    runtime.Step(0.1f);
    EXPECT_FLOAT_EQ(effects[0]->particles()[0].age, 0.1f);

    // Destroyed while listed: gone from both lists, the others go on.
    effects[2]->Play();
    runtime.Destroy(effects[2]->gameObject());
    runtime.Step(0.1f);
    EXPECT_EQ(world.systems().size(), 3u);
    // Two active frames of 0.1 s give 0.2, still below the 0.25 s lifetime, so index 0 is valid
    // here.
    EXPECT_FLOAT_EQ(effects[0]->particles()[0].age, 0.2f);
}

TEST(ParticleSystem, RejectsSettingsOutOfRange) {
    struct Case {
        const char* name;
        ParticleSystemDef settings;
    };
    const Case cases[] = {
        {"zero duration", {.duration = 0}},
        {"zero lifetime", {.startLifetime = 0.0f}},
        {"reversed lifetime range", {.startLifetime = {2.0f, 1.0f}}},
        {"negative size", {.startSize = -1.0f}},
        {"negative rate", {.emissionRate = -1}},
        {"negative burst", {.burstCount = -1}},
        {"cone wider than 90", {.coneAngle = 120}},
        {"negative maximum", {.maxParticles = -1}},
    };
    // Each row breaks one setting and leaves the others at their defaults, so the throw can be
    // traced to that value.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW(ParticleSystem{c.settings}, std::invalid_argument);
    }
    ParticleSystem kept({.duration = 3});
    // A refused change must leave the previous settings whole, so checking has to come before
    // storing.
    EXPECT_THROW(kept.SetSettings({.duration = -1}), std::invalid_argument);
    EXPECT_EQ(kept.settings().duration, 3.0f);
}

} // namespace
