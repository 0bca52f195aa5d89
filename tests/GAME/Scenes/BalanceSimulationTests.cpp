// The balance figures: visits and tries summed per wave and level from the bot's records, the
// CSV, and the chart's picture.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "GAME/Scenes/BalanceChart.h"
#include "GAME/Scenes/BalanceSimulation.h"
#include "Support/TempDir.h"

using namespace GAME::Scenes;

namespace {

// The fight always takes half the visit's time, so an expected mean fight time is simply half the
// mean game time. Fields not named here keep their defaults.
WaveVisit Visit(int level, int wave, int waves, bool won, double time, int light) {
    return {.level = level, .wave = wave, .waves = waves, .won = won, .gameTime = time, .fightTime = time / 2, .lightEarned = light};
}

// Campaign A wins level 1 (two waves), loses level 2 at its first wave, then wins it; campaign B
// loses level 1 at its second wave and gives up.
BalanceTable TwoCampaigns() {
    AutoplayRecord a;
    a.end = AutoplayRecord::End::Done;
    a.gameTime = 100;
    a.waves = {Visit(1, 1, 2, true, 10, 40), Visit(1, 2, 2, true, 20, 30), Visit(2, 1, 2, false, 30, 20),
               Visit(2, 1, 2, true, 10, 40), Visit(2, 2, 2, true, 10, 40)};
    // One entry per try, kept in step with the visits above by hand: level 2 has a first try lost
    // at wave 1 and a second one won over two waves.
    a.levels = {{.level = 1, .attempt = 1, .won = true}, {.level = 2, .attempt = 1, .won = false, .lostAtWave = 1},
                {.level = 2, .attempt = 2, .won = true}};
    AutoplayRecord b;
    b.end = AutoplayRecord::End::GaveUp;
    b.gameTime = 50;
    b.waves = {Visit(1, 1, 2, true, 14, 44), Visit(1, 2, 2, false, 6, 10)};
    b.levels = {{.level = 1, .attempt = 1, .won = false, .lostAtWave = 2}};
    BalanceTable table;
    table.Add(a);
    table.Add(b);
    return table;
}

TEST(BalanceTable, SumsVisitsPerWaveAndTriesPerLevel) {
    const BalanceTable table = TwoCampaigns();
    EXPECT_EQ(table.campaigns, 2);
    EXPECT_EQ(table.gameSeconds, 150);
    // Seven visits fall on four different pairs of level and wave.
    ASSERT_EQ(table.waves.size(), 4u);
    struct Case {
        int level, wave, visits, wins;
        double meanTime, meanLight;
    };
    // Wave 1.1 was visited by both campaigns: times 10 and 14 give the mean 12, light 40 and 44
    // give 42. Wave 2.1 was visited twice by campaign A alone, with times 30 and 10 and the mean
    // 20.
    const Case cases[] = {{1, 1, 2, 2, 12, 42}, {1, 2, 2, 1, 13, 20}, {2, 1, 2, 1, 20, 30}, {2, 2, 1, 1, 10, 40}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.level) + "." + std::to_string(c.wave));
        const WaveFigures* w = table.Find(c.level, c.wave);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->visits, c.visits);
        EXPECT_EQ(w->wins, c.wins);
        EXPECT_DOUBLE_EQ(w->Mean(w->gameTime), c.meanTime);
        EXPECT_DOUBLE_EQ(w->Mean(w->fightTime), c.meanTime / 2);
        EXPECT_DOUBLE_EQ(w->Mean(w->light), c.meanLight);
    }
    const LevelFigures* one = table.FindLevel(1);
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(one->tries, 2);
    EXPECT_EQ(one->wins, 1);
    EXPECT_EQ(one->campaigns, 2);
    EXPECT_EQ(one->wonFirstTry, 1);
    // Campaign A's try took 10 + 20 = 30 and B's 14 + 6 = 20, so the mean over the tries is 25.
    EXPECT_DOUBLE_EQ(one->Mean(one->gameTime), 25.0) << "a try's time is its waves'";
    const LevelFigures* two = table.FindLevel(2);
    ASSERT_NE(two, nullptr);
    EXPECT_EQ(two->tries, 2);
    EXPECT_EQ(two->campaigns, 1);
    // Campaign A won level 2 on its second attempt, so it counts in wonAtAll but not in
    // wonFirstTry.
    EXPECT_EQ(two->wonFirstTry, 0);
    EXPECT_EQ(two->wonAtAll, 1);
}

TEST(BalanceTable, WritesALinePerWaveAndPerLevel) {
    std::ostringstream csv;
    WriteBalanceCsv(TwoCampaigns(), csv);
    // The rows per wave come first, then those per level with the wave column empty. Light in a
    // level row is the mean sum of a try: for level 1, (70 + 54) / 2 = 62.
    EXPECT_EQ(csv.str(),
              "level,wave,visits,wins,win_rate,mean_game_time_s,mean_fight_time_s,mean_light_currency\n"
              "1,1,2,2,1.0000,12.00,6.00,42.00\n"
              "1,2,2,1,0.5000,13.00,6.50,20.00\n"
              "2,1,2,1,0.5000,20.00,10.00,30.00\n"
              "2,2,1,1,1.0000,10.00,5.00,40.00\n"
              "1,,2,1,0.5000,25.00,12.50,62.00\n"
              "2,,2,1,0.5000,25.00,12.50,50.00\n");
}

TEST(BalanceChart, DrawsAPictureOrSaysWhyNot) {
    TestSupport::TempDir dir;
    const std::filesystem::path file = dir / "chart.png";
    // An empty result means success; otherwise it holds the reason. The last check gets one
    // because the target folder does not exist.
    ASSERT_EQ(SaveBalanceChart(TwoCampaigns(), file), std::nullopt);
    std::ifstream in(file, std::ios::binary);
    char signature[8] = {};
    in.read(signature, sizeof signature);
    // The array has no terminating zero, so its length is given; these eight bytes open every PNG
    // file.
    EXPECT_EQ(std::string(signature, 8), "\x89PNG\r\n\x1a\n");
    EXPECT_GT(std::filesystem::file_size(file), 1000u);
    EXPECT_NE(SaveBalanceChart(TwoCampaigns(), dir / "no-such-folder" / "chart.png"), std::nullopt);
}

} // namespace
