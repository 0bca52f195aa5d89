// Camera-facing objects.
#include "GAME/Scenes/FaceCamera.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Rendering/Camera.h"

namespace GAME::Scenes {

namespace {
bool Same(const Engine::Quaternion& a, const Engine::Quaternion& b) { return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w; }
} // namespace

void FaceCamera::LateUpdate() {
    Engine::Camera* camera = Engine::Camera::main();
    if (!camera) return;
    const Engine::Quaternion facing = camera->transform().rotation();
    // Turning the whole object again each frame is the cost; most frames it already faces.
    if (!Same(facing, transform().rotation())) transform().SetRotation(facing);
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
