// The skirmish executable: command line and the choice of what to run.
#include <CLI/CLI.hpp>
#include <unistd.h>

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
#include "GAME/Scenes/DemoWave.h"
#include "GAME/Scenes/LevelCatalog.h"
#include "GAME/Scenes/DemoRails.h"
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

// The wave demo on a fresh data folder of its own unless --data-dir names one.
int DemoWave(Options options, GAME::Scenes::DemoWaveDef wave) {
    const auto& levels = GAME::Scenes::GameLevels();
    const int level = wave.level > 0 ? wave.level : 1;
    const auto waves = GAME::Levels::LevelManager::CampaignLevel(levels, level).WaveDefinitions.size();
    if (wave.wave > 0 && static_cast<std::size_t>(wave.wave) > waves) {
        std::fprintf(stderr, "skirmish: level %d has %zu waves\n", level, waves);
        return 2;
    }
    std::filesystem::path fresh;
    if (options.dataDir.empty()) {
        std::error_code error;
        fresh = std::filesystem::temp_directory_path(error) / ("skirmish-demo-wave-" + std::to_string(::getpid()));
        std::filesystem::remove_all(fresh, error);
        options.dataDir = fresh.string();
    }
    options.untilQuit = true;
    options.firstScene = GAME::Scenes::kBattleScene;
    const int result = Play(options, [&wave](Engine::Runtime& runtime) { GAME::Scenes::RegisterDemoWave(runtime, wave); });
    if (!fresh.empty()) {
        std::error_code error;
        std::filesystem::remove_all(fresh, error);
    }
    return result;
}

// Runs `play` on the data folder the options name, or on a fresh one of its own that is
// removed afterwards, so a demo leaves the player's saves alone unless asked.
int WithDataFolder(Options& options, const char* name, const std::function<int()>& play) {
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
    auto script = GAME::Scenes::ArcadeScript::Parse(text, error);
    if (!script) {
        std::fprintf(stderr, "skirmish: the script %s is broken: %s\n", scriptFile.c_str(), error.c_str());
        return 2;
    }
    if (options.window) {
        arcade.quitAfterScript = -1.0f;
        if (scriptFile.empty()) script.reset(); // the player walks
    }
    arcade.script = std::move(script);
    options.untilQuit = !options.window;
    return WithDataFolder(options, "skirmish-demo-arcade", [&] {
        return Play(options, [&arcade](Engine::Runtime& runtime) { GAME::Scenes::RegisterDemoArcade(runtime, arcade); });
    });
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
    CLI::App* demoRails = demo->add_subcommand(
        "rails", "Vehicles drive a town of one-way streets to random destinations (headless: a status line per 10 s)");
    GAME::Scenes::DemoRailsDef rails;
    demoRails->add_option("--vehicles", rails.vehicles, "Vehicles in the town; the town grows with them")->check(CLI::Range(1, 2000));

    CLI::App* demoWave = demo->add_subcommand(
        "wave", "One visit of the battle scene played through its buttons: shop, fight, the pop-up's button");
    GAME::Scenes::DemoWaveDef wave;
    CLI::Option* levelOption =
        demoWave->add_option("--level", wave.level, "Player level to play (from 1; default: level 1, or the data folder's)")
            ->check(CLI::Range(1, 1000000));
    demoWave->add_option("--wave", wave.wave, "Wave of that level (from 1; default: wave 1, or the data folder's)")
        ->check(CLI::Range(1, 1000))
        ->needs(levelOption);

    CLI::App* demoArcade = demo->add_subcommand(
        "arcade", "Walk a world of two factions: mines, barracks, coins, a tutorial (headless: a scripted walk)");
    std::string arcadeScript;
    demoArcade->add_option("--script", arcadeScript, "Joystick script to play (default: the built-in walk headless, none in a window)")
        ->check(CLI::ExistingFile);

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
    if (demoArcade->parsed()) return DemoArcade(options, arcadeScript);
    if (demoRails->parsed()) {
        // Headless it runs two minutes of game time and quits; in a window until closed.
        options.untilQuit = !options.window;
        if (options.window) rails.duration = 0.0f;
        return Play(options, [&rails](Engine::Runtime& runtime) { GAME::Scenes::RegisterDemoRails(runtime, rails); });
    }
    return Play(options, GAME::Scenes::RegisterScenes);
}
