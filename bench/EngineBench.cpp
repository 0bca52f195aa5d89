// Engine frame costs.
#include <benchmark/benchmark.h>

#include "Engine/Core/Runtime.h"

namespace {

class Spinner : public Engine::Behaviour {
public:
    float angle = 0.0f;

protected:
    void Update() override { angle += 90.0f * Engine::Time::deltaTime(); }
};

// One frame of a scene with N objects, each with one component that has an Update.
void BM_FrameWithUpdatingComponents(benchmark::State& state) {
    Engine::Runtime runtime;
    const int count = static_cast<int>(state.range(0));
    runtime.RegisterScene(0, "bench", [count](Engine::Scene& scene) {
        for (int i = 0; i < count; ++i) scene.CreateObject("spinner").AddComponent<Spinner>();
    });
    runtime.LoadScene(0);
    runtime.Step(1.0f / 60.0f); // starts everything
    for (auto _ : state) runtime.Step(1.0f / 60.0f);
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_FrameWithUpdatingComponents)->Arg(10000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
