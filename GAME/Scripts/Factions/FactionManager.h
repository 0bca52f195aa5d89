// The factions of a scene: the player's and the computer's.
#pragma once

#include <vector>

#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"

namespace GAME::Scripts::Factions {

class FactionController;

// When created it initialises the player's faction and then each computer faction in list
// order, so every building has its owner before its first frame; a building listed by two
// factions belongs to the one initialised last.
class FactionManager : public Engine::Behaviour {
public:
    Engine::Handle<FactionController> playerFactionController;
    std::vector<Engine::Handle<FactionController>> aiFactions;

protected:
    void Awake() override;
};

} // namespace GAME::Scripts::Factions
