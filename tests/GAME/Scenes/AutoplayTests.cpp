// The autoplay bot on the real scenes, headless: it plays a level through the screens and leaves
// in the store what it did, a restart in the middle continues from the store, it gives up on a
// level it cannot win, campaigns play the same on threads side by side, and it reads the screen
// as a player sees it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Engine/Core/Runtime.h"
#include "Engine/Storage/Files.h"
#include "Engine/Storage/JsonUtility.h"
#include "Engine/Storage/KeyValueStore.h"
#include "GAME/Scenes/Autoplay.h"
#include "GAME/Scenes/BalanceSimulation.h"
#include "GAME/Scenes/CampaignRun.h"
#include "GAME/Scenes/LevelCatalog.h"
#include "GAME/Scenes/ScreenReader.h"
#include "GAME/Scripts/Basic/SaveKeyStrings.h"
#include "GAME/Scripts/Player/ArmySaveWrapper.h"
#include "GAME/Support/MenuSceneFixture.h"
#include "Support/TempDir.h"

using namespace GAME::Scenes;
using Keys = GAME::Basic::SaveKeyStrings;

namespace {

// One campaign's outcome in both forms: the record the bot kept and the lines it reported while
// playing, so a test can hold one against the other.
struct Played {
    CampaignRun run;
    std::vector<std::string> lines;
};

// The bot's settings come by value, so setting onLine here replaces any callback the caller gave
// without changing the caller's copy.
Played Play(const std::filesystem::path& dir, uint32_t seed, AutoplayDef bot) {
    Played played;
    // The callback writes into the local `played`, which works because the campaign is over before
    // this function returns.
    bot.onLine = [&played](const std::string& line) { played.lines.push_back(line); };
    // The limit is an hour of game time, so a bot that gets nowhere ends the run instead of
    // holding up the tests.
    played.run = PlayCampaign({.dataDir = dir, .seed = seed, .bot = bot, .gameTimeLimit = 3600.0});
    return played;
}

// What the data folder holds, read as the next start of the game reads it.
struct Stored {
    int level = 0, wave = 0, gold = 0, gems = 0, light = 0;
    bool dialogueDone = false;
    int armyUnits = -1; // -1: no army file
};

// Opens a second runtime on the folder and loads no scene, so nothing plays and only the stored
// values count. Whatever wrote the folder should be closed first, as the tests do by ending the
// writing runtime's scope.
Stored ReadStore(const std::filesystem::path& dir) {
    Engine::Runtime runtime(Engine::RuntimeSettings{.dataDir = dir});
    Engine::KeyValueStore& prefs = runtime.prefs();
    // The values go in by position, so their order must match the members of Stored. A missing
    // level reads as 1 and the other missing numbers as 0; for the dialogue the key's presence
    // counts, not its value. armyUnits is left out and keeps its -1.
    Stored stored{prefs.GetInt(Keys::PLAYER_LEVEL, 1),      prefs.GetInt(Keys::CURRENT_WAVE_INDEX, 0),
                  prefs.GetInt(Keys::PLAYER_MONEY, 0),      prefs.GetInt(Keys::PLAYER_HARD_MONEY, 0),
                  prefs.GetInt(Keys::PLAYER_LIGHT_CURRENCY, 0), prefs.HasKey(Keys::DIALOGUE_FINISH)};
    // A missing file leaves -1, while a file with an empty army gives 0, so the tests can tell a
    // deleted army from an empty one.
    if (auto text = Engine::Files::ReadAllText(dir / "savedArmy.json")) {
        GAME::Player::ArmySaveWrapper army;
        Engine::JsonUtility::FromJsonOverwrite(*text, army);
        stored.armyUnits = static_cast<int>(army.units.size());
    }
    return stored;
}

// Matches a whole line, not a part of one.
bool HasLine(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

TEST(Autoplay, PlaysALevelThroughTheScreensAndTheStoreKeepsWhatItDid) {
    TestSupport::TempDir dir;
    const Played played = Play(dir.path(), 3, {.levels = 1});
    const AutoplayRecord& record = played.run.record;
    ASSERT_EQ(record.end, AutoplayRecord::End::Done) << record.why;
    ASSERT_EQ(record.levelsWon, 1);
    const auto& level = GameLevels()[0];
    const std::size_t waves = level.WaveDefinitions.size();
    // The winning try is the last `waves` visits; a lost try before it ends in a lost visit.
    ASSERT_GE(record.waves.size(), waves);
    for (std::size_t v = 0; v < record.waves.size(); ++v) {
        const WaveVisit& visit = record.waves[v];
        // The last `waves` visits are the winning try. With 5 waves and 7 visits, v = 2 is its
        // first: 2 + 5 >= 7, and the wave expected below is 2 + 5 - 7 + 1 = 1.
        const bool winningTry = v + waves >= record.waves.size();
        SCOPED_TRACE("visit " + std::to_string(v + 1));
        EXPECT_EQ(visit.level, 1) << "as the loading screen said";
        EXPECT_EQ(visit.waves, static_cast<int>(waves)) << "as the wave counter shows";
        if (winningTry) {
            EXPECT_EQ(visit.wave, static_cast<int>(v + waves - record.waves.size()) + 1);
            EXPECT_TRUE(visit.won);
            EXPECT_GE(visit.survivors, 1);
        }
        EXPECT_GT(visit.lightEarned, 0) << "the board's solution fills the cup";
        EXPECT_GT(visit.unitsBought, 0);
        EXPECT_GT(visit.fightTime, 0.0);
        EXPECT_GT(visit.gameTime, visit.fightTime);
        // Compares two conditions, so it fails both when the first visit has no presses and when a
        // later one has some.
        EXPECT_EQ(visit.dialoguePresses > 0, v == 0) << "the story dialogue plays on the first visit only";
        EXPECT_TRUE(HasLine(played.lines, DescribeVisit(visit)));
    }
    ASSERT_FALSE(record.levels.empty());
    const LevelTry& won = record.levels.back();
    EXPECT_TRUE(won.won);
    // There is one entry per try and only one level was played, so the winning attempt's number
    // equals the count of entries.
    EXPECT_EQ(won.attempt, static_cast<int>(record.levels.size()));
    EXPECT_EQ(won.goldReward, level.goldReward) << "read off the final pop-up";
    EXPECT_EQ(won.gemReward, level.gemReward);
    EXPECT_TRUE(HasLine(played.lines, "level 1: won on try " + std::to_string(won.attempt) + "; reward " +
                                          std::to_string(level.goldReward) + " gold, " + std::to_string(level.gemReward) +
                                          (level.gemReward == 1 ? " gem" : " gems")));
    ASSERT_FALSE(played.lines.empty());
    EXPECT_EQ(played.lines.back(), DescribeSummary(record));

    // It stopped at the menu after collecting, before spending: the reward is all there.
    const Stored stored = ReadStore(dir.path());
    EXPECT_EQ(stored.level, 2);
    EXPECT_EQ(stored.wave, 0);
    EXPECT_EQ(stored.gold, level.goldReward);
    EXPECT_EQ(stored.gems, level.gemReward);
    EXPECT_EQ(stored.light, 0) << "the last wave zeroes the battle coins";
    EXPECT_TRUE(stored.dialogueDone);
    EXPECT_EQ(stored.armyUnits, -1) << "the last wave deletes the army file";

    // The next start goes on with level 2, and the menu between the levels spends the gold.
    const Played next = Play(dir.path(), 4, {.levels = 1});
    ASSERT_EQ(next.run.record.end, AutoplayRecord::End::Done) << next.run.record.why;
    ASSERT_FALSE(next.run.record.menus.empty());
    const MenuVisit& menu = next.run.record.menus.front(); // between the levels
    int upgrades = 0;
    for (const auto& [kind, count] : menu.upgrades) upgrades += count;
    EXPECT_GT(upgrades, 0) << "the reward buys upgrades";
    EXPECT_LT(menu.goldLeft, stored.gold);
    EXPECT_EQ(next.run.record.waves.front().level, 2);
    EXPECT_EQ(next.run.record.waves.front().dialoguePresses, 0) << "finished once, the dialogue never shows again";
    // GameLevels() counts from 0, so index 1 is level 2, the one just won.
    EXPECT_EQ(ReadStore(dir.path()).gold, next.run.record.menus.back().goldLeft + GameLevels()[1].goldReward)
        << "what the last menu left, and the reward";
}

TEST(Autoplay, ARestartInTheMiddleOfALevelContinuesFromWhatIsStored) {
    TestSupport::TempDir dir;
    {
        // The app quits once the first wave is won and the next one is on its way.
        Engine::Runtime runtime(Engine::RuntimeSettings{.dataDir = dir.path(), .seed = 5});
        AddAutoplay(runtime, {.levels = 1});
        runtime.LoadScene(kStartupScene);
        // Runs until the stored wave index leaves 0, for at most 36000 frames, which is ten
        // minutes of game time. The end of the block then destroys the runtime, and the folder is
        // opened afresh.
        for (int frame = 0; frame < 60 * 600 && runtime.prefs().GetInt(Keys::CURRENT_WAVE_INDEX, 0) == 0; ++frame)
            runtime.Step(1.0f / 60.0f);
        ASSERT_EQ(runtime.prefs().GetInt(Keys::CURRENT_WAVE_INDEX, 0), 1);
    }
    const Stored between = ReadStore(dir.path());
    EXPECT_EQ(between.wave, 1);
    EXPECT_TRUE(between.dialogueDone);
    EXPECT_GE(between.armyUnits, 1) << "the survivors of the first wave are saved";

    const Played rest = Play(dir.path(), 6, {.levels = 1});
    const AutoplayRecord& record = rest.run.record;
    ASSERT_EQ(record.end, AutoplayRecord::End::Done) << record.why;
    ASSERT_FALSE(record.waves.empty());
    EXPECT_EQ(record.waves.front().level, 1);
    // The store counts waves from 0 and the record from 1, so the stored index 1 is wave 2 here.
    EXPECT_EQ(record.waves.front().wave, 2) << "the first wave is not played again";
    EXPECT_EQ(record.waves.front().dialoguePresses, 0);
    EXPECT_EQ(ReadStore(dir.path()).level, 2);
}

TEST(Autoplay, GivesUpOnALevelLostTheTimesItWasAskedToTry) {
    TestSupport::TempDir dir;
    {
        // The hero alone against the campaign's last level.
        Engine::Runtime runtime(Engine::RuntimeSettings{.dataDir = dir.path()});
        // Stored levels count from 1, so the size of the catalog is the number of the last level.
        // The block closes this runtime before the bot opens the same folder.
        runtime.prefs().SetInt(Keys::PLAYER_LEVEL, static_cast<int>(GameLevels().size()));
        runtime.prefs().SetInt(Keys::DIALOGUE_FINISH, 1);
    }
    const Played played = Play(dir.path(), 1, {.levels = 1, .tries = 2});
    const AutoplayRecord& record = played.run.record;
    ASSERT_EQ(record.end, AutoplayRecord::End::GaveUp) << record.why;
    ASSERT_EQ(record.levels.size(), 2u);
    for (int i = 0; i < 2; ++i) {
        EXPECT_FALSE(record.levels[static_cast<std::size_t>(i)].won);
        EXPECT_EQ(record.levels[static_cast<std::size_t>(i)].attempt, i + 1);
    }
    EXPECT_TRUE(HasLine(played.lines, DescribeTry(record.levels.back(), 2)));
    // A visit that was not won must have ended with nobody left standing, so a battle broken off
    // with units alive would fail here.
    for (const WaveVisit& visit : record.waves) EXPECT_TRUE(visit.won || visit.survivors == 0);
    const Stored stored = ReadStore(dir.path());
    EXPECT_EQ(stored.wave, 0) << "the lose pop-up's button restarts the level";
    EXPECT_EQ(stored.armyUnits, -1);
    EXPECT_EQ(stored.light, 0);
}

TEST(Autoplay, CampaignsOnThreadsSideBySidePlayAsTheyDoOneAfterTheOther) {
    TestSupport::TempDir dir;
    // The thread count is the only thing that differs between the two simulations; the seed, the
    // bot and the folder are shared.
    auto table = [&dir](int threads) {
        return Simulate({.campaigns = 3, .threads = threads, .seed = 21, .bot = {.levels = 1}, .folder = dir.path()});
    };
    // The declarations run in order, so the single-threaded simulation is finished before the
    // threaded one starts in the same folder.
    const BalanceTable alone = table(1), together = table(3);
    ASSERT_EQ(alone.campaigns, 3);
    EXPECT_EQ(alone.stuck, 0);
    ASSERT_NE(alone.Find(1, 1), nullptr);
    EXPECT_GE(alone.Find(1, 1)->visits, 3) << "each campaign plays the first wave at least once";
    EXPECT_EQ(FormatBalanceTable(together), FormatBalanceTable(alone));
    // Compared without a tolerance: the total may not depend on which thread finishes first.
    EXPECT_EQ(together.gameSeconds, alone.gameSeconds);
    EXPECT_TRUE(std::filesystem::is_empty(dir.path())) << "each campaign's folder goes when it ends";
}

class ScreenReading : public TestSupport::MenuSceneFixture {};

TEST_F(ScreenReading, AButtonUnderACoverCannotBeTappedAndAmountsReadAsShown) {
    LoadMenu();
    Step(2);
    ScreenReader screen(*runtime);
    // Look takes in the screen as it stands, so it is called again after the press, before the
    // next questions.
    screen.Look();
    ASSERT_NE(screen.Tappable("StartButton"), nullptr);
    EXPECT_EQ(screen.AmountIn("Gold", "Amount"), 0);
    Press("StartButton");
    screen.Look();
    // Shown and Tappable answer different questions: a covered button is still found by the first,
    // while the second gives null, as it also does for an unknown name.
    EXPECT_NE(screen.Shown("StartButton"), nullptr) << "still drawn, under the loading screen";
    EXPECT_EQ(screen.Tappable("StartButton"), nullptr) << "the loading screen takes the tap";
    EXPECT_EQ(screen.Tappable("NoSuchButton"), nullptr);

    struct Case {
        const char* text;
        std::optional<long long> amount;
    };
    // K and M scale the number, so 1.4K is 1400. Of 2/5 only the first number counts, leading
    // letters and their dot are skipped in Lv.3, and a minus sign is kept. Text without digits
    // gives no amount, which is not the same as 0.
    const Case cases[] = {{"48", 48}, {"0", 0}, {"1.4K", 1400}, {"2.0M", 2000000}, {"2/5", 2}, {"Lv.3", 3}, {"-5", -5}, {"", std::nullopt},
                          {"gold", std::nullopt}};
    for (const Case& c : cases) EXPECT_EQ(ScreenReader::Amount(c.text), c.amount) << c.text;
}

} // namespace
