// The base of every building: the faction that owns it.
#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"

namespace GAME::Scripts::Factions {
class FactionController;
}

namespace GAME::Scripts::Buildings {

class Building : public Engine::Behaviour {
public:
    void AssignOwner(Factions::FactionController& factionController) { owner = &factionController; }
    // The owning faction, or null until one is assigned.
    [[nodiscard]] Factions::FactionController* Owner() const { return owner.get(); }

protected:
    Engine::Handle<Factions::FactionController> owner;
};

} // namespace GAME::Scripts::Buildings
