// Camera-facing objects.
#include "GAME/Scenes/FaceCamera.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Rendering/Camera.h"

namespace GAME::Scenes {

void FaceCamera::LateUpdate() {
    if (Engine::Camera* camera = Engine::Camera::main()) transform().SetRotation(camera->transform().rotation());
}

} // namespace GAME::Scenes
