// The arcade demo.
#include "GAME/Scenes/DemoArcade.h"

#include <map>

#include "Engine/Core/Runtime.h"
#include "Engine/Core/Time.h"
#include "Engine/Input/Input.h"
#include "Engine/Input/InputState.h"
#include "Engine/UI/RectTransform.h"
#include "GAME/Scenes/ArcadeTutorial.h"
#include "GAME/Scenes/ArcadeWallet.h"
#include "GAME/Scripts/Basic/Wallet.h"
#include "GAME/Scripts/Buildings/MineBuilding.h"
#include "GAME/Scripts/Buildings/WarriorBuilding.h"
#include "GAME/Scripts/Factions/FactionController.h"
#include "Tessera/Scripts/CreativeTracker/CreativeJoystickAdapter.h"
#include "Tessera/Scripts/CreativeTracker/InputEventPoint.h"

namespace GAME::Scenes {

using namespace Engine;

namespace {

std::string Seconds(double t) {
    char text[32];
    std::snprintf(text, sizeof text, "%6.2f s", t);
    return text;
}

} // namespace

void DemoArcade::Print(const std::string& line) const {
    if (!settings.report) return;
    std::fprintf(settings.report, "%s\n", line.c_str());
    std::fflush(settings.report);
}

void DemoArcade::Awake() {
    Print("arcade: " + WalletLine());
    ArcadeTutorial* tutorial = world.tutorial.get();
    if (!tutorial) return;
    tutorial->OnStepStarted.AddListener(*this, [this](int step) {
        const ArcadeTutorial* t = world.tutorial.get();
        if (!t || step >= t->StepCount()) return;
        Print("tutorial: step " + std::to_string(step + 1) + " of " + std::to_string(t->StepCount()) + ", " +
              t->stepsData[static_cast<std::size_t>(step)].title);
    });
    tutorial->OnStepAccomplished.AddListener(*this, [this](int step) {
        const ArcadeTutorial* t = world.tutorial.get();
        if (!t || step >= t->StepCount()) return;
        Print(Seconds(Time::time()) + "  accomplished: " + t->stepsData[static_cast<std::size_t>(step)].title);
    });
}

void DemoArcade::Start() {
    if (const ArcadeTutorial* t = world.tutorial.get(); t && t->finished())
        Print("tutorial: all " + std::to_string(t->StepCount()) + " steps were accomplished in an earlier run");
    if (!settings.script) return;
    // The stick's points by frame, for the recorder's joystick; slides as scheduled pointer input.
    std::map<int32_t, Tessera::CreativeTracker::InputEventPoint> points;
    int frame = Time::frameCount() + 1;
    for (const ArcadeScriptCommand& command : settings.script->commands) {
        if (command.kind == ArcadeScriptCommand::Kind::Slide) {
            ScheduleSlide(frame);
            for (int i = 0; i < command.frames; ++i) points.emplace(frame + i, Tessera::CreativeTracker::InputEventPoint(frame + i, Vector2{}));
        } else {
            for (int i = 0; i < command.frames; ++i)
                points.emplace(frame + i, Tessera::CreativeTracker::InputEventPoint(frame + i, command.stick));
        }
        frame += command.frames;
    }
    _endFrame = frame;
    Tessera::CreativeTracker::CreativeJoystickAdapter::SetData(std::move(points));
}

void DemoArcade::ScheduleSlide(int frame) {
    const RectTransform* knob = world.sliderKnob.get();
    const RectTransform* track = knob ? knob->parentRect() : nullptr;
    if (!knob || !track) return;
    // Screen points: the knob's centre at the track's start, then along to past the track's end.
    const auto corners = track->GetWorldCorners();
    const float y = (corners[0].y + corners[1].y) * 0.5f;
    const Vector2 from{corners[0].x, y}, to{corners[3].x + 10.0f, y};
    InputState& input = runtime().input();
    input.Schedule(frame, {InputEvent::Type::PointerMove, KeyCode::Mouse0, from});
    input.Schedule(frame + 1, {InputEvent::Type::PointerDown, KeyCode::Mouse0, from});
    const int steps = ArcadeScript::kSlideFrames - 6;
    for (int i = 1; i <= steps; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        input.Schedule(frame + 1 + i, {InputEvent::Type::PointerMove, KeyCode::Mouse0, from + (to - from) * t});
    }
    input.Schedule(frame + 2 + steps, {InputEvent::Type::PointerUp, KeyCode::Mouse0, to});
}

void DemoArcade::Update() {
    // The back key (Escape in a window) leaves the demo, with the report.
    if (Input::GetKeyDown(KeyCode::Escape)) {
        Report();
        runtime().RequestQuit();
        return;
    }
    if (_reported || _endFrame < 0 || settings.quitAfterScript < 0.0f) return;
    const int after = static_cast<int>(settings.quitAfterScript * static_cast<float>(ArcadeScript::kFramesPerSecond));
    if (Time::frameCount() < _endFrame + after) return;
    Report();
    runtime().RequestQuit();
}

std::string DemoArcade::WalletLine() const {
    const ArcadeWallet* wallet = world.wallet.get();
    const Basic::Wallet* gold = world.gold.get();
    return "wallet: " + (wallet ? wallet->Summary() : std::string("none")) + ", " + std::to_string(gold ? gold->GetMoney() : 0) + " gold";
}

void DemoArcade::Report() {
    if (_reported) return;
    _reported = true;
    Print(Seconds(Time::time()) + "  " + WalletLine());
    auto side = [](const Scripts::Factions::FactionController* f, const Scripts::Buildings::WarriorBuilding* b) {
        if (!f) return std::string();
        int mines = 0;
        for (const auto& building : f->buildings)
            if (dynamic_cast<const Scripts::Buildings::MineBuilding*>(building.get())) ++mines;
        return FactionName(f->teamID) + " " + Count(mines, "mine", "mines") + ", " +
               Count(b ? b->unitsInBuilding() : 0, "warrior", "warriors") + ", " + std::to_string(f->GetMoney()) + " gold";
    };
    Print("factions: " + side(world.blue.get(), world.blueBarracks.get()) + "; " + side(world.red.get(), world.redBarracks.get()));
    if (const ArcadeTutorial* t = world.tutorial.get())
        Print("tutorial: " + std::to_string(std::min(t->CurrentStep(), t->StepCount())) + " of " + std::to_string(t->StepCount()) +
              " steps accomplished");
}

void DemoArcade::OnDestroy() {
    if (_endFrame >= 0) Tessera::CreativeTracker::CreativeJoystickAdapter::ClearData();
}

void RegisterDemoArcade(Runtime& runtime, DemoArcadeDef settings) {
    runtime.RegisterScene(0, "DemoArcade", [settings](Scene& scene) {
        ArcadeWorld world = BuildArcadeWorld(scene, settings.world);
        for (const ArcadePiece& piece : settings.pieces)
            if (piece) piece(world);
        auto& demo = scene.CreateObject("DemoArcade").AddComponent<DemoArcade>();
        demo.settings = settings;
        demo.world = world;
    });
}

} // namespace GAME::Scenes
