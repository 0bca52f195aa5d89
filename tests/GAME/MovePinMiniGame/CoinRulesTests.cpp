// The coins of the move-pin puzzle under physics: what scores in the cup, what a hazard destroys,
// what a multiplier makes, and how an inactive coin wakes, on a test board of known pieces.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "Engine/Audio/AudioClip.h"
#include "Engine/Audio/AudioSource.h"
#include "Engine/Particles/ParticleSystem.h"
#include "Engine/Rendering/SpriteRenderer.h"
#include "Engine/UI/Text.h"
#include "GAME/Scripts/Audio/AudioManager.h"
#include "GAME/Support/PuzzleFixture.h"

using namespace GAME;
using MovePinMiniGame::CoinObject;
using Engine::Vector2;

namespace {

// A board with a bowl on the upper left, spikes under it, a walled column with two X3 blocks in
// the middle, and the cup on the right.
Engine::TemplateRef Lab() {
    // Each piece has its own stretch of x, so a test picks what a coin meets by the x it drops it
    // at: about -2.6 for the bowl, -2.4 at a lower height for the spikes, 0 for the column and 2.4
    // for the cup.
    Scenes::PinBoardDef lab;
    lab.name = "Lab";
    lab.pins = {{.name = "A", .handle = {-4.2f, 3.8f}, .tip = {-2.0f, 3.8f}, .slide = 3.5f}};
    // Each wall is a chain of points. The first is the bowl, with its floor at y 0.2 and rims at
    // 1.0; the other two are the sides of the column.
    lab.walls = {{{{-3.4f, 1.0f}, {-3.2f, 0.2f}, {-2.0f, 0.2f}, {-1.8f, 1.0f}}},
                 {{{-0.7f, 0.5f}, {-0.7f, -6.9f}}},
                 {{{0.7f, 0.5f}, {0.7f, -6.9f}}}};
    lab.hazards = {{.at = {-2.4f, -6.75f}, .size = {2.4f, 0.3f}, .value = 0}};
    // The blocks are 1.2 wide in a column 1.4 wide, so a coin falling down it meets both, first at
    // y -2 and then at y -4.
    lab.multipliers = {{.at = {0.0f, -2.0f}, .size = {1.2f, 0.4f}, .value = 3}, {.at = {0.0f, -4.0f}, .size = {1.2f, 0.4f}, .value = 3}};
    lab.cup = {.at = {2.4f, -6.9f}, .width = 2.4f, .depth = 1.6f};
    return Scenes::MakePinBoardTemplate(Scenes::GamePinBoards(), lab);
}

// Every test starts on a fresh Lab board, drops coins at chosen points, lets physics run for a set
// time or until a condition holds, and then reads the coins' flags and the manager's counter.
class CoinRules : public TestSupport::PuzzleFixture {
protected:
    void SetUp() override {
        Load({.boards = {Lab()}});
        // The board is not taken for granted right after loading; a failure here keeps the test
        // body from running on a missing board.
        ASSERT_TRUE(StepUntil([&] { return maps().board() && maps().board()->activeInHierarchy(); }, 1.0f));
    }
    int ColumnCoins() {
        const auto coins = Coins();
        return static_cast<int>(std::count_if(coins.begin(), coins.end(), [](CoinObject* c) {
            // Only x is compared, so coins still falling and coins landed at the bottom both
            // count, whether active or not.
            return std::abs(c->transform().position().x) < 0.7f;
        }));
    }
    // Sources now playing a recording of that sound.
    int Playing(Audio::SoundClip clip) {
        // The closing dash keeps one number from matching a longer one: the prefix for clip 1 does
        // not fit a name that begins with sound-12-.
        const std::string prefix = "sound-" + std::to_string(static_cast<int>(clip)) + "-";
        int playing = 0;
        for (const auto& source : Service<Audio::AudioManager>().generalSources)
            if (source->isPlaying() && source->clip() && source->clip()->name().rfind(prefix, 0) == 0) ++playing;
        return playing;
    }
};

TEST_F(CoinRules, TheCupCountsAnActiveCoinOnceAsItEntersAndNeverAnInactiveOne) {
    CoinObject& grey = DropCoin({2.4f, -4.0f}, false);
    StepSeconds(1.5f);
    EXPECT_EQ(manager().coinCounter(), 0) << "an inactive coin lies in the cup unscored";
    EXPECT_FALSE(grey.isCounted);

    // Dropped over the grey coin at the same x, so that the two touch inside the cup.
    Engine::Handle<CoinObject> gold(&DropCoin({2.4f, -3.0f}, true));
    StepSeconds(1.5f);
    EXPECT_EQ(manager().coinCounter(), 1);
    EXPECT_TRUE(gold->isCounted);
    EXPECT_EQ(manager().coinText->text, "1");
    EXPECT_TRUE(grey.isActive) << "the gold coin woke it";
    // Scoring happens on entry, so a coin that turns active while already inside gets no point.
    EXPECT_FALSE(grey.isCounted) << "but it was in the cup already";

    // The gold coin enters a second time while active, so only its isCounted flag keeps the
    // counter at 1.
    gold->transform().SetPosition({2.4f, -3.5f, 0.0f}); // out of the cup's mouth and back in
    StepSeconds(1.5f);
    EXPECT_EQ(manager().coinCounter(), 1) << "a coin scores once";
}

TEST_F(CoinRules, AHazardDestroysActiveCoinsThatHaveNotScoredAndNothingElse) {
    // The three coins fall 0.9 apart, at x -3.3, -2.4 and -1.5, so that the active one reaches the
    // spikes without touching the grey coin and waking it.
    CoinObject& grey = DropCoin({-3.3f, -5.5f}, false);
    CoinObject& scored = DropCoin({-1.5f, -5.5f}, true);
    // Set by hand, since this coin never passes through the cup.
    scored.isCounted = true;
    StepSeconds(1.0f);
    // A handle turns empty when its object is destroyed, which is what the wait below looks for; a
    // plain reference would be left dangling.
    Engine::Handle<CoinObject> gold(&DropCoin({-2.4f, -5.5f}, true));
    ASSERT_TRUE(StepUntil([&] { return !gold; }, 2.0f)) << "the active coin is destroyed";
    EXPECT_TRUE(manager().destroyedCoinParticle->isPlaying());
    // The one particle system is moved to the place of the hit, so x may lie between -2.7 and -2.1
    // here.
    EXPECT_NEAR(manager().destroyedCoinParticle->transform().localPosition().x, -2.4f, 0.3f) << "where the coin met the spikes";
    StepSeconds(1.0f);
    EXPECT_FALSE(grey.isActive);
    EXPECT_LT(grey.transform().position().y, -6.0f) << "the inactive coin lies on the spikes";
    EXPECT_LT(scored.transform().position().y, -6.0f) << "and so does the counted one";
}

TEST_F(CoinRules, AMultiplierMakesItsValueInNewCoinsOnceAndItsCoinsNeverMultiply) {
    Engine::Handle<CoinObject> gold(&DropCoin({0.0f, 0.0f}, true));
    ASSERT_TRUE(StepUntil([&] { return gold->isMultiplied; }, 2.0f));
    // The value is how many coins are added, not a factor: 1 + 3 = 4.
    EXPECT_EQ(ColumnCoins(), 4) << "a block of value 3 leaves the coin and 3 new ones";
    for (CoinObject* coin : Coins()) {
        EXPECT_TRUE(coin->isActive) << "the new coins are of the template's kind";
        // New coins are born with the flag set, and this is what makes the second block ignore
        // them.
        EXPECT_TRUE(coin->isMultiplied);
    }
    StepSeconds(2.5f); // all four pass the second block and land
    // If the second block worked on each of the four, there would be 4 + 4 * 3 = 16 coins.
    EXPECT_EQ(ColumnCoins(), 4) << "nothing multiplies twice";

    DropCoin({0.0f, 0.0f}, false);
    StepSeconds(2.5f);
    // The four from before plus this one. The count ignores the active state, so it would hold
    // even if the coin woke among the gold ones at the bottom, below both blocks.
    EXPECT_EQ(ColumnCoins(), 5) << "an inactive coin passes the blocks alone";
}

TEST_F(CoinRules, AnInactiveCoinTurnsActiveWhenAnActiveCoinTouchesIt) {
    CoinObject& low = DropCoin({-2.6f, 1.0f}, false);
    // The first coin gets time to settle in the bowl before the second is dropped on it.
    StepSeconds(1.0f);
    CoinObject& high = DropCoin({-2.6f, 1.6f}, false);
    StepSeconds(1.0f);
    EXPECT_FALSE(low.isActive);
    EXPECT_FALSE(high.isActive) << "inactive coins do not wake each other";
    // Sprite 0 belongs to inactive coins and sprite 1 to active ones.
    EXPECT_EQ(high.coinIcon->sprite, manager().coinsIconSprite[0]);

    // The active coin comes from above and meets the upper coin first. Only that one is waited for
    // and checked; the state of the lower one is left open.
    DropCoin({-2.6f, 2.4f}, true);
    ASSERT_TRUE(StepUntil([&] { return high.isActive; }, 1.5f));
    EXPECT_EQ(high.coinIcon->sprite, manager().coinsIconSprite[1]);
    EXPECT_TRUE(manager().changeCoinParticle->isPlaying());
    EXPECT_EQ(Playing(Audio::SoundClip::PopCoin), 1);
}

TEST_F(CoinRules, TheMapManagerBuildsTheDrawnBoardUnderItsParentAndMovesOnToTheNext) {
    EXPECT_EQ(maps().board()->name(), "Lab");
    EXPECT_EQ(maps().board()->transform().parent(), maps().minigameParent.get());
    EXPECT_EQ(maps().board()->transform().localPosition(), Engine::Vector3::zero());
    EXPECT_EQ(maps().board()->layer(), Scenes::kPuzzleLayer);

    // Over a few visits both of two boards are drawn, and each build moves the index on.
    std::set<std::string> drawn;
    // The seed decides which board is drawn first. Each round loads the scene anew, so the map
    // manager is fetched again every time instead of being kept.
    for (uint32_t seed = 1; seed <= 8; ++seed) {
        Scenes::PinBoardDef other;
        other.name = "Other";
        other.pins = {{.name = "A", .handle = {-4.2f, 3.8f}, .tip = {-2.0f, 3.8f}, .slide = 3.5f}};
        Load({.boards = {Lab(), Scenes::MakePinBoardTemplate(Scenes::GamePinBoards(), other)}}, seed);
        drawn.insert(maps().board()->name());
        // The index already points at the board to build next. A 1 means that board 0, Lab, now
        // stands and ChangeMap will build Other; otherwise Other stands and the index has wrapped
        // round to Lab.
        const int next = MovePinMiniGame::MovePinMapManager::currentMap();
        EXPECT_EQ(maps().board()->name(), next == 1 ? "Lab" : "Other");
        maps().ChangeMap();
        EXPECT_EQ(maps().board()->name(), next == 1 ? "Other" : "Lab");
    }
    // Without this, eight draws of the same board would pass the checks above while testing only
    // one direction of the change.
    EXPECT_EQ(drawn.size(), 2u);
}

} // namespace
