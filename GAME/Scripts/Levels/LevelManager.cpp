// The level manager.
#include "GAME/Scripts/Levels/LevelManager.h"

#include <algorithm>

#include "Engine/Core/Runtime.h"
#include "Engine/Debug/Log.h"
#include "Engine/Navigation/NavMeshSurface.h"
#include "Engine/Random/Random.h"
#include "GAME/Scripts/Basic/PlayerData.h"
#include "GAME/Scripts/Basic/Wallet.h"
#include "GAME/Scripts/Enemies/EnemySpawnPoints.h"
#include "GAME/Scripts/UI/RewardDisplay.h"
#include "GAME/Scripts/Waves/WaveManager.h"

namespace GAME::Levels {

// Picks the definition for the player level, keeps its own copy and sets up the scene from that.
// Awake makes the copy and gathers the spawn points; Start relies on it for the map, navigation
// mesh, reward amounts and lights. The index arithmetic depends on its arguments alone: with 10
// definitions, player level 10 gives index 9 on lap 0, level 11 gives index 7 on lap 1, and level
// 14 gives index 7 again on lap 2.
std::size_t LevelManager::DefinitionIndex(std::size_t levelCount, int playerLevel, int* lap) {
    if (lap) *lap = 0;
    if (levelCount == 0) return 0;
    // Player levels below 1 count as 1; a negative difference would become a huge unsigned index.
    const std::size_t index = static_cast<std::size_t>(std::max(playerLevel, 1) - 1);
    if (index < levelCount) return index;
    // With fewer than three definitions all of them are replayed; with just one, each further
    // player level is a new lap of index 0.
    const std::size_t replayed = std::min<std::size_t>(levelCount, kReplayedLevels);
    const std::size_t past = index - levelCount;
    // The cap keeps the lap small enough for the multiplication by kReplayUpgradesPerLap in
    // CampaignLevel to stay within int.
    if (lap) *lap = static_cast<int>(std::min<std::size_t>(past / replayed + 1, 1'000'000));
    return levelCount - replayed + past % replayed;
}

Definition::LevelDefinition LevelManager::CampaignLevel(const std::vector<Definition::LevelDefinition>& levels,
                                                        int playerLevel) {
    if (levels.empty()) return {};
    int lap = 0;
    // A copy, so strengthening a replay leaves the scene's definitions as they were.
    Definition::LevelDefinition level = levels[DefinitionIndex(levels.size(), playerLevel, &lap)];
    // A unitLevel of 0 asks for a random draw and has to stay 0. A fixed level of 4 on lap 2
    // becomes 4 + 2 * 3 = 10.
    if (lap > 0)
        for (WaveDefinition& wave : level.WaveDefinitions)
            for (UnitsInWave& entry : wave.waveInfo)
                if (entry.unitLevel != 0)
                    entry.unitLevel = Basic::Wallet::SaturatingAdd(entry.unitLevel, lap * kReplayUpgradesPerLap);
    return level;
}

void LevelManager::Awake() {
    _currentLevel = _playerData->GetLevel() - 1;
    _level = CampaignLevel(levelDefinitions, _currentLevel + 1);
    _enemySpawnPoints.clear();
    for (Scripts::Enemies::EnemySpawnPoints* points : runtime().FindObjectsOfType<Scripts::Enemies::EnemySpawnPoints>(true))
        _enemySpawnPoints.emplace_back(points);
    if (levelDefinitions.empty()) Engine::Debug::LogError("the level manager has no level definitions");
}

void LevelManager::Start() {
    CreateLevelMap();
    if (UI::RewardDisplay* reward = _rewardDisplay.get()) reward->UpdateRewards(_level.goldReward, _level.gemReward);
    const bool night = GetCurrentWaveDefinition().isNight;
    if (Engine::GameObject* day = dayLight.get()) day->SetActive(!night);
    if (Engine::GameObject* moon = nightLight.get()) moon->SetActive(night);
}

Scripts::Enemies::EnemySpawnPoints* LevelManager::GetCurrentSpawnPoints() const {
    for (const auto& points : _enemySpawnPoints)
        if (points) return points.get();
    return nullptr;
}

const WaveDefinition& LevelManager::GetCurrentWaveDefinition() const {
    // Static because the function returns a reference, which must outlive the call even when the
    // level has no waves.
    static const WaveDefinition kNoWave;
    if (_level.WaveDefinitions.empty()) return kNoWave;
    const int index = _waveManager ? _waveManager->GetCurrentWaveIndex() : 0;
    if (index < 0 || index >= GetWaveCount()) return _level.WaveDefinitions.front();
    return _level.WaveDefinitions[static_cast<std::size_t>(index)];
}

void LevelManager::CreateLevelMap() {
    Engine::TemplateRef map = GetCurrentWaveDefinition().levelMap;
    if (!map && !_level.levelMapDefault.empty())
        map = _level.levelMapDefault[static_cast<std::size_t>(
            Engine::Random::Range(0, static_cast<int>(_level.levelMapDefault.size())))];
    if (!map) {
        Engine::Debug::LogError("the wave has no map and its level no default map");
        return;
    }
    runtime().Instantiate(map, {}, {});
    // Built after the map is instantiated, since the mesh has to cover the new map. A failed build
    // is logged and the map stays.
    if (Engine::NavMeshSurface* surface = navMeshSurface.get()) {
        Engine::NavMeshBuildResult built = surface->BuildNavMesh();
        if (!built.ok()) Engine::Debug::LogError("the map " + map->name() + " has no navigation mesh: " + built.error);
    }
}

} // namespace GAME::Levels
