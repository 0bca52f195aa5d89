// A battlefield for tests: the battle services, a map with a navigation mesh, and helpers that
// place units of the game's kinds where a test wants them.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Engine/Audio/AudioSource.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Navigation/NavMeshSurface.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Text.h"
#include "GAME/Scenes/BattleKit.h"
#include "GAME/Scenes/UnitFigures.h"
#include "GAME/Scripts/Audio/AudioManager.h"
#include "GAME/Scripts/Basic/GameBalance.h"
#include "GAME/Scripts/Enemies/EnemyArmyManager.h"
#include "GAME/Scripts/Player/PlayerArmyManager.h"
#include "GAME/Scripts/Player/PlayerSpawnPoints.h"
#include "GAME/Scripts/UI/BattleTextManager.h"
#include "GAME/Scripts/Units/UnitBase.h"
#include "GAME/Scripts/Units/UnitCombat.h"
#include "GAME/Scripts/Units/UnitData.h"
#include "Support/TempDir.h"

namespace TestSupport {

class BattleFixture : public testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    // Builds the scene; `before` may add objects (spawn points, a hero) before it wakes.
    void Build(std::function<void(Engine::Scene&, GAME::Scenes::BattleServices&)> before = {}, uint32_t seed = 1) {
        runtime = std::make_unique<Engine::Runtime>(Engine::RuntimeSettings{.dataDir = dir.path(), .seed = seed});
        runtime->RegisterScene(2, "battle", [this, before](Engine::Scene& scene) {
            services = GAME::Scenes::BuildBattleServices(scene, map);
            scene.runtime().Instantiate(GAME::Scenes::MakeBattleMap(map));
            if (before) before(scene, services);
        });
        runtime->LoadScene(2);
        ASSERT_TRUE(services.navMeshSurface->BuildNavMesh().ok());
    }

    // A unit of the kind on the side at the position, initialised with the kind's base values
    // (or the given hit points) and registered with its roster.
    GAME::Units::UnitBase& Spawn(GAME::Units::UnitType type, GAME::Scenes::Side side, Engine::Vector3 at, int hp = 0) {
        const GAME::Scripts::Units::UnitData& catalogue =
            side == GAME::Scenes::Side::Player ? static_cast<const GAME::Scripts::Units::UnitData&>(*services.playerUnitData)
                                               : *services.enemyUnitData;
        const auto* definition = catalogue.GetUnitDefinition(type);
        Engine::GameObject& go = runtime->Instantiate(definition->unitPrefab, at, {});
        auto* unit = go.GetComponent<GAME::Units::UnitBase>();
        unit->Init(hp > 0 ? hp : definition->baseHP, definition->damage, definition->attackSpeed, definition->rangeAttack, 1,
                   definition->unitTypeIcon);
        if (side == GAME::Scenes::Side::Enemy) {
            enemies.emplace_back(unit);
            services.enemyArmy->SetEnemies(enemies);
        }
        return *unit;
    }

    // Rebuilds the player's roster from the player units in the scene, as the shop's confirm does.
    void ReadyPlayers() { services.playerArmy->ReadyToBattle(); }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) runtime->Step(kFrame);
    }
    void StepSeconds(float seconds) { Step(static_cast<int>(seconds / kFrame + 0.5f)); }

    // The texts currently floating over the battle, in the order they were made.
    std::vector<std::string> FloatingTexts() const {
        std::vector<std::string> texts;
        for (Engine::Transform* child : services.battleTextManager->viewTextParent->transform().children())
            if (auto* text = child->gameObject().GetComponentInChildren<Engine::Text>()) texts.push_back(text->text);
        return texts;
    }

    const GAME::Audio::AudioManager& audio() const { return *services.audioManager; }

    TempDir dir;
    GAME::Scenes::BattleMapDef map{.width = 30, .depth = 30, .obstacles = 0, .seed = 1};
    std::unique_ptr<Engine::Runtime> runtime;
    GAME::Scenes::BattleServices services;
    std::vector<Engine::Handle<GAME::Units::UnitBase>> enemies;
};

} // namespace TestSupport
