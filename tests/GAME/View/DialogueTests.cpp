// The story dialogue on the real battle scene: the first visit reads it, its end brings the coin
// puzzle, later visits skip it; and a visit from the dialogue through the puzzle to the shop.
#include <gtest/gtest.h>

#include "Engine/Animation/Animator.h"
#include "Engine/UI/Text.h"
#include "Engine/UI/TypewriterText.h"
#include "GAME/Scenes/DataFile.h"
#include "GAME/Scenes/DialogueView.h"
#include "GAME/Scripts/MovePinMiniGame/MiniGameSwitcher.h"
#include "GAME/Scripts/View/DialogueManager.h"
#include "GAME/Support/BattleSceneFixture.h"

using namespace GAME;
using MovePinMiniGame::MiniGameSwitcher;
using View::DialogueManager;

namespace {

// Plays the story dialogue in the real battle scene and follows how it hands over to the coin
// puzzle and then the shop. A stored finish flag decides the path: without it the dialogue starts
// after 4 s and its end brings the puzzle, with it the puzzle comes by timer after 4.5 s. The
// tests press the scene's buttons, let simulated time pass and look at wrappers, bubbles and
// stored values. Flags for a later visit have to be written before the battle is loaded.
class Dialogue : public TestSupport::BattleSceneFixture {
protected:
    // Searched anew on each call, so after a scene reload it gives the manager of the new scene
    // and not the destroyed one.
    DialogueManager& dialogue() { return *runtime->FindObjectOfType<DialogueManager>(true); }
    bool DialogueShown() { return Shown(dialogue().dialogueWrapper); }
    bool PuzzleShown() { return Shown(Service<MiniGameSwitcher>().miniGameWrapper); }
    // Reads the flag given to the animator, which changes at the press; the bubble object itself
    // follows only when the animation has run.
    static bool Showing(const Engine::Handle<Engine::Animator>& bubble) { return bubble->GetBool(DialogueManager::kShow); }
    static std::string Line(const Engine::Handle<Engine::TypewriterText>& typer) {
        // The text holds the full line from the start, even while it is still being typed out, so
        // tests can compare it without waiting.
        return typer->GetComponent<Engine::Text>()->text;
    }
    // A visit after the dialogue was finished once.
    void LoadLaterVisit(int level = 1, int wave = 1) {
        Boot();
        // Written between booting and loading, so the scene already finds the dialogue finished
        // when it starts.
        prefs().SetInt(Keys::DIALOGUE_FINISH, 1);
        LoadBattle(level, wave);
    }
};

TEST_F(Dialogue, TheFirstVisitWaitsThenAlternatesTheBubblesAndItsEndBringsThePuzzleAtOnce) {
    LoadBattle();
    const auto& items = dialogue().dialogueItems;
    ASSERT_EQ(items, Scenes::GameDialogueLines().items) << "the lines of the game data";
    ASSERT_GE(items.size(), 2u);
    // 3.9 s and then 4.1 s enclose the 4 s wait.
    StepSeconds(3.9f);
    EXPECT_FALSE(DialogueShown()) << "nothing for 4 s";
    StepSeconds(0.2f);
    ASSERT_TRUE(DialogueShown());
    EXPECT_TRUE(Showing(dialogue().enemyPopupAnimator));
    EXPECT_FALSE(Showing(dialogue().playerPopupAnimator));
    EXPECT_EQ(Line(dialogue().enemyTextTyper), items[0].enemyText);
    EXPECT_TRUE(dialogue().enemyTextTyper->isShowing()) << "typed out letter by letter";

    // Enemy 0 came on its own; the presses show player 0, enemy 1, player 1 ...
    for (std::size_t pair = 0; pair < items.size(); ++pair) {
        SCOPED_TRACE(pair);
        // The first enemy line needs no press, so n pairs take 2n - 1 presses in this loop. With
        // two pairs these are player 0, enemy 1 and player 1, and the press after the loop ends
        // the dialogue.
        if (pair > 0) {
            Press("DialogueNextButton");
            EXPECT_TRUE(Showing(dialogue().enemyPopupAnimator));
            EXPECT_FALSE(Showing(dialogue().playerPopupAnimator));
            EXPECT_EQ(Line(dialogue().enemyTextTyper), items[pair].enemyText);
        }
        Press("DialogueNextButton"); // while the line still types: the next one shows at once
        EXPECT_FALSE(Showing(dialogue().enemyPopupAnimator));
        EXPECT_TRUE(Showing(dialogue().playerPopupAnimator));
        EXPECT_EQ(Line(dialogue().playerTextTyper), items[pair].playerText);
        EXPECT_TRUE(dialogue().playerTextTyper->isShowing());
    }
    // Gives the animations time to finish, so the bubble objects can be checked and not just the
    // flags.
    StepSeconds(0.5f);
    EXPECT_TRUE(dialogue().playerPopupAnimator->transform().Find("Bubble")->gameObject().activeSelf());
    EXPECT_FALSE(dialogue().enemyPopupAnimator->transform().Find("Bubble")->gameObject().activeSelf()) << "one bubble at a time";
    EXPECT_FALSE(PuzzleShown());
    // The flag may not be stored while the last line is still showing, or leaving now would skip
    // the dialogue next time.
    EXPECT_FALSE(prefs().HasKey(Keys::DIALOGUE_FINISH));

    Press("DialogueNextButton"); // after the player's last line
    EXPECT_FALSE(DialogueShown());
    EXPECT_EQ(prefs().GetInt(Keys::DIALOGUE_FINISH, 0), 1);
    EXPECT_TRUE(PuzzleShown()) << "the puzzle comes at once";
    // With no layer in its mask the main camera draws nothing of the battle behind the puzzle.
    EXPECT_EQ(Service<MiniGameSwitcher>().mainGameCamera->cullingMask, 0);
}

TEST_F(Dialogue, LeavingBeforeTheEndStartsTheDialogueOverOnTheNextVisit) {
    LoadBattle();
    ASSERT_TRUE(StepUntil([&] { return DialogueShown(); }, 5.0f));
    // Two presses bring up the second enemy line, so a position carried over to the next visit
    // would show below.
    Press("DialogueNextButton");
    Press("DialogueNextButton");
    // Loads the scene again in the same runtime, so the store is kept and only the scene's own
    // state is lost.
    runtime->LoadScene(Scenes::kBattleScene);
    Step();
    EXPECT_FALSE(DialogueShown());
    ASSERT_TRUE(StepUntil([&] { return DialogueShown(); }, 5.0f));
    EXPECT_EQ(dialogue().counter(), 0);
    EXPECT_EQ(Line(dialogue().enemyTextTyper), dialogue().dialogueItems[0].enemyText);
}

TEST_F(Dialogue, UntilItEndsThePuzzleIsNotSwitchedOnByItsTimer) {
    LoadBattle();
    // Well past both the 4 s of the dialogue and the 4.5 s at which the puzzle would come by
    // itself.
    StepSeconds(12.0f);
    EXPECT_TRUE(DialogueShown());
    EXPECT_FALSE(PuzzleShown());
}

TEST_F(Dialogue, ALaterVisitSkipsItAndThePuzzleComesFourAndAHalfSecondsAfterTheStart) {
    LoadLaterVisit();
    // 4.4 s and then 4.55 s enclose the 4.5 s of the timer.
    StepSeconds(4.4f);
    EXPECT_FALSE(DialogueShown());
    EXPECT_FALSE(PuzzleShown());
    StepSeconds(0.15f);
    EXPECT_TRUE(PuzzleShown());
    EXPECT_FALSE(DialogueShown());
}

TEST_F(Dialogue, AnEmptyDialogueEndsWhenItWouldStart) {
    LoadBattle();
    // Emptied after loading but before the 4 s are over, so the manager meets the empty list only
    // when it wants to start.
    dialogue().dialogueItems.clear();
    StepSeconds(3.9f);
    EXPECT_FALSE(PuzzleShown());
    StepSeconds(0.2f);
    EXPECT_FALSE(DialogueShown());
    EXPECT_TRUE(prefs().HasKey(Keys::DIALOGUE_FINISH));
    // Only 4.1 s have passed, less than the puzzle's own 4.5 s, so it was the end of the dialogue
    // that brought it.
    EXPECT_TRUE(PuzzleShown());
}

TEST_F(Dialogue, TheDeveloperKeyTypesItsLineIntoThePlayersBubbleAndShowsNothing) {
    LoadBattle();
    ASSERT_TRUE(StepUntil([&] { return DialogueShown(); }, 5.0f));
    runtime->input().QueueKeyPress(Engine::KeyCode::I);
    Step(2);
    EXPECT_EQ(Line(dialogue().playerTextTyper), "Traitor! I reclaim my crown.");
    EXPECT_FALSE(Showing(dialogue().playerPopupAnimator));
    EXPECT_TRUE(Showing(dialogue().enemyPopupAnimator));
}

TEST_F(Dialogue, BadLineFilesAreRefusedWithTheirPlace) {
    struct Case {
        std::string text, message;
    };
    // Each message gives the file, the path of the field and the problem. In the second case the
    // path names the index too, as a list may hold many pairs.
    const Case cases[] = {
        {R"({"enemyName": "E", "playerName": "P", "items": []})", "dialogue.json: items: needs at least one pair of lines"},
        {R"({"enemyName": "E", "playerName": "P", "items": [{"enemyText": "a", "playerText": ""}]})",
         "dialogue.json: items[0].playerText: must not be empty"},
        {R"({"enemyName": "E", "items": [{"enemyText": "a", "playerText": "b"}]})", "dialogue.json: playerName: missing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        try {
            (void)Scenes::LoadDialogueLines(Scenes::DataFile("dialogue.json", c.text));
            // Reached only if nothing was thrown. An exception of another type passes the handler
            // below and fails the test as well.
            ADD_FAILURE() << "accepted";
        } catch (const Scenes::DataError& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
}

// A whole visit: the first reads the dialogue, plays the puzzle and collects into the shop; the
// next visit (the next wave) goes straight to the puzzle.
TEST_F(Dialogue, TheFirstVisitReadsTheDialogueThenPlaysThePuzzleIntoTheShopAndTheNextSkipsIt) {
    LoadBattle(1, 1);
    PlayPuzzle();
    // Read before collecting, as this is the amount the wallet has to show afterwards.
    const int coins = Service<MovePinMiniGame::MovePinManager>().coinCounter();
    ASSERT_GT(coins, 0);
    EXPECT_EQ(wallet().GetLightCurrency(), 0) << "nothing paid before the close";
    Press("CollectCoinsButton");
    EXPECT_EQ(wallet().GetLightCurrency(), coins);
    EXPECT_TRUE(Shown(popups().warriorShopPopup));
    EXPECT_FALSE(PuzzleShown());
    EXPECT_EQ(Service<MiniGameSwitcher>().mainGameCamera->cullingMask, MiniGameSwitcher::kBattleLayers) << "the battle is in view again";

    Press("Offer WarriorLight");
    ConfirmAndFight();
    Slay(enemies().enemies());
    Step();
    Press("NextWaveButton");
    Step();
    // The stored index counts from 0, so 1 is the second wave.
    ASSERT_EQ(prefs().GetInt(Keys::CURRENT_WAVE_INDEX, -1), 1);
    // The finish flag is set by now, so the puzzle is due after 4.5 s and the dialogue must not
    // appear.
    StepSeconds(4.6f);
    EXPECT_FALSE(DialogueShown());
    EXPECT_TRUE(PuzzleShown()) << "the second visit goes straight to the puzzle";
}

// LoadLaterVisit counts waves from 1, so wave 2 is stored as index 1. The coins are never
// collected, so a new board leaves nothing in the wallet or in the puzzle's counter.
TEST_F(Dialogue, NewBoardLosesTheCoinsAndKeepsTheWave) {
    LoadLaterVisit(1, 2);
    PlayPuzzle();
    ASSERT_GT(Service<MovePinMiniGame::MovePinManager>().coinCounter(), 0);
    Press("RetryPuzzleButton");
    Step();
    EXPECT_EQ(activeScene(), Scenes::kBattleScene);
    EXPECT_EQ(prefs().GetInt(Keys::CURRENT_WAVE_INDEX, -1), 1) << "the wave stays";
    EXPECT_EQ(wallet().GetLightCurrency(), 0);
    EXPECT_EQ(Service<MovePinMiniGame::MovePinManager>().coinCounter(), 0);
    EXPECT_TRUE(StepUntil([&] { return PuzzleShown(); }, 5.0f)) << "a new board";
}

} // namespace
