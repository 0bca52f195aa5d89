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

namespace {
// Two cache lines of an object, from its start.
void Fetch(const void* object) {
    __builtin_prefetch(object);
    __builtin_prefetch(static_cast<const char*>(object) + 64);
}
} // namespace

void CollectStanding(const std::vector<Engine::Handle<Units::UnitBase>>& units, std::vector<const Units::UnitBase*>& standing) {
    // Each stage reads what the one before fetched: the unit six places ahead, its object and
    // movement three ahead, the movement's agent at the next place.
    const std::size_t n = units.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (i + 6 < n)
            if (const Units::UnitBase* unit = units[i + 6].get()) Fetch(unit);
        if (i + 3 < n)
            if (const Units::UnitBase* unit = units[i + 3].get()) {
                __builtin_prefetch(&unit->gameObject());
                if (const Units::UnitMovement* movement = unit->movement.get()) Fetch(movement);
            }
        if (i + 1 < n)
            if (const Units::UnitBase* unit = units[i + 1].get())
                if (const Units::UnitMovement* movement = unit->movement.get())
                    if (const Engine::NavMeshAgent* agent = movement->agent()) __builtin_prefetch(agent);
        const Units::UnitBase* unit = units[i].get();
        if (IsStanding(unit)) standing.push_back(unit);
    }
}

} // namespace GAME::Scenes
