// Drawing a battle as the game builds it: the demo battle's units with their figures, rings,
// health bars, effects and floating numbers, assembled into a frame and rasterised on a 540 × 960
// screen by the software rasteriser, or handed to SDL's software renderer as a window does.
#include <benchmark/benchmark.h>

#include <SDL2/SDL.h>

#include <vector>

#include "Engine/Core/Runtime.h"
#include "Engine/Rendering/FrameBuilder.h"
#include "Engine/Rendering/Graphics.h"
#include "Engine/Rendering/SdlRenderBackend.h"
#include "Engine/Rendering/SoftwareRasterizer.h"
#include "GAME/Scenes/DemoBattle.h"

namespace {

// Both armies of `perSide` walked into contact (the first death) and fought for two more
// seconds, so that bars, hits and numbers are on the screen.
Engine::Runtime& Fighting(Engine::Runtime& runtime, int perSide) {
    GAME::Scenes::RegisterDemoBattle(runtime, {.perSide = perSide, .report = nullptr});
    runtime.LoadScene(0);
    auto* demo = runtime.FindObjectOfType<GAME::Scenes::DemoBattle>();
    for (int frame = 0; frame < 60 * 120 && demo->deaths() == 0; ++frame) runtime.Step(1.0f / 60.0f);
    for (int frame = 0; frame < 120; ++frame) runtime.Step(1.0f / 60.0f);
    return runtime;
}

// Assembling the frame alone (what every frame costs before a back-end sees it).
void BM_BattleBuildFrame(benchmark::State& state) {
    Engine::Runtime runtime(Engine::RuntimeSettings{.seed = 42});
    Fighting(runtime, static_cast<int>(state.range(0)));
    Engine::Frame frame;
    for (auto _ : state) {
        Engine::FrameBuilder::Build(runtime, frame);
        benchmark::DoNotOptimize(frame);
    }
    state.counters["units"] = 2.0 * static_cast<double>(state.range(0));
}
BENCHMARK(BM_BattleBuildFrame)->Arg(200)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The same after a change of the hierarchy every frame (an object moved among its siblings), as
// when the battle makes or removes objects: the drawables' places are confirmed again.
void BM_BattleBuildFrameAfterMove(benchmark::State& state) {
    Engine::Runtime runtime(Engine::RuntimeSettings{.seed = 42});
    Fighting(runtime, static_cast<int>(state.range(0)));
    Engine::Transform& moved = runtime.activeScene().rootObjects().back()->transform();
    Engine::Frame frame;
    for (auto _ : state) {
        moved.SetSiblingIndex(moved.GetSiblingIndex());
        Engine::FrameBuilder::Build(runtime, frame);
        benchmark::DoNotOptimize(frame);
    }
    state.counters["units"] = 2.0 * static_cast<double>(state.range(0));
}
BENCHMARK(BM_BattleBuildFrameAfterMove)->Arg(1000)->Unit(benchmark::kMicrosecond);

// Assembling and rasterising into one picture kept across frames (the screenshot's way, and the
// window's on a display without graphics hardware).
void BM_BattleDrawFrame(benchmark::State& state) {
    Engine::Runtime runtime(Engine::RuntimeSettings{.seed = 42});
    Fighting(runtime, static_cast<int>(state.range(0)));
    Engine::Graphics& graphics = Engine::Graphics::Of(runtime);
    std::vector<Engine::Pixel> picture(static_cast<std::size_t>(graphics.screenWidth() * graphics.screenHeight()));
    const Engine::RasterTarget target{picture.data(), graphics.screenWidth(), graphics.screenHeight(), graphics.screenWidth()};
    Engine::SoftwareRasterizer rasterizer;
    Engine::Frame frame;
    for (auto _ : state) {
        Engine::FrameBuilder::Build(runtime, frame);
        rasterizer.Draw(frame, target);
        benchmark::DoNotOptimize(picture.data());
    }
    state.counters["units"] = 2.0 * static_cast<double>(state.range(0));
}
BENCHMARK(BM_BattleDrawFrame)->Arg(200)->Arg(1000)->Unit(benchmark::kMillisecond);

// Rasterising alone: one assembled frame drawn again and again, on 1 thread or up to 4.
void BM_BattleRasterFrame(benchmark::State& state) {
    Engine::Runtime runtime(Engine::RuntimeSettings{.seed = 42});
    Fighting(runtime, static_cast<int>(state.range(0)));
    Engine::Graphics& graphics = Engine::Graphics::Of(runtime);
    std::vector<Engine::Pixel> picture(static_cast<std::size_t>(graphics.screenWidth() * graphics.screenHeight()));
    const Engine::RasterTarget target{picture.data(), graphics.screenWidth(), graphics.screenHeight(), graphics.screenWidth()};
    Engine::SoftwareRasterizer rasterizer(static_cast<int>(state.range(1)));
    const Engine::Frame frame = Engine::FrameBuilder::Build(runtime);
    std::size_t triangles = 0, batches = 0;
    for (const Engine::RenderPass& pass : frame.passes) {
        triangles += pass.list.indices().size() / 3;
        batches += pass.list.items().size();
    }
    for (auto _ : state) {
        rasterizer.Draw(frame, target);
        benchmark::DoNotOptimize(picture.data());
    }
    state.counters["triangles"] = static_cast<double>(triangles);
    state.counters["batches"] = static_cast<double>(batches);
}
BENCHMARK(BM_BattleRasterFrame)->ArgNames({"perSide", "threads"})->Args({1000, 1})->Args({1000, 2})->Args({1000, 4})->Unit(benchmark::kMillisecond);

// Assembling and drawing through SDL's software renderer into one surface kept across frames, as
// a window does: rasterised here and copied over (geometry 0), or as triangles that SDL
// rasterises (geometry 1, the way for graphics hardware).
void BM_BattleWindowFrame(benchmark::State& state) {
    Engine::Runtime runtime(Engine::RuntimeSettings{.seed = 42});
    Fighting(runtime, static_cast<int>(state.range(0)));
    Engine::Graphics& graphics = Engine::Graphics::Of(runtime);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, graphics.screenWidth(), graphics.screenHeight(), 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    if (!renderer) {
        state.SkipWithError("no software renderer");
        if (surface) SDL_FreeSurface(surface);
        return;
    }
    {
        Engine::SdlRenderBackend backend(renderer, state.range(1) != 0 ? Engine::SdlRenderBackend::Mode::Geometry
                                                                       : Engine::SdlRenderBackend::Mode::Software);
        Engine::Frame frame;
        for (auto _ : state) {
            Engine::FrameBuilder::Build(runtime, frame);
            backend.Draw(frame);
            SDL_RenderPresent(renderer);
        }
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
    state.counters["units"] = 2.0 * static_cast<double>(state.range(0));
}
BENCHMARK(BM_BattleWindowFrame)
    ->ArgNames({"perSide", "geometry"})
    ->Args({500, 0})
    ->Args({500, 1})
    ->Unit(benchmark::kMillisecond);

} // namespace
