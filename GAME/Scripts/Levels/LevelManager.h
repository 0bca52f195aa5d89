// The level being played: its definition, the map of the current wave (with the navigation
// mesh rebuilt on it), the lighting, and the reward panel's amounts.
#pragma once

#include <cstddef>
#include <vector>

#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "GAME/Scripts/Levels/Definition/LevelDefinition.h"
#include "Tessera/Scripts/ComponentInjection/ComponentInjectAttribute.h"

namespace Engine {
class GameObject;
class NavMeshSurface;
} // namespace Engine
namespace GAME::Basic {
class PlayerData;
}
namespace GAME::Scripts::Enemies {
class EnemySpawnPoints;
}
namespace GAME::UI {
class RewardDisplay;
}
namespace GAME::Waves {
class WaveManager;
}

namespace GAME::Levels {

// Past the last definition the campaign goes on: it replays the last kReplayedLevels levels
// in turn, and on every lap round them the enemies whose upgrade count the data fixes gain
// kReplayUpgradesPerLap upgrades (those drawn at random grow with the player level anyway).
class LevelManager : public Engine::Behaviour {
public:
    static constexpr int kReplayedLevels = 3;
    static constexpr int kReplayUpgradesPerLap = 3;

    Engine::Handle<Engine::GameObject> dayLight;
    Engine::Handle<Engine::GameObject> nightLight;
    Engine::Handle<Engine::NavMeshSurface> navMeshSurface;
    std::vector<Definition::LevelDefinition> levelDefinitions; // index = player level - 1

    int GetWaveCount() const { return static_cast<int>(_level.WaveDefinitions.size()); }
    // The first set of enemy spawn points found when the scene was created, or null.
    Scripts::Enemies::EnemySpawnPoints* GetCurrentSpawnPoints() const;
    const Definition::LevelDefinition& GetCurrentLevelDefinition() const { return _level; }
    // The wave the wave manager is on (the first when its index lies outside the level).
    const WaveDefinition& GetCurrentWaveDefinition() const;

    // The level that a player level plays: the definition itself up to the last one, a
    // strengthened replay past it (see the class comment). Empty when there are none.
    [[nodiscard]] static Definition::LevelDefinition CampaignLevel(const std::vector<Definition::LevelDefinition>& levels,
                                                                   int playerLevel);
    // Which definition a player level plays, and on which lap past the last (0: not past it).
    [[nodiscard]] static std::size_t DefinitionIndex(std::size_t levelCount, int playerLevel, int* lap = nullptr);

protected:
    // Takes the player level (the player data must have loaded it) and every enemy spawn-point
    // set of the loaded scenes, inactive ones included.
    void Awake() override;
    // Builds the wave's map and its navigation mesh, fills the reward panel, sets the lights.
    void Start() override;

private:
    void CreateLevelMap();

    Tessera::ComponentInjection::ComponentInject<Basic::PlayerData> _playerData;
    Tessera::ComponentInjection::ComponentInject<Waves::WaveManager> _waveManager;
    Tessera::ComponentInjection::ComponentInject<UI::RewardDisplay> _rewardDisplay;
    std::vector<Engine::Handle<Scripts::Enemies::EnemySpawnPoints>> _enemySpawnPoints;
    int _currentLevel = 0;            // player level - 1
    Definition::LevelDefinition _level; // what _currentLevel plays
};

} // namespace GAME::Levels
