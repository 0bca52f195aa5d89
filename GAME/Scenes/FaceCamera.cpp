// Camera-facing objects.
#include "GAME/Scenes/FaceCamera.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Rendering/Camera.h"

namespace GAME::Scenes {

void FaceCamera::LateUpdate() {
    Engine::Camera* camera = Engine::Camera::main();
    if (!camera) return;
    const Engine::Quaternion facing = camera->transform().rotation();
    const Engine::Quaternion current = transform().rotation();
    // Turning the whole badge again each frame is the cost; most frames it already faces.
    if (facing.x != current.x || facing.y != current.y || facing.z != current.z || facing.w != current.w)
        transform().SetRotation(facing);
}

} // namespace GAME::Scenes
