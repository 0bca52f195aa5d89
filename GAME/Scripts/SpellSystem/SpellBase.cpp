// The spell component's effect instances.
#include "GAME/Scripts/SpellSystem/SpellBase.h"

#include "Engine/Core/Runtime.h"

namespace GAME::SpellSystem {

// Creates the effect and schedules its destruction in the same step, so callers never clean up;
// they must allow for null and not keep the pointer past the lifetime.
Engine::GameObject* SpellBase::SpawnParticle(Engine::Vector3 position, float lifetime, Engine::Transform* parent) {
    if (!spellParticle) return nullptr;
    Engine::GameObject& effect = runtime().Instantiate(spellParticle, position, Engine::Quaternion::identity(), parent);
    runtime().Destroy(effect, lifetime);
    return &effect;
}

} // namespace GAME::SpellSystem
