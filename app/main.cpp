// The skirmish executable: command line and the choice of what to run.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <optional>
#include <string>

#include "Engine/Core/Runtime.h"
#include "Engine/Storage/DataFolder.h"
#include "MediaCommands.h"
#include "PreviewScene.h"

int main(int argc, char** argv) {
    CLI::App app{"Skirmish: lead a small army through a campaign of battles.", "skirmish"};
    app.set_version_flag("--version", "skirmish " SKIRMISH_VERSION);
    int frames = -1;
    uint32_t seed = 0;
    std::string dataDir;
    std::string screenshot;
    bool window = false;
    app.add_option("--frames", frames, "Run this many frames, then exit (headless unless --window)")->check(CLI::NonNegativeNumber);
    app.add_option("--screenshot", screenshot, "Render the frame (after --frames, default 1) headless into this PNG file, then exit");
    app.add_flag("--window", window, "Play in a window, also with --frames; fail without a display");
    app.add_option("--seed", seed, "Seed of the random generator");
    app.add_option("--data-dir", dataDir, "Folder for saves and settings");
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
    Engine::RuntimeSettings settings;
    settings.dataDir = Engine::ResolveDataFolder(dataDir.empty() ? std::nullopt : std::optional<std::filesystem::path>(dataDir));
    settings.seed = seed;
    Engine::Runtime runtime(settings);
    RegisterPreviewScene(runtime);
    runtime.LoadScene(0);
    if (!screenshot.empty()) return RunScreenshot(runtime, screenshot, frames < 0 ? 1 : frames);
    if (window || frames < 0) {
        int exitCode = 0;
        if (RunWindow(runtime, frames, window, exitCode)) return exitCode;
    }
    runtime.StepFrames(frames < 0 ? 1 : frames);
    return 0;
}
