// The engine demo scene.
#include "GAME/Scenes/EngineDemo.h"

#include <cstdio>
#include <string>

#include "Engine/Audio/AudioSource.h"
#include "Engine/Audio/AudioSynth.h"
#include "Engine/Core/Application.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Input/Input.h"
#include "Engine/Navigation/NavMeshAgent.h"
#include "Engine/Navigation/NavMeshSource.h"
#include "Engine/Navigation/NavMeshSurface.h"
#include "Engine/Physics2D/BoxCollider2D.h"
#include "Engine/Physics2D/CircleCollider2D.h"
#include "Engine/Physics2D/Collider2D.h"
#include "Engine/Physics2D/Rigidbody2D.h"
#include "Engine/Random/Random.h"
#include "Engine/Rendering/Camera.h"
#include "Engine/Rendering/ShapeRenderer.h"
#include "Engine/Rendering/TextMesh.h"
#include "Engine/Tween/TweenSystem.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/Slider.h"
#include "Engine/UI/Text.h"
#include "Engine/UI/TypewriterText.h"
#include "Engine/UI/UIFactory.h"

namespace GAME::Scenes {
namespace {

using namespace Engine;

// The coin board sits far from the field, so each camera sees only its own part.
constexpr Vector3 kBoard{200, 0, 0};

// Walks its agent back and forth between two points.
class Patrol : public Behaviour {
public:
    // The two ends of the walk in world space. BuildField sets them after adding the component,
    // and they are first read in Update.
    Vector3 a, b;

protected:
    void Start() override { _agent = GetComponent<NavMeshAgent>(); }
    void Update() override {
        NavMeshAgent* agent = _agent.get();
        // The agent is not on a mesh until MeshBuilder has built one, so the walker simply waits
        // through the frames before that.
        if (!agent || !agent->isOnNavMesh()) return;
        // Without a destination, or within 0.3 of it, the goal is swapped. The flag starts false
        // and is flipped before use, so the first walk leads to b, away from the starting point a.
        if (!agent->hasDestination() || agent->remainingDistance() < 0.3f) {
            _towardB = !_towardB;
            agent->SetDestination(_towardB ? b : a);
        }
    }

private:
    Handle<NavMeshAgent> _agent;
    bool _towardB = false;
};

// Counts the coins that fall into the cup and sends them back to the top.
class Cup : public Behaviour {
public:
    Handle<TextMesh> label;
    // Counts arrivals, not different coins: a coin sent back to the top is counted again each time
    // it falls in.
    int coins = 0;

protected:
    // Runs because the cup's collider is a trigger. The tag check comes first, so nothing but a
    // coin is counted or moved.
    void OnTriggerEnter2D(Collider2D& other) override {
        if (!other.CompareTag("Coin")) return;
        ++coins;
        if (TextMesh* text = label.get()) text->text = "X" + std::to_string(coins);
        // Drops the coin at a random x within 1.5 of the board's middle, well inside the walls at
        // 3.9.
        other.transform().SetPosition(kBoard + Vector3{Random::Range(-1.5f, 1.5f), 4.2f, 0});
        // Moving the coin does not stop it: without this reset it would start again at the speed
        // it had gathered in the fall.
        if (auto* body = other.GetComponent<Rigidbody2D>()) body->SetVelocity({0, 0});
    }
};

// Pulls one pin at a time out of the board and pushes it back, leaves on Escape.
class Director : public Behaviour {
public:
    // Must hold at least one pin, since PullPins indexes the list and takes the remainder by its
    // size. BuildBoard adds five.
    std::vector<Handle<Transform>> pins;
    Handle<Transform> spinner;

protected:
    void Start() override { StartRoutine(PullPins()); }
    void Update() override {
        // Turns 40 degrees per second whatever the frame rate, a full turn in 9 seconds.
        if (Transform* t = spinner.get()) t->Rotate({0, 0, 40.0f * Time::deltaTime()});
        if (Input::GetKeyDown(KeyCode::Escape)) {
            std::printf("demo: quitting\n");
            std::fflush(stdout);
            Application::Quit();
        }
    }

private:
    // An endless routine over the pins in order. Each turn waits 1.5 s, slides the pin out and 1.2
    // s later starts it back, so a turn lasts 2.7 s and five pins take 13.5 s.
    Routine PullPins() {
        for (std::size_t i = 0;; i = (i + 1) % pins.size()) {
            co_await WaitForSeconds{1.5f};
            Transform* pin = pins[i].get();
            // A pin that is gone at the start of its turn ends the routine for good, not just this
            // turn.
            if (!pin) co_return;
            // Read afresh each turn. The slide home takes 0.4 s and at least 1.5 s pass before the
            // same pin is due again, so it is back at rest by then.
            const Vector3 home = pin->localPosition();
            runtime().system<TweenSystem>().LocalMove(*pin, home + Vector3{2.2f, 0, 0}, 0.4f);
            co_await WaitForSeconds{1.2f};
            // Looked up again because the pin may have been destroyed during the wait; the old
            // pointer must not be used after a co_await.
            if ((pin = pins[i].get())) runtime().system<TweenSystem>().LocalMove(*pin, home, 0.4f);
        }
    }
};

// The position is in world space even when a parent is given, so callers add the board's or the
// rock's own position themselves. A null parent makes a root object.
GameObject& Shape(Transform* parent, const char* name, Vector3 at, ShapeKind kind, Vector2 size, Color color, bool billboard = false) {
    GameObject& go = GameObject::Create(name, parent);
    go.transform().SetPosition(at);
    auto& shape = go.AddComponent<ShapeRenderer>();
    shape.shape = kind;
    shape.size = size;
    shape.color = color;
    shape.billboard = billboard;
    return go;
}

void BuildField(Scene& scene) {
    GameObject& cameraObject = scene.CreateObject("Field Camera");
    cameraObject.SetTag("MainCamera");
    cameraObject.transform().SetPosition({0, 15, -11});
    cameraObject.transform().LookAt(Vector3{0, 0, 0.5f});
    Camera& camera = cameraObject.AddComponent<Camera>();
    // This view takes the screen from 0.5 to 0.86 of its height and the board's view from 0.16 to
    // 0.5. They meet in the middle and leave a band at the top and bottom for the UI.
    camera.rect = {0, 0.5f, 1, 0.36f};
    camera.backgroundColor = Color::FromBytes(24, 32, 48);

    GameObject& field = scene.CreateObject("Field");
    GameObject& ground = GameObject::Create("Ground", &field.transform());
    // The box is 1 high and centred at -0.5, so its top lies at y = 0, the height at which the
    // walkers are placed.
    ground.AddComponent<NavMeshSource>(NavMeshSourceShape::Box, NavMeshArea::Walkable, Vector3{22, 1, 14}, Vector3{0, -0.5f, 0});
    GameObject& grass = Shape(&ground.transform(), "Grass", {0, 0, 0}, ShapeKind::Box, {22, 14}, Color::FromBytes(86, 130, 70));
    // Shapes stand upright, so the grass is tipped by 90 degrees to lie flat. Its size repeats the
    // 22 by 14 of the walkable box; change both together.
    grass.transform().SetRotation(Quaternion::Euler(90, 0, 0));
    grass.GetComponent<ShapeRenderer>()->order = -10; // the ground lies under everything on it
    const Vector3 rocks[] = {{-4, 0, 2}, {3, 0, -2}, {0, 0, 4.5f}, {6, 0, 3}};
    for (Vector3 at : rocks) {
        GameObject& rock = GameObject::Create("Rock", &field.transform());
        rock.transform().SetPosition(at);
        rock.AddComponent<NavMeshSource>(NavMeshSourceShape::Box, NavMeshArea::Obstacle, Vector3{2.5f, 2, 2.5f}, Vector3{0, 1, 0});
        Shape(&rock.transform(), "Stone", at + Vector3{0, 0.9f, 0}, ShapeKind::Box, {2.5f, 1.8f}, Color::FromBytes(130, 124, 114), true);
    }
    // Only adds the surface. The mesh itself is built later by MeshBuilder, when the ground and
    // rocks are all in the scene.
    field.AddComponent<NavMeshSurface>();
    const Color colors[] = {Color::FromBytes(63, 127, 217), Color::FromBytes(217, 72, 63)};
    for (int i = 0; i < 8; ++i) {
        // Spreads the eight walkers from z = -5 to 4.8, inside the ground's half depth of 7. Even
        // ones start on the left, odd ones on the right, each side in its own colour.
        const float z = -5.0f + static_cast<float>(i) * 1.4f;
        GameObject& walker = scene.CreateObject("Walker" + std::to_string(i));
        walker.transform().SetPosition({i % 2 ? 9.0f : -9.0f, 0, z});
        Shape(&walker.transform(), "Body", walker.transform().position() + Vector3{0, 0.8f, 0}, ShapeKind::Capsule, {0.7f, 1.6f},
              colors[i % 2], true);
        NavMeshAgent& agent = walker.AddComponent<NavMeshAgent>();
        agent.SetSpeed(3.0f + static_cast<float>(i) * 0.2f);
        agent.SetRadius(0.4f);
        Patrol& patrol = walker.AddComponent<Patrol>();
        patrol.a = walker.transform().position();
        // The far end is the start mirrored through the field's centre: walker 0 goes from (-9, 0,
        // -5) to (9, 0, 5). All routes therefore cross the middle, among the rocks.
        patrol.b = {-patrol.a.x, 0, -z};
    }
}

// Returns the director so that BuildDemo can hand it the spinner, which is made afterwards.
Director& BuildBoard(Scene& scene) {
    GameObject& cameraObject = scene.CreateObject("Board Camera");
    cameraObject.transform().SetPosition(kBoard + Vector3{0, 0.8f, -10});
    Camera& camera = cameraObject.AddComponent<Camera>();
    camera.orthographic = true;
    // Taken as half the view's height, this shows y from -3.8 to 5.4 around the camera's 0.8,
    // enough for the cup at -3.3 and the returning coins at 4.2.
    camera.orthographicSize = 4.6f;
    camera.rect = {0, 0.16f, 1, 0.34f};
    // Drawn after the field's camera, which keeps its default depth, and after the backdrop at
    // -10.
    camera.depth = 1;
    camera.backgroundColor = Color::FromBytes(36, 46, 66);

    GameObject& board = scene.CreateObject("Board");
    board.transform().SetPosition(kBoard);
    Director& director = scene.CreateObject("Director").AddComponent<Director>();
    // Two rows of pins the coins rest on.
    const Vector3 pinsAt[] = {{-1.6f, 1.6f, 0}, {1.6f, 1.6f, 0}, {0, -0.4f, 0}, {-2.6f, -0.6f, 0}, {2.6f, -0.6f, 0}};
    for (Vector3 at : pinsAt) {
        GameObject& pin = Shape(&board.transform(), "Pin", kBoard + at, ShapeKind::Box, {2.0f, 0.25f}, Color::FromBytes(200, 170, 120));
        pin.AddComponent<BoxCollider2D>(Vector2{2.0f, 0.25f});
        director.pins.emplace_back(&pin.transform());
    }
    for (float x : {-3.9f, 3.9f}) {
        GameObject& wall = Shape(&board.transform(), "Wall", kBoard + Vector3{x, 0.5f, 0}, ShapeKind::Box, {0.2f, 8.0f}, Color::FromBytes(90, 100, 120));
        wall.AddComponent<BoxCollider2D>(Vector2{0.2f, 8.0f});
    }
    GameObject& cup = Shape(&board.transform(), "Cup", kBoard + Vector3{0, -3.3f, 0}, ShapeKind::Box, {7.6f, 0.6f}, Color::FromBytes(60, 150, 200, 160));
    // As a trigger the cup lets coins fall into it instead of carrying them, and reports each
    // entry to Cup. Its width of 7.6 just fills the gap between the walls' inner faces at -3.8 and
    // 3.8.
    cup.AddComponent<BoxCollider2D>(Vector2{7.6f, 0.6f}).SetIsTrigger(true);
    GameObject& label = GameObject::Create("Count", &board.transform());
    // Slightly nearer to the camera, which looks from z = -10, so the count is not hidden by the
    // cup.
    label.transform().SetPosition(kBoard + Vector3{0, -3.3f, -0.1f});
    auto& text = label.AddComponent<TextMesh>();
    text.text = "X0";
    text.characterSize = 0.5f;
    cup.AddComponent<Cup>().label = &text;
    for (int i = 0; i < 12; ++i) {
        // Two rows of six: i % 6 picks the column and i / 6 the row. Coin 7 lands at x = -1.2, y =
        // 3.7. The steps of 0.8 and 0.7 exceed the coin's 0.45 width, so none start overlapping.
        GameObject& coin = Shape(&board.transform(), "Coin", kBoard + Vector3{-2.0f + static_cast<float>(i % 6) * 0.8f, 3.0f + static_cast<float>(i / 6) * 0.7f, 0},
                                 ShapeKind::Circle, {0.45f, 0.45f}, Color::FromBytes(240, 196, 60));
        // Cup ignores anything without this tag.
        coin.SetTag("Coin");
        // Half the drawn size of 0.45, so the collider fits the picture; change them together.
        coin.AddComponent<CircleCollider2D>(0.225f);
        coin.AddComponent<Rigidbody2D>(Rigidbody2DDef{.mass = 0.3f});
    }
    return director;
}

void BuildDemo(Scene& scene) {
    // A camera that only clears the whole screen, under the two views.
    GameObject& backdrop = scene.CreateObject("Backdrop Camera");
    Camera& clear = backdrop.AddComponent<Camera>();
    // An empty mask draws no objects, so this camera only paints the background where neither view
    // reaches.
    clear.cullingMask = 0;
    clear.depth = -10;
    clear.backgroundColor = Color::FromBytes(24, 32, 48);
    BuildField(scene);
    Director& director = BuildBoard(scene);

    // Has no collider, so coins fall past it. It stands outside the board's hierarchy and is
    // turned by the director.
    GameObject& spinner = Shape(nullptr, "Spinner", kBoard + Vector3{0, 3.9f, 0}, ShapeKind::Box, {0.5f, 0.5f}, Color::FromBytes(220, 60, 60));
    director.spinner = &spinner.transform();

    // A chime for the button, made by the synthesiser.
    AudioSynth synth(22050);
    AudioClipRef chime = synth.MakeClip("chime", AudioSynth::Concat({synth.Tone({.frequency = 880, .duration = 0.08f}),
                                                                     synth.Tone({.frequency = 1320, .duration = 0.25f})}));
    AudioSource& speaker = scene.CreateObject("Speaker").AddComponent<AudioSource>();

    Canvas& canvas = UIFactory::CreateCanvas("Canvas");
    Transform& ui = canvas.transform();
    UIFactory::CreateText("Title", ui, "<b>Skirmish</b>", {0, -90}, {1000, 120}, 84, Color::white(), TextAnchor::MiddleCenter,
                          {0.5f, 1.0f});
    Text& line = UIFactory::CreateText("Typewriter", ui, "", {0, -190}, {1000, 80}, 36, Color::FromBytes(200, 210, 230),
                                       TextAnchor::MiddleCenter, {0.5f, 1.0f});
    auto& typewriter = line.gameObject().AddComponent<TypewriterText>();
    typewriter.lettersPerSecond = 30.0f;
    typewriter.ShowText("Agents walk round rocks, <color=#FFD54F>coins</color> fall on pins.");

    Text& status = UIFactory::CreateText("Status", ui, "Tap the button", {0, 270}, {900, 70}, 40, Color::white(),
                                         TextAnchor::MiddleCenter, {0.5f, 0.0f});
    Button& button = UIFactory::CreateButton("Tap Button", ui, "Tap", {0, 160}, {380, 130}, Color::FromBytes(66, 133, 244), {0.5f, 0.0f});
    Handle<Text> statusHandle(&status);
    Handle<AudioSource> speakerHandle(&speaker);
    // The listener outlives this function, so it captures by value: handles that are checked on
    // each click, and its own reference to the chime.
    button.onClick.AddListener(button, [statusHandle, speakerHandle, chime] {
        if (Text* s = statusHandle.get()) s->text = "Button clicked";
        if (AudioSource* s = speakerHandle.get()) {
            s->SetClip(chime);
            s->Play();
        }
        std::printf("demo: button clicked\n");
        std::fflush(stdout);
    });
    UIFactory::CreateSlider("Slider", ui, {0, 40}, {700, 50}, 0.0f, 1.0f, 0.6f, {0.5f, 0.0f});
}

// Builds the field's navigation mesh once the scene is up.
class MeshBuilder : public Behaviour {
protected:
    // Runs as a component's Start instead of during building, because the search for the surface
    // needs the scene's objects to exist.
    void Start() override {
        if (auto* surface = runtime().FindObjectOfType<NavMeshSurface>()) surface->BuildNavMesh();
    }
};

} // namespace

void RegisterEngineDemo(Runtime& runtime) {
    // The builder is passed as a callback, and the demo takes scene index 0.
    runtime.RegisterScene(0, "EngineDemo", [](Scene& scene) {
        BuildDemo(scene);
        scene.CreateObject("MeshBuilder").AddComponent<MeshBuilder>();
    });
}

} // namespace GAME::Scenes
