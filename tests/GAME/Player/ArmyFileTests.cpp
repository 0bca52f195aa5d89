// The player's army across waves: the army save file, placement, undo and battle values.
#include <gtest/gtest.h>

#include "Engine/Debug/Log.h"
#include "Engine/Storage/Files.h"
#include "GAME/Scenes/UnitTemplates.h"
#include "GAME/Scripts/Units/UnitProgressManager.h"
#include "GAME/Scripts/Units/Warrior.h"
#include "GAME/Support/BattleFixture.h"

using namespace GAME;
using GAME::Units::UnitType;
using Engine::Vector3;

namespace {

class ArmyFile : public TestSupport::BattleFixture {
protected:
    // A battle scene with 3 start points, 6 battle positions and a hero placed in the scene.
    void BuildArmyScene(int startPoints = 3) {
        Build([startPoints](Engine::Scene& scene, Scenes::BattleServices& s) {
            s.playerArmy->playerStartSpawnPoints = &Scenes::MakeSpawnPoints(scene, "Start", {0, 0, -12}, startPoints, 3, 2.0f);
            s.playerArmy->playerSpawnPoints = &Scenes::MakeSpawnPoints(scene, "Battle", {0, 0, -4}, 6, 3, 2.0f);
            const auto* hero = s.playerUnitData->GetUnitDefinition(UnitType::Hero);
            // The hero is placed directly and not through SpawnUnit, so it joins playerArmies only
            // when the battle is made ready. Until then the list holds saved units alone.
            Engine::GameObject& go = scene.runtime().Instantiate(hero->unitPrefab, {8, 0, -12}, {});
            s.playerArmy->playerHeroUnitBase = go.GetComponent<Units::UnitBase>();
        });
    }
    std::filesystem::path SaveFile() const { return dir / "savedArmy.json"; }
    // Points are numbered from 0 in the order in which units fill them. The hero has a point of
    // its own, heroPoint, outside this list.
    Vector3 Point(Engine::Handle<Scripts::Player::PlayerSpawnPoints> points, int i) const {
        return points->spawnPoints[static_cast<std::size_t>(i)]->position();
    }
    // The distance takes in height as well, though the message prints only x and z.
    static void ExpectNear(Vector3 a, Vector3 b, float tolerance) {
        EXPECT_LT(Vector3::Distance(a, b), tolerance) << a.x << "," << a.z << " vs " << b.x << "," << b.z;
    }
    void WriteSave(const std::string& text) { Engine::Files::WriteAllText(SaveFile(), text); }
};

TEST_F(ArmyFile, SavedSurvivorsComeBackAtTheStartPointsAndWalkToTheirPositions) {
    BuildArmyScene();
    Step();
    for (UnitType type : {UnitType::WarriorLight, UnitType::WarriorLight, UnitType::Archer})
        ASSERT_TRUE(services.playerArmy->SpawnUnit(type));
    // Merges the bought units and the hero into one list, which is why four are expected next and
    // why the save must come after it.
    ReadyPlayers();
    ASSERT_EQ(services.playerArmy->playerArmies().size(), 4u) << "hero and three bought";
    services.playerArmy->SaveArmy();
    // Compared character for character, so a change in indentation or in the numbers of the unit
    // types breaks the format here first. Light warriors are stored as 0 and archers as 2.
    EXPECT_EQ(Engine::Files::ReadAllText(SaveFile()).value(),
              "{\n    \"units\": [\n        {\n            \"Type\": 0\n        },\n        {\n            \"Type\": 0\n        },\n"
              "        {\n            \"Type\": 2\n        }\n    ]\n}")
        << "the hero is never written";

    BuildArmyScene(); // the next wave: a fresh scene
    Step();
    const auto& saved = services.playerArmy->playerArmies();
    // Three and not four: the hero of the new scene has not joined yet.
    ASSERT_EQ(saved.size(), 3u);
    EXPECT_EQ(saved[0]->unitType, UnitType::WarriorLight);
    EXPECT_EQ(saved[2]->unitType, UnitType::Archer);
    // Only one frame has passed, so the units must still be close to where they appeared. Each
    // keeps its place in the file's order.
    for (int i = 0; i < 3; ++i) ExpectNear(saved[static_cast<std::size_t>(i)]->transform().position(), Point(services.playerArmy->playerStartSpawnPoints, i), 0.3f);
    StepSeconds(5.0f);
    // The tolerance is wider than at the start, as walking units need not stop exactly on the
    // point.
    for (int i = 0; i < 3; ++i) ExpectNear(saved[static_cast<std::size_t>(i)]->transform().position(), Point(services.playerArmy->playerSpawnPoints, i), 0.6f);
    ExpectNear(services.playerArmy->playerHeroUnitBase->transform().position(), services.playerArmy->playerSpawnPoints->heroPoint->position(), 0.6f);
}

TEST_F(ArmyFile, BoughtUnitsTakeTheNextPositionsAndUndoGoesBackInBuyingOrder) {
    // Three saved units take battle positions 0 to 2, so the first bought one goes to position 3.
    WriteSave(R"({"units":[{"Type":0},{"Type":1},{"Type":4}]})");
    BuildArmyScene();
    Step();
    EXPECT_EQ(services.playerArmy->RemoveUnit(), nullptr) << "saved units cannot be taken back";
    EXPECT_EQ(services.playerArmy->playerArmies().size(), 3u);
    ASSERT_TRUE(services.playerArmy->SpawnUnit(UnitType::Archer));
    ASSERT_TRUE(services.playerArmy->SpawnUnit(UnitType::Mage));
    // A reference to the live list, which shrinks with each undo; the mage's handle is therefore
    // taken before RemoveUnit.
    const auto& bought = services.playerArmy->spawnedUnits();
    ExpectNear(bought[0]->transform().position(), Point(services.playerArmy->playerSpawnPoints, 3), 0.3f);
    ExpectNear(bought[1]->transform().position(), Point(services.playerArmy->playerSpawnPoints, 4), 0.3f);
    Engine::Handle<Units::UnitBase> mage(bought[1].get());
    // The result describes the kind of unit taken back, not the unit itself, so it can still be
    // read after the unit is gone.
    const auto* undone = services.playerArmy->RemoveUnit();
    ASSERT_NE(undone, nullptr);
    EXPECT_EQ(undone->unitType, UnitType::Mage) << "the last bought goes first";
    // The removed unit is gone after one more frame.
    Step();
    EXPECT_FALSE(mage);
    EXPECT_EQ(services.playerArmy->RemoveUnit()->unitType, UnitType::Archer);
    EXPECT_EQ(services.playerArmy->RemoveUnit(), nullptr);
    // Six positions less three saved units leave three. All three workers fit only because the two
    // undone purchases gave back positions 3 and 4.
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(services.playerArmy->SpawnUnit(UnitType::Worker));
    EXPECT_FALSE(services.playerArmy->SpawnUnit(UnitType::Worker)) << "no position left: nothing placed";
    EXPECT_EQ(services.playerArmy->spawnedUnits().size(), 3u);
}

TEST_F(ArmyFile, ReadyToBattleGivesEveryPlayerUnitItsKindsUpgradedValues) {
    WriteSave(R"({"units":[{"Type":0}]})");
    BuildArmyScene();
    Step();
    const auto* light = services.playerUnitData->GetUnitDefinition(UnitType::WarriorLight);
    const auto* hero = services.playerUnitData->GetUnitDefinition(UnitType::Hero);
    // Experience belongs to the kind, not to a single unit, so the saved and the bought warrior
    // both get it.
    services.unitProgress->GetProgressFor(*light).experienceTotal = 3;
    services.unitProgress->GetProgressFor(*hero).experienceTotal = 10;
    ASSERT_TRUE(services.playerArmy->SpawnUnit(UnitType::WarriorLight));
    ReadyPlayers();
    const auto& roster = services.playerArmy->playerArmies();
    ASSERT_EQ(roster.size(), 3u) << "the hero, the saved unit and the bought one";
    for (const auto& unit : roster) {
        const bool isHero = unit->unitType == UnitType::Hero;
        const auto* d = isHero ? hero : light;
        const int xp = isHero ? 10 : 3;
        // Each experience point is worth 2 HP and 1 damage. The warriors with 3 gain 6 HP and 3
        // damage, the hero with 10 gains 20 HP and 10 damage.
        EXPECT_EQ(unit->baseHP(), d->baseHP + 2 * xp);
        // Current health must rise along with the maximum, or an upgraded unit would enter the
        // battle already hurt.
        EXPECT_EQ(unit->currentHP(), d->baseHP + 2 * xp);
        EXPECT_EQ(unit->combat->damage(), d->damage + xp);
    }
    EXPECT_EQ(services.playerArmy->spawnedUnits().size(), 1u) << "the bought list keeps its content";
}

TEST_F(ArmyFile, NoFileLogsAndOnlyTheHeroWalks) {
    Engine::LogCapture log;
    BuildArmyScene();
    Step();
    EXPECT_EQ(log.Count("------ФАЙЛА НЕТ-----"), 1);
    // The hero stands in the scene but is not listed before the battle is made ready.
    EXPECT_TRUE(services.playerArmy->playerArmies().empty());
    StepSeconds(4.0f);
    ExpectNear(services.playerArmy->playerHeroUnitBase->transform().position(), services.playerArmy->playerSpawnPoints->heroPoint->position(), 0.6f);
}

TEST_F(ArmyFile, ADamagedFilePlacesNothingAndTheSceneGoesOn) {
    // The cases are a text cut off in the middle, a unit type that does not exist, units that are
    // no list, and a root that is no object. In the second, the valid first entry is not placed
    // either: one bad entry rejects the whole file.
    const char* files[] = {"{\"units\": [ {\"Type\": 0}, ", R"({"units":[{"Type":0},{"Type":9}]})", R"({"units": "all of them"})",
                           R"([1, 2, 3])"};
    for (const char* text : files) {
        SCOPED_TRACE(text);
        // Made anew in each round, so the line count starts from zero for every file.
        Engine::LogCapture log;
        WriteSave(text);
        BuildArmyScene();
        Step();
        EXPECT_TRUE(services.playerArmy->playerArmies().empty());
        // One line per damaged file, however many entries it holds.
        EXPECT_EQ(log.lines().size(), 1u);
        Step(10);
        EXPECT_TRUE(services.playerArmy->SpawnUnit(UnitType::Archer)) << "the scene still works";
    }
}

TEST_F(ArmyFile, SavedUnitsBeyondTheStartPointsAreNotPlaced) {
    Engine::LogCapture log;
    WriteSave(R"({"units":[{"Type":0},{"Type":0},{"Type":0},{"Type":2}]})");
    BuildArmyScene(2);
    Step();
    EXPECT_EQ(services.playerArmy->playerArmies().size(), 2u);
    // Four saved units and two start points leave two units over, yet they are reported together
    // in a single line.
    EXPECT_EQ(log.lines().size(), 1u);
}

TEST_F(ArmyFile, DeleteSavesRemovesTheFileAndAMissingOneIsFine) {
    WriteSave(R"({"units":[{"Type":0}]})");
    BuildArmyScene();
    services.playerArmy->DeleteSaves();
    EXPECT_FALSE(Engine::Files::Exists(SaveFile()));
    // There is no file left to remove; the call only has to return without an error.
    services.playerArmy->DeleteSaves();
    // Starts after both deletions, so only what the next scene logs is counted.
    Engine::LogCapture log;
    BuildArmyScene();
    Step();
    EXPECT_EQ(log.Count("------ФАЙЛА НЕТ-----"), 1) << "the next battle starts with the hero alone";
}

} // namespace
