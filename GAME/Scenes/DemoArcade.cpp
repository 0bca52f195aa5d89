// The arcade demo.
#include "GAME/Scenes/DemoArcade.h"

#include <map>

#include "Engine/Core/Runtime.h"
#include "Engine/Core/Time.h"
#include "Engine/Input/Input.h"
#include "Engine/Input/InputState.h"
#include "Engine/Navigation/NavigationSystem.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Selectable.h"
#include "GAME/Scenes/ArcadeLog.h"
#include "GAME/Scenes/ArcadeTutorial.h"
#include "GAME/Scenes/ArcadeWallet.h"
#include "GAME/Scenes/CrateStack.h"
#include "GAME/Scenes/CrateYard.h"
#include "GAME/Scenes/MissionRewards.h"
#include "GAME/Scenes/TreasureHunt.h"
#include "GAME/Scenes/TreasureStars.h"
#include "GAME/Scripts/Basic/Wallet.h"
#include "GAME/Scripts/Buildings/MineBuilding.h"
#include "GAME/Scripts/Buildings/WarriorBuilding.h"
#include "GAME/Scripts/Factions/FactionController.h"
#include "GAME/Scripts/Player/CharacterMechanics.h"
#include "Tessera/Scripts/Achievements/AchievementManager.h"
#include "Tessera/Scripts/CreativeTracker/CreativeJoystickAdapter.h"
#include "Tessera/Scripts/CreativeTracker/InputEventPoint.h"
#include "Tessera/Scripts/IdleArcade/ArcadeCompass.h"
#include "Tessera/Scripts/Indicator/IntScaleIndicator.h"
#include "Tessera/Scripts/Indicator/SerialIndicator.h"
#include "Tessera/Scripts/Indicator/SimpleSegmentIndicator.h"
#include "Tessera/Scripts/Math/Vector2Extension.h"

