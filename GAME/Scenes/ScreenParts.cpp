// The screens' shared pieces.
#include "GAME/Scenes/ScreenParts.h"

#include <utility>

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Scene.h"
#include "Engine/Rendering/Camera.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/Text.h"

namespace GAME::Scenes::ScreenParts {

using namespace Engine;

Camera& ScreenCamera(Scene& scene) {
    GameObject& cameraObject = scene.CreateObject("Main Camera");
    cameraObject.SetTag("MainCamera");
    Camera& camera = cameraObject.AddComponent<Camera>();
    camera.orthographic = true;
    camera.backgroundColor = kBackground;
    return camera;
}

SpriteRef Disc() {
    // Built on the first call and kept for the whole run, so every caller shares one sprite.
    static const SpriteRef disc = Sprite::Circle(96);
    return disc;
}

// Scales the three colour channels and drops the alpha of `c`: 0.8 by 0.5 gives 0.4. Nothing is
// clamped here, so a factor above 1 brightens.
Color Muted(Color c, float by) { return Color{c.r * by, c.g * by, c.b * by, 1.0f}; }

Text& Label(Transform& parent, const std::string& name, const std::string& text, Vector2 at, Vector2 size, float fontSize,
            Color color, TextAnchor alignment, Vector2 anchor) {
    Text& label = UIFactory::CreateText(name, parent, text, at, size, fontSize, color, alignment, anchor);
    // Switched off after creation so that a text lying on a button does not take the tap meant for
    // it.
    label.raycastTarget = false;
    return label;
}

Image& Picture(Transform& parent, const std::string& name, Vector2 at, Vector2 size, Color color, SpriteRef sprite,
               Vector2 anchor) {
    // The sprite reference came in by value, so it can be handed on without another copy.
    Image& image = UIFactory::CreateImage(name, parent, at, size, color, std::move(sprite), anchor);
    image.raycastTarget = false;
    return image;
}

} // namespace GAME::Scenes::ScreenParts
