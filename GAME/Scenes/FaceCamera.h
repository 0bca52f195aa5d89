// Keeps an object (a unit's badge, a floating label) turned toward the main camera.
#pragma once

#include "Engine/Core/Component.h"

namespace GAME::Scenes {

class FaceCamera : public Engine::Behaviour {
protected:
    void LateUpdate() override;
};

} // namespace GAME::Scenes
