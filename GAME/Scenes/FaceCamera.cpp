// Camera-facing objects.
#include "GAME/Scenes/FaceCamera.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Rendering/Camera.h"

namespace GAME::Scenes {

namespace {
bool Same(const Engine::Quaternion& a, const Engine::Quaternion& b) { return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w; }
} // namespace

void FaceCamera::FaceTheCamera(const Engine::Quaternion& facing) {
    Engine::Transform* parent = transform().parent();
    const Engine::Quaternion carrier = parent ? parent->rotation() : Engine::Quaternion::identity();
    // Turning the whole object again each frame is the cost; most frames neither the camera, nor
    // what carries the object, nor anyone else turned it since it last faced the camera, so it
    // still does. (Its world rotation is not compared: under a turned parent it comes back a
    // rounding off the camera's, and would be set again every frame.)
    if (_faced && Same(facing, _facedCamera) && Same(carrier, _facedCarrier) && Same(transform().localRotation(), _facedLocal))
        return;
    transform().SetRotation(facing);
    _faced = true;
    _facedCamera = facing;
    _facedCarrier = carrier;
    _facedLocal = transform().localRotation();
}

void FaceCamera::LateUpdate() {
    Engine::Camera* camera = Engine::Camera::main();
    if (!camera) return;
    FaceTheCamera(camera->transform().rotation());
    Engine::Transform* picture = mirrored.get();
    Engine::Transform* owner = transform().parent();
    if (!picture || !owner) return;
    const float side = Engine::Vector3::Dot(owner->forward(), camera->transform().right());
    const bool left = _facingLeft ? side < turnThreshold : side < -turnThreshold;
    if (left == _facingLeft) return;
    _facingLeft = left;
    picture->SetLocalRotation(left ? Engine::Quaternion::Euler(0, 180, 0) : Engine::Quaternion::identity());
}

} // namespace GAME::Scenes
