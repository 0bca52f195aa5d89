// The arcade demo end to end: the built-in walk accomplishes the tutorial in order and reports
// the wallet, which a second run in the same data folder carries on from; joystick scripts.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "Engine/Core/Runtime.h"
#include "GAME/Scenes/DemoArcade.h"
#include "Support/TempDir.h"

namespace {

using namespace GAME::Scenes;

// Runs the demo headless on the data folder until it quits and returns what it reported.
std::string RunDemo(const std::filesystem::path& data, std::string_view scriptText = ArcadeScript::Default()) {
    std::FILE* report = std::tmpfile();
    DemoArcadeDef settings;
    std::string error;
    settings.script = ArcadeScript::Parse(scriptText, error);
    EXPECT_TRUE(settings.script) << error;
    settings.report = report;
    {
        Engine::Runtime runtime(Engine::RuntimeSettings{.dataDir = data, .seed = 3});
        RegisterDemoArcade(runtime, settings);
        runtime.LoadScene(0);
        for (int frame = 0; frame < 60 * 120 && !runtime.quitRequested(); ++frame) runtime.StepFrames(1);
        EXPECT_TRUE(runtime.quitRequested());
    }
    std::string text;
    std::rewind(report);
    for (int c; (c = std::fgetc(report)) != EOF;) text.push_back(static_cast<char>(c));
    std::fclose(report);
    return text;
}

std::vector<std::string> Accomplished(const std::string& text) {
    std::vector<std::string> steps;
    for (std::size_t at = text.find("accomplished: "); at != std::string::npos; at = text.find("accomplished: ", at + 1))
        steps.push_back(text.substr(at + 14, text.find('\n', at) - at - 14));
    return steps;
}

TEST(DemoArcade, TheBuiltInWalkAccomplishesTheTutorialAndTheWalletCarriesOverToTheNextRun) {
    TestSupport::TempDir data;
    const std::string first = RunDemo(data.path());
    EXPECT_EQ(first.rfind("arcade: wallet: 0 coins, 0 gems, 0 gold\ntutorial: step 1 of 6, Walk to the blue mine\n", 0), 0u) << first;
    EXPECT_EQ(Accomplished(first), (std::vector<std::string>{"Walk to the blue mine", "Collect 3 coins", "Earn 20 gold from your mines",
                                                              "Visit your barracks", "Slide to recruit a warrior",
                                                              "Capture the red mine: stand by it"}))
        << first;
    EXPECT_NE(first.find("wallet: 5 coins, 1 gem, "), std::string::npos) << first;
    EXPECT_NE(first.find("factions: Blue 3 mines, 1 warrior, "), std::string::npos) << "the red mine changed hands\n" << first;
    EXPECT_NE(first.find("tutorial: 6 of 6 steps accomplished"), std::string::npos) << first;
    EXPECT_EQ(RunDemo(data.path() / "other"), first) << "the same walk gives the same run";

    const std::string second = RunDemo(data.path());
    EXPECT_NE(second.find("tutorial: all 6 steps were accomplished in an earlier run"), std::string::npos) << second;
    EXPECT_TRUE(Accomplished(second).empty()) << second;
    EXPECT_NE(second.find("wallet: 10 coins, 2 gems, "), std::string::npos) << "the kinds were loaded from their keys\n" << second;
}

TEST(DemoArcade, WithoutTheWalkOnlyTheMinesWork) {
    TestSupport::TempDir data;
    const std::string text = RunDemo(data.path(), "release 4.1");
    EXPECT_TRUE(Accomplished(text).empty()) << text;
    EXPECT_NE(text.find("wallet: 0 coins, 0 gems, 20 gold"), std::string::npos) << "two mines, two payments by 5.1 s\n" << text;
    EXPECT_NE(text.find("tutorial: 0 of 6 steps accomplished"), std::string::npos) << text;
}

TEST(ArcadeScript, ReadsCommandsAndNamesTheLineOfAMistake) {
    std::string error;
    const auto script = ArcadeScript::Parse("# walk\nstick 0 1 0.5\n\nrelease 1 # rest\nslide\n", error);
    ASSERT_TRUE(script) << error;
    ASSERT_EQ(script->commands.size(), 3u);
    EXPECT_EQ(script->commands[0].stick, (Engine::Vector2{0, 1}));
    EXPECT_EQ(script->commands[0].frames, 30);
    EXPECT_EQ(script->commands[1].stick, (Engine::Vector2{0, 0}));
    EXPECT_EQ(script->commands[2].kind, ArcadeScriptCommand::Kind::Slide);
    EXPECT_EQ(script->frames(), 30 + 60 + ArcadeScript::kSlideFrames);

    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {{"stick 0 1", "line 1: stick needs X Y SECONDS"},
                          {"release 1\nstick 2 0 1", "line 2: the stick's X and Y are -1..1"},
                          {"release -1", "line 1: SECONDS is above 0 and at most 3600"},
                          {"\n\njump 3", "line 3: unknown command \"jump\" (stick, release or slide)"},
                          {"slide now", "line 1: unexpected \"now\" after the command"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_FALSE(ArcadeScript::Parse(c.text, error));
        EXPECT_EQ(error, c.error);
    }
    EXPECT_TRUE(ArcadeScript::Parse(ArcadeScript::Default(), error)) << error;
}

} // namespace
