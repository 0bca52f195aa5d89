// One visit of the real battle scene, driven through its buttons: the three ways a battle ends,
// what each leaves in the wallet, the army file and the wave index, and where its button leads.
#include <gtest/gtest.h>

#include "Engine/Storage/JsonUtility.h"
#include "Engine/UI/Text.h"
#include "GAME/Scripts/Battle/BattleController.h"
#include "GAME/Scripts/Player/ArmySaveWrapper.h"
#include "GAME/Scripts/UI/RewardDisplay.h"
#include "GAME/Scripts/Waves/WaveView.h"
#include "GAME/Support/BattleSceneFixture.h"

using namespace GAME;
using Units::UnitType;

namespace {

// Gives the battle tests two readers on top of the scene fixture. The tests press the scene's real
// buttons and then compare what is on screen with what is in the preferences and the army file, so
// a value that changed in memory but was not stored is noticed.
class BattleScene : public TestSupport::BattleSceneFixture {
protected:
    // Parses the army file afresh on each call and keeps the units' order. A missing file and a
    // file without units both give an empty list, so the tests that need the file gone ask
    // Files::Exists instead.
    std::vector<UnitType> SavedArmy() {
        auto text = Engine::Files::ReadAllText(ArmyFile());
        if (!text) return {};
        Player::ArmySaveWrapper saved;
        Engine::JsonUtility::FromJsonOverwrite(*text, saved);
        std::vector<UnitType> types;
        for (const auto& unit : saved.units) types.push_back(unit.Type);
        return types;
    }
    // Looks the view up on each call instead of keeping a pointer, because a button may have
    // replaced the scene since the last reading.
    std::string WaveText() { return Service<Waves::WaveView>().waveText->text; }
};

TEST_F(BattleScene, AWonIntermediateWaveSavesTheSurvivorsAndItsButtonLoadsTheNextWave) {
    // The second argument counts waves from one, while the stored index counts from zero: this
    // wave shows as "1/3" and is stored as 0.
    LoadBattle(1, 1);
    EXPECT_EQ(WaveText(), "1/3");
    OpenShop();
    const int purse = wallet().GetLightCurrency();
    EXPECT_GT(purse, 0);
    Press("Offer WarriorLight");
    Press("Offer WarriorLight");
    Press("Offer Archer");
    ASSERT_EQ(army().spawnedUnits().size(), 3u);
    // Taken after the three purchases, so the comparison after the win covers the win alone and
    // not the spending.
    const int left = wallet().GetLightCurrency();
    ConfirmAndFight();
    EXPECT_TRUE(Service<Battle::BattleController>().isGameStarted);
    EXPECT_FALSE(Shown(popups().startBattlePopup));
    ASSERT_EQ(army().playerArmies().size(), 4u) << "the hero and the three bought";

    // The swordsman has to fall before the enemies do, since the win saves whoever is still alive.
    // With two swordsmen and an archer bought, one of each remains.
    army().spawnedUnits()[0]->TakeDamage(1'000'000); // one swordsman falls
    Slay(enemies().enemies());
    Step();
    EXPECT_TRUE(Shown(popups().winPopup));
    EXPECT_FALSE(Shown(popups().finalWinPopup));
    EXPECT_EQ(wallet().GetLightCurrency(), left) << "an intermediate wave leaves the battle coins alone";
    EXPECT_EQ(SavedArmy(), (std::vector<UnitType>{UnitType::WarriorLight, UnitType::Archer})) << "the survivors, no hero";
    EXPECT_EQ(prefs().GetInt(Keys::CURRENT_WAVE_INDEX, -1), 0) << "until the button is pressed";

    Press("NextWaveButton");
    // One frame for the freshly loaded scene, whose label, wallet and army are read next.
    Step();
    EXPECT_EQ(prefs().GetInt(Keys::CURRENT_WAVE_INDEX, -1), 1);
    EXPECT_EQ(activeScene(), Scenes::kBattleScene) << "a fresh battle scene";
    EXPECT_EQ(WaveText(), "2/3");
    EXPECT_EQ(wallet().GetLightCurrency(), 0) << "a new wallet starts without battle coins";
    // The hero is missing from this list until the fight begins. Here 2 means the two saved units,
    // whereas the 4 counted after ConfirmAndFight included him.
    ASSERT_EQ(army().playerArmies().size(), 2u) << "the survivors are back";
    EXPECT_EQ(army().playerArmies()[1]->unitType, UnitType::Archer);
}

TEST_F(BattleScene, AWonLastWavePaysTheRewardOnCollectAndMovesOnToTheNextLevelInTheMenu) {
    Boot();
    // Balances other than zero show that the reward is added and does not replace them: 7 + 60 =
    // 67 coins and 2 + 1 = 3 gems after collecting.
    prefs().SetInt(Keys::PLAYER_MONEY, 7);
    prefs().SetInt(Keys::PLAYER_HARD_MONEY, 2);
    // Written before the scene loads, so that the battle starts with this unit although nothing is
    // bought.
    WriteArmy(R"({"units":[{"Type":1}]})");
    LoadBattle(2, 3);
    EXPECT_EQ(WaveText(), "3/3");
    auto& reward = *Service<UI::RewardDisplay>().goldText;
    EXPECT_EQ(reward.text, "60") << "the level's reward is shown";
    EXPECT_EQ(Service<UI::RewardDisplay>().gemsText->text, "1");
    OpenShop();
    ConfirmAndFight();
    ASSERT_EQ(army().playerArmies().size(), 2u) << "the hero and the saved knight";
    Slay(enemies().enemies());
    Step();
    EXPECT_TRUE(Shown(popups().finalWinPopup));
    EXPECT_FALSE(Shown(popups().winPopup));
    EXPECT_EQ(wallet().GetLightCurrency(), 0);
    EXPECT_FALSE(Engine::Files::Exists(ArmyFile())) << "the next level starts without an army";
    EXPECT_EQ(wallet().GetMoney(), 7) << "paid only on collect";

    Press("CollectButton");
    EXPECT_EQ(prefs().GetInt(Keys::PLAYER_MONEY, 0), 67);
    EXPECT_EQ(prefs().GetInt(Keys::PLAYER_HARD_MONEY, 0), 3);
    // Winning wave 3 of level 2 raises the level to 3 and sets the wave index back to 0, the first
    // wave.
    EXPECT_EQ(prefs().GetInt(Keys::PLAYER_LEVEL, 0), 3);
    EXPECT_EQ(prefs().GetInt(Keys::CURRENT_WAVE_INDEX, -1), 0);
    EXPECT_EQ(activeScene(), Scenes::kMenuScene);
}

TEST_F(BattleScene, ALostBattleZeroesTheCoinsAndDeletesTheArmyAndItsButtonRestartsTheLevel) {
    Boot();
    WriteArmy(R"({"units":[{"Type":0},{"Type":2}]})");
    LoadBattle(1, 2);
    OpenShop();
    Press("Offer Worker");
    // Some coins must be left after the purchase, or the zero expected after the defeat would
    // prove nothing.
    ASSERT_GT(wallet().GetLightCurrency(), 0);
    ConfirmAndFight();
    // The hero, the two units from the file and the worker just bought.
    ASSERT_EQ(army().playerArmies().size(), 4u);
    Slay(army().playerArmies());
    Step();
    EXPECT_TRUE(Shown(popups().losePopup));
    EXPECT_FALSE(Shown(popups().winPopup));
    EXPECT_EQ(wallet().GetLightCurrency(), 0);
    EXPECT_EQ(prefs().GetInt(Keys::PLAYER_LIGHT_CURRENCY, -1), 0);
    EXPECT_FALSE(Engine::Files::Exists(ArmyFile()));
    EXPECT_EQ(prefs().GetInt(Keys::CURRENT_WAVE_INDEX, -1), 1) << "kept until the player leaves";

    Press("BackToMenuButton");
    EXPECT_EQ(prefs().GetInt(Keys::CURRENT_WAVE_INDEX, -1), 0);
    EXPECT_EQ(activeScene(), Scenes::kMenuScene);
    Press("StartButton"); // the menu's way back to the battle
    // The menu does not switch scenes at once, so frames are run until the battle is active, for
    // at most 4 seconds.
    ASSERT_TRUE(StepUntil([&] { return activeScene() == Scenes::kBattleScene; }, 4.0f));
    Step();
    EXPECT_EQ(WaveText(), "1/3") << "the level starts over";
    EXPECT_TRUE(army().playerArmies().empty()) << "with the hero alone";
}

// Both sides are slain with no frame in between, so the next step finds both armies gone. Neither
// result suppresses the other.
TEST_F(BattleScene, TheLastEnemyAndTheLastPlayerUnitFallingTogetherOpenBothPopups) {
    LoadBattle(1, 1);
    OpenShop();
    ConfirmAndFight();
    Slay(enemies().enemies());
    Slay(army().playerArmies());
    Step();
    EXPECT_TRUE(Shown(popups().winPopup));
    EXPECT_TRUE(Shown(popups().losePopup));
}

TEST_F(BattleScene, TheBattleRunsToItsEndOnItsOwnAfterTheFightButton) {
    LoadBattle(1, 1, 4);
    OpenShop();
    Press("Offer WarriorHeavy");
    ConfirmAndFight();
    // Waits for either popup, so a defeat ends the wait at once and is reported by the next check,
    // not as a timeout after 120 seconds.
    EXPECT_TRUE(StepUntil([&] { return Shown(popups().winPopup) || Shown(popups().losePopup); }, 120.0f));
    EXPECT_TRUE(Shown(popups().winPopup)) << "three peasants are no match for a hero and a knight";
}

} // namespace
