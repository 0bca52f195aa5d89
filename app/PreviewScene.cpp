// The start-up preview scene.
#include "PreviewScene.h"

#include <cstdio>

#include "Engine/Core/Application.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Input/Input.h"
#include "Engine/Rendering/Camera.h"
#include "Engine/Rendering/ShapeRenderer.h"
#include "Engine/Rendering/TextMesh.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/Slider.h"
#include "Engine/UI/Text.h"
#include "Engine/UI/TypewriterText.h"
#include "Engine/UI/UIFactory.h"

namespace {

using namespace Engine;

// Turns its object slowly and leaves the app on Escape.
class PreviewDirector : public Behaviour {
public:
    // A handle rather than a pointer: once the object is destroyed, or if none was set, get()
    // gives null and Update skips the turn.
    Handle<Transform> spinner;

protected:
    void Update() override {
        // Scaling by the frame time keeps the speed at 30 a second at any frame rate: a frame of
        // 0.02 s turns it by 0.6.
        if (Transform* t = spinner.get()) t->Rotate({0, 0, 30.0f * Time::deltaTime()});
        if (Input::GetKeyDown(KeyCode::Escape)) {
            std::printf("preview: quitting\n");
            // Flushed before quitting, so a script reading through a pipe gets the line at once.
            std::fflush(stdout);
            Application::Quit();
        }
    }
};

// Builds the whole scene in code. The order matters where one object refers to another: the box
// comes before the director that turns it, and the canvas before the elements placed under it.
void BuildPreview(Scene& scene) {
    GameObject& cameraObject = scene.CreateObject("Main Camera");
    cameraObject.SetTag("MainCamera");
    // The shapes lie at z 0, so the camera stands back from them on the z axis.
    cameraObject.transform().SetPosition({0, 0, -10});
    Camera& camera = cameraObject.AddComponent<Camera>();
    camera.orthographic = true;
    camera.orthographicSize = 8.0f;
    camera.backgroundColor = Color::FromBytes(24, 32, 48);

    GameObject& box = scene.CreateObject("Box");
    box.transform().SetPosition({0, 1.5f, 0});
    auto& boxShape = box.AddComponent<ShapeRenderer>();
    boxShape.size = {2.2f, 2.2f};
    boxShape.color = Color::FromBytes(220, 60, 60);
    GameObject& ring = scene.CreateObject("Circle");
    ring.transform().SetPosition({-2.6f, -3.6f, 0});
    auto& circle = ring.AddComponent<ShapeRenderer>();
    circle.shape = ShapeKind::Circle;
    circle.size = {1.4f, 1.4f};
    // The alpha of 0.8 makes this the one see-through shape, so the preview shows blending too.
    circle.color = Color(0.3f, 0.8f, 0.4f, 0.8f);
    GameObject& pill = scene.CreateObject("Capsule");
    pill.transform().SetPosition({2.6f, -3.6f, 0});
    auto& capsule = pill.AddComponent<ShapeRenderer>();
    capsule.shape = ShapeKind::Capsule;
    capsule.size = {0.9f, 1.8f};
    capsule.color = Color(0.95f, 0.75f, 0.2f, 1.0f);
    GameObject& label = scene.CreateObject("World Label");
    label.transform().SetPosition({0, -3.6f, 0});
    auto& world = label.AddComponent<TextMesh>();
    world.text = "X3";
    world.characterSize = 0.8f;

    GameObject& director = scene.CreateObject("Director");
    // Only the box is handed over, so the circle and the capsule stand still.
    director.AddComponent<PreviewDirector>().spinner = Handle<Transform>(&box.transform());

    Canvas& canvas = UIFactory::CreateCanvas("Canvas");
    Transform& ui = canvas.transform();
    // The last pair ties the title to the middle of the top edge, which is why its y offset is
    // negative.
    UIFactory::CreateText("Title", ui, "<b>Skirmish</b>", {0, -140}, {1000, 140}, 96, Color::white(),
                          TextAnchor::MiddleCenter, {0.5f, 1.0f});
    // Created empty because the typewriter added below supplies the text.
    Text& line = UIFactory::CreateText("Typewriter", ui, "", {0, -260}, {960, 90}, 40, Color::FromBytes(200, 210, 230),
                                       TextAnchor::MiddleCenter, {0.5f, 1.0f});
    auto& typewriter = line.gameObject().AddComponent<TypewriterText>();
    typewriter.lettersPerSecond = 30.0f;
    typewriter.ShowText("Lead your army through the <color=#FFD54F>campaign</color>.");

    Text& status = UIFactory::CreateText("Status", ui, "Tap the button", {0, -130}, {900, 80}, 44, Color::white());
    Button& button = UIFactory::CreateButton("Tap Button", ui, "Tap", {0, 0}, {420, 150});
    // The click handler outlives this function, so it keeps a copy of this handle instead of a
    // reference, and leaves the text alone if that has been destroyed by then.
    Handle<Text> statusHandle(&status);
    button.onClick.AddListener(button, [statusHandle] {
        if (Text* s = statusHandle.get()) s->text = "Button clicked";
        std::printf("preview: button clicked\n");
        std::fflush(stdout);
    });
    // Tied to the middle of the bottom edge, so here a positive y moves up. The start value 0.6
    // lies within the range 0 to 1.
    UIFactory::CreateSlider("Slider", ui, {0, 260}, {700, 60}, 0.0f, 1.0f, 0.6f, {0.5f, 0.0f});
}

} // namespace

void RegisterPreviewScene(Engine::Runtime& runtime) {
    // The order of calls decides who gets index 0: the game's scenes must be registered before
    // this runs, or the preview takes the place first.
    if (runtime.HasScene(0)) return;
    runtime.RegisterScene(0, "Preview", BuildPreview);
}
