// Drawing costs: assembling a frame of many world shapes and user-interface widgets (with the
// hierarchy still, or changed every frame), and rasterising it with the software renderer (the
// screenshot path).
#include <benchmark/benchmark.h>

#include <string>

#include "Engine/Core/Runtime.h"
#include "Engine/Rendering/Camera.h"
#include "Engine/Rendering/FrameBuilder.h"
#include "Engine/Rendering/OffscreenRenderer.h"
#include "Engine/Rendering/ShapeRenderer.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/Text.h"
#include "Engine/UI/UIFactory.h"

namespace {

using namespace Engine;

// A battle-sized scene: `count` units as billboard capsules under a perspective camera, and a
// canvas with a few buttons and labels. Nested, each unit is a root with a body below it under
// one "Units" object, as the game's templates build them. Returns the object the units are under.
Transform* BuildScene(Runtime& runtime, int count, bool nested = false) {
    GameObject& cam = runtime.CreateObject("Main Camera");
    cam.SetTag("MainCamera");
    cam.transform().SetPosition({0, 20, -20});
    cam.transform().SetEulerAngles({45, 0, 0});
    cam.AddComponent<Camera>();
    Transform* units = nested ? &runtime.CreateObject("Units").transform() : nullptr;
    for (int i = 0; i < count; ++i) {
        GameObject& unit = runtime.CreateObject("Unit", units);
        unit.transform().SetPosition({static_cast<float>(i % 40) - 20.0f, 0, static_cast<float>(i / 40) - 10.0f});
        GameObject& body = nested ? runtime.CreateObject("Body", &unit.transform()) : unit;
        if (nested) body.transform().SetLocalPosition({0, 0.6f, 0});
        auto& shape = body.AddComponent<ShapeRenderer>();
        shape.shape = ShapeKind::Capsule;
        shape.size = {0.5f, 1.2f};
        shape.billboard = true;
        shape.color = i % 2 ? Color::red() : Color::blue();
    }
    Canvas& canvas = UIFactory::CreateCanvas();
    for (int i = 0; i < 6; ++i)
        UIFactory::CreateButton("Button", canvas.transform(), "Button " + std::to_string(i), {0, -600.0f + 200.0f * static_cast<float>(i)}, {500, 140});
    UIFactory::CreateText("Coins", canvas.transform(), "<b>1,250</b> coins", {0, 850}, {800, 100}, 60);
    return units;
}

void BM_BuildFrame(benchmark::State& state) {
    Runtime runtime;
    BuildScene(runtime, static_cast<int>(state.range(0)));
    Frame frame; // reused, as the window loop does
    for (auto _ : state) {
        FrameBuilder::Build(runtime, frame);
        benchmark::DoNotOptimize(frame);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_BuildFrame)->Arg(200)->Arg(2000)->Unit(benchmark::kMicrosecond);

// Units nested as the game's are; with range(1) set, the first unit moves to the end of its
// siblings before every frame, so the order of every unit changes each frame. With range(2) set
// the camera draws none of the units' layer: what is left is finding and ordering what to draw.
void BM_BuildFrameNested(benchmark::State& state) {
    Runtime runtime;
    Transform* units = BuildScene(runtime, static_cast<int>(state.range(0)), true);
    const bool reorder = state.range(1) != 0;
    if (state.range(2) != 0) {
        units->gameObject().ForEachInHierarchy([](GameObject& go) { go.SetLayer(8); });
        runtime.FindObjectOfType<Camera>()->cullingMask = ~(1 << 8);
    }
    Frame frame;
    for (auto _ : state) {
        if (reorder) units->GetChild(0).SetAsLastSibling();
        FrameBuilder::Build(runtime, frame);
        benchmark::DoNotOptimize(frame);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_BuildFrameNested)
    ->ArgNames({"units", "reorder", "culled"})
    ->Args({2000, 0, 0})
    ->Args({2000, 1, 0})
    ->Args({2000, 0, 1})
    ->Args({2000, 1, 1})
    ->Unit(benchmark::kMicrosecond);

// Includes making the surface and renderer and laying the texts out afresh (no cache survives).
void BM_OffscreenCapture(benchmark::State& state) {
    Runtime runtime;
    BuildScene(runtime, static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(OffscreenRenderer::Capture(runtime));
}
BENCHMARK(BM_OffscreenCapture)->Arg(200)->Unit(benchmark::kMillisecond);

} // namespace
