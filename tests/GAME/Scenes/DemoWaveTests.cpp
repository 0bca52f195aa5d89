// The wave demo plays one visit through the buttons to the pop-up's button, the same way for a seed.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "Engine/Core/Runtime.h"
#include "GAME/Scenes/DemoWave.h"
#include "GAME/Scenes/Scenes.h"
#include "Support/ReportFile.h"
#include "Support/TempDir.h"

namespace {

// Plays the demo to its end on the data folder `dir` and returns what it reported; level and
// wave 0 continue the folder's campaign.
std::string PlayIn(const TestSupport::TempDir& dir, uint32_t seed, int level, int wave) {
    TestSupport::ReportFile report;
    {
        Engine::Runtime runtime(Engine::RuntimeSettings{.dataDir = dir.path(), .seed = seed});
        GAME::Scenes::RegisterDemoWave(runtime, {.level = level, .wave = wave, .report = report.get()});
        runtime.LoadScene(GAME::Scenes::kBattleScene);
        for (int frame = 0; frame < 60 * 400 && !runtime.quitRequested(); ++frame) runtime.Step(1.0f / 60.0f);
        EXPECT_TRUE(runtime.quitRequested()) << "the demo ends";
    }
    return report.Text();
}

// Plays the demo on a fresh data folder.
std::string Play(uint32_t seed, int level, int wave) {
    TestSupport::TempDir dir;
    return PlayIn(dir, seed, level, wave);
}

TEST(DemoWave, PlaysTheVisitThroughItsButtonsTheSameWayForASeed) {
    const std::string first = Play(3, 1, 2);
    for (const char* line : {"level 1, wave 2/3 \"Scouts\"", "story dialogue: read to its end in 6 presses", "puzzle: board \"",
                             "undo: ", "fight: ", "pop-up: WinPopup", "survivors: Hero", "pressed NextWaveButton",
                             "wave index after: 2; player level 1; army file: "})
        EXPECT_NE(first.find(line), std::string::npos) << line << "\n" << first;
    // The shop opens with what the puzzle put in the cup.
    const std::size_t puzzle = first.find("\", ", first.find("puzzle: board \""));
    ASSERT_NE(puzzle, std::string::npos) << first;
    const int coins = std::atoi(first.c_str() + puzzle + 3);
    EXPECT_GT(coins, 0);
    EXPECT_NE(first.find("wallet before: gold 0, battle coins " + std::to_string(coins) + ", gems 0"), std::string::npos) << first;
    EXPECT_EQ(first, Play(3, 1, 2));
}

TEST(DemoWave, ALastWaveEndsInTheRewardAndTheNextLevel) {
    // The first level played wave by wave on one data folder, its survivors carried over, as a
    // campaign plays it: the last wave pays the level's reward and moves on to the next level.
    TestSupport::TempDir dir;
    PlayIn(dir, 2, 1, 1);
    PlayIn(dir, 2, 0, 0);
    const std::string text = PlayIn(dir, 2, 0, 0);
    EXPECT_NE(text.find("level 1, wave 3/3"), std::string::npos) << text;
    EXPECT_NE(text.find("pop-up: FinalWinPopup"), std::string::npos) << text;
    EXPECT_NE(text.find("wallet after: gold 40, battle coins 0, gems 1"), std::string::npos) << text;
    EXPECT_NE(text.find("wave index after: 0; player level 2; army file: none"), std::string::npos) << text;
}

} // namespace
