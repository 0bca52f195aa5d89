// Frames the battlefield higher on the screen while the shop or the fight button covers the
// bottom of it, and eases back to the whole field for the battle.
#pragma once

#include <vector>

#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/Math/Vector3.h"

namespace GAME::Scenes {

class CameraFraming : public Engine::Behaviour {
public:
    std::vector<Engine::Handle<Engine::GameObject>> raisedWhile; // the field is framed higher while one is shown
    float shift = 6.0f;    // world units the view moves toward the player's end, >= 0
    float seconds = 0.5f;  // game time of a whole move, > 0

protected:
    void Start() override { _base = transform().position(); }
    void LateUpdate() override;

private:
    Engine::Vector3 _base;
    float _current = 0.0f; // 0..shift
};

} // namespace GAME::Scenes
