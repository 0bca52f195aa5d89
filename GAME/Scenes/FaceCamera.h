// Keeps an object (a unit's figure, a badge, a floating label) turned toward the main camera, and
// a picture drawn facing right turned to face the way its unit goes.
#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/Math/Quaternion.h"

namespace Engine {
class Transform;
}

namespace GAME::Scenes {

class FaceCamera : public Engine::Behaviour {
public:
    // A child whose picture faces right. While the parent object's forward points to the left of
    // the screen, the child is turned half round the camera's up axis, so the camera sees the
    // picture mirrored (its parts in their order still, a swing still toward the front).
    Engine::Handle<Engine::Transform> mirrored;
    // How far (the sine of the angle) the forward must point past the screen's vertical before
    // the picture turns, so that a unit walking straight up or down the screen does not flicker.
    float turnThreshold = 0.25f;

protected:
    void LateUpdate() override;

private:
    void FaceTheCamera(const Engine::Quaternion& facing);

    bool _facingLeft = false;
    // The camera's, the parent's and the object's own local rotations when it last turned to
    // face the camera.
    bool _faced = false;
    Engine::Quaternion _facedCamera;
    Engine::Quaternion _facedCarrier;
    Engine::Quaternion _facedLocal;
};

} // namespace GAME::Scenes
