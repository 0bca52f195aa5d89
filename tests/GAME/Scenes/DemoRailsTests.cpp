// The rail demo end to end: a town every junction of which reaches every other, vehicles that
// complete trips and report, jams that are named, and a seed that fixes the run.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "Engine/Core/Runtime.h"
#include "Engine/Random/RandomGenerator.h"
#include "GAME/Scenes/DemoRails.h"
#include "Tessera/Scripts/RailSystem/Rail.h"
#include "Tessera/Scripts/RailSystem/RailNavigationGrid.h"
#include "Tessera/Scripts/RailSystem/RailNode.h"
#include "Support/ReportFile.h"

namespace {

using namespace GAME::Scenes;
using Tessera::RailSystem::RailNavigationGrid;

// Runs the demo headless until it quits and returns everything it reported.
std::string RunDemo(uint32_t seed, DemoRailsDef settings) {
    TestSupport::ReportFile report;
    settings.report = report.get();
    {
        Engine::Runtime runtime(Engine::RuntimeSettings{.seed = seed});
        RegisterDemoRails(runtime, settings);
        runtime.LoadScene(0);
        for (int frame = 0; frame < 60 * 600 && !runtime.quitRequested(); ++frame) runtime.Step(1.0f / 60.0f);
        EXPECT_TRUE(runtime.quitRequested());
    }
    return report.Text();
}

TEST(DemoRails, EveryJunctionOfTheTownReachesEveryOther) {
    Engine::Runtime runtime;
    Engine::RandomGenerator random(5);
    auto& root = runtime.CreateObject("Town");
    const RailTown town = BuildRailTown(root.transform(), {.columns = 6, .rows = 4, .loopShare = 1.0f, .sidingShare = 0.5f}, random);
    auto& grid = root.AddComponent<RailNavigationGrid>();
    grid.autoDetectRails = true;
    grid.Init();
    EXPECT_EQ(town.junctions.size(), 24u);
    EXPECT_FALSE(town.loops.empty());
    EXPECT_FALSE(town.sidings.empty());
    EXPECT_EQ(grid.railNodes().size(), 24u) << "loops and sidings start and end at junctions";
    // From each junction, the route to every other gives a first rail.
    for (const auto& from : grid.railNodes())
        for (const auto& to : grid.railNodes()) {
            if (from == to) continue;
            Tessera::RailSystem::Rail* next = nullptr;
            bool end = false;
            EXPECT_TRUE(grid.TryToGetNextRail(from.get(), to.get(), grid.GetRouteRails(from.get(), to.get()), next, end));
        }
}

TEST(DemoRails, VehiclesCompleteTripsAndTheStatusIsPrintedEveryTenSeconds) {
    const std::string text = RunDemo(4, {.vehicles = 30, .duration = 60.0f});
    EXPECT_EQ(text.rfind("rails: 30 vehicles on ", 0), 0u) << text;
    for (const char* line : {"\n10.0 s  trips ", "\n30.0 s  trips ", "\n60.0 s  trips ", "\nsummary: 60.0 s, 30 vehicles, "})
        EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
    const std::size_t at = text.find("vehicles, ", text.find("summary: "));
    ASSERT_NE(at, std::string::npos);
    EXPECT_GT(std::stoi(text.substr(at + 10)), 5) << text;
    EXPECT_EQ(RunDemo(4, {.vehicles = 30, .duration = 60.0f}), text) << "a seed fixes the run";
}

TEST(DemoRails, WaitsPastTheLimitAreReportedWithTheVehiclesInThem) {
    // A crowded town and a short limit: some waits pass it.
    const std::string text = RunDemo(2, {.vehicles = 150, .duration = 60.0f, .jamReportAfter = 1.0f});
    const std::size_t jam = text.find("  jam: ");
    ASSERT_NE(jam, std::string::npos) << text;
    const std::string line = text.substr(jam, text.find('\n', jam) - jam);
    EXPECT_NE(line.find("vehicles waiting over 1.0 s: V"), std::string::npos) << line;
    EXPECT_NE(line.find(" s at "), std::string::npos) << line;
}

} // namespace
