// The back key in the real scenes: each screen or pop-up opened last closes by its own way out,
// the steps that have none block it, and with nothing open it quits.
#include <gtest/gtest.h>

#include "GAME/Support/MenuSceneFixture.h"

using namespace GAME;

namespace {

class BackKey : public TestSupport::MenuSceneFixture {};

TEST_F(BackKey, InTheMenuItLeadsFromAnyTabBackToTheMapAndQuitsFromTheMap) {
    LoadMenu();
    Press("WarriorsTab");
    PressBack();
    EXPECT_TRUE(Shown(screens().mainScreenPopup));
    EXPECT_FALSE(Shown(screens().warriorsListScreenPopup));
    Press("WarriorsTab");
    Press("Card Archer");
    PressBack();
    EXPECT_TRUE(Shown(screens().mainScreenPopup));
    EXPECT_FALSE(Shown(screens().warriorScreenPopup));
    EXPECT_FALSE(runtime->quitRequested());
    PressBack();
    EXPECT_TRUE(runtime->quitRequested());
}

TEST_F(BackKey, WhileTheBattleLoadsItDoesNothing) {
    LoadMenu();
    Press("StartButton");
    PressBack();
    PressBack();
    EXPECT_FALSE(runtime->quitRequested());
    EXPECT_TRUE(Shown(screens().loadingScreenPopup));
    EXPECT_TRUE(StepUntil([&] { return activeScene() == Scenes::kBattleScene; }, 3.5f));
}

TEST_F(BackKey, InTheBattleItTakesEachPopUpsWayOutButNeverSkipsTheFight) {
    LoadBattle(1, 1);
    PressBack(); // under the start-of-game cover
    EXPECT_FALSE(runtime->quitRequested());
    EXPECT_TRUE(Shown(popups().loadingPopupStartGame));
    ReachPuzzle();
    PressBack(); // the coin puzzle covers the screen: only its pins and buttons lead on
    EXPECT_FALSE(runtime->quitRequested());
    PlayPuzzle();
    PressBack(); // the puzzle's final pop-up: its coins collected
    EXPECT_GT(wallet().GetLightCurrency(), 0);
    EXPECT_FALSE(Shown(popups().miniGameFinalPopup));
    ASSERT_TRUE(Shown(popups().warriorShopPopup));
    Press("Offer WarriorLight");
    PressBack(); // the shop: ready, as its button
    EXPECT_FALSE(Shown(popups().warriorShopPopup));
    EXPECT_TRUE(Shown(popups().startBattlePopup));
    EXPECT_EQ(army().playerArmies().size(), 2u) << "the hero and the swordsman stand ready";
    PressBack(); // the fight pop-up: only its button starts the battle
    EXPECT_TRUE(Shown(popups().startBattlePopup));
    EXPECT_FALSE(runtime->quitRequested());
    Press("FightButton");
    PressBack(); // nothing open during the fight
    EXPECT_TRUE(runtime->quitRequested());
}

TEST_F(BackKey, InTheStoryDialogueItReadsOnAsTheNextButtonDoes) {
    LoadBattle(1, 1); // a first visit: the story dialogue plays before the puzzle
    ASSERT_TRUE(StepUntil([&] { return HasButton("DialogueNextButton"); }, 10.0f));
    auto& maps = Service<MovePinMiniGame::MovePinMapManager>();
    for (int press = 0; press < 50 && !(maps.board() && maps.board()->activeInHierarchy()); ++press) {
        PressBack();
        Step(30);
    }
    EXPECT_FALSE(runtime->quitRequested());
    EXPECT_TRUE(prefs().HasKey(Keys::DIALOGUE_FINISH)) << "read to its end";
    EXPECT_TRUE(maps.board() && maps.board()->activeInHierarchy()) << "and the puzzle follows";
}

TEST_F(BackKey, OnTheLosePopUpItLeavesForTheMenuAndTheLevelStartsOver) {
    LoadBattle(1, 2);
    OpenShop();
    ConfirmAndFight();
    Slay(army().playerArmies());
    Step();
    ASSERT_TRUE(Shown(popups().losePopup));
    PressBack();
    Step();
    EXPECT_EQ(activeScene(), Scenes::kMenuScene);
    EXPECT_EQ(prefs().GetInt(Keys::CURRENT_WAVE_INDEX, -1), 0);
    EXPECT_FALSE(runtime->quitRequested());
}

} // namespace
