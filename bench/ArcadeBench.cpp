// Arcade world costs: building and waking the demo's scene (its navigation mesh included), a
// frame of the world walking (the character through the controller, zones, mines, the worker,
// the panels) and one of the idle-arcade part; and one step of the character among colliders, as
// it grows with them.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "Engine/Core/Runtime.h"
#include "Engine/Physics/BoxCollider.h"
#include "Engine/Physics/CharacterController.h"
#include "GAME/Scenes/DemoArcade.h"
#include "GAME/Scripts/Player/CharacterMechanics.h"
#include "Tessera/Scripts/CreativeTracker/OnScreenJoystickAdapter.h"

namespace {

using namespace Engine;

GAME::Scenes::DemoArcadeDef Quiet() {
    GAME::Scenes::DemoArcadeDef settings;
    settings.report = nullptr;
    std::string error;
    settings.script = GAME::Scenes::ArcadeScript::Parse(GAME::Scenes::ArcadeScript::Default(), error);
    settings.quitAfterScript = -1.0f;
    return settings;
}

// Loading the scene and its first frame (the mesh is built then).
void BM_ArcadeSceneLoad(benchmark::State& state) {
    for (auto _ : state) {
        Runtime runtime;
        GAME::Scenes::RegisterDemoArcade(runtime, Quiet());
        runtime.LoadScene(0);
        runtime.StepFrames(1);
    }
}
BENCHMARK(BM_ArcadeSceneLoad)->Unit(benchmark::kMillisecond);

// One frame of 1/60 s while the scripted walk plays.
void BM_ArcadeFrame(benchmark::State& state) {
    Runtime runtime;
    GAME::Scenes::RegisterDemoArcade(runtime, Quiet());
    runtime.LoadScene(0);
    runtime.StepFrames(10);
    int frames = 10;
    for (auto _ : state) {
        runtime.StepFrames(1);
        if (++frames > 1000) { // past the walk: start it again, outside the timing
            state.PauseTiming();
            runtime.LoadScene(0);
            runtime.StepFrames(10);
            frames = 10;
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_ArcadeFrame)->Unit(benchmark::kMicrosecond);

// One frame of 1/60 s while the walk goes through the idle-arcade part: the workshop drops, crates
// fly, the press works, a treasure is followed along the navigation mesh (frames 1300 to 2600).
void BM_ArcadeKitFrame(benchmark::State& state) {
    // A fresh runtime and data folder each time: the store keeps the workshop bought and the
    // tutorial done, and the treasure book is a file.
    const std::filesystem::path data = std::filesystem::temp_directory_path() / ("skirmish-bench-arcade-" + std::to_string(::getpid()));
    std::unique_ptr<Runtime> runtime;
    auto restart = [&runtime, &data] {
        runtime.reset();
        std::filesystem::remove_all(data);
        runtime = std::make_unique<Runtime>(RuntimeSettings{.dataDir = data});
        GAME::Scenes::RegisterDemoArcade(*runtime, Quiet());
        runtime->LoadScene(0);
        runtime->StepFrames(1300);
    };
    restart();
    int frames = 1300;
    for (auto _ : state) {
        runtime->StepFrames(1);
        if (++frames > 2600) {
            state.PauseTiming();
            restart();
            frames = 1300;
            state.ResumeTiming();
        }
    }
    runtime.reset();
    std::filesystem::remove_all(data);
}
BENCHMARK(BM_ArcadeKitFrame)->Unit(benchmark::kMicrosecond);

// The character's physics step (stick, smoothing, turn, controller move) with n boxes about.
void BM_CharacterStep(benchmark::State& state) {
    Runtime runtime;
    runtime.CreateObject("Ground").AddComponent<BoxCollider>(Vector3{400, 1, 400}).SetCenter({0, -0.5f, 0});
    const int boxes = static_cast<int>(state.range(0));
    for (int i = 0; i < boxes; ++i) {
        GameObject& box = runtime.CreateObject("Box");
        box.transform().SetPosition({static_cast<float>(i % 40) * 5.0f - 100.0f, 1, static_cast<float>(i / 40) * 5.0f + 3.0f});
        box.AddComponent<BoxCollider>(Vector3{1, 2, 1});
    }
    auto& stick = runtime.CreateObject("Stick").AddComponent<Tessera::CreativeTracker::OnScreenJoystickAdapter>();
    GameObject& hero = runtime.CreateObject("Hero");
    hero.AddComponent<CharacterController>(CharacterControllerDef{.center = {0, 1, 0}});
    auto& character = hero.AddComponent<GAME::Player::CharacterMechanics>();
    character.mContr = &stick;
    runtime.input().SetJoystick({0.3f, 1.0f});
    runtime.Step(0.02f);
    for (auto _ : state) runtime.Step(0.02f); // one fixed step per frame
    state.SetLabel(std::to_string(boxes) + " boxes");
}
BENCHMARK(BM_CharacterStep)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

} // namespace
