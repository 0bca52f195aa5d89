// The battle demo end to end: a battle is fought to the end, and a seed fixes the whole battle.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "Engine/Core/Runtime.h"
#include "GAME/Scenes/DemoBattle.h"
#include "Support/TempDir.h"

namespace {

// Fights a battle to its end and returns everything it reported.
std::string Fight(uint32_t seed, int perSide) {
    TestSupport::TempDir dir;
    std::FILE* report = std::tmpfile();
    {
        Engine::Runtime runtime(Engine::RuntimeSettings{.dataDir = dir.path(), .seed = seed});
        GAME::Scenes::RegisterDemoBattle(runtime, {.perSide = perSide, .report = report});
        runtime.LoadScene(0);
        for (int frame = 0; frame < 60 * 300 && !runtime.quitRequested(); ++frame) runtime.Step(1.0f / 60.0f);
        EXPECT_TRUE(runtime.quitRequested()) << "the battle ends";
    }
    std::string text;
    std::rewind(report);
    for (int c; (c = std::fgetc(report)) != EOF;) text.push_back(static_cast<char>(c));
    std::fclose(report);
    return text;
}

int Count(const std::string& text, const std::string& what) {
    int n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

TEST(DemoBattle, IsFoughtToTheEndWithALinePerDeath) {
    const std::string text = Fight(3, 12);
    EXPECT_EQ(text.rfind("battle: 12 player units against 12 enemies", 0), 0u) << text;
    EXPECT_EQ(Count(text, "winner: "), 1);
    const int deaths = Count(text, " fell; ");
    EXPECT_GE(deaths, 12) << "one whole side falls";
    EXPECT_LE(deaths, 23) << "and at least one unit of the other survives";
    const bool playerWon = text.find("winner: player") != std::string::npos;
    EXPECT_EQ(Count(text, playerWon ? " s  enemy " : " s  player "), 12) << "every unit of the losing side, once";
}

TEST(DemoBattle, TheSameSeedFightsTheSameBattle) {
    const std::string first = Fight(11, 20);
    EXPECT_EQ(first, Fight(11, 20));
    EXPECT_NE(first, Fight(12, 20)) << "another seed, another battle";
}

} // namespace
