// Keeps an object (a unit's badge, a floating label) turned toward the main camera.
#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Math/Quaternion.h"

namespace GAME::Scenes {

class FaceCamera : public Engine::Behaviour {
protected:
    void LateUpdate() override;

private:
    // The camera's, the parent's and the object's own local rotations when it last turned to
    // face the camera.
    bool _faced = false;
    Engine::Quaternion _facedCamera;
    Engine::Quaternion _facedCarrier;
    Engine::Quaternion _facedLocal;
};

} // namespace GAME::Scenes
