// The campaign's data: every level, wave and map that ships is playable on the real battle
// scene, the campaign grows harder, and bad files are refused with the file, entry and field.
#include <gtest/gtest.h>

#include <set>

#include "Engine/Navigation/NavMeshSurface.h"
#include "Engine/Navigation/NavigationSystem.h"
#include "GAME/Scenes/BattleMaps.h"
#include "GAME/Scenes/DataFile.h"
#include "GAME/Scenes/LevelCatalog.h"
#include "GAME/Scripts/Enemies/EnemySpawnPoints.h"
#include "GAME/Scripts/Player/PlayerSpawnPoints.h"
#include "GAME/Scripts/Units/UnitData.h"
#include "GAME/Support/BattleSceneFixture.h"

using namespace GAME;
using namespace GAME::Scenes;
using Levels::Definition::LevelDefinition;

namespace {

// Expected strength of a wave: hit points times damage per second over its enemies, with the
// upgrade count a random draw gives on average at that player level.
double Strength(const Levels::WaveDefinition& wave, const Scripts::Units::UnitData& catalogue, int playerLevel) {
    double total = 0.0;
    for (const Levels::UnitsInWave& entry : wave.waveInfo) {
        const auto* d = catalogue.GetUnitDefinition(entry.unitType);
        // A unitLevel other than 0 is taken as the upgrade count itself. With 0 the count is the
        // mean of a draw from 0 to playerLevel - 1, so at player level 5 it is 2.0, which adds 4
        // hit points and 2 damage per enemy.
        const double xp = entry.unitLevel != 0 ? entry.unitLevel : (playerLevel - 1) * 0.5;
        // attackSpeed divides, so it works as the time between attacks and a larger value makes
        // the wave weaker. Three enemies with 10 hit points, damage 2, attackSpeed 2 and one
        // upgrade count 3 * 12 * 3 / 2 = 54.
        total += entry.quantity * (d->baseHP + 2 * xp) * (d->damage + xp) / d->attackSpeed;
    }
    return total;
}

// Gives these tests a suite name of their own on the shared battle fixture.
class LevelData : public TestSupport::BattleSceneFixture {};

// Walks the levels in campaign order and compares each with the one before it. The unit catalogue
// and the spawn points come from the loaded battle scene, so the data is measured against what the
// battle really uses.
TEST_F(LevelData, EveryLevelAndWaveIsPlayableOnTheBattleSceneAndTheCampaignGrowsHarder) {
    LoadBattle();
    const auto& catalogue = Service<Scripts::Units::EnemyUnitData>();
    const auto* points = runtime->FindObjectOfType<Scripts::Enemies::EnemySpawnPoints>(true);
    ASSERT_NE(points, nullptr);
    const auto& levels = GameLevels();
    ASSERT_GE(levels.size(), 10u);
    // Starting from zero, the first level must already pay some gold, while its strength has
    // nothing to beat.
    double lastStrength = 0.0;
    int lastGold = 0, nights = 0;
    for (std::size_t l = 0; l < levels.size(); ++l) {
        const LevelDefinition& level = levels[l];
        SCOPED_TRACE("level " + std::to_string(l + 1));
        EXPECT_GE(level.WaveDefinitions.size(), 3u);
        EXPECT_LE(level.WaveDefinitions.size(), 6u);
        // Strictly more: two neighbouring levels with the same gold fail, whereas equal strength
        // is accepted further down.
        EXPECT_GT(level.goldReward, lastGold) << "each level pays more";
        EXPECT_GT(level.gemReward, 0);
        lastGold = level.goldReward;
        double strength = 0.0;
        for (std::size_t w = 0; w < level.WaveDefinitions.size(); ++w) {
            const Levels::WaveDefinition& wave = level.WaveDefinitions[w];
            SCOPED_TRACE("wave " + std::to_string(w + 1));
            // A wave may bring its own map or fall back on its level's default list; one of the
            // two has to be there.
            EXPECT_TRUE(wave.levelMap || !level.levelMapDefault.empty());
            int enemies = 0;
            for (const Levels::UnitsInWave& entry : wave.waveInfo) {
                EXPECT_NE(catalogue.GetUnitDefinition(entry.unitType), nullptr) << Units::UnitTypeName(entry.unitType);
                // A negative quantity counts as zero, so it cannot hide other enemies: entries of
                // 3 and -2 count as 3, not 1.
                enemies += std::max(entry.quantity, 0);
            }
            EXPECT_GE(enemies, 1);
            // The limit is taken from the scene's own list, so removing spawn points there can
            // make shipped waves fail here.
            EXPECT_LE(static_cast<std::size_t>(enemies), points->spawnPoints.size());
            EXPECT_FALSE(wave.waveName.empty());
            nights += wave.isNight ? 1 : 0;
            // The index l starts at 0 and the player level at 1. The player is taken to be at the
            // level being played, so on level 1 the entries with unitLevel 0 have no upgrades.
            strength += Strength(wave, catalogue, static_cast<int>(l) + 1);
        }
        // The sum over all waves of a level is compared, not wave with wave: a level may open with
        // a weaker wave than the last one ended with.
        EXPECT_GE(strength, lastStrength) << "the enemies grow stronger level by level";
        lastStrength = strength;
    }
    // Counted over the whole campaign, so a single level may have no night wave.
    EXPECT_GE(nights, 5) << "night waves come round";
}

// Collects the standing points of both armies from the battle scene, then builds each map by
// itself and looks for paths between those points.
TEST_F(LevelData, EveryMapLeavesTheArmiesInTheOpenWithAWayFromEachPlayerPositionToTheEnemy) {
    LoadBattle();
    const BattleField& field = GameMaps().field;
    std::vector<Engine::Vector3> ours, theirs;
    for (const auto* set : runtime->FindObjectsOfType<Scripts::Player::PlayerSpawnPoints>(true)) {
        for (const auto& point : set->spawnPoints) ours.push_back(point->position());
        // The hero point is optional in a set, hence the check before it is read.
        if (set->heroPoint) ours.push_back(set->heroPoint->position());
    }
    for (const auto& point : runtime->FindObjectOfType<Scripts::Enemies::EnemySpawnPoints>(true)->spawnPoints)
        theirs.push_back(point->position());
    // 25 points are expected: 24 unit points and one hero point. The exact count matters because
    // the loops below would also pass on a list that had lost points.
    ASSERT_EQ(ours.size(), 2u * 12 + 1);
    // The player's end has negative z and the enemy's positive z. Beyond obstacleReach on either
    // side no obstacle may stand, so units placed there start in the open.
    for (const auto& p : ours) EXPECT_LE(p.z, -field.obstacleReach()) << "player points stand in their end";
    for (const auto& p : theirs) EXPECT_GE(p.z, field.obstacleReach()) << "enemy points stand in theirs";
    // Keeps one unit free to each side edge: a field 30 wide allows x from -14 to 14.
    for (const auto& p : ours) EXPECT_LE(std::abs(p.x), field.width * 0.5f - 1.0f);

    ASSERT_GE(GameMaps().maps.size(), 6u);
    for (std::size_t m = 0; m < GameMaps().maps.size(); ++m) {
        SCOPED_TRACE(GameMaps().maps[m].name);
        EXPECT_FALSE(GameMaps().maps[m].obstacles.empty());
        // A fresh runtime per map keeps the obstacles and the navigation mesh of the previous map
        // out of the path queries.
        Engine::Runtime alone;
        // Templates and map definitions are matched by index, so both lists must keep the same
        // order.
        Engine::GameObject& map = alone.Instantiate(GameMapTemplates()[m]);
        auto& surface = map.AddComponent<Engine::NavMeshSurface>();
        ASSERT_TRUE(surface.BuildNavMesh().ok());
        const auto& navigation = alone.system<Engine::NavigationSystem>();
        for (const auto& from : ours) {
            Engine::NavMeshPath path;
            // Each map aims at one enemy point, a different one from map to map; the remainder
            // wraps round when there are more maps than points. The status is checked as well as
            // the result, so a path that is found but not complete still fails.
            ASSERT_TRUE(navigation.CalculatePath(from, theirs[m % theirs.size()], path));
            EXPECT_EQ(path.status, Engine::NavMeshPathStatus::Complete) << from.x << "," << from.z;
        }
    }
}

TEST(LevelFiles, BadLevelsAndMapsNameTheFileTheEntryAndTheField) {
    // The shipped maps supply the names: the cases rely on "Meadow" being among them and on
    // "Swamp" not being there.
    const BattleMaps maps = LoadBattleMaps(DataFile("maps.json", EmbeddedDataFile("maps.json")));
    // One template per map, as many as the definitions. They build nothing because this test only
    // loads data.
    std::vector<Engine::TemplateRef> templates(maps.maps.size(), Engine::MakeTemplate("map", [](Engine::GameObject&) {}));
    // A valid wave. Each case spoils one thing around or inside such a wave, so the message can be
    // traced to that change.
    const std::string wave = R"({"waveName": "W", "isNight": false, "waveInfo": [{"unitType": "Worker", "unitLevel": 0, "quantity": 2}]})";
    auto levels = [&](const std::string& level) { return R"({"levels": [)" + level + "]}"; };
    // Both arguments are raw JSON, which lets a case pass an empty map list or no waves at all.
    auto level = [&](const std::string& maps_, const std::string& waves) {
        return R"({"levelMapDefault": )" + maps_ + R"(, "goldReward": 10, "gemReward": 1, "WaveDefinitions": [)" + waves + "]}";
    };
    struct Case {
        std::string text, message;
    };
    // Positions in the messages count from 0, so the second level is levels[1]. The isNight case
    // also has an empty waveInfo, yet expects the isNight message: the field's type is refused
    // before the missing enemies are.
    const Case cases[] = {
        {levels(level(R"(["Swamp"])", wave)), "levels.json: levels[0].levelMapDefault[0]: no map \"Swamp\" in maps.json"},
        {levels(level("[]", wave)), "levels.json: levels[0].WaveDefinitions[0]: names no levelMap and its level has no levelMapDefault"},
        {levels(level(R"(["Meadow"])", "")), "levels.json: levels[0].WaveDefinitions: needs at least one wave"},
        {levels(level(R"(["Meadow"])", R"({"waveName": "W", "isNight": false, "waveInfo": [{"unitType": "Dragon", "unitLevel": 0, "quantity": 2}]})")),
         "levels.json: levels[0].WaveDefinitions[0].waveInfo[0].unitType: unknown unit kind \"Dragon\""},
        {levels(level(R"(["Meadow"])", wave) + "," + level(R"(["Meadow"])", R"({"waveName": "W", "isNight": false, "waveInfo": [{"unitType": "Mage", "unitLevel": 0, "quantity": 0}]})")),
         "levels.json: levels[1].WaveDefinitions[0].waveInfo: the wave has no enemy"},
        {levels(level(R"(["Meadow"])", R"({"waveName": "W", "isNight": false, "waveInfo": [{"unitType": "Mage", "unitLevel": 0, "quantity": 21}]})")),
         "levels.json: levels[0].WaveDefinitions[0].waveInfo: 21 enemies, but the battle field has 20 spawn points"},
        {levels(level(R"(["Meadow"])", R"({"waveName": "W", "isNight": "yes", "waveInfo": []})")),
         "levels.json: levels[0].WaveDefinitions[0].isNight: expected true or false"},
        {levels(level(R"(["Meadow"])", R"({"waveName": "W", "isNight": false, "waveInfo": [{"unitType": "Mage", "unitLevel": -1, "quantity": 1}]})")),
         "levels.json: levels[0].WaveDefinitions[0].waveInfo[0].unitLevel: must lie in 0..1000, is -1"},
        {levels(""), "levels.json: levels: needs at least one level"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        try {
            // The last argument is the number of enemy spawn points, which is why the case with 21
            // enemies is refused.
            LoadLevels(DataFile("levels.json", c.text), maps, templates, 20);
            // Reached only when nothing was thrown. The failure does not stop the loop, so the
            // remaining cases still run.
            ADD_FAILURE() << "accepted";
        } catch (const DataError& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }

    const std::string field = R"("field": {"width": 30, "depth": 40, "armyDepth": 12})";
    const Case badMaps[] = {
        {"{" + field + R"(, "maps": [{"name": "A", "ground": "#112233", "obstacles": [{"kind": "lava", "x": 0, "z": 0, "width": 1, "depth": 1}]}]})",
         "maps.json: maps[0].obstacles[0].kind: expected \"rock\", \"tree\", \"water\" or \"wall\", is \"lava\""},
        {"{" + field + R"(, "maps": [{"name": "A", "ground": "#112233", "obstacles": []}, {"name": "A", "ground": "#112233", "obstacles": []}]})",
         "maps.json: maps[1].name: map \"A\" is defined twice"},
        {"{" + field + R"(, "maps": []})", "maps.json: maps: needs at least one map"},
    };
    for (const Case& c : badMaps) {
        SCOPED_TRACE(c.message);
        try {
            LoadBattleMaps(DataFile("maps.json", c.text));
            ADD_FAILURE() << "accepted";
        } catch (const DataError& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
    // An obstacle in an army's end of the field.
    try {
        // In a field 40 deep with 12 for each army, the middle runs from z -8 to 8. This rock at z
        // 9 with depth 2 covers 8 to 10, inside the enemy's end.
        LoadBattleMaps(DataFile("maps.json", "{" + field + R"(, "maps": [{"name": "A", "ground": "#112233", "obstacles": [{"kind": "rock", "x": 0, "z": 9, "width": 2, "depth": 2}]}]})"));
        ADD_FAILURE() << "accepted";
    } catch (const DataError& e) {
        // rfind with position 0 tests for a prefix only; the numbers of the allowed range may
        // change without breaking this.
        EXPECT_EQ(std::string(e.what()).rfind("maps.json: maps[0].obstacles[0].z: must lie in", 0), 0u) << e.what();
    }
}

} // namespace
