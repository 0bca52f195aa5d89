// Levels and waves on a small battlefield of their own: which map is placed, how a wave's
// enemies fill the spawn points, the wave counter, and the campaign past its last level.
#include <gtest/gtest.h>

#include "Engine/Debug/Log.h"
#include "Engine/Navigation/NavMeshAgent.h"
#include "Engine/Navigation/NavMeshSource.h"
#include "Engine/Storage/KeyValueStore.h"
#include "Engine/UI/Text.h"
#include "GAME/Scenes/UnitTemplates.h"
#include "GAME/Scripts/Basic/PlayerData.h"
#include "GAME/Scripts/Basic/SaveKeyStrings.h"
#include "GAME/Scripts/Enemies/EnemySpawnPoints.h"
#include "GAME/Scripts/Levels/LevelManager.h"
#include "GAME/Scripts/UI/RewardDisplay.h"
#include "GAME/Scripts/Units/UnitCombat.h"
#include "GAME/Scripts/Units/UnitView.h"
#include "GAME/Scripts/Waves/WaveManager.h"
#include "GAME/Scripts/Waves/WaveView.h"
#include "GAME/Support/BattleFixture.h"

using namespace GAME;
using Levels::Definition::LevelDefinition;
using Levels::UnitsInWave;
using Levels::WaveDefinition;
using Units::UnitType;
using Keys = Basic::SaveKeyStrings;

namespace {

// Builds small battles out of hand-made waves and checks the map, light, enemies, counter and
// reward that come of them. BuildLevel sets up a new runtime, stores the player level and wave
// index, registers a scene with one level and loads it; after a single step the tests read the
// result through the fixture's pointers. The campaign test needs no scene: it calls the static
// functions that choose a level and strengthen its enemies. A wave entry gives the kind, the
// upgrade count and the number of units, in that order.
WaveDefinition Wave(std::vector<UnitsInWave> units, bool night = false) {
    WaveDefinition wave;
    wave.waveInfo = std::move(units);
    wave.isNight = night;
    return wave;
}

class Waves : public TestSupport::BattleFixture {
protected:
    // A battle scene with the level services, `points` enemy spawn points in a row along x, and
    // one level made of `waves`, at player level `level` and stored wave index `wave`.
    void BuildLevel(std::vector<WaveDefinition> waves, int level = 1, int wave = 0, int points = 20) {
        // The fixed seed makes the random draws the same in each run. A new runtime replaces the
        // one before, so a test can call BuildLevel several times.
        runtime = std::make_unique<Engine::Runtime>(Engine::RuntimeSettings{.dataDir = dir.path(), .seed = 3});
        // Both values must be stored before the scene is loaded, because the level and the wave
        // are chosen from them when it starts.
        runtime->prefs().SetInt(Keys::PLAYER_LEVEL, level);
        runtime->prefs().SetInt(Keys::CURRENT_WAVE_INDEX, wave);
        // The waves and the number of points are captured by value, as the runtime keeps this
        // function after BuildLevel has returned.
        runtime->RegisterScene(2, "battle", [this, waves, points](Engine::Scene& scene) {
            services = Scenes::BuildBattleServices(scene, map, [&](Engine::GameObject& root) {
                auto service = [&root](const char* name) -> Engine::GameObject& { return Engine::GameObject::Create(name, &root.transform()); };
                service("PlayerData").AddComponent<Basic::PlayerData>();
                // The pointers set here are used as soon as BuildBattleServices has returned, so
                // the services have to be created in this callback and not later.
                levelManager = &service("LevelManager").AddComponent<Levels::LevelManager>();
                waveManager = &service("WaveManager").AddComponent<GAME::Waves::WaveManager>();
                auto& view = service("WaveView").AddComponent<GAME::Waves::WaveView>();
                view.waveText = &service("WaveText").AddComponent<Engine::Text>();
                waveText = view.waveText.get();
                reward = &service("RewardDisplay").AddComponent<UI::RewardDisplay>();
                reward->goldText = &service("GoldText").AddComponent<Engine::Text>();
            });
            LevelDefinition definition;
            definition.levelMapDefault = {Scenes::MakeBattleMap(map)};
            // All waves go into one level, so the stored index alone decides which of them is
            // fought.
            definition.WaveDefinitions = waves;
            definition.goldReward = 70;
            definition.gemReward = 2;
            levelManager->levelDefinitions = {definition};
            levelManager->navMeshSurface = services.navMeshSurface;
            day = &scene.CreateObject("Day");
            night = &scene.CreateObject("Night");
            levelManager->dayLight = day;
            levelManager->nightLight = night;
            Engine::GameObject& set = scene.CreateObject("EnemyPoints");
            spawnPoints = &set.AddComponent<Scripts::Enemies::EnemySpawnPoints>();
            for (int i = 0; i < points; ++i) {
                Engine::GameObject& point = Engine::GameObject::Create("P" + std::to_string(i), &set.transform());
                // Ten points to a row, 1.5 apart. Point 0 lies at x -7, z 8, point 9 at x 6.5 in
                // the same row, and point 10 starts the next row at x -7, z 9.5. The row number
                // relies on the integer division.
                point.transform().SetPosition({static_cast<float>(i % 10) * 1.5f - 7.0f, 0, 8.0f + static_cast<float>(i / 10) * 1.5f});
                spawnPoints->spawnPoints.emplace_back(&point.transform());
            }
        });
        runtime->LoadScene(2);
        // One frame starts the components and places the wave, so tests can look at the enemies
        // right after BuildLevel.
        Step();
    }
    // Gives the army's own list, not a copy, so it shrinks when an enemy dies.
    const std::vector<Engine::Handle<Units::UnitBase>>& Spawned() const { return services.enemyArmy->enemies(); }
    int BaseHP(UnitType type) const { return services.enemyUnitData->GetUnitDefinition(type)->baseHP; }
    static std::string Badge(const Units::UnitBase& unit) { return unit.unitView->unitLevelText->text; }

