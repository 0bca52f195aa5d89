// The skirmish executable: command line and the choice of what to run.
#include <CLI/CLI.hpp>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <iostream>
#include <optional>
#include <string>

#include "Engine/Core/Runtime.h"
#include "Engine/Serialization/NrbfDump.h"
#include "Engine/Storage/DataFolder.h"
#include "GAME/Scenes/DemoBattle.h"
#include "GAME/Scenes/DemoPins.h"
#include "GAME/Scenes/DemoWave.h"
#include "GAME/Scenes/LevelCatalog.h"
#include "GAME/Scenes/MovePinBoards.h"
#include "GAME/Scenes/Scenes.h"
#include "GAME/Scripts/Levels/LevelManager.h"
#include "MediaCommands.h"
#include "EngineDemo.h"

namespace {

struct Options {
    int frames = -1;
    uint32_t seed = 0;
    std::string dataDir;
    std::string screenshot;
    bool window = false;
    bool untilQuit = false; // headless without --frames: run until the scene asks to quit
    int firstScene = 0;     // the build index loaded first
};

// Runs the scenes `registerScenes` provides from build index 0: as a screenshot, in a window, or
// headless for a number of frames.
int Play(const Options& options, const std::function<void(Engine::Runtime&)>& registerScenes) {
    Engine::RuntimeSettings settings;
    settings.dataDir = Engine::ResolveDataFolder(
        options.dataDir.empty() ? std::nullopt : std::optional<std::filesystem::path>(options.dataDir));
    settings.seed = options.seed;
    Engine::Runtime runtime(settings);
    registerScenes(runtime);
    runtime.LoadScene(options.firstScene);
    if (!options.screenshot.empty()) return RunScreenshot(runtime, options.screenshot, options.frames < 0 ? 1 : options.frames);
    if (options.window || (options.frames < 0 && !options.untilQuit)) {
        int exitCode = 0;
        if (RunWindow(runtime, options.frames, options.window, exitCode)) return exitCode;
    }
    if (options.frames < 0 && options.untilQuit) {
        // An hour of game time at most, so a scene that never ends cannot hang the command.
        for (int frame = 0; frame < 60 * 60 * 60 && !runtime.quitRequested(); ++frame) runtime.StepFrames(1);
        return 0;
    }
    runtime.StepFrames(options.frames < 0 ? 1 : options.frames);
    return 0;
}

// Plays on a fresh data folder of its own, removed afterwards, unless --data-dir names one.
int PlayOnFreshData(Options options, const char* tag, const std::function<void(Engine::Runtime&)>& registerScenes) {
    std::filesystem::path fresh;
    if (options.dataDir.empty()) {
        std::error_code error;
        fresh = std::filesystem::temp_directory_path(error) / ("skirmish-" + std::string(tag) + "-" + std::to_string(::getpid()));
        std::filesystem::remove_all(fresh, error);
        options.dataDir = fresh.string();
    }
    const int result = Play(options, registerScenes);
    if (!fresh.empty()) {
        std::error_code error;
        std::filesystem::remove_all(fresh, error);
    }
    return result;
}

int DemoWave(Options options, GAME::Scenes::DemoWaveDef wave) {
    const auto& levels = GAME::Scenes::GameLevels();
    const int level = wave.level > 0 ? wave.level : 1;
    const auto waves = GAME::Levels::LevelManager::CampaignLevel(levels, level).WaveDefinitions.size();
    if (wave.wave > 0 && static_cast<std::size_t>(wave.wave) > waves) {
        std::fprintf(stderr, "skirmish: level %d has %zu waves\n", level, waves);
        return 2;
    }
    options.untilQuit = true;
    options.firstScene = GAME::Scenes::kBattleScene;
    return PlayOnFreshData(options, "demo-wave", [&wave](Engine::Runtime& runtime) { GAME::Scenes::RegisterDemoWave(runtime, wave); });
}

// In the window the player taps the pins; headless (and for a screenshot) the board's scripted
// order plays.
int DemoPins(Options options, GAME::Scenes::DemoPinsDef pins) {
    const auto boards = GAME::Scenes::GamePinBoards().boards.size();
    if (pins.board > 0 && static_cast<std::size_t>(pins.board) > boards) {
        std::fprintf(stderr, "skirmish: there are %zu boards\n", boards);
        return 2;
    }
    if (pins.blunder > 0) {
        const auto blunders = GAME::Scenes::GamePinBoards().boards[static_cast<std::size_t>(pins.board - 1)].blunders.size();
        if (static_cast<std::size_t>(pins.blunder) > blunders) {
            std::fprintf(stderr, "skirmish: board %d has %zu losing orders\n", pins.board, blunders);
            return 2;
        }
        pins.blunder -= 1; // the demo counts them from 0
    }
    pins.scripted = !options.window;
    options.untilQuit = true;
    options.firstScene = GAME::Scenes::kBattleScene;
    return PlayOnFreshData(options, "demo-pins", [&pins](Engine::Runtime& runtime) { GAME::Scenes::RegisterDemoPins(runtime, pins); });
}

} // namespace

