// The workshop's roof switcher: the roof hides while the character is inside, so that it and the
// press stay in sight; the lamp and the floor marks inside show only then.
#pragma once

#include "Engine/Core/Handle.h"
#include "GAME/Scripts/Player/CharacterMechanics.h"
#include "Tessera/Scripts/AdaptiveEnvironment/RoofSwitcher.h"

namespace GAME::Scenes {

class ArcadeLog;

class WorkshopRoof : public Tessera::AdaptiveEnvironment::RoofSwitcher<Player::CharacterMechanics> {
public:
    Engine::Handle<ArcadeLog> log;

    [[nodiscard]] bool roofShown() const;

protected:
    void OnTriggerEnter(Engine::Collider& other) override;
    void OnTriggerExit(Engine::Collider& other) override;

private:
    void Report(bool wasShown) const;
};

} // namespace GAME::Scenes
