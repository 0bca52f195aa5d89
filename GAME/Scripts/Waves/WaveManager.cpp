// The wave manager.
#include "GAME/Scripts/Waves/WaveManager.h"

#include <string>
#include <vector>

#include "Engine/Core/Runtime.h"
#include "Engine/Core/SceneManager.h"
#include "Engine/Debug/Log.h"
#include "Engine/Random/Random.h"
#include "Engine/Storage/PlayerPrefs.h"
#include "GAME/Scripts/Basic/GameBalance.h"
#include "GAME/Scripts/Basic/PlayerData.h"
#include "GAME/Scripts/Basic/SaveKeyStrings.h"
#include "GAME/Scripts/Enemies/EnemyArmyManager.h"
#include "GAME/Scripts/Enemies/EnemySpawnPoints.h"
#include "GAME/Scripts/Levels/LevelManager.h"
#include "GAME/Scripts/Units/UnitBase.h"
#include "GAME/Scripts/Units/UnitData.h"
#include "GAME/Scripts/Waves/WaveView.h"

namespace GAME::Waves {

using Basic::SaveKeyStrings;

// Carries a level's waves across scene loads by keeping the wave index in PlayerPrefs. Awake reads
// and checks the index, then Start displays it and has SpawnWave create the enemies and pass them
// to the enemy army manager. NextWave and NextLevel do not spawn anything themselves: they store
// the new index and load a scene, leaving the rest to the next Awake and Start.
void WaveManager::Awake() {
    _currentWaveIndex = Engine::PlayerPrefs::GetInt(SaveKeyStrings::CURRENT_WAVE_INDEX, 0);
    const Levels::LevelManager* level = _levelManager.get();
    const int waves = level ? level->GetWaveCount() : 0;
    // Valid indices run from 0 to waves - 1, so with 5 waves a stored 5 is reset to 0. A count of
    // 0, also used when there is no level manager, gives no upper bound, and then only a negative
    // index is rejected.
    if (_currentWaveIndex < 0 || (waves > 0 && _currentWaveIndex >= waves)) {
        Engine::Debug::LogWarning("stored wave index " + std::to_string(_currentWaveIndex) + " lies outside the level's " +
                                  std::to_string(waves) + " waves; the level starts over");
        ResetWave();
    }
}

void WaveManager::Start() {
    _maxWaveInLevel = _levelManager->GetWaveCount();
    if (WaveView* view = _waveView.get()) view->DisplayWave(_maxWaveInLevel, _currentWaveIndex);
    SpawnWave();
}

void WaveManager::SpawnWave() {
    Scripts::Enemies::EnemySpawnPoints* points = _levelManager->GetCurrentSpawnPoints();
    const std::vector<Levels::UnitsInWave>& entries = _levelManager->GetCurrentWaveDefinition().waveInfo;
    std::vector<Engine::Handle<Units::UnitBase>> enemies;
    // Counts the points used by the whole wave, not by one entry, so different kinds never share a
    // point index: after an entry of 3, the next entry begins at point 3.
    std::size_t j = 0;
    // Summed over all entries so that the shortage is logged once: 7 enemies on 5 filled points
    // report 2.
    int unplaced = 0;
    for (const Levels::UnitsInWave& entry : entries) {
        // Tested before the catalogue lookup, so an empty entry of an unknown kind logs no error.
        if (entry.quantity <= 0) continue;
        const auto* definition = _enemiesData->GetUnitDefinition(entry.unitType);
        if (!definition || !definition->unitPrefab) {
            Engine::Debug::LogError("the enemy catalogue has no unit kind " + std::string(Units::UnitTypeName(entry.unitType)));
            continue;
        }
        for (int n = 0; n < entry.quantity; ++n) {
            // An enemy without a point is left out rather than stacked on another.
            Engine::Transform* point = points && j < points->spawnPoints.size() ? points->spawnPoints[j].get() : nullptr;
            if (!point) {
                ++unplaced;
                continue;
            }
            // A unitLevel of 0 asks for a random value, drawn anew for each enemy, so units of one
            // entry can differ. The same xp scales hit points and damage, while Init gets xp + 1
            // as the level: unitLevel 3 is passed on as 4.
            const int xp = entry.unitLevel != 0 ? entry.unitLevel : Engine::Random::Range(0, _playerData->GetLevel());
            Engine::GameObject& go = runtime().Instantiate(definition->unitPrefab, point->position(), point->localRotation());
            Units::UnitBase* unit = go.GetComponent<Units::UnitBase>();
            // Advanced before the unit check, because the new object already stands on this point.
            ++j;
            if (!unit) continue; // every enemy template carries a unit
            enemies.emplace_back(unit);
            unit->Init(GameBalance::GetUnitHp(definition->baseHP, xp), GameBalance::GetUnitDamage(definition->damage, xp),
                       definition->attackSpeed, definition->rangeAttack, xp + 1, definition->unitTypeIcon);
        }
    }
    if (unplaced > 0)
        Engine::Debug::LogError("the wave has " + std::to_string(unplaced) + " enemies more than its " +
                                std::to_string(points ? points->spawnPoints.size() : 0) + " spawn points");
    // Handed over in one go after every listed unit has been through Init; the list is empty when
    // nothing could be placed.
    _enemyArmyManager->SetEnemies(std::move(enemies));
}

void WaveManager::NextWave() {
    _currentWaveIndex += 1;
    // Stored before the scene is loaded, since Awake takes the index from PlayerPrefs and not from
    // this object.
    Engine::PlayerPrefs::SetInt(SaveKeyStrings::CURRENT_WAVE_INDEX, _currentWaveIndex);
    Engine::SceneManager::LoadScene(kBattleScene);
}

void WaveManager::NextLevel() {
    // Clears the stored index so that the next level begins at its first wave.
    ResetWave();
    _playerData->AddLevel();
    Engine::SceneManager::LoadScene(kMenuScene);
}

void WaveManager::ResetWave() {
    _currentWaveIndex = 0;
    Engine::PlayerPrefs::SetInt(SaveKeyStrings::CURRENT_WAVE_INDEX, 0);
}

} // namespace GAME::Waves
