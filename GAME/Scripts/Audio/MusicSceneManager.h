// Starts a scene's background music on its first frame.
#pragma once

#include "Engine/Core/Component.h"
#include "Tessera/Scripts/ComponentInjection/ComponentInjectAttribute.h"

namespace GAME::Audio {

class AudioManager;

class MusicSceneManager : public Engine::Behaviour {
protected:
    // The Main music in the start-up scene (build index 0), the MiniGame music in every other
    // (the menu and the battle, whose start then cross-fades to the Battle music).
    void Start() override;

private:
    Tessera::ComponentInjection::ComponentInject<AudioManager> _audioManager;
};

} // namespace GAME::Audio
