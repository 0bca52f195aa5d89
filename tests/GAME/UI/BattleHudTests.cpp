// The battle's state on the screen: the top bar's counts and level, and a result pop-up that
// stays until its button or the back key (which takes the pop-up's own way out) is pressed.
#include <gtest/gtest.h>

#include "Engine/Core/Runtime.h"
#include "Engine/UI/Text.h"
#include "GAME/Scenes/BattleHud.h"
#include "GAME/Scripts/Waves/WaveManager.h"
#include "GAME/Support/BattleSceneFixture.h"

using namespace GAME;

namespace {

// Drives the real battle scene and reads its state back from the HUD's text fields. Counts are
// compared as strings while units are bought, the fight starts and an enemy falls. The other two
// tests end a battle by killing one whole side, then leave the result pop-up through a queued
// Escape key instead of a button. Each follows the same order: load, wait out the cover, reach the
// shop, confirm, and only then slay.
class BattleHudTest : public TestSupport::BattleSceneFixture {
protected:
    Scenes::BattleHud& Hud() { return *runtime->FindObjectOfType<Scenes::BattleHud>(); }
    std::string Players() { return Hud().playerCount->text; }
    std::string Enemies() { return Hud().enemyCount->text; }
    void PressBack() {
        runtime->input().QueueKeyPress(Engine::KeyCode::Escape);
        // The queued key takes effect in the first frame; the second leaves room for what the
        // press sets off.
        Step(2);
    }
};

TEST_F(BattleHudTest, TheTopBarCountsTheUnitsStandingOnEachSideAndShowsTheLevel) {
    LoadBattle(3, 1);
    Step();
    EXPECT_EQ(Hud().levelText->text, "3");
    EXPECT_EQ(Players(), "1") << "the hero alone";
    EXPECT_EQ(Enemies(), std::to_string(enemies().enemies().size()));
    PastCover();
    OpenShop();
    Press("Offer Worker");
    Press("Offer Worker");
    // One hero plus two workers gives 3, read without a step in between, so the text must change
    // with the purchase itself.
    EXPECT_EQ(Players(), "3") << "each bought unit counted at once";
    ConfirmAndFight();
    Step();
    EXPECT_EQ(Players(), "3") << "the roster rebuilt, each unit still counted once";
    const auto first = enemies().enemies().front();
    first->TakeDamage(1'000'000);
    Step();
    EXPECT_EQ(Enemies(), std::to_string(enemies().enemies().size())) << "a fallen enemy no longer counted";
}

TEST_F(BattleHudTest, AResultPopupStaysUntilTheBackKeyPressesItsButton) {
    LoadBattle(1, 1);
    PastCover();
    OpenShop();
    ConfirmAndFight();
    Slay(enemies().enemies());
    Step();
    ASSERT_TRUE(Shown(popups().winPopup));
    EXPECT_EQ(Enemies(), "0");
    // The condition is never true, so this simply runs ten seconds of frames with no input.
    StepUntil([] { return false; }, 10.0f);
    ASSERT_TRUE(Shown(popups().winPopup)) << "it waits for the player";
    PressBack();
    ASSERT_TRUE(StepUntil([&] { return prefs().GetInt(Keys::CURRENT_WAVE_INDEX, 0) == 1; }, 2.0f))
        << "the back key pressed Next wave";
}

TEST_F(BattleHudTest, TheBackKeyOnTheLosePopupGoesBackToTheMenu) {
    // Starting on wave 2 makes the return to index 0 visible, and the default of -1 below keeps a
    // missing key from passing as 0.
    LoadBattle(1, 2);
    PastCover();
    OpenShop();
    ConfirmAndFight();
    Slay(army().playerArmies());
    Step();
    ASSERT_TRUE(Shown(popups().losePopup));
    PressBack();
    ASSERT_TRUE(StepUntil([&] { return activeScene() == Scenes::kMenuScene; }, 2.0f));
    EXPECT_EQ(prefs().GetInt(Keys::CURRENT_WAVE_INDEX, -1), 0) << "the lose button's own work: the wave starts over";
}

} // namespace
