// A treasure lying in the world: the player walking into its trigger claims it, and it goes.
//
// Its object carries a trigger collider; a collider whose object is tagged "Player" (and has a
// body: a CharacterController or a Rigidbody) claims the treasure on the manager that dropped it
// and destroys the treasure's object. Other colliders are ignored.
#pragma once

#include <optional>

#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/Physics/Collider.h"
#include "Tessera/Scripts/Achievements/ITreasureObject.h"
#include "Tessera/Scripts/Achievements/Treasure.h"

namespace Tessera::Achievements {

class TreasureObject : public Engine::Behaviour, public ITreasureObject {
public:
    void SetData(AchievementManager& achievementManager, const Treasure& treasure) override;

    [[nodiscard]] const std::optional<Treasure>& treasure() const { return _treasure; }

protected:
    void OnTriggerEnter(Engine::Collider& other) override;

private:
    Engine::Handle<AchievementManager> _achievementManager;
    std::optional<Treasure> _treasure;
    bool _claimed = false; // a second collider of the player in the same step claims nothing more
};

} // namespace Tessera::Achievements