namespace GAME::Scenes {

using namespace Engine;

namespace {

// Plays a scripted arcade session and reports on it. Awake turns log and tutorial events into
// printed lines. Start lays the script's commands end to end on a timeline of frames, as stick
// points, slides, taps and follow spans; Update then arms the taps and steers the follows one
// frame ahead of time. Report prints the closing figures once, on Escape or some time after the
// script's end. The world's parts are reached through handles that may be empty, so each is
// checked before use.
std::string Seconds(double t) {
    char text[32];
    std::snprintf(text, sizeof text, "%6.2f s", t);
    return text;
}

} // namespace

void DemoArcade::Print(const std::string& line) const {
    if (!settings.report) return;
    std::fprintf(settings.report, "%s\n", line.c_str());
    // Flushed after each line, so the report can be read while the demo still runs.
    std::fflush(settings.report);
}

void DemoArcade::Awake() {
    Print("arcade: " + WalletLine());
    if (ArcadeLog* log = world.kit.log.get())
        log->OnLine.AddListener(*this, [this](std::string line) { Print(Seconds(Time::time()) + "  " + line); });
    ArcadeTutorial* tutorial = world.tutorial.get();
    if (!tutorial) return;
    tutorial->OnStepStarted.AddListener(*this, [this](int step) {
        // Looked up again through the handle instead of capturing the pointer, since the tutorial
        // may be gone when the event comes. The step counts from 0 and is printed from 1.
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
    // What the treasure book and the missions hold as the run starts (an earlier run's, or nothing).
    if (const TreasureHunt* hunt = world.kit.hunt.get(); hunt && world.kit.book)
        Print("book: " + std::to_string(hunt->claimedInBook()) + " of " + std::to_string(world.kit.book->treasures.size()) +
              " treasures found");
    if (const MissionRewards* rewards = world.kit.rewards.get()) Print("missions: " + rewards->Summary());
    // Without a script _endFrame is not set here; Update and OnDestroy take a negative value to
    // mean that no script was laid out.
    if (!settings.script) return;
    // The stick's points by frame, for the recorder's joystick; slides as scheduled pointer input.
    std::map<int32_t, Tessera::CreativeTracker::InputEventPoint> points;
    // The first command starts on the next frame, because Update arms a tap or a follow when its
    // frame is now + 1.
    int frame = Time::frameCount() + 1;
    for (const ArcadeScriptCommand& command : settings.script->commands) {
        if (command.kind == ArcadeScriptCommand::Kind::Slide || command.kind == ArcadeScriptCommand::Kind::Tap) {
            if (command.kind == ArcadeScriptCommand::Kind::Slide) ScheduleSlide(frame);
            else _taps.emplace_back(frame, command.name);
            // Zero points hold the stick at rest for the whole command; a frame without a point
            // would let the live stick through.
            for (int i = 0; i < command.frames; ++i) points.emplace(frame + i, Tessera::CreativeTracker::InputEventPoint(frame + i, Vector2{}));
        } else if (command.kind == ArcadeScriptCommand::Kind::Follow) {
            // No points: the recorder's joystick answers with the live stick, which Update steers.
            _follows.push_back({frame, frame + command.frames});
        } else {
            for (int i = 0; i < command.frames; ++i)
                points.emplace(frame + i, Tessera::CreativeTracker::InputEventPoint(frame + i, command.stick));
        }
        // Commands leave no gap and do not overlap: 30 frames from frame 101 cover 101 to 130, and
        // the next command starts at 131. A follow span's end is likewise its first frame outside.
        frame += command.frames;
    }
    _endFrame = frame;
    Tessera::CreativeTracker::CreativeJoystickAdapter::SetData(std::move(points));
}

// Drags the slider's knob with pointer events queued in advance: a move to the start, a press one
// frame later, one move per frame along the track, then the release. Without a knob or a parent
// track nothing is queued, though the script still spends the command's frames.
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
    // Leaves room for the move, the press and the release, plus three idle frames at the end of a
    // span of kSlideFrames. Were that 30, there would be 24 drag moves, the last at frame + 25,
    // and the release at frame + 26.
    const int steps = ArcadeScript::kSlideFrames - 6;
    for (int i = 1; i <= steps; ++i) {
        // Runs from 1/steps to exactly 1, so the last move already reaches `to` and the release
        // adds no jump.
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        input.Schedule(frame + 1 + i, {InputEvent::Type::PointerMove, KeyCode::Mouse0, from + (to - from) * t});
    }
    input.Schedule(frame + 2 + steps, {InputEvent::Type::PointerUp, KeyCode::Mouse0, to});
}

// Where the tapped object is shown is read when the tap comes, as panels open and close.
void DemoArcade::ScheduleTap(int frame, const std::string& name) {
    const Canvas* hud = world.hud.get();
    RectTransform* target = nullptr;
    // The first shown object of that name that can be pressed: a button of it must be interactable.
    if (hud)
        for (RectTransform* rect : hud->GetComponentsInChildren<RectTransform>()) {
            // An object without a Selectable is accepted by name alone; one whose control is not
            // interactable is passed over, and the search goes on to a later object of the same
            // name.
            const Selectable* control = rect->gameObject().GetComponent<Selectable>();
            if (rect->gameObject().name() == name && (!control || control->interactable())) {
                target = rect;
                break;
            }
        }
    // A miss is reported and the script goes on; later commands keep their frames, which were
    // fixed in Start.
    if (!target) {
        Print(Seconds(Time::time()) + "  tap: nothing named \"" + name + "\" is shown");
        return;
    }
    const auto corners = target->GetWorldCorners();
    // The midpoint of two opposite corners is the centre of the rectangle.
    const Vector2 at{(corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f};
    InputState& input = runtime().input();
    input.Schedule(frame, {InputEvent::Type::PointerMove, KeyCode::Mouse0, at});
    input.Schedule(frame + 1, {InputEvent::Type::PointerDown, KeyCode::Mouse0, at});
    // Released two frames after the press, so the button is seen held in between.
    input.Schedule(frame + 3, {InputEvent::Type::PointerUp, KeyCode::Mouse0, at});
}

// Gives the stick that walks the character towards the compass target, or a zero stick when the
// compass, character or target is missing or the target is reached. Distances are taken on the
// ground plane (x and z), so a difference in height does not count.
Vector2 DemoArcade::FollowStick() const {
    const Tessera::IdleArcade::ArcadeCompass* compass = world.kit.compass.get();
    const Player::CharacterMechanics* hero = world.player.get();
    if (!compass || !hero || !compass->haveTarget()) return {};
    const Vector3 from = hero->transform().position();
    const Vector3 to = compass->targetPosition();
    auto flat = [](Vector3 v) { return Vector2{v.x, v.z}; };
    constexpr float kArrived = 0.35f; // world units from the target's centre
    if ((flat(to) - flat(from)).magnitude() < kArrived) return {};
    // Towards the path's first corner after its start (the mesh point nearest the character),
    // unless that is where the character stands.
    Vector3 next = to;
    NavMeshPath path;
    // Corner 0 is the path's start, so the search begins at 1. If no path is found, or no corner
    // lies more than 0.3 away, `next` stays the target and the character heads straight for it.
    if (runtime().system<NavigationSystem>().CalculatePath(from, to, path))
        for (std::size_t i = 1; i < path.corners.size(); ++i)
            if ((flat(path.corners[i]) - flat(from)).magnitude() > 0.3f) {
                next = path.corners[i];
                break;
            }
    // The difference is never close to zero here: a chosen corner is more than 0.3 away and the
    // target at least kArrived, so normalizing has a clear direction to work with.
    const Vector2 way = (flat(next) - flat(from)).normalized();
    // The character turns the stick by its own angle: turn it back.
    return Tessera::Math::Vector2Extension::Rotate(way, -Player::CharacterMechanics::kStickTurn);
}

void DemoArcade::Update() {
    // The back key (Escape in a window) leaves the demo, with the report.
    if (Input::GetKeyDown(KeyCode::Escape)) {
        Report();
        runtime().RequestQuit();
        return;
    }
    // Both the taps and the follows are compared with now + 1, as what is set now takes effect in
    // the next frame. A follow span of 101 to 131 is thus steered by the updates of frames 100 to
    // 129.
    const int now = Time::frameCount();
    for (const auto& [frame, name] : _taps)
        if (frame == now + 1) ScheduleTap(frame, name);
    // The stick set now is read in the next frame.
    bool follow = false;
    for (const Span& span : _follows) follow = follow || (now + 1 >= span.from && now + 1 < span.to);
    if (follow) runtime().input().SetJoystick(FollowStick());
    else if (_following) runtime().input().SetJoystick({});
    _following = follow;
    // A negative quitAfterScript keeps the demo open after its script.
    if (_reported || _endFrame < 0 || settings.quitAfterScript < 0.0f) return;
    // Seconds are turned into script frames, rounded down. Were kFramesPerSecond 60, a wait of 1.5
    // s would be 90 frames, and a script ending at frame 400 would quit at frame 490.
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
    // Both ways out, Escape and the script's end, come through here; the flag keeps the figures
    // from being printed twice.
    if (_reported) return;
    _reported = true;
    Print(Seconds(Time::time()) + "  " + WalletLine());
    // A missing faction gives an empty text, while a missing barracks counts as 0 warriors.
    auto side = [](const Scripts::Factions::FactionController* f, const Scripts::Buildings::WarriorBuilding* b) {
        if (!f) return std::string();
        int mines = 0;
        for (const auto& building : f->buildings)
            if (dynamic_cast<const Scripts::Buildings::MineBuilding*>(building.get())) ++mines;
        return FactionName(f->teamID) + " " + Count(mines, "mine", "mines") + ", " +
               Count(b ? b->unitsInBuilding() : 0, "warrior", "warriors") + ", " + std::to_string(f->GetMoney()) + " gold";
    };
    Print("factions: " + side(world.blue.get(), world.blueBarracks.get()) + "; " + side(world.red.get(), world.redBarracks.get()));
    // The current step is capped at the step count, so the line cannot claim more steps than there
    // are.
    if (const ArcadeTutorial* t = world.tutorial.get())
        Print("tutorial: " + std::to_string(std::min(t->CurrentStep(), t->StepCount())) + " of " + std::to_string(t->StepCount()) +
              " steps accomplished");
    const ArcadeKitParts& kit = world.kit;
    if (const TreasureHunt* hunt = kit.hunt.get(); hunt && kit.book)
        Print("book: " + std::to_string(hunt->claimedInBook()) + " of " + std::to_string(kit.book->treasures.size()) +
              " treasures found, " + std::to_string(hunt->foundThisRun()) + " this run");
    if (const MissionRewards* rewards = kit.rewards.get()) Print("missions: " + rewards->Summary());
    // What the indicators show: lit segments and scaled columns.
    std::string shown;
    if (const auto* pips = kit.stackPips.get()) shown += "stack " + std::to_string(pips->CurrentValue()) + " of " + std::to_string(pips->segments.size());
    if (const auto* gauge = kit.yardGauge.get()) {
        // The separator is added only when something precedes it, so any of the three parts may be
        // absent.
        shown += std::string(shown.empty() ? "" : ", ") + "yard columns";
        for (const auto& column : gauge->indicators)
            if (const auto* scale = dynamic_cast<const Tessera::Indicator::IntScaleIndicator*>(column.get())) {
                char text[16];
                std::snprintf(text, sizeof text, " %.2f", static_cast<double>(scale->currentValue()));
                shown += text;
            }
        if (const CrateYard* yard = kit.yard.get()) shown += " (" + std::to_string(yard->ItemsCount()) + " crates)";
    }
    if (const auto* stars = kit.stars.get())
        shown += std::string(shown.empty() ? "" : ", ") + "stars " + std::to_string(stars->CurrentValue()) + " of " + std::to_string(stars->segments.size());
    if (!shown.empty()) Print("indicators: " + shown);
}

void DemoArcade::OnDestroy() {
    // The points were handed to the adapter through a static call and are not held by this
    // component, so they are cleared here, and only if a script was laid out.
    if (_endFrame >= 0) Tessera::CreativeTracker::CreativeJoystickAdapter::ClearData();
}

void RegisterDemoArcade(Runtime& runtime, DemoArcadeDef settings) {
    // The settings are captured by value, so the scene can be built after the caller's own copy is
    // gone.
    runtime.RegisterScene(0, "DemoArcade", [settings](Scene& scene) {
        ArcadeWorld world = BuildArcadeWorld(scene, settings.world);
        // The pieces run before `world` is copied into the demo, so anything they set in it is
        // carried along. Empty entries are skipped.
        for (const ArcadePiece& piece : settings.pieces)
            if (piece) piece(world);
        auto& demo = scene.CreateObject("DemoArcade").AddComponent<DemoArcade>();
        // Awake already reads both the settings and the world, so they must be in place before it
        // runs.
        demo.settings = settings;
        demo.world = world;
    });
}

} // namespace GAME::Scenes
