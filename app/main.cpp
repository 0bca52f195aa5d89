// The skirmish executable: command line and the choice of what to run.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <iostream>
#include <optional>
#include <string>

#include "Engine/Core/Runtime.h"
#include "Engine/Serialization/NrbfDump.h"
#include "Engine/Storage/DataFolder.h"
#include "GAME/Scenes/Scenes.h"

int main(int argc, char** argv) {
    CLI::App app{"Skirmish: lead a small army through a campaign of battles.", "skirmish"};
    app.set_version_flag("--version", "skirmish " SKIRMISH_VERSION);
    int frames = -1;
    uint32_t seed = 0;
    std::string dataDir;
    app.add_option("--frames", frames, "Run headless for this many frames, then exit")->check(CLI::Range(0, 100000000));
    app.add_option("--seed", seed, "Seed of the random generator");
    app.add_option("--data-dir", dataDir, "Folder for saves and settings");
    // skirmish saves dump FILE: prints a save file as JSON.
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
    Engine::RuntimeSettings settings;
    settings.dataDir = Engine::ResolveDataFolder(dataDir.empty() ? std::nullopt : std::optional<std::filesystem::path>(dataDir));
    settings.seed = seed;
    Engine::Runtime runtime(settings);
    GAME::Scenes::RegisterScenes(runtime);
    runtime.LoadScene(GAME::Scenes::kStartupScene);
    runtime.StepFrames(frames < 0 ? 1 : frames);
    return 0;
}
