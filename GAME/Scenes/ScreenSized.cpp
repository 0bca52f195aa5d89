// Screen-sized objects.
#include "GAME/Scenes/ScreenSized.h"

#include <algorithm>

#include "Engine/Core/GameObject.h"
#include "Engine/Rendering/Camera.h"

namespace GAME::Scenes {

void ScreenSized::LateUpdate() {
    Engine::Camera* camera = Engine::Camera::main();
    if (!camera) return;
    const Engine::CameraView view = camera->view();
    const float depth = Engine::Vector3::Dot(transform().position() - view.position, view.forward());
    if (depth <= 0.0f) return;
    const float worldPixels = view.PixelsPerUnitAt(depth);
    if (!(worldPixels > 0.0f)) return;
    // The parent's scale is part of the world size; units are not scaled, so it is 1 here.
    const float scale = std::clamp(pixelsPerUnit / worldPixels, minScale, maxScale);
    if (transform().localScale().x != scale) transform().SetLocalScale({scale, scale, scale});
}

} // namespace GAME::Scenes