int main(int argc, char** argv) {
    CLI::App app{"Skirmish: lead a small army through a campaign of battles.", "skirmish"};
    app.set_version_flag("--version", "skirmish " SKIRMISH_VERSION);
    app.fallthrough(); // the options below may also follow a subcommand
    Options options;
    app.add_option("--frames", options.frames, "Run this many frames, then exit (headless unless --window)")
        ->check(CLI::Range(0, 100000000));
    app.add_option("--screenshot", options.screenshot, "Render the frame (after --frames, default 1) headless into this PNG file, then exit");
    app.add_flag("--window", options.window, "Play in a window, also with --frames; fail without a display");
    app.add_option("--seed", options.seed, "Seed of the random generator");
    app.add_option("--data-dir", options.dataDir, "Folder for saves and settings");

    CLI::App* demo = app.add_subcommand("demo", "Show a part of the game on its own")->require_subcommand(1);
    CLI::App* demoEngine = demo->add_subcommand("engine", "The engine at work: agents, coins on pins, a button with a sound, a slider, texts");
    CLI::App* demoBattle = demo->add_subcommand("battle", "Two armies fight to the end (headless unless --window)");
    GAME::Scenes::DemoBattleDef battle;
    demoBattle->add_option("--per-side", battle.perSide, "Units on each side")->check(CLI::Range(1, 5000));

    CLI::App* demoWave = demo->add_subcommand(
        "wave", "One visit of the battle scene played through its buttons: shop, fight, the pop-up's button");
    GAME::Scenes::DemoWaveDef wave;
    CLI::Option* levelOption =
        demoWave->add_option("--level", wave.level, "Player level to play (from 1; default: level 1, or the data folder's)")
            ->check(CLI::Range(1, 1000000));
    demoWave->add_option("--wave", wave.wave, "Wave of that level (from 1; default: wave 1, or the data folder's)")
        ->check(CLI::Range(1, 1000))
        ->needs(levelOption);

    CLI::App* demoPins = demo->add_subcommand(
        "pins", "The coin puzzle: a board played by its scripted order (with the mouse under --window); prints the coins in the cup and the payout");
    GAME::Scenes::DemoPinsDef pins;
    demoPins->add_option("--board", pins.board, "Board to play (from 1; default: drawn at random, as a visit does)")
        ->check(CLI::Range(1, 1000));
    CLI::Option* boardOption = demoPins->get_option("--board");
    demoPins->add_option("--blunder", pins.blunder, "Play the board's losing order of that number (from 1) instead of its solution")
        ->check(CLI::Range(1, 100))
        ->needs(boardOption);

    CLI::App* saves = app.add_subcommand("saves", "Look into save files")->require_subcommand(1);
    CLI::App* dump = saves->add_subcommand("dump", "Print a save file (an [MS-NRBF] stream) as JSON");
    std::string dumpFile;
    dump->add_option("FILE", dumpFile, "The save file")->required();

    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForVersion& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        std::fprintf(stderr, "skirmish: %s\n%s", e.what(), app.help().c_str());
        return 2;
    }
    if (dump->parsed()) return Engine::Nrbf::DumpFile(dumpFile, std::cout, std::cerr);
    try {
        GAME::Scenes::CheckGameData();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "skirmish: the game's data is broken: %s\n", e.what());
        return 1;
    }
    if (demoEngine->parsed()) return Play(options, RegisterEngineDemo);
    if (demoBattle->parsed()) {
        options.untilQuit = true;
        return Play(options, [&battle](Engine::Runtime& runtime) { GAME::Scenes::RegisterDemoBattle(runtime, battle); });
    }
    if (demoWave->parsed()) return DemoWave(options, wave);
    if (demoPins->parsed()) return DemoPins(options, pins);
    return Play(options, GAME::Scenes::RegisterScenes);
}
