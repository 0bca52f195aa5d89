// Playing the move-pin puzzle through taps: the pulls, the final pop-up, the payout and the restart.
#include <gtest/gtest.h>

#include "Engine/Audio/AudioClip.h"
#include "Engine/Audio/AudioSource.h"
#include "Engine/Rendering/Camera.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Text.h"
#include "GAME/Scenes/ButtonClick.h"
#include "GAME/Scripts/Audio/AudioManager.h"
#include "GAME/Scripts/MovePinMiniGame/CoinObject.h"
#include "GAME/Scripts/MovePinMiniGame/MiniGameSwitcher.h"
#include "GAME/Scripts/MovePinMiniGame/MovePinUIView.h"
#include "GAME/Scripts/MovePinMiniGame/PinUIItem.h"
#include "GAME/Support/PuzzleFixture.h"

using namespace GAME;
using MovePinMiniGame::MiniGameSwitcher;

namespace {

// Plays the first board of the game data from the first tap to the way out. Tapped pins use up the
// pulls, the last pull starts the wait for the final pop-up, and from there a button either
// collects the coins or loads the puzzle again. The checks compare the manager's counters with
// what the player sees: pull icons, pop-up text, wallet and the battle camera's layers.
// LoadFirstBoard has to come first, as the helpers look up their objects in the loaded scene.
class MovePinPlay : public TestSupport::PuzzleFixture {
protected:
    // The first board of the game data: pins A, B and C, pulled in that order by nobody yet.
    void LoadFirstBoard() {
        Scenes::DemoPinsDef def;
        // Boards are chosen counting from 1, so this is entry 0 of the boards list.
        def.board = 1;
        Load(def);
        ASSERT_TRUE(StepUntil([&] { return maps().board() && maps().board()->activeInHierarchy(); }, 1.0f));
    }
    MovePinMiniGame::MovePinUIView& pulls() { return Service<MovePinMiniGame::MovePinUIView>(); }
    int UnusedIcons() {
        int unused = 0;
        // An icon counts as unused as long as its activePin object is switched on.
        for (const auto& icon : pulls().pinList()) unused += icon->activePin->activeSelf() ? 1 : 0;
        return unused;
    }
    void Press(const std::string& name) {
        Engine::Button* button = Scenes::FindButton(*runtime, name);
        // A failed ASSERT leaves only this helper, not the test that called it. The macro also
        // needs a function returning void.
        ASSERT_NE(button, nullptr) << name;
        ASSERT_TRUE(Scenes::ClickButton(*runtime, *button));
        // Two frames let the click take effect before the caller checks anything.
        Step(2);
    }
    Engine::Camera& battleCamera() { return *Service<MiniGameSwitcher>().mainGameCamera; }
};

TEST_F(MovePinPlay, EachTapOnAPinIsAPullAndTheFinalPopupComesThreeSecondsAfterTheLast) {
    LoadFirstBoard();
    const int count = Scenes::GamePinBoards().pulls;
    // The steps below are written for exactly three pulls: two on A and one on C, leaving B for
    // the tap that must not count.
    ASSERT_EQ(count, 3);
    ASSERT_EQ(manager().pinNum, count);
    ASSERT_EQ(UnusedIcons(), count) << "one icon per pull";

    TapAt({0.0f, 3.5f, 0.0f}); // the empty glass
    Step(2);
    EXPECT_EQ(manager().pinNum, count) << "a tap on no pin is no pull";

    // Taken before the first tap, because the pin's resting place is what the slide is measured
    // from.
    const Engine::Vector3 home = Pin("A").transform().localPosition();
    TapPin("A");
    Step(2);
    EXPECT_EQ(manager().pinNum, count - 1);
    EXPECT_FALSE(pulls().pinList()[0]->activePin->activeSelf()) << "icons are used from the first";
    EXPECT_EQ(UnusedIcons(), count - 1);
    TapPin("A"); // still in view as it slides: another pull
    Step(2);
    EXPECT_EQ(manager().pinNum, count - 2) << "the same pin tapped twice uses two pulls";
    StepSeconds(1.0f);
    const Engine::Vector2 target = Pin("A").targetPosition();
    // The target lies one slide from home although A was tapped twice, so the second tap cost a
    // pull without sending the pin further. A's handle is on the left, so outwards means a smaller
    // x.
    EXPECT_NEAR(target.x, home.x - Scenes::GamePinBoards().boards[0].pins[0].slide, 1e-4f) << "along its right axis, which points out";
    EXPECT_NEAR(target.y, home.y, 1e-4f);
    EXPECT_NEAR(Pin("A").transform().localPosition().x, target.x, 1e-3f) << "slid in 1 s";

    TapPin("C");
    // A single frame, so that the times added up below start close to the last pull.
    Step(); // the frame of the pull
    EXPECT_EQ(manager().pinNum, 0);
    EXPECT_EQ(UnusedIcons(), 0);
    // B has not been touched so far; an exactly equal position afterwards shows that it did not
    // start to slide at all.
    const Engine::Vector3 b = Pin("B").transform().localPosition();
    TapPin("B");
    StepSeconds(1.2f);
    EXPECT_EQ(manager().pinNum, 0) << "no tap counts after the last pull";
    EXPECT_EQ(Pin("B").transform().localPosition(), b);
    // 1.2 s + 1.68 s = 2.88 s, just short of the three seconds; the 0.2 s that follow bring it to
    // 3.08 s, just past them.
    StepSeconds(1.68f);
    EXPECT_FALSE(Shown(popups().miniGameFinalPopup)) << "2.88 s after the last pull";
    StepSeconds(0.2f);
    ASSERT_TRUE(Shown(popups().miniGameFinalPopup));
    EXPECT_EQ(manager().finalPopupCoinText->text, std::to_string(manager().coinCounter()));
}

TEST_F(MovePinPlay, CollectPaysEveryCoinInTheCupOnceHidesThePuzzleAndOpensTheShop) {
    LoadFirstBoard();
    // A mask of 0 selects no layer at all.
    EXPECT_EQ(battleCamera().cullingMask, 0) << "the battle view draws nothing under the puzzle";
    for (const char* pin : {"A", "B", "C"}) {
        TapPin(pin);
        Step(2);
    }
    ASSERT_TRUE(StepUntil([&] { return Shown(popups().miniGameFinalPopup); }, 4.0f));
    const std::string figure = manager().finalPopupCoinText->text;
    // Read only once the pop-up is up, so the late coin is the one expected difference.
    const int before = manager().coinCounter();
    // The flag is set by hand; otherwise the multiplier would add coins and the count below would
    // not be exactly one higher.
    DropCoin({2.3f, -3.8f}, true).isMultiplied = true; // a late coin, which the X2 above the cup leaves alone
    StepSeconds(1.5f);
    ASSERT_EQ(manager().coinCounter(), before + 1) << "coins still count after the pop-up showed";
    EXPECT_EQ(manager().finalPopupCoinText->text, figure) << "the pop-up's figure stays";

    Press("CollectCoinsButton");
    // The wallet gets the live counter and not the figure in the pop-up, so the late coin is paid
    // too.
    EXPECT_EQ(wallet().GetLightCurrency(), before + 1) << "the payout is the score at the close";
    EXPECT_EQ(manager().coinCounter(), 0);
    EXPECT_FALSE(Shown(popups().miniGameFinalPopup));
    EXPECT_TRUE(Shown(popups().warriorShopPopup));
    EXPECT_FALSE(Shown(Service<MiniGameSwitcher>().miniGameWrapper));
    EXPECT_FALSE(Shown(Service<MiniGameSwitcher>().miniGameCanvas));
    EXPECT_EQ(battleCamera().cullingMask, MiniGameSwitcher::kBattleLayers) << "every layer but the puzzle's";
    // Called directly, since the pop-up with its button is gone. The counter is already 0, which
    // leaves nothing to pay.
    manager().CloseGame();
    EXPECT_EQ(wallet().GetLightCurrency(), before + 1) << "a second close pays nothing";
    // The coins the multiplier made lie in no board: put away with it, they fall out and go.
    ASSERT_FALSE(runtime->FindObjectsOfType<MovePinMiniGame::CoinObject>().empty());
    StepSeconds(3.0f);
    EXPECT_TRUE(runtime->FindObjectsOfType<MovePinMiniGame::CoinObject>().empty()) << "no coin falls on through the battle";
}

TEST_F(MovePinPlay, NewBoardLoadsThePuzzleAnewWithoutPaying) {
    LoadFirstBoard();
    for (const char* pin : {"A", "C", "B"}) {
        TapPin(pin);
        // Two seconds a pin give the coins time to fall into the cup before the next pull.
        StepSeconds(2.0f);
    }
    ASSERT_TRUE(StepUntil([&] { return Shown(popups().miniGameFinalPopup); }, 4.0f));
    // The score must be above zero here, or the empty wallet and counter at the end would hold
    // even if the button paid.
    ASSERT_GT(manager().coinCounter(), 0);
    // Points at the old board object, so it turns empty when that board is destroyed, even though
    // a new one has taken its place.
    Engine::Handle<Engine::GameObject> board(maps().board());
    Press("RetryPuzzleButton");
    Step();
    EXPECT_FALSE(board) << "the scene was loaded anew";
    ASSERT_NE(maps().board(), nullptr);
    EXPECT_EQ(manager().coinCounter(), 0);
    EXPECT_EQ(manager().pinNum, Scenes::GamePinBoards().pulls);
    EXPECT_EQ(wallet().GetLightCurrency(), 0);
}

} // namespace
