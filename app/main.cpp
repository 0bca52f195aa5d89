// The skirmish executable: command line and the choice of what to run.
#include <CLI/CLI.hpp>
#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>

#include "Engine/Core/Runtime.h"
#include "Engine/Serialization/NrbfDump.h"
#include "Engine/Storage/DataFolder.h"
#include "GAME/Scenes/DemoArcade.h"
#include "GAME/Scenes/DemoBattle.h"
#include "GAME/Scenes/DemoBlast.h"
#include "GAME/Scenes/DemoKnife.h"
#include "GAME/Scenes/DemoPins.h"
#include "GAME/Scenes/DemoRails.h"
#include "GAME/Scenes/DemoWave.h"
#include "GAME/Scenes/EngineDemo.h"
#include "GAME/Scenes/LevelCatalog.h"
#include "GAME/Scenes/MovePinBoards.h"
#include "GAME/Scenes/Scenes.h"
#include "GAME/Scripts/Levels/LevelManager.h"
#include "AutoplayCommands.h"
#include "ButtonReport.h"
#include "MediaCommands.h"
#include "SavesCommands.h"

namespace {

// A whole number from `lo` to `hi`. The message names what is wrong with the value, after the
// option's name: "--frames: not a number: abc", "--frames: -5 is not between 0 and 100000000".
CLI::Validator Number(long long lo, long long hi) {
    // CLI11 takes an empty string from the function as acceptance and other text as the error. The
    // second argument is the validator's description, which CLI11 appends to the option's type
    // name after a colon; OptionLine splits it off again to print the range.
    return CLI::Validator(
        [lo, hi](std::string& text) -> std::string {
            // from_chars leaves the value untouched when it fails, so after a failure this 0 says
            // nothing about the input and the error code has to be looked at as well.
            long long value = 0;
            const char* end = text.data() + text.size();
            // `stop` is where the number ended. Comparing it with `end` rejects trailing
            // characters: "12abc" parses as 12 but stops at the "a".
            auto [stop, error] = std::from_chars(text.data(), end, value);
            // A number too large for long long is still a number, so that error is let through
            // here and gets the range message below.
            if (text.empty() || (error != std::errc() && error != std::errc::result_out_of_range) || stop != end)
                return "not a number: " + text;
            // With Number(1, 5000), "99999999999999999999" leaves `value` at 0 and is caught by
            // the error code, while "6000" is caught by the comparison with `hi`.
            if (error == std::errc::result_out_of_range || value < lo || value > hi)
                return text + " is not between " + std::to_string(lo) + " and " + std::to_string(hi);
            return {};
        },
        std::to_string(lo) + " to " + std::to_string(hi));
}

// One option of the help: its name, its value ("N", or "FILE" for a text) and what it does.
std::string OptionLine(const CLI::Option& option) {
    // Without arguments get_name gives the first long name, so an option declared as "-h,--help"
    // is listed as "--help". A positional gives its bare name.
    std::string name = option.get_name();
    // Flags expect no items and go to the short form at the end, as do positionals, whose name
    // already stands for the value.
    if (option.get_items_expected_min() > 0 && !option.get_positional()) {
        const std::string type = option.get_type_name();
        // The type name reads like "INT:1 to 5000". Without a colon `range` is npos, and the
        // substr below then takes the whole name as the kind.
        const std::size_t range = type.find(':');
        const std::string kind = type.substr(0, range);
        // The search for "INT" also matches "UINT", the type of --seed. Names set with type_name,
        // such as FILE or DIR, are printed as they are.
        name += kind.find("INT") != std::string::npos ? " N" : " " + (kind == "TEXT" ? std::string("VALUE") : kind);
        std::string text = "      " + name;
        // Descriptions start at column 30, or two spaces after a longer name. "      --per-side N"
        // has 18 characters and is padded with 12 spaces.
        text.resize(std::max<std::size_t>(text.size() + 2, 30), ' ');
        text += option.get_description();
        if (range != std::string::npos) text += " (" + type.substr(range + 1) + ")";
        return text + "\n";
    }
    std::string text = "      " + name;
    text.resize(std::max<std::size_t>(text.size() + 2, 30), ' ');
    return text + option.get_description() + "\n";
}

// Every command under `command` (its path from "skirmish"), each with what it does and its options.
void DescribeCommands(CLI::App& command, const std::string& path, std::string& text) {
    // The filter is needed although it accepts everything: without one, get_subcommands returns
    // just the commands that were parsed, not those that were declared.
    const auto commands = command.get_subcommands([](CLI::App*) { return true; });
    // Only a command without subcommands gets an entry of its own. A group such as "demo" merely
    // adds its name to the path of the commands below it.
    if (commands.empty()) {
        text += "  " + path + "\n      " + command.get_description() + "\n";
        // Subcommands inherit the help flag from their parent, so it is left out here; FullHelp
        // lists it once among the common options.
        for (const CLI::Option* option : command.get_options())
            if (option->get_name() != "--help" && !option->get_name().empty()) text += OptionLine(*option);
    }
    for (CLI::App* sub : commands) DescribeCommands(*sub, path + " " + sub->get_name(), text);
}

// The usage of the program and of every command, with its options, on one page.
std::string FullHelp(CLI::App& app) {
    std::string text = app.get_description() + "\n\nUsage: skirmish [COMMAND] [OPTIONS]\n\nOptions, also after any command:\n";
    for (const CLI::Option* option : app.get_options())
        if (!option->get_name().empty()) text += OptionLine(*option);
    text += "\nCommands (none: play the campaign):\n";
    // The root has subcommands, so this call prints no entry for the program itself and its
    // options are not listed a second time.
    DescribeCommands(app, "skirmish", text);
    return text;
}

// The settings shared by the commands. Parsing fills them in, main and the demo functions then
// adjust them to the chosen command, and Play reads the result to pick between screenshot, window
// and headless run. The demo functions take a copy, so their changes stay with them.
struct Options {
    // -1 means the option was not given. The validator starts at 0, so a user cannot enter the
    // marker, and an explicit 0 stays distinct from it.
    int frames = -1;
    uint32_t seed = 0;
    // Empty means not given: Play then leaves the choice to ResolveDataFolder, while the demos on
    // fresh data make a temporary folder.
    std::string dataDir;
    std::string screenshot;
    // Set only by the flag. Play may also try a window without it, when neither a frame count nor
    // untilQuit is set.
    bool window = false;
    bool frameTimes = false; // the window's frame rate and costs on closing
    bool untilQuit = false; // headless without --frames: run until the scene asks to quit
    bool showButtons = false;
    int firstScene = 0;     // the build index loaded first
};

// Runs the scenes `registerScenes` provides from build index 0: as a screenshot, in a window, or
// headless for a number of frames.
int Play(const Options& options, const std::function<void(Engine::Runtime&)>& registerScenes) {
    // The order matters: scenes are registered before LoadScene can find one by its index, and the
    // button report is added before it too, so that the first scene is already covered.
    Engine::RuntimeSettings settings;
    // An empty string has to become nullopt, or it would be passed on as a folder the user had
    // named.
    settings.dataDir = Engine::ResolveDataFolder(
        options.dataDir.empty() ? std::nullopt : std::optional<std::filesystem::path>(options.dataDir));
    settings.seed = options.seed;
    Engine::Runtime runtime(settings);
    registerScenes(runtime);
    if (options.showButtons) ButtonReport::AddTo(runtime);
    runtime.LoadScene(options.firstScene);
    // A screenshot is checked first, so it wins over --window and over untilQuit.
    if (!options.screenshot.empty()) return RunScreenshot(runtime, options.screenshot, options.frames < 0 ? 1 : options.frames);
    // A window is used when asked for, or when nothing limits the run. "skirmish" alone comes
    // here, while "skirmish --frames 100" goes on headless.
    if (options.window || (options.frames < 0 && !options.untilQuit)) {
        int exitCode = 0;
        // The exit code counts only when RunWindow returns true. On false the run carries on
        // headless; with neither a frame count nor untilQuit that means the single frame at the
        // end.
        if (RunWindow(runtime, options.frames, options.window, exitCode, options.frameTimes)) return exitCode;
    }
    // The limit is 60 * 60 * 60 = 216000 steps, an hour at 60 frames per second. Quitting is
    // checked before each step, and reaching the limit returns 0 just as quitting does.
    if (options.frames < 0 && options.untilQuit) {
        // An hour of game time at most, so a scene that never ends cannot hang the command.
        for (int frame = 0; frame < 60 * 60 * 60 && !runtime.quitRequested(); ++frame) runtime.StepFrames(1);
        return 0;
    }
    // A given frame count takes precedence over untilQuit: "demo battle --frames 100" stops after
    // 100 frames even if the battle is still going on.
    runtime.StepFrames(options.frames < 0 ? 1 : options.frames);
    return 0;
}

// Plays on a fresh data folder of its own, removed afterwards, unless --data-dir names one.
int PlayOnFreshData(Options options, const char* tag, const std::function<void(Engine::Runtime&)>& registerScenes) {
    // Stays empty when the user named a folder. The cleanup below relies on that, so that a folder
    // of the user's is not deleted.
    std::filesystem::path fresh;
    if (options.dataDir.empty()) {
        std::error_code error;
        // The process id keeps demos that run at the same time in separate folders.
        fresh = std::filesystem::temp_directory_path(error) / ("skirmish-" + std::string(tag) + "-" + std::to_string(::getpid()));
        // Ids are reused, so a folder left by an earlier process could have the same name.
        // Removing it first makes the data really fresh.
        std::filesystem::remove_all(fresh, error);
        options.dataDir = fresh.string();
    }
    // The runtime lives inside Play and is destroyed before it returns, so the folder is removed
    // only when the runtime is gone.
    const int result = Play(options, registerScenes);
    if (!fresh.empty()) {
        std::error_code error;
        std::filesystem::remove_all(fresh, error);
    }
    return result;
}

int DemoWave(Options options, GAME::Scenes::DemoWaveDef wave) {
    const auto& levels = GAME::Scenes::GameLevels();
    // A level that is not above 0 was not given, and level 1 stands in for it in this check.
    // `wave` itself is passed on unchanged.
    const int level = wave.level > 0 ? wave.level : 1;
    const auto waves = GAME::Levels::LevelManager::CampaignLevel(levels, level).WaveDefinitions.size();
    // The option's validator only knows a fixed upper bound; how many waves a level has comes from
    // the game's data. Testing for above 0 first skips a wave that was not given and makes the
    // cast to unsigned valid.
    if (wave.wave > 0 && static_cast<std::size_t>(wave.wave) > waves) {
        std::fprintf(stderr, "skirmish: level %d has %zu waves\n", level, waves);
        return 2;
    }
    // Ends a headless run when the scene asks to quit. With --window, Play takes the window branch
    // before it looks at this.
    options.untilQuit = true;
    options.firstScene = GAME::Scenes::kBattleScene;
    return PlayOnFreshData(options, "demo-wave", [&wave](Engine::Runtime& runtime) { GAME::Scenes::RegisterDemoWave(runtime, wave); });
}

// In the window the player taps the pins; headless (and for a screenshot) the board's scripted
// order plays.
int DemoPins(Options options, GAME::Scenes::DemoPinsDef pins) {
    const auto boards = GAME::Scenes::GamePinBoards().boards.size();
    // As with the waves, the real number of boards is known only from the data, so it is checked
    // here, with exit code 2 as for a bad option.
    if (pins.board > 0 && static_cast<std::size_t>(pins.board) > boards) {
        std::fprintf(stderr, "skirmish: there are %zu boards\n", boards);
        return 2;
    }
    if (pins.blunder > 0) {
        // The index cannot fall below 0: --blunder needs --board, whose validator starts at 1, and
        // the check above has bounded it from above.
        const auto blunders = GAME::Scenes::GamePinBoards().boards[static_cast<std::size_t>(pins.board - 1)].blunders.size();
        if (static_cast<std::size_t>(pins.blunder) > blunders) {
            std::fprintf(stderr, "skirmish: board %d has %zu losing orders\n", pins.board, blunders);
            return 2;
        }
        // Done after the check, so the comparison uses the number as typed: order 2 of a board
        // becomes index 1.
        pins.blunder -= 1; // the demo counts them from 0
    }
    pins.scripted = !options.window;
    options.untilQuit = true;
    options.firstScene = GAME::Scenes::kBattleScene;
    return PlayOnFreshData(options, "demo-pins", [&pins](Engine::Runtime& runtime) { GAME::Scenes::RegisterDemoPins(runtime, pins); });
}

// Runs `play` on the data folder the options name, or on a fresh one of its own that is
// removed afterwards, so a demo leaves the player's saves alone unless asked.
int WithDataFolder(Options& options, const char* name, const std::function<int()>& play) {
    // Differs from PlayOnFreshData in taking the options by reference. `play` reads the caller's
    // object, so the folder set here reaches it only because no copy is made.
    std::filesystem::path fresh;
    if (options.dataDir.empty()) {
        std::error_code error;
        fresh = std::filesystem::temp_directory_path(error) / (std::string(name) + "-" + std::to_string(::getpid()));
        std::filesystem::remove_all(fresh, error);
        options.dataDir = fresh.string();
    }
    const int result = play();
    if (!fresh.empty()) {
        std::error_code error;
        std::filesystem::remove_all(fresh, error);
    }
    return result;
}

// The arcade demo: headless it plays the script (the built-in walk unless --script names one)
// and quits; in a window it plays until closed, steered with a mouse drag (or the script).
int DemoArcade(Options options, const std::string& scriptFile) {
    GAME::Scenes::DemoArcadeDef arcade;
    std::string text(GAME::Scenes::ArcadeScript::Default());
    if (!scriptFile.empty()) {
        std::ifstream in(scriptFile, std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "skirmish: cannot read the script %s\n", scriptFile.c_str());
            return 2;
        }
        std::ostringstream content;
        content << in.rdbuf();
        text = content.str();
    }
    std::string error;
    // Parsed even when a window will drop the script below, so both cases share one path. On
    // failure `error` holds the reason.
    auto script = GAME::Scenes::ArcadeScript::Parse(text, error);
    if (!script) {
        std::fprintf(stderr, "skirmish: the script %s is broken: %s\n", scriptFile.c_str(), error.c_str());
        return 2;
    }
    if (options.window) {
        arcade.quitAfterScript = -1.0f;
        // Only the built-in walk is dropped. A script named with --script also plays in the
        // window.
        if (scriptFile.empty()) script.reset(); // the player walks
    }
    arcade.script = std::move(script);
    options.untilQuit = !options.window;
    // Both lambdas capture by reference, which holds because they are called before this function
    // returns. The inner Play sees the folder WithDataFolder has put into `options`.
    return WithDataFolder(options, "skirmish-demo-arcade", [&] {
        return Play(options, [&arcade](Engine::Runtime& runtime) { GAME::Scenes::RegisterDemoArcade(runtime, arcade); });
    });
}

} // namespace

