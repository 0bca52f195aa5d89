// The bot's commands.
#include "AutoplayCommands.h"

#include <chrono>
#include <cstdio>
#include <optional>

#include "Engine/Core/Runtime.h"
#include "Engine/Debug/Log.h"
#include "Engine/Storage/DataFolder.h"
#include "GAME/Scenes/Autoplay.h"
#include "GAME/Scenes/CampaignRun.h"
#include "GAME/Scenes/LevelCatalog.h"
#include "GAME/Scenes/Scenes.h"
#include "MediaCommands.h"

namespace {

// The game's own diagnostic lines (prices, missing files) would bury the progress; warnings and
// errors still go to stderr.
Engine::Debug::LogSink QuietLog() {
    return [](Engine::LogLevel level, std::string_view text) {
        if (level == Engine::LogLevel::Info) return;
        std::fprintf(stderr, "%s%.*s\n", level == Engine::LogLevel::Error ? "error: " : "warning: ", static_cast<int>(text.size()),
                     text.data());
    };
}

void PrintLine(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

void PrintSpeed(double gameSeconds, double wallSeconds) {
    std::printf("played %.1f s of game time in %.2f s", gameSeconds, wallSeconds);
    if (wallSeconds > 0.0) std::printf(" (%.0fx real time)", gameSeconds / wallSeconds);
    std::printf("\n");
}

} // namespace

int RunAutoplay(const AutoplayOptions& options) {
    if (options.window && options.speed == "fast") {
        std::fprintf(stderr, "skirmish: the window plays in real time; --speed fast plays headless\n");
        return 2;
    }
    const Engine::Debug::LogSink previous = Engine::Debug::SetSink(QuietLog());
    GAME::Scenes::AutoplayDef bot;
    bot.levels = options.levels > 0 ? options.levels : static_cast<int>(GAME::Scenes::GameLevels().size());
    bot.tries = options.tries;
    bot.onLine = PrintLine;
    const std::filesystem::path dataDir = Engine::ResolveDataFolder(
        options.dataDir.empty() ? std::nullopt : std::optional<std::filesystem::path>(options.dataDir));

    GAME::Scenes::CampaignRun run;
    if (options.window) {
        const auto began = std::chrono::steady_clock::now();
        Engine::Runtime runtime(Engine::RuntimeSettings{.dataDir = dataDir, .seed = options.seed});
        Engine::Handle<GAME::Scenes::Autoplay> player = &GAME::Scenes::AddAutoplay(runtime, bot);
        runtime.LoadScene(GAME::Scenes::kStartupScene);
        int exitCode = 0;
        (void)RunWindow(runtime, -1, true, exitCode);
        if (exitCode != 0) {
            Engine::Debug::SetSink(previous);
            return exitCode;
        }
        if (player) run.record = player->record();
        run.gameSeconds = runtime.time().time;
        run.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
        if (!player || !player->finished()) PrintLine("stopped: the window was closed");
    } else {
        run = GAME::Scenes::PlayCampaign(
            {.dataDir = dataDir, .seed = options.seed, .bot = bot, .realTime = options.speed == "real"});
        if (run.record.why == "out of game time") PrintLine(GAME::Scenes::DescribeSummary(run.record));
    }
    PrintSpeed(run.gameSeconds, run.wallSeconds);
    Engine::Debug::SetSink(previous);
    return run.record.end == GAME::Scenes::AutoplayRecord::End::Stuck ? 1 : 0;
}

int RunSimulate(const SimulateOptions&) { return 1; }
