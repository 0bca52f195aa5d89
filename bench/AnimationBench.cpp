// Animation and particle costs per frame.
#include <benchmark/benchmark.h>

#include "Engine/Animation/Animator.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Particles/ParticleSystem.h"

namespace {

// A frame of N units, each with a two-layer animator bobbing a child and blending an attack layer.
void BM_FrameWithAnimators(benchmark::State& state) {
    using namespace Engine;
    auto bob = AnimationClip::Create({.name = "bob", .length = 1, .loop = true,
                                      .curves = {{"Body", AnimatedProperty::LocalPositionY, AnimationCurve({{0, 0}, {0.5f, 0.2f}, {1, 0}})}}});
    auto swing = AnimationClip::Create({.name = "swing", .length = 0.5f,
                                        .curves = {{"Body", AnimatedProperty::LocalEulerX, AnimationCurve::Linear(0, 0, 0.5f, 60)}}});
    auto controller = AnimatorController::Create({
        .name = "Unit",
        .parameters = {{.name = "run"}, {.name = "attack", .type = AnimatorParameterType::Trigger}},
        .layers = {{.name = "Base", .states = {{.name = "Idle", .clip = bob}, {.name = "Run", .clip = bob, .speed = 2}},
                    .transitions = {{.from = "Idle", .to = "Run", .conditions = {{AnimatorConditionMode::If, "run"}}},
                                    {.from = "Run", .to = "Idle", .conditions = {{AnimatorConditionMode::IfNot, "run"}}}}},
                   {.name = "Attack", .defaultWeight = 0.5f, .states = {{.name = "Swing", .clip = swing}}}},
    });
    Runtime runtime;
    for (int i = 0; i < state.range(0); ++i) {
        GameObject& unit = runtime.CreateObject("unit");
        runtime.CreateObject("Body", &unit.transform());
        unit.AddComponent<Animator>(controller).Play("Idle", 0, 0.01f * static_cast<float>(i % 80));
    }
    for (auto _ : state) runtime.Step(1.0f / 60.0f);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameWithAnimators)->Arg(2000)->Unit(benchmark::kMicrosecond);

// A frame of effects that keep about 500 particles each alive.
void BM_FrameWithParticles(benchmark::State& state) {
    using namespace Engine;
    Runtime runtime;
    for (int i = 0; i < state.range(0); ++i)
        runtime.CreateObject("fx").AddComponent<ParticleSystem>(
            ParticleSystemDef{.looping = true, .startLifetime = 1.0f, .emissionRate = 500, .gravity = {0, -9.8f, 0}});
    runtime.StepFrames(60);
    for (auto _ : state) runtime.Step(1.0f / 60.0f);
    state.SetItemsProcessed(state.iterations() * state.range(0) * 500);
}
BENCHMARK(BM_FrameWithParticles)->Arg(20)->Unit(benchmark::kMicrosecond);

} // namespace
