// The knife demo headless: every throw reported as a hit with its sector's money or as a miss
// replaced 3 s later, a seed fixing the whole run, and Space throwing like a tap.
#include <gtest/gtest.h>

#include <cstdio>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "Engine/Core/Runtime.h"
#include "GAME/Scenes/DemoKnife.h"
#include "GAME/Scripts/KnifeMiniGame/PlayerEntityController.h"
#include "Support/ReportFile.h"

namespace {

// Plays the demo with `throws` throws to its end; every line it reported.
std::vector<std::string> Play(uint32_t seed, int throws) {
    // Declared outside the block so that it outlives the runtime, which is given its handle and is
    // gone before the lines are read.
    TestSupport::ReportFile report;
    {
        Engine::Runtime runtime(Engine::RuntimeSettings{.seed = seed});
        GAME::Scenes::RegisterDemoKnife(runtime, {.throws = throws, .report = report.get()});
        runtime.LoadScene(0);
        // At most 7200 frames, 120 s of game time, for all the throws and the waits after misses.
        for (int frame = 0; frame < 60 * 120 && !runtime.quitRequested(); ++frame) runtime.Step(1.0f / 60.0f);
        EXPECT_TRUE(runtime.quitRequested()) << "the demo ends after its throws";
    }
    return report.Lines();
}

TEST(DemoKnife, ReportsEveryThrowAsAHitWithItsSectorsMoneyOrAMissReplaced3SecondsLater) {
    const std::vector<std::string> lines = Play(5, 8);
    // An opening line, one line for each of the 8 throws, and a closing line.
    ASSERT_EQ(lines.size(), 10u);
    EXPECT_EQ(lines.front(), "knife: a wheel of 6 sectors (+3 +1 +5 +0 +2 +8), one turn in 6.00 s");
    // Group 1 is the throw's number, group 2 the sector's reward and group 3 the objects dropped.
    // regex_match needs the whole line to fit, so extra text on a line fails it.
    const std::regex hit(R"(throw (\d+) at [\d.]+ s: sector [1-6] \(\+(\d+)\) hit, (\d+) money objects? dropped)");
    const std::regex miss(R"(throw (\d+) at ([\d.]+) s: missed, a new knife at ([\d.]+) s)");
    int hits = 0, money = 0;
    for (int i = 1; i <= 8; ++i) {
        // The opening line takes index 0, so throw i is at index i.
        const std::string& line = lines[static_cast<std::size_t>(i)];
        SCOPED_TRACE(line);
        std::smatch m;
        if (std::regex_match(line, m, hit)) {
            EXPECT_EQ(std::stoi(m[1]), i);
            // The captures are compared as text: "(+5)" needs "5 money objects dropped".
            EXPECT_EQ(m[2], m[3]) << "a sector drops its reward";
            ++hits;
            money += std::stoi(m[3]);
        } else {
            ASSERT_TRUE(std::regex_match(line, m, miss));
            EXPECT_EQ(std::stoi(m[1]), i);
            // The tolerance of 0.05 s is three frames of 1/60 s, which leaves room for frame steps
            // and for rounding in the printed times.
            EXPECT_NEAR(std::stod(m[3]) - std::stod(m[2]), 3.0, 0.05);
        }
    }
    // Without a hit in this seed's run, the reward check above would never have been reached.
    EXPECT_GT(hits, 0);
    // The singular is for exactly one: 7 hits give "1 miss", 8 hits give "0 misses".
    const std::string misses = std::to_string(8 - hits) + (8 - hits == 1 ? " miss" : " misses");
    EXPECT_EQ(lines.back(), "knife: 8 throws, " + std::to_string(hits) + (hits == 1 ? " hit, " : " hits, ") + misses + ", " +
                                std::to_string(money) + " money objects dropped");
}

TEST(DemoKnife, TheSameSeedThrowsTheSameGame) {
    const std::vector<std::string> first = Play(9, 5);
    EXPECT_EQ(first, Play(9, 5));
    EXPECT_NE(first, Play(10, 5));
}

TEST(DemoKnife, SpaceThrowsLikeATap) {
    Engine::Runtime runtime;
    GAME::Scenes::RegisterDemoKnife(runtime, {.report = nullptr});
    runtime.LoadScene(0);
    runtime.StepFrames(2);
    auto* controller = runtime.FindObjectOfType<GAME::KnifeMiniGame::PlayerEntityController>();
    ASSERT_NE(controller, nullptr);
    // The knife must be unused before the key press, or the last check would pass without Space
    // doing anything.
    ASSERT_FALSE(controller->isUsed());
    // The press is only queued here; the frames stepped next let the game read it.
    runtime.input().QueueKeyPress(Engine::KeyCode::Space);
    runtime.StepFrames(2);
    EXPECT_TRUE(controller->isUsed());
}

} // namespace
