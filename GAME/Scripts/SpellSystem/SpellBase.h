// The spell component a unit template carries: its icon, its effect template and its timing.
#pragma once

#include <memory>

#include "Engine/Core/Component.h"
#include "Engine/Core/Template.h"
#include "Engine/Math/Vector3.h"
#include "GAME/Scripts/SpellSystem/Interface/ISpell.h"

namespace Engine {
class Sprite;
}

namespace GAME::SpellSystem {

class SpellBase : public Engine::Behaviour, public ISpell {
public:
    std::shared_ptr<const Engine::Sprite> skillIcon; // shown over the caster when cast; set on the template
    Engine::TemplateRef spellParticle;               // the visual effect; set on the template; may be empty
    float cooldown = 0.0f;    // seconds between casts, > 0 for a timed spell; 0: cast on a hit
    float chanceToUse = 0.0f; // percent, 0..100, for a spell cast on a hit

    // Final: the spell manager reads them every frame, without a virtual call.
    [[nodiscard]] float Cooldown() const final { return cooldown; }
    [[nodiscard]] float ChanceToUse() const final { return chanceToUse; }
    [[nodiscard]] float CurrentCooldown() const final { return _currentCooldown; }
    void SetCurrentCooldown(float seconds) final { _currentCooldown = seconds; }

protected:
    // An instance of spellParticle at `position` with no rotation (under `parent` when given),
    // destroyed `lifetime` seconds of game time later; nothing without an effect template.
    Engine::GameObject* SpawnParticle(Engine::Vector3 position, float lifetime, Engine::Transform* parent = nullptr);

private:
    // Starts at 0, so a timed spell fires in the first battle frame that reaches it.
    float _currentCooldown = 0.0f;
};

} // namespace GAME::SpellSystem
