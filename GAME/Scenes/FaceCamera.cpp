// Camera-facing objects.
#include "GAME/Scenes/FaceCamera.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Rendering/Camera.h"

namespace GAME::Scenes {

void FaceCamera::LateUpdate() {
    Engine::Camera* camera = Engine::Camera::main();
    if (!camera) return;
    const Engine::Quaternion facing = camera->transform().rotation();
    Engine::Transform* parent = transform().parent();
    const Engine::Quaternion carrier = parent ? parent->rotation() : Engine::Quaternion::identity();
    // Turning the whole badge again each frame is the cost; most frames neither the camera, nor
    // what carries the badge, nor anyone else turned it since it last faced the camera, so it
    // still does. (Its world rotation is not compared: under a turned parent it comes back a
    // rounding off the camera's, and would be set again every frame.)
    auto same = [](Engine::Quaternion a, Engine::Quaternion b) { return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w; };
    if (_faced && same(facing, _facedCamera) && same(carrier, _facedCarrier) && same(transform().localRotation(), _facedLocal))
        return;
    transform().SetRotation(facing);
    _faced = true;
    _facedCamera = facing;
    _facedCarrier = carrier;
    _facedLocal = transform().localRotation();
}

} // namespace GAME::Scenes
