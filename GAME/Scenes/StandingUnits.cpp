// Standing units.
#include "GAME/Scenes/StandingUnits.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Navigation/NavMeshAgent.h"
#include "GAME/Scripts/Units/UnitBase.h"
#include "GAME/Scripts/Units/UnitMovement.h"

namespace GAME::Scenes {

bool IsStanding(const Units::UnitBase* unit) {
    if (!unit || !unit->gameObject().activeInHierarchy()) return false;
    const Engine::NavMeshAgent* agent = unit->movement ? unit->movement->agent() : nullptr;
    return agent && agent->enabled();
}

} // namespace GAME::Scenes
