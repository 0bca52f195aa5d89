// The player's level: it selects the level of the campaign the battle scene plays.
#pragma once

#include "Engine/Core/Component.h"

namespace GAME::Basic {

class PlayerData : public Engine::Behaviour {
public:
    int GetLevel() const { return _playerLevel; }
    // One level up, stored at once.
    void AddLevel();

protected:
    // Sets the target frame rate to 60 and loads the stored level (1 when none is stored; a
    // stored level below 1 is damage and also reads as 1, with one log line).
    void Awake() override;

private:
    int _playerLevel = 1;
};

} // namespace GAME::Basic
