// Animation and particle costs per frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "Engine/Animation/AnimationSystem.h"
#include "Engine/Animation/Animator.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Particles/ParticleSystem.h"
#include "GAME/Scenes/DemoBattle.h"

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

// The animation pass of a battle of 2 × N units in contact, where the animators, their objects and
// the transforms they write lie among everything else the battle made: one untimed frame, then an
// extra pass of the animation system alone, timed.
void BM_BattleAnimationPass(benchmark::State& state) {
    using namespace Engine;
    Runtime runtime(RuntimeSettings{.seed = 42});
    GAME::Scenes::RegisterDemoBattle(runtime, {.perSide = static_cast<int>(state.range(0)), .report = nullptr});
    runtime.LoadScene(0);
    auto* demo = runtime.FindObjectOfType<GAME::Scenes::DemoBattle>();
    for (int frame = 0; frame < 60 * 120 && demo->deaths() == 0; ++frame) runtime.Step(1.0f / 60.0f);
    AnimationSystem& animation = runtime.system<AnimationSystem>();
    std::vector<double> passes;
    passes.reserve(static_cast<std::size_t>(state.max_iterations));
    for (auto _ : state) {
        runtime.Step(1.0f / 60.0f);
        const auto start = std::chrono::steady_clock::now();
        animation.AfterUpdate(1.0f / 60.0f);
        passes.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        state.SetIterationTime(passes.back());
    }
    std::sort(passes.begin(), passes.end());
    state.counters["animators"] = animation.animatorCount();
    // On a shared machine the median says more than the mean about what the pass costs.
    state.counters["median_us"] = passes.empty() ? 0.0 : passes[passes.size() / 2] * 1e6;
}
BENCHMARK(BM_BattleAnimationPass)->Arg(1000)->Iterations(600)->UseManualTime()->Unit(benchmark::kMicrosecond);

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
