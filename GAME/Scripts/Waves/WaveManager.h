// The wave being played: its index in the level (kept in the key-value store), the enemies it
// spawns, and the way on to the next wave or level.
#pragma once

#include "Engine/Core/Component.h"
#include "Tessera/Scripts/ComponentInjection/ComponentInjectAttribute.h"

namespace GAME::Basic {
class PlayerData;
}
namespace GAME::Enemies {
class EnemyArmyManager;
}
namespace GAME::Levels {
class LevelManager;
}
namespace GAME::Scripts::Units {
class EnemyUnitData;
}

namespace GAME::Waves {

class WaveView;

class WaveManager : public Engine::Behaviour {
public:
    static constexpr int kMenuScene = 1;
    static constexpr int kBattleScene = 2;

    int GetCurrentWaveIndex() const { return _currentWaveIndex; }
    // Whether the current wave is the last of the level.
    bool FinalWave() const { return _currentWaveIndex + 1 >= _maxWaveInLevel; }
    // Button of the win pop-up: the next wave, in a fresh battle scene.
    void NextWave();
    // Wave 0 of the next level, in the menu.
    void NextLevel();
    void ResetWave();

protected:
    // Reads the stored wave index. A stored index outside the level (a damaged store) starts
    // the level over at wave 0, with one log line; the level manager must have woken first.
    void Awake() override;
    // Shows the wave counter and spawns the wave.
    void Start() override;

private:
    // The wave's enemies onto the spawn points in entry order, handed to the enemy roster.
    void SpawnWave();

    Tessera::ComponentInjection::ComponentInject<WaveView> _waveView;
    Tessera::ComponentInjection::ComponentInject<Levels::LevelManager> _levelManager;
    Tessera::ComponentInjection::ComponentInject<Enemies::EnemyArmyManager> _enemyArmyManager;
    Tessera::ComponentInjection::ComponentInject<Scripts::Units::EnemyUnitData> _enemiesData;
    Tessera::ComponentInjection::ComponentInject<Basic::PlayerData> _playerData;
    int _maxWaveInLevel = 0;
    int _currentWaveIndex = 0; // 0-based
};

} // namespace GAME::Waves
