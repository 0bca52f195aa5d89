// The arcade demo end to end: the built-in walk accomplishes the tutorial in order and visits
// every piece of the idle-arcade kit, which a second run in the same data folder carries on from;
// joystick scripts; the crates' flights between their slots.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "Engine/Core/Runtime.h"
#include "Engine/Core/Transform.h"
#include "GAME/Scenes/ArcadeCrate.h"
#include "GAME/Scenes/CrateYard.h"
#include "GAME/Scenes/DemoArcade.h"
#include "Support/TempDir.h"
#include "Tessera/Scripts/ScriptedAnimation/ScriptedAnimationPlayer.h"
#include "Support/ReportFile.h"

namespace {

using namespace GAME::Scenes;
using Tessera::Achievements::TreasureMission;

// The daily treasure mission counts one treasure a calendar day: the runs of a test share a day.
TreasureMission::LocalDateTime FixedDay() { return {.year = 2031, .month = 5, .day = 5, .hour = 12}; }

// Runs the demo headless on the data folder until it quits and returns what it reported.
std::string RunDemo(const std::filesystem::path& data, std::string_view scriptText = ArcadeScript::Default()) {
    TestSupport::ReportFile report;
    DemoArcadeDef settings;
    settings.pieces = ArcadeKitPieces({.clock = FixedDay});
    std::string error;
    settings.script = ArcadeScript::Parse(scriptText, error);
    EXPECT_TRUE(settings.script) << error;
    settings.report = report.get();
    {
        Engine::Runtime runtime(Engine::RuntimeSettings{.dataDir = data, .seed = 3});
        RegisterDemoArcade(runtime, settings);
        runtime.LoadScene(0);
        for (int frame = 0; frame < 60 * 120 && !runtime.quitRequested(); ++frame) runtime.StepFrames(1);
        EXPECT_TRUE(runtime.quitRequested());
    }
    return report.Text();
}

std::vector<std::string> Accomplished(const std::string& text) {
    std::vector<std::string> steps;
    for (std::size_t at = text.find("accomplished: "); at != std::string::npos; at = text.find("accomplished: ", at + 1))
        steps.push_back(text.substr(at + 14, text.find('\n', at) - at - 14));
    return steps;
}

// The first of `pieces` missing from `text` after the ones before it, or "" when all come in order.
std::string MissingInOrder(const std::string& text, const std::vector<std::string>& pieces) {
    std::size_t at = 0;
    for (const std::string& piece : pieces) {
        at = text.find(piece, at);
        if (at == std::string::npos) return piece;
        at += piece.size();
    }
    return "";
}

// The whole line that starts with `start`, from its first occurrence at or after `from`.
std::string LineStarting(const std::string& text, const std::string& start, std::size_t from = 0) {
    for (std::size_t at = from; at < text.size(); at = text.find('\n', at) + 1) {
        if (text.compare(at, start.size(), start) == 0) return text.substr(at, text.find('\n', at) - at);
        if (text.find('\n', at) == std::string::npos) break;
    }
    return "";
}

TEST(DemoArcade, TheBuiltInWalkVisitsEveryPieceAndTheNextRunCarriesOnFromWhatItSaved) {
    TestSupport::TempDir data;
    const std::string first = RunDemo(data.path());
    EXPECT_EQ(first.rfind("arcade: wallet: 0 coins, 0 gems, 0 gold\ntutorial: step 1 of 12, Walk to the blue mine\n"
                          "book: 0 of 6 treasures found\nmissions: Earn 500: 0 / 500 (level 0); Find a treasure: 0 / 1 (level 0)\n",
                          0),
              0u)
        << first;
    EXPECT_EQ(Accomplished(first),
              (std::vector<std::string>{"Walk to the blue mine", "Collect 3 coins", "Earn 20 gold from your mines", "Visit your barracks",
                                        "Slide to recruit a warrior", "Capture the red mine: stand by it", "Buy the workshop (40 gold)",
                                        "Load 6 crates at the yard", "Press the crates", "Find a treasure", "Open the treasure book",
                                        "Claim a mission"}))
        << first;
    // Each piece, as the walk meets it: the compass leads to the pad, which buys the plot that
    // drops; the loading pad fills the stack from the yard; the roof lifts over the press; a
    // treasure drops and is found; the book and the list open and a claim is paid.
    EXPECT_EQ(MissingInOrder(first, {"compass: points at the blue mine, 7 m away",
                                     "compass: points at the workshop's pad",
                                     "compass: arrow hidden, the workshop's pad is close",
                                     "the workshop: bought for 40 gold; it drops from the sky",
                                     "the workshop: landed",
                                     "compass: points at the loading pad",
                                     "loading pad: 6 crates onto the stack, the stack is full",
                                     "compass: points at the press",
                                     "roof: hidden while you are inside the workshop",
                                     "press: 6 crates pressed, +48 gold (6 this run)",
                                     "treasure: a ",
                                     "compass: points at the treasure",
                                     "roof: back on, you left the workshop",
                                     "treasure: found ",
                                     "; 1 of 6 in the book",
                                     "missions: \"Find a treasure\" is ready to claim",
                                     "book: opened, 1 of 6 treasures found",
                                     "missions: opened: Earn 500: ",
                                     "Find a treasure: 1 / 1, ready to claim (level 0)",
                                     "missions: claimed \"Find a treasure\" of level 0, +250 gold",
                                     "tutorial: 12 of 12 steps accomplished",
                                     "book: 1 of 6 treasures found, 1 this run",
                                     "Find a treasure: 0 / 1 (level 1)",
                                     "indicators: stack 0 of 6, yard columns 1.00 1.00 1.00 (18 crates), stars 1 of 6"}),
              "")
        << first;
    EXPECT_EQ(RunDemo(data.path() / "other"), first) << "the same walk gives the same run";

    // What the first run ended with is where the second begins: the wallet, the tutorial, the
    // workshop bought, the treasure book and the missions (levels and progress).
    const std::size_t walletAt = first.rfind("  wallet: ");
    ASSERT_NE(walletAt, std::string::npos) << first;
    const std::string lastWallet = first.substr(walletAt + 2, first.find('\n', walletAt) - walletAt - 2);
    const std::string lastMissions = LineStarting(first, "missions: Earn", first.find("tutorial: 12 of 12"));
    ASSERT_FALSE(lastMissions.empty()) << first;
    const std::string second = RunDemo(data.path());
    EXPECT_EQ(second.rfind("arcade: " + lastWallet + "\n", 0), 0u) << lastWallet << "\n" << second;
    EXPECT_EQ(MissingInOrder(second, {"the workshop: bought in an earlier run", "tutorial: all 12 steps were accomplished in an earlier run",
                                      "book: 1 of 6 treasures found\n", lastMissions + "\n"}),
              "")
        << second;
    EXPECT_TRUE(Accomplished(second).empty()) << second;
    EXPECT_EQ(second.find("the workshop: bought for"), std::string::npos) << "bought once\n" << second;
    // Today's treasure was found in the first run: treasures found now count for the book only.
    EXPECT_EQ(second.find("\"Find a treasure\" is ready to claim"), std::string::npos) << second;
}

TEST(DemoArcade, WithoutTheWalkOnlyTheMinesWorkAndTheWorkshopStaysShut) {
    TestSupport::TempDir data;
    const std::string text = RunDemo(data.path(), "release 4.1");
    EXPECT_TRUE(Accomplished(text).empty()) << text;
    EXPECT_NE(text.find("wallet: 0 coins, 0 gems, 20 gold"), std::string::npos) << "two mines, two payments by 5.1 s\n" << text;
    EXPECT_NE(text.find("tutorial: 0 of 12 steps accomplished"), std::string::npos) << text;
    EXPECT_EQ(text.find("workshop"), std::string::npos) << text;
    EXPECT_NE(text.find("indicators: stack 0 of 6, yard columns 0.00 0.00 0.00 (0 crates), stars 0 of 6"), std::string::npos) << text;
}

TEST(ArcadeScript, ReadsCommandsAndNamesTheLineOfAMistake) {
    std::string error;
    const auto script = ArcadeScript::Parse("# walk\nstick 0 1 0.5\n\nrelease 1 # rest\nslide\nfollow 2\ntap Close book  \n", error);
    ASSERT_TRUE(script) << error;
    ASSERT_EQ(script->commands.size(), 5u);
    EXPECT_EQ(script->commands[0].stick, (Engine::Vector2{0, 1}));
    EXPECT_EQ(script->commands[0].frames, 30);
    EXPECT_EQ(script->commands[1].stick, (Engine::Vector2{0, 0}));
    EXPECT_EQ(script->commands[2].kind, ArcadeScriptCommand::Kind::Slide);
    EXPECT_EQ(script->commands[3].kind, ArcadeScriptCommand::Kind::Follow);
    EXPECT_EQ(script->commands[3].frames, 120);
    EXPECT_EQ(script->commands[4].kind, ArcadeScriptCommand::Kind::Tap);
    EXPECT_EQ(script->commands[4].name, "Close book") << "the rest of the line, without its trailing blanks";
    EXPECT_EQ(script->frames(), 30 + 60 + ArcadeScript::kSlideFrames + 120 + ArcadeScript::kTapFrames);

    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {{"stick 0 1", "line 1: stick needs X Y SECONDS"},
                          {"release 1\nstick 2 0 1", "line 2: the stick's X and Y are -1..1"},
                          {"release -1", "line 1: SECONDS is above 0 and at most 3600"},
                          {"follow", "line 1: follow needs SECONDS"},
                          {"follow 0", "line 1: SECONDS is above 0 and at most 3600"},
                          {"tap   ", "line 1: tap needs the NAME of what to press"},
                          {"\n\njump 3", "line 3: unknown command \"jump\" (stick, release, slide, follow or tap)"},
                          {"slide now", "line 1: unexpected \"now\" after the command"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_FALSE(ArcadeScript::Parse(c.text, error));
        EXPECT_EQ(error, c.error);
    }
    EXPECT_TRUE(ArcadeScript::Parse(ArcadeScript::Default(), error)) << error;
}

// A crate flies into a slot of its own under the new parent and ends at the slot's pose; leaving
// for the next slot removes the old one; a throw onto a platform calls back once on landing and,
// with destroy-on-end, takes the crate and its slot away.
TEST(ArcadeCrate, EachFlightEndsInItsOwnSlotWhichGoesWhenTheCrateLeaves) {
    TestSupport::TempDir data;
    Engine::Runtime runtime(Engine::RuntimeSettings{.dataDir = data.path(), .seed = 1});
    ArcadeCrate* crate = nullptr;
    Engine::Transform* carrier = nullptr;
    Engine::Transform* platform = nullptr;
    {
        Engine::Runtime::BuildScope build(runtime);
        Engine::GameObject& go = runtime.CreateObject("Crate");
        go.AddComponent<Tessera::ScriptedAnimation::ScriptedAnimationPlayer>().SetEnabled(false);
        crate = &go.AddComponent<ArcadeCrate>();
        carrier = &runtime.CreateObject("Carrier").transform();
        carrier->SetPosition({4, 0, 0});
        platform = &runtime.CreateObject("Platform").transform();
        platform->SetPosition({-4, 0, 0});
    }
    const Engine::Handle<ArcadeCrate> handle = crate;
    crate->ThrowToPlayer(*carrier, {4, 2, 0}, Engine::Quaternion::identity());
    EXPECT_TRUE(crate->flying());
    Engine::Transform* firstSlot = crate->transform().parent();
    ASSERT_NE(firstSlot, nullptr);
    EXPECT_EQ(firstSlot->parent(), carrier);
    const Engine::Handle<Engine::GameObject> first = &firstSlot->gameObject();
    runtime.StepFrames(60);
    EXPECT_FALSE(crate->flying());
    EXPECT_LT(Engine::Vector3::Distance(crate->transform().position(), {4, 2, 0}), 1e-4f);
    carrier->SetPosition({6, 0, 0});
    EXPECT_LT(Engine::Vector3::Distance(crate->transform().position(), {6, 2, 0}), 1e-4f) << "it rides with the carrier";

    int landed = 0;
    crate->ThrowToPlatform(*platform, {-4, 1, 0}, Engine::Quaternion::identity(), true, [&landed] { ++landed; });
    const Engine::Handle<Engine::GameObject> second = &crate->transform().parent()->gameObject();
    runtime.StepFrames(1);
    EXPECT_FALSE(first) << "the slot it left is gone";
    EXPECT_TRUE(handle);
    runtime.StepFrames(60);
    EXPECT_EQ(landed, 1);
    EXPECT_FALSE(handle) << "destroyed on landing";
    EXPECT_FALSE(second) << "with its slot";
}

// A yard hands out crates newest first and answers an empty yard with nothing, not an error.
TEST(CrateYard, TakesTheNewestCrateAndNothingFromAnEmptyYard) {
    TestSupport::TempDir data;
    Engine::Runtime runtime(Engine::RuntimeSettings{.dataDir = data.path(), .seed = 1});
    CrateYard* yard = nullptr;
    std::vector<ArcadeCrate*> crates;
    {
        Engine::Runtime::BuildScope build(runtime);
        yard = &runtime.CreateObject("Yard").AddComponent<CrateYard>();
        yard->maxWidth = 1;
        yard->maxLength = 2;
        for (int i = 0; i < 2; ++i) {
            Engine::GameObject& go = runtime.CreateObject("Crate " + std::to_string(i));
            go.AddComponent<Tessera::ScriptedAnimation::ScriptedAnimationPlayer>();
            crates.push_back(&go.AddComponent<ArcadeCrate>());
        }
    }
    yard->StoreSilently(*crates[0]);
    yard->Store(*crates[1]);
    EXPECT_EQ(yard->Take(), crates[1]);
    EXPECT_EQ(yard->Take(), crates[0]);
    EXPECT_EQ(yard->Take(), nullptr);
    EXPECT_EQ(yard->ItemsCount(), 0);
}

} // namespace