    // These pointers do not own anything. They belong to the scene loaded last, and each
    // BuildLevel sets them again, so copies kept from an earlier build must not be used.
    Levels::LevelManager* levelManager = nullptr;
    GAME::Waves::WaveManager* waveManager = nullptr;
    UI::RewardDisplay* reward = nullptr;
    Engine::Text* waveText = nullptr;
    Engine::GameObject* day = nullptr;
    Engine::GameObject* night = nullptr;
    Scripts::Enemies::EnemySpawnPoints* spawnPoints = nullptr;
};

TEST_F(Waves, EntriesFillTheSpawnPointsInOrderSkippingEmptyOnesWithTheirUpgradeCounts) {
    // Three warriors, no mages and two archers make five units, with the archers at places 3 and
    // 4.
    BuildLevel({Wave({{UnitType::WarriorLight, 0, 3}, {UnitType::Mage, 0, 0}, {UnitType::Archer, 3, 2}})});
    const auto& spawned = Spawned();
    ASSERT_EQ(spawned.size(), 5u);
    for (std::size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        const bool archer = i >= 3;
        EXPECT_EQ(spawned[i]->unitType, archer ? UnitType::Archer : UnitType::WarriorLight);
        // The tolerance of 0.3 is far below the 1.5 between neighbouring points, so a unit at the
        // wrong point cannot pass.
        EXPECT_LT(Engine::Vector3::Distance(spawned[i]->transform().position(), spawnPoints->spawnPoints[i]->position()), 0.3f)
            << "the empty entry uses no point";
        // Upgrade count 0 at player level 1 is always 0; the badge shows it plus one.
        EXPECT_EQ(spawned[i]->baseHP(), archer ? BaseHP(UnitType::Archer) + 6 : BaseHP(UnitType::WarriorLight));
        EXPECT_EQ(Badge(*spawned[i]), archer ? "Lv.4" : "Lv.1");
    }
    EXPECT_EQ(spawned[3]->combat->damage(), services.enemyUnitData->GetUnitDefinition(UnitType::Archer)->damage + 3);
}

TEST_F(Waves, UnspecifiedUpgradeCountsAreDrawnPerUnitBelowThePlayerLevel) {
    // At player level 5 the draw runs from 0 to 4. There are as many points as units, so none of
    // the 30 is dropped from the sample.
    BuildLevel({Wave({{UnitType::Worker, 0, 30}})}, 5, 0, 30);
    std::set<int> upgrades;
    for (const auto& enemy : Spawned()) {
        // Works the upgrade count back out of the health: a worker with 6 above its base has 3
        // upgrades and must wear the badge Lv.4.
        const int xp = (enemy->baseHP() - BaseHP(UnitType::Worker)) / 2;
        EXPECT_GE(xp, 0);
        EXPECT_LT(xp, 5);
        EXPECT_EQ(Badge(*enemy), "Lv." + std::to_string(xp + 1));
        upgrades.insert(xp);
    }
    // A single draw shared by the whole entry would give just one value here.
    EXPECT_GE(upgrades.size(), 3u) << "drawn anew for each unit";
}

TEST_F(Waves, AWaveLargerThanItsSpawnPointsPlacesOnePerPointAndSaysSo) {
    // Must exist before the level is built, since the message is logged while the wave is being
    // placed.
    Engine::LogCapture log;
    // Six units for four points leave two without a place, the number the message has to name.
    BuildLevel({Wave({{UnitType::Worker, 0, 6}})}, 1, 0, 4);
    EXPECT_EQ(Spawned().size(), 4u);
    EXPECT_TRUE(log.Contains("2 enemies more than its 4 spawn points"));
}

TEST_F(Waves, TheCounterReadsWaveOfWavesAndTheLastWaveIsFinal) {
    const std::vector<WaveDefinition> five(5, Wave({{UnitType::Worker, 0, 1}}));
    struct Case {
        int stored;
        std::string text;
        bool final;
    };
    // The stored index counts from 0 and the text from 1, so index 3 reads 4/5 and only index 4 is
    // the final wave.
    for (const Case& c : {Case{0, "1/5", false}, Case{3, "4/5", false}, Case{4, "5/5", true}}) {
        SCOPED_TRACE(c.stored);
        BuildLevel(five, 1, c.stored);
        EXPECT_EQ(waveText->text, c.text);
        EXPECT_EQ(waveManager->FinalWave(), c.final);
    }
    Engine::LogCapture log;
    // The valid indices are 0 to 4, so 9 is replaced by 0. The correction is also written back to
    // the store, which the next check reads.
    BuildLevel(five, 1, 9);
    EXPECT_EQ(waveText->text, "1/5") << "a stored index past the level starts it over";
    EXPECT_EQ(runtime->prefs().GetInt(Keys::CURRENT_WAVE_INDEX, -1), 0);
    EXPECT_TRUE(log.Contains("stored wave index 9 lies outside the level's 5 waves"));
}

TEST_F(Waves, TheWavesMapIsPlacedWithItsNavigationMeshAndItsLightAndTheRewardIsShown) {
    // Set before the build, because the scene is made from the fixture's map settings.
    map.obstacles = 3;
    WaveDefinition own = Wave({{UnitType::Worker, 0, 2}}, true);
    own.levelMap = Engine::MakeTemplate("OwnMap", [](Engine::GameObject& root) {
        // A box 1 high and moved down by 0.5 has its top at height 0, the height of the spawn
        // points.
        root.AddComponent<Engine::NavMeshSource>(Engine::NavMeshSourceShape::Box, Engine::NavMeshArea::Walkable,
                                                 Engine::Vector3{30, 1, 40}, Engine::Vector3{0, -0.5f, 0});
    });
    BuildLevel({Wave({{UnitType::Worker, 0, 2}}), own}, 1, 1);
    int ownMaps = 0, defaultMaps = 0;
    for (Engine::GameObject* root : runtime->activeScene().rootObjects()) {
        // The comparison adds 1 or 0, so the sum also reveals a map that was placed twice.
        ownMaps += root->name() == "OwnMap";
        defaultMaps += root->name() == "BattleMap";
    }
    EXPECT_EQ(ownMaps, 1);
    EXPECT_EQ(defaultMaps, 0);
    EXPECT_FALSE(day->activeSelf());
    EXPECT_TRUE(night->activeSelf());
    // Enemies that stand on the mesh show that it was built for the map actually placed.
    for (const auto& enemy : Spawned()) EXPECT_TRUE(enemy->GetComponent<Engine::NavMeshAgent>()->isOnNavMesh());
    EXPECT_EQ(reward->goldText->text, "70") << "the level's reward on the panel";

    // The same two waves, now from index 0: this one has no map of its own and is not a night
    // wave, so both choices must turn the other way.
    BuildLevel({Wave({{UnitType::Worker, 0, 2}}), own}, 1, 0);
    defaultMaps = 0;
    for (Engine::GameObject* root : runtime->activeScene().rootObjects()) defaultMaps += root->name() == "BattleMap";
    EXPECT_EQ(defaultMaps, 1) << "a wave without a map of its own takes a default one";
    EXPECT_TRUE(day->activeSelf());
    EXPECT_FALSE(night->activeSelf());
}

TEST(Campaign, PastTheLastLevelTheLastThreeComeRoundAgainWithStrongerFixedEnemies) {
    struct Case {
        int playerLevel;
        std::size_t index;
        int lap;
    };
    // With 12 levels the replay covers indices 9 to 11. Level 13 is the first past the end and
    // gives index 9 in lap 1, and level 16 is three further on, so index 9 again in lap 2. Player
    // level 0 is treated like level 1.
    const Case cases[] = {{1, 0, 0}, {10, 9, 0}, {12, 11, 0}, {13, 9, 1}, {14, 10, 1}, {15, 11, 1}, {16, 9, 2}, {0, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.playerLevel);
        // Starts at a value that is no lap, so the check also proves that the function writes 0
        // for levels within the campaign.
        int lap = -1;
        EXPECT_EQ(Levels::LevelManager::DefinitionIndex(12, c.playerLevel, &lap), c.index);
        EXPECT_EQ(lap, c.lap);
    }
    // With two levels the replay spans both: level 5 is two steps past the first replayed one, a
    // full round of two, and lands on index 0.
    EXPECT_EQ(Levels::LevelManager::DefinitionIndex(2, 5), 0u) << "fewer levels than the replay: all of them";

    std::vector<LevelDefinition> levels(4);
    for (int i = 0; i < 4; ++i) {
        // The reward carries the index, so it tells below which level was picked.
        levels[static_cast<std::size_t>(i)].goldReward = i;
        levels[static_cast<std::size_t>(i)].WaveDefinitions = {Wave({{UnitType::Worker, 0, 2}, {UnitType::Hero, 2, 1}})};
    }
    // Level 11 lies six steps after level 5, the first replayed one. Six steps are two full rounds
    // of three, so it is index 1 again, in lap 3.
    const LevelDefinition replay = Levels::LevelManager::CampaignLevel(levels, 4 + 3 * 2 + 1); // level 11: lap 3
    EXPECT_EQ(replay.goldReward, 1);
    ASSERT_EQ(replay.WaveDefinitions.size(), 1u);
    // An entry of 0 means a random draw. Adding the laps to it would turn it into a fixed count,
    // so it has to stay 0.
    EXPECT_EQ(replay.WaveDefinitions[0].waveInfo[0].unitLevel, 0) << "drawn at random: grows with the player level anyway";
    EXPECT_EQ(replay.WaveDefinitions[0].waveInfo[1].unitLevel, 2 + 3 * Levels::LevelManager::kReplayUpgradesPerLap);
    // Level 3 lies within the four levels, so its fixed count is not raised.
    EXPECT_EQ(Levels::LevelManager::CampaignLevel(levels, 3).WaveDefinitions[0].waveInfo[1].unitLevel, 2);
    // Without any levels the result is an empty definition, not a failure.
    EXPECT_TRUE(Levels::LevelManager::CampaignLevel({}, 3).WaveDefinitions.empty());
}

} // namespace
