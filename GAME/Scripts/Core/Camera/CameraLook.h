// Holds its object at a fixed world rotation given as pitch and yaw.
#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/Math/Vector3.h"

namespace Engine {
class Transform;
}

namespace GAME::Core::Camera {

// Every frame the object's world rotation becomes (cameraRot.x, cameraRot.y minus the y
// component of _parent's rotation quaternion, 0) in degrees. _parent is the object's own
// transform, so the correction stays under one degree and the object in effect holds the
// rotation set in the scene whatever its parent does.
class CameraLook : public Engine::Behaviour {
public:
    Engine::Vector3 cameraRot; // pitch and yaw in degrees; z is not used

protected:
    // Takes the main camera's transform and its own transform as the parent.
    void Awake() override;
    void Update() override;

private:
    Engine::Handle<Engine::Transform> _cameraRotate;
    Engine::Handle<Engine::Transform> _parent;
};

} // namespace GAME::Core::Camera