// Declares the commands with the variables their options write to, parses, and hands over to the
// first command found parsed. Those variables must live in this function until then, since CLI11
// stores references to them. Exit code 2 stands for a bad command line, 1 for broken game data.
int main(int argc, char** argv) {
    CLI::App app{"Skirmish: lead a small army through a campaign of battles.", "skirmish"};
    app.set_version_flag("--version", "skirmish " SKIRMISH_VERSION, "Print the version and exit");
    app.set_help_flag("-h,--help", "Print this page: every command and its options");
    app.fallthrough(); // the options below may also follow a subcommand
    Options options;
    app.add_option("--frames", options.frames, "Run this many frames, then exit (headless unless --window)")
        ->check(Number(0, 100000000));
    app.add_option("--screenshot", options.screenshot, "Render the frame (after --frames, default 1) headless into this PNG file, then exit")
        ->type_name("FILE");
    app.add_flag("--window", options.window, "Play in a window, also with --frames; fail without a display");
    app.add_flag("--frame-times", options.frameTimes, "In a window: on closing, print the frame rate and what a frame cost");
    // The upper bound is 2^32 - 1, the largest value the 32-bit seed can hold.
    app.add_option("--seed", options.seed, "Seed of the random generator")->check(Number(0, 4294967295LL));
    app.add_option("--data-dir", options.dataDir, "Folder for saves and settings")->type_name("DIR");
    app.add_flag("--show-buttons", options.showButtons,
                 "Print each scene that loads and each button a tap reaches, with its rectangle in window pixels (for scripts)");

    // Exactly one subcommand is required, so "skirmish demo" alone is a parse error rather than a
    // run of the campaign.
    CLI::App* demo = app.add_subcommand("demo", "Show a part of the game on its own")->require_subcommand(1);
    CLI::App* demoEngine = demo->add_subcommand("engine", "The engine at work: agents, coins on pins, a button with a sound, a slider, texts");
    CLI::App* demoBattle = demo->add_subcommand("battle", "Two armies fight to the end (headless unless --window)");
    GAME::Scenes::DemoBattleDef battle;
    demoBattle->add_option("--per-side", battle.perSide, "Units on each side")->check(Number(1, 5000));
    CLI::App* demoRails = demo->add_subcommand(
        "rails", "Vehicles drive a town of one-way streets to random destinations (headless: a status line per 10 s)");
    GAME::Scenes::DemoRailsDef rails;
    demoRails->add_option("--vehicles", rails.vehicles, "Vehicles in the town; the town grows with them")->check(Number(1, 2000));

    CLI::App* demoWave = demo->add_subcommand(
        "wave", "One visit of the battle scene played through its buttons: shop, fight, the pop-up's button");
    GAME::Scenes::DemoWaveDef wave;
    // Kept so that --wave can refer to it: a wave number without a level is refused while parsing.
    CLI::Option* levelOption =
        demoWave->add_option("--level", wave.level, "Player level to play (from 1; default: level 1, or the data folder's)")
            ->check(Number(1, 1000000));
    demoWave->add_option("--wave", wave.wave, "Wave of that level (from 1; default: wave 1, or the data folder's)")
        ->check(Number(1, 1000))
        ->needs(levelOption);
    CLI::App* demoKnife = demo->add_subcommand("knife", "The knife wheel: tap or Space throws (headless, the demo throws)");
    GAME::Scenes::DemoKnifeDef knife;
    demoKnife->add_option("--throws", knife.throws, "Throws the demo makes, then it quits (headless default 10)")
        ->check(Number(1, 100000));
    CLI::App* demoBlast = demo->add_subcommand("blast", "The blast line: Space steps it (headless, the demo steps)");
    GAME::Scenes::DemoBlastDef blast;
    demoBlast->add_option("--steps", blast.steps, "Steps the demo makes, then it quits (headless default 10)")
        ->check(Number(1, 100000));

    CLI::App* demoPins = demo->add_subcommand(
        "pins", "The coin puzzle: a board played by its scripted order (with the mouse under --window); prints the coins in the cup and the payout");
    GAME::Scenes::DemoPinsDef pins;
    demoPins->add_option("--board", pins.board, "Board to play (from 1; default: drawn at random, as a visit does)")
        ->check(Number(1, 1000));
    // Looked up by name, so it has to come after --board is added; CLI11 throws for an option it
    // does not know.
    CLI::Option* boardOption = demoPins->get_option("--board");
    demoPins->add_option("--blunder", pins.blunder, "Play the board's losing order of that number (from 1) instead of its solution")
        ->check(Number(1, 100))
        ->needs(boardOption);

    CLI::App* demoArcade = demo->add_subcommand(
        "arcade", "Walk a world of two factions and an idle-arcade workshop: pads, crates, a compass, treasures, missions (headless: a scripted walk)");
    std::string arcadeScript;
    demoArcade->add_option("--script", arcadeScript, "Joystick script to play (default: the built-in walk headless, none in a window)")
        ->check(CLI::ExistingFile);

    CLI::App* autoplay = app.add_subcommand(
        "autoplay", "A bot plays the campaign through the buttons a player uses; a line per wave, level and menu visit, and a summary");
    AutoplayOptions autoplayOptions;
    autoplay->add_option("--levels", autoplayOptions.levels, "Levels to win before it stops (default: the whole campaign)")
        ->check(Number(1, 100000));
    autoplay->add_option("--tries", autoplayOptions.tries, "Losses of one level in a row before it gives up (default 3)")
        ->check(Number(1, 1000));
    autoplay->add_option("--speed", autoplayOptions.speed, "fast: as fast as it steps, headless; real: at real time (the window's pace)")
        ->check(CLI::IsMember({"fast", "real"}).description(""))
        ->type_name("fast|real");

    CLI::App* simulate = app.add_subcommand(
        "simulate", "Seeded campaigns of the bot in parallel, each in a data folder of its own: win rate, game time and battle coins per level and wave");
    SimulateOptions simulateOptions;
    simulate->add_option("--campaigns", simulateOptions.campaigns, "Campaigns to play (campaign i plays --seed + i)")
        ->required()
        ->check(Number(1, 1000000));
    simulate->add_option("--threads", simulateOptions.threads, "Campaigns played at once (default: one per core)")->check(Number(1, 1024));
    simulate->add_option("--levels", simulateOptions.levels, "Levels each campaign plays (default: the whole campaign)")
        ->check(Number(1, 100000));
    simulate->add_option("--tries", simulateOptions.tries, "Losses of one level in a row before a campaign gives up (default 3)")
        ->check(Number(1, 1000));
    simulate->add_option("--csv", simulateOptions.csv, "Write the figures to this CSV file")->type_name("FILE");
    simulate->add_option("--chart", simulateOptions.chart, "Draw the win rate per wave into this PNG file")->type_name("FILE");

    CLI::App* saves = app.add_subcommand("saves", "Look into or reset what the game keeps in the data folder")->require_subcommand(1);
    CLI::App* show = saves->add_subcommand("show", "Print the settings and progress, the army file and the framework's files as JSON");
    CLI::App* reset = saves->add_subcommand("reset", "Delete the settings and progress, the army file and the framework's files");
    bool resetConfirmed = false;
    reset->add_flag("--yes", resetConfirmed, "Really delete them (without it, only say what would go)");
    CLI::App* dump = saves->add_subcommand("dump", "Print a save file (an [MS-NRBF] stream) as JSON");
    std::string dumpFile;
    dump->add_option("FILE", dumpFile, "The save file")->required();

    // CLI11 reports help and version as exceptions derived from ParseError, so their handlers must
    // come before the general one, which would otherwise treat them as errors.
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        // Every command with its options, on one page.
        std::cout << FullHelp(app);
        return 0;
    } catch (const CLI::CallForVersion& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        std::fprintf(stderr, "skirmish: %s\nskirmish: 'skirmish --help' lists the commands and their options\n", e.what());
        return 2;
    }
    // The save commands run before the game data is checked, so saves can be shown, dumped or
    // reset even when that data is broken.
    if (dump->parsed()) return Engine::Nrbf::DumpFile(dumpFile, std::cout, std::cerr);
    if (show->parsed() || reset->parsed()) {
        const std::filesystem::path dataDir = Engine::ResolveDataFolder(
            options.dataDir.empty() ? std::nullopt : std::optional<std::filesystem::path>(options.dataDir));
        // "saves" requires exactly one subcommand, so if it is not `show` here it is `reset`.
        return show->parsed() ? ShowSaves(dataDir, std::cout, std::cerr) : ResetSaves(dataDir, resetConfirmed, std::cout, std::cerr);
    }
    try {
        GAME::Scenes::CheckGameData();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "skirmish: the game's data is broken: %s\n", e.what());
        return 1;
    }
    // untilQuit stays false, so without --frames or --screenshot this demo tries to open a window
    // even without --window.
    if (demoEngine->parsed()) return Play(options, GAME::Scenes::RegisterEngineDemo);
    if (demoBattle->parsed()) {
        options.untilQuit = true;
        return Play(options, [&battle](Engine::Runtime& runtime) { GAME::Scenes::RegisterDemoBattle(runtime, battle); });
    }
    if (demoWave->parsed()) return DemoWave(options, wave);
    if (demoArcade->parsed()) return DemoArcade(options, arcadeScript);
    if (demoRails->parsed()) {
        // Headless it runs two minutes of game time and quits; in a window until closed.
        options.untilQuit = !options.window;
        if (options.window) rails.duration = 0.0f;
        return Play(options, [&rails](Engine::Runtime& runtime) { GAME::Scenes::RegisterDemoRails(runtime, rails); });
    }
    // Headless, the knife and blast demos play themselves; in a window, the player does unless told.
    if (demoKnife->parsed()) {
        // The validator starts at 1, so 0 means --throws was not given. Headless it becomes 10 and
        // the run lasts until the demo quits; in a window it stays 0 and untilQuit stays false.
        if (knife.throws == 0 && !options.window) knife.throws = 10;
        options.untilQuit = knife.throws > 0;
        return Play(options, [&knife](Engine::Runtime& runtime) { GAME::Scenes::RegisterDemoKnife(runtime, knife); });
    }
    if (demoBlast->parsed()) {
        // The same rule as for the knife: "demo blast" makes 10 steps, "demo blast --steps 3"
        // makes 3, and "demo blast --window" leaves the stepping to the player.
        if (blast.steps == 0 && !options.window) blast.steps = 10;
        options.untilQuit = blast.steps > 0;
        return Play(options, [&blast](Engine::Runtime& runtime) { GAME::Scenes::RegisterDemoBlast(runtime, blast); });
    }
    if (demoPins->parsed()) return DemoPins(options, pins);
    if (simulate->parsed()) {
        // --seed belongs to the whole program and is parsed into `options`, so it has to be
        // copied. Campaign i then plays this seed plus i.
        simulateOptions.seed = options.seed;
        return RunSimulate(simulateOptions);
    }
    if (autoplay->parsed()) {
        // The bot has its own options structure and does not go through Play here, so the shared
        // options it uses are copied over one by one.
        autoplayOptions.window = options.window;
        autoplayOptions.seed = options.seed;
        autoplayOptions.dataDir = options.dataDir;
        return RunAutoplay(autoplayOptions);
    }
    // Reached when no command was given: the campaign, in a window unless --frames or --screenshot
    // says otherwise.
    return Play(options, GAME::Scenes::RegisterScenes);
}
