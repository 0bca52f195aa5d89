// Keeps an object (a unit's badge) the same size on the screen at any distance from the main
// camera, so that its text stays readable when the camera frames a large battle.
#pragma once

#include "Engine/Core/Component.h"

namespace GAME::Scenes {

class ScreenSized : public Engine::Behaviour {
public:
    float pixelsPerUnit = 0.4f; // screen pixels per local unit of the object, > 0
    float minScale = 0.004f;    // the object's scale stays within these (world units per local
    float maxScale = 0.02f;     // unit), so it never dwarfs its unit or shrinks to nothing

protected:
    void LateUpdate() override;
};

} // namespace GAME::Scenes
