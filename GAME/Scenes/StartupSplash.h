// The start-up scene's hand-over: loads the menu once the splash has shown.
#pragma once

#include "Engine/Core/Component.h"

namespace GAME::Scenes {

class StartupSplash : public Engine::Behaviour {
public:
    float secondsShown = 1.0f; // game time before the menu loads
    int nextScene = 1;

protected:
    void Start() override;
};

} // namespace GAME::Scenes
