// Camera-facing objects.
#include "GAME/Scenes/FaceCamera.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Handle.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Rendering/Camera.h"

namespace GAME::Scenes {

namespace {
bool Same(const Engine::Quaternion& a, const Engine::Quaternion& b) { return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w; }

// The main camera, looked up once per frame for every facing object of the runtime (a battle has
// thousands): a camera switched during the frame's late updates is seen from the next frame.
Engine::Camera* MainCameraThisFrame(Engine::Runtime& runtime) {
    struct Seen {
        const Engine::Runtime* runtime = nullptr;
        int frame = -1;
        Engine::Handle<Engine::Camera> camera;
    };
    thread_local Seen seen; // per thread: runtimes may run side by side
    const int frame = runtime.time().frameCount;
    if (seen.runtime == &runtime && seen.frame == frame)
        if (Engine::Camera* camera = seen.camera.get()) return camera;
    seen.runtime = &runtime;
    seen.frame = frame;
    seen.camera = Engine::Camera::main();
    return seen.camera.get();
}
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
    Engine::Camera* camera = MainCameraThisFrame(runtime());
    if (!camera) return;
    FaceTheCamera(camera->transform().rotation());
    Engine::Transform* owner = transform().parent();
    if (!owner) return;
    const float side = Engine::Vector3::Dot(owner->forward(), camera->transform().right());
    const bool left = _facingLeft ? side < turnThreshold : side < -turnThreshold;
    if (left == _facingLeft) return;
    // Looked at only when the picture turns: following the handle costs a cache miss.
    Engine::Transform* picture = mirrored.get();
    if (!picture) return;
    _facingLeft = left;
    picture->SetLocalRotation(left ? Engine::Quaternion::Euler(0, 180, 0) : Engine::Quaternion::identity());
}

} // namespace GAME::Scenes
