// The fixed world rotation.
#include "GAME/Scripts/Core/Camera/CameraLook.h"

#include "Engine/Core/Transform.h"
#include "Engine/Rendering/Camera.h"

namespace GAME::Core::Camera {

void CameraLook::Awake() {
    if (Engine::Camera* camera = Engine::Camera::main()) _cameraRotate = &camera->transform();
    _parent = &transform(); // the nearest transform upwards is the object's own
}

void CameraLook::Update() {
    const float correction = _parent ? _parent->rotation().y : 0.0f;
    transform().SetRotation(Engine::Quaternion::Euler(cameraRot.x, cameraRot.y - correction, 0.0f));
}

} // namespace GAME::Core::Camera
