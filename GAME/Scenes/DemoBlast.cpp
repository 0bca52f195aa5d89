// The blast demo scene and its driver.
#include "GAME/Scenes/DemoBlast.h"

#include <cmath>

#include "Engine/Core/Runtime.h"
#include "Engine/Input/Input.h"
#include "Engine/Random/Random.h"
#include "Engine/Rendering/Camera.h"
#include "Engine/Rendering/ShapeRenderer.h"
#include "Engine/Tween/TweenSystem.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/Text.h"
#include "Engine/UI/UIFactory.h"
#include "GAME/Scripts/BlastMiniGame/ColorBox.h"
#include "GAME/Scripts/BlastMiniGame/LineColorBox.h"

namespace GAME::Scenes {
namespace {

using namespace Engine;
using BlastMiniGame::ColorBox;
using BlastMiniGame::LineColorBox;

// Indexed by a box's colorIndex in parallel with kBoxColorNames, so both lists must keep the same
// order. Raising kBoxColors needs an entry in each: a missing name would be a null pointer, which
// Boxes would then turn into a string.
constexpr Color kPalette[kBoxColors] = {Color::FromBytes(222, 66, 58), Color::FromBytes(56, 118, 226),
                                          Color::FromBytes(64, 178, 86), Color::FromBytes(242, 196, 44)};
constexpr const char* kBoxColorNames[kBoxColors] = {"red", "blue", "green", "yellow"};

// A box is a wide slab: across the lane, shallower than the line's spacing so that gaps show.
constexpr float kBoxWidth = 0.9f;
// Also places the origin mark on the lane, which lies just in front of a box standing at the
// carrier's origin.
constexpr float kBoxDepth = 0.3f;
constexpr float kBoxHeight = 0.3f;
constexpr float kPlayerZ = -5.0f;         // ten steps bring the front box to -4.1
constexpr float kLaneWidth = 1.5f;

// A flat rectangle on the ground (the shape's XY plane turned onto XZ).
ShapeRenderer& Flat(Transform& parent, const char* name, Vector3 at, Vector2 size, Color color, int order) {
    GameObject& go = GameObject::Create(name, &parent);
    go.transform().SetLocalPosition(at);
    go.transform().SetLocalRotation(Quaternion::Euler(90, 0, 0));
    ShapeRenderer& shape = go.AddComponent<ShapeRenderer>();
    shape.size = size;
    shape.color = color;
    shape.order = order;
    return shape;
}

// Leaves the shape in its own XY plane, so that it stands up across the lane, where Flat lays it
// on the ground.
ShapeRenderer& Upright(Transform& parent, const char* name, Vector3 at, ShapeKind kind, Vector2 size, Color color, int order) {
    GameObject& go = GameObject::Create(name, &parent);
    go.transform().SetLocalPosition(at);
    ShapeRenderer& shape = go.AddComponent<ShapeRenderer>();
    shape.shape = kind;
    shape.size = size;
    shape.color = color;
    shape.order = order;
    return shape;
}

std::string Fixed(float value) {
    char text[32];
    // Values that would round to zero are replaced by a plain zero, so -0.003 prints as "0.00" and
    // not "-0.00"; -0.3 still prints as "-0.30".
    std::snprintf(text, sizeof text, "%.2f", std::fabs(value) < 0.005f ? 0.0f : value);
    return text;
}

} // namespace

const char* BoxColorName(int colorIndex) {
    return colorIndex >= 0 && colorIndex < kBoxColors ? kBoxColorNames[colorIndex] : "unknown";
}

TemplateRef MakeColorBoxTemplate() {
    return MakeTemplate("ColorBox", [](GameObject& root) {
        ColorBox& box = root.AddComponent<ColorBox>();
        // Drawn inside the builder and kept on the box, so that the colour shown and the name
        // reported come from the same index. It must stay within 0 to 3, since it goes straight
        // into kPalette.
        box.colorIndex = Random::Range(0, kBoxColors);
        const Color color = kPalette[box.colorIndex];
        // The face towards the player and the lighter top: a box seen from behind and above.
        Upright(root.transform(), "Front", {0, kBoxHeight / 2, -kBoxDepth / 2}, ShapeKind::Box, {kBoxWidth, kBoxHeight}, color, 0);
        // A third of the way to white: the red box's green channel goes from 66 to about 132,
        // which sets the top apart from the front in an unlit picture.
        Flat(root.transform(), "Top", {0, kBoxHeight, 0}, {kBoxWidth, kBoxDepth}, Color::Lerp(color, Color::white(), 0.35f), 0);
    });
}

LineColorBox& BuildBlastScene(Scene& scene) {
    GameObject& cameraObject = scene.CreateObject("Main Camera");
    cameraObject.SetTag("MainCamera");
    // High behind the player, looking down the lane, so that every box shows its top.
    cameraObject.transform().SetPosition({0, 8.0f, kPlayerZ - 1.8f});
    // From 8 up at z = -6.8 to the ground at z = -1.6 the view drops 8 over 5.2, about 57 degrees
    // below the horizon.
    cameraObject.transform().LookAt(Vector3{0, 0, -1.6f});
    Camera& camera = cameraObject.AddComponent<Camera>();
    camera.fieldOfView = 52.0f;
    camera.backgroundColor = Color::FromBytes(30, 34, 48);

    GameObject& ground = scene.CreateObject("Lane");
    // Ten long and centred at -0.85, the floor runs from z = -5.85, just behind the player, to
    // 4.15.
    Flat(ground.transform(), "Floor", {0, 0, -0.85f}, {kLaneWidth, 10.0f}, Color::FromBytes(62, 68, 88), -10);
    // The carrier's origin: after ten steps the whole line has passed it.
    Flat(ground.transform(), "Origin", {0, 0.005f, -kBoxDepth / 2 - 0.02f}, {kLaneWidth, 0.03f}, Color::FromBytes(200, 206, 222), -9);

    GameObject& player = scene.CreateObject("Player");
    player.transform().SetPosition({0, 0, kPlayerZ});
    // Seen from above: shoulders, a head and a blaster pointing up the lane at the line.
    Flat(player.transform(), "Blaster", {0, 0.02f, 0.42f}, {0.18f, 0.7f}, Color::FromBytes(70, 76, 96), -7);
    // Flat makes a rectangle, so the kind is changed on the shape it returns. The parts rise by
    // 0.01 and their order by one, so that the head covers the shoulders and the shoulders cover
    // the blaster's end.
    Flat(player.transform(), "Shoulders", {0, 0.03f, 0}, {0.9f, 0.9f}, Color::FromBytes(236, 238, 246), -6).shape = ShapeKind::Circle;
    Flat(player.transform(), "Head", {0, 0.04f, 0}, {0.44f, 0.44f}, Color::FromBytes(250, 208, 168), -5).shape = ShapeKind::Circle;

    GameObject& lineObject = scene.CreateObject("Line");
    GameObject& carrier = GameObject::Create("Carrier", &lineObject.transform());
    LineColorBox& line = lineObject.AddComponent<LineColorBox>();
    // The template and the carrier are set before the first frame, in which the line builds its
    // boxes.
    line.boxPrefab = MakeColorBoxTemplate();
    line.innerWrapper = &carrier.transform();
    return line;
}

// --- The driver.

void DemoBlast::Report(const std::string& text) {
    if (settings.report) {
        std::fprintf(settings.report, "%s\n", text.c_str());
        std::fflush(settings.report);
    }
}

// Measured in the Line object's own space. A line or carrier that is gone reads as 0, so callers
// need no check of their own.
float DemoBlast::CarrierZ() const {
    LineColorBox* l = line.get();
    Transform* carrier = l ? l->innerWrapper.get() : nullptr;
    return carrier ? carrier->localPosition().z : 0.0f;
}

std::string DemoBlast::Boxes() const {
    std::string text;
    LineColorBox* l = line.get();
    if (!l) return text;
    const float carrier = CarrierZ();
    for (const Handle<ColorBox>& box : l->colorBoxes) {
        if (!box) continue;
        if (!text.empty()) text += ", ";
        // The box's place on the carrier plus the carrier's place in the line: a box at 0.90 on a
        // carrier at -0.60 is reported at 0.30, so the numbers shrink as the line advances.
        text += std::string(BoxColorName(box->colorIndex)) + " " + Fixed(carrier + box->transform().localPosition().z);
    }
    return text.empty() ? "no boxes" : text;
}

void DemoBlast::Start() {
    // With no steps asked for, no routine runs and the demo neither presses keys nor quits by
    // itself.
    if (settings.steps > 0) StartRoutine(Press());
}

void DemoBlast::Update() {
    // The line builds itself in its first frame: report it once that is done.
    if (_reported == 0) {
        // Set once and not reset, so the opening report is printed a single time.
        _reported = 1;
        Report("blast: the line, front first: " + Boxes());
    }
    if (!Input::GetKeyDown(KeyCode::Space)) return;
    ++_steps;
    if (Text* text = status.get()) text->SetText("Steps: " + std::to_string(_steps));
    // One Follow at a time. A press that comes while the line still moves only raises _steps, and
    // the running routine takes it into its own report.
    if (!_following) _following = StartRoutine(Follow());
}

// Watches the carrier frame by frame from a press until the movement stops, then reports the
// extremes it saw. It begins with the step count already raised, so first is the number of the
// step that started it.
Routine DemoBlast::Follow() {
    const double pressed = runtime().time().time;
    const int first = _steps;
    const float from = CarrierZ();
    float lowest = from, recoil = from;
    double previous = pressed; // the carrier's z seen in a frame is the one the frame before made
    while (true) {
        // Waits a frame before the first look, since on the press's own frame the movement may not
        // have begun and the loop would end at once.
        co_await NextFrame{};
        if (!line) co_return;
        const float z = CarrierZ();
        // A new lowest point also restarts the recoil, so only a rise after the furthest point
        // counts. From 0 through -0.50, -0.45 and -0.47, lowest ends at -0.50 and recoil at -0.45.
        if (z < lowest) lowest = recoil = z;
        else if (z > recoil) recoil = z;
        // Counts the tweens of the whole runtime, not just the line's, so another animation in
        // this scene would prolong the measured time. Leaving before previous is updated keeps the
        // idle frame out of that time.
        if (runtime().system<Engine::TweenSystem>().ActiveCount() == 0) break;
        previous = runtime().time().time;
    }
    // If presses 4 and 5 came while step 3 was moving, the report covers "steps 3-5" as one
    // movement.
    const std::string steps = _steps == first ? "step " + std::to_string(first)
                                              : "steps " + std::to_string(first) + "-" + std::to_string(_steps);
    char took[32];
    std::snprintf(took, sizeof took, "%.2f s", previous - pressed);
    Report(steps + ": the carrier went " + Fixed(from) + " -> " + Fixed(lowest) + ", recoiled to " + Fixed(recoil) +
           ", settled at " + Fixed(CarrierZ()) + " after " + took);
    Report("  line: " + Boxes());
}

Routine DemoBlast::Press() {
    for (int i = 0; i < settings.steps; ++i) {
        // The wait stands before each press, the first included, which leaves time for the line to
        // be built and reported.
        co_await WaitForSeconds{settings.interval};
        // Goes through the input queue, so that Update handles it exactly as it would a player's
        // key.
        runtime().input().QueueKeyPress(KeyCode::Space);
    }
    // Both conditions are needed: the count alone is reached while the last step still moves, and
    // quitting then would lose its report. The comparison is >= because the player's own presses
    // count as well.
    co_await WaitUntil{[this] { return _steps >= settings.steps && !_following; }};
    Report("blast: " + std::to_string(_steps) + " steps, the carrier at " + Fixed(CarrierZ()));
    runtime().RequestQuit();
}

void RegisterDemoBlast(Runtime& runtime, DemoBlastDef settings) {
    runtime.RegisterScene(0, "DemoBlast", [settings](Scene& scene) {
        LineColorBox& line = BuildBlastScene(scene);
        Canvas& canvas = UIFactory::CreateCanvas("Canvas");
        UIFactory::CreateText("Title", canvas.transform(), "<b>Blast line</b>", {0, -110}, {1000, 120}, 80, Color::white(),
                              TextAnchor::MiddleCenter, {0.5f, 1.0f});
        UIFactory::CreateText("Hint", canvas.transform(), "Space: step the line towards the player", {0, -200}, {1000, 70}, 40,
                              Color::FromBytes(180, 188, 210), TextAnchor::MiddleCenter, {0.5f, 1.0f});
        // The same wording as Update writes, so the label doesn't change form at the first step.
        Text& status = UIFactory::CreateText("Steps", canvas.transform(), "Steps: 0", {0, -265}, {1000, 60}, 36,
                                             Color::FromBytes(242, 196, 44), TextAnchor::MiddleCenter, {0.5f, 1.0f});
        DemoBlast& demo = scene.CreateObject("DemoBlast").AddComponent<DemoBlast>();
        demo.settings = settings;
        demo.line = &line;
        demo.status = &status;
    });
}

} // namespace GAME::Scenes
