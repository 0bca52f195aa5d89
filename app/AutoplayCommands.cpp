// The bot's commands.
#include "AutoplayCommands.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <thread>
#include <optional>

#include "Engine/Core/Runtime.h"
#include "Engine/Debug/Log.h"
#include "Engine/Storage/DataFolder.h"
#include "GAME/Scenes/Autoplay.h"
#include "GAME/Scenes/BalanceChart.h"
#include "GAME/Scenes/BalanceSimulation.h"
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
        // A string_view need not end in a zero byte, so its length goes along as the precision of
        // %.*s, which must be an int.
        std::fprintf(stderr, "%s%.*s\n", level == Engine::LogLevel::Error ? "error: " : "warning: ", static_cast<int>(text.size()),
                     text.data());
    };
}

void PrintLine(const std::string& line) {
    std::printf("%s\n", line.c_str());
    // Into a pipe or file stdout is buffered in blocks; without the flush a reader would get the
    // progress lines late and in bursts.
    std::fflush(stdout);
}

// The ratio is left out when no wall time was measured, which avoids a division by zero. 600 s of
// game time in 2 s adds "(300x real time)".
void PrintSpeed(double gameSeconds, double wallSeconds) {
    std::printf("played %.1f s of game time in %.2f s", gameSeconds, wallSeconds);
    if (wallSeconds > 0.0) std::printf(" (%.0fx real time)", gameSeconds / wallSeconds);
    std::printf("\n");
}

} // namespace

int RunAutoplay(const AutoplayOptions& options) {
    // Refused before the log sink is swapped, so this return has nothing to restore.
    if (options.window && options.speed == "fast") {
        std::fprintf(stderr, "skirmish: the window plays in real time; --speed fast plays headless\n");
        return 2;
    }
    // The sink set here stays in force after this function unless it is put back, so both returns
    // below restore `previous`; a new return needs the same.
    const Engine::Debug::LogSink previous = Engine::Debug::SetSink(QuietLog());
    GAME::Scenes::AutoplayDef bot;
    bot.levels = options.levels > 0 ? options.levels : static_cast<int>(GAME::Scenes::GameLevels().size());
    bot.tries = options.tries;
    bot.onLine = PrintLine;
    // An empty option becomes nullopt rather than an empty path, which leaves the choice of folder
    // to ResolveDataFolder.
    const std::filesystem::path dataDir = Engine::ResolveDataFolder(
        options.dataDir.empty() ? std::nullopt : std::optional<std::filesystem::path>(options.dataDir));

    GAME::Scenes::CampaignRun run;
    if (options.window) {
        const auto began = std::chrono::steady_clock::now();
        Engine::Runtime runtime(Engine::RuntimeSettings{.dataDir = dataDir, .seed = options.seed});
        // The bot is added before the first scene loads, so it is there from the start. It is held
        // by handle because its object may be gone once the window loop returns; the handle then
        // tests false.
        Engine::Handle<GAME::Scenes::Autoplay> player = &GAME::Scenes::AddAutoplay(runtime, bot);
        runtime.LoadScene(GAME::Scenes::kStartupScene);
        int exitCode = 0;
        (void)RunWindow(runtime, -1, true, exitCode);
        if (exitCode != 0) {
            Engine::Debug::SetSink(previous);
            return exitCode;
        }
        // The record has to be copied out here: the runtime lives only to the end of this block.
        if (player) run.record = player->record();
        run.gameSeconds = runtime.time().time;
        run.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
        if (!player || !player->finished()) PrintLine("stopped: the window was closed");
    } else {
        // Only the exact text "real" turns real time on; an empty speed plays as fast as "fast"
        // does.
        run = GAME::Scenes::PlayCampaign(
            {.dataDir = dataDir, .seed = options.seed, .bot = bot, .realTime = options.speed == "real"});
        // The text is compared literally, so it must stay the same as the reason written into the
        // record, or this summary is no longer printed.
        if (run.record.why == "out of game time") PrintLine(GAME::Scenes::DescribeSummary(run.record));
    }
    PrintSpeed(run.gameSeconds, run.wallSeconds);
    Engine::Debug::SetSink(previous);
    // Closing the window early or giving up on a level still counts as success; only a record that
    // ends in Stuck gives 1.
    return run.record.end == GAME::Scenes::AutoplayRecord::End::Stuck ? 1 : 0;
}

int RunSimulate(const SimulateOptions& options) {
    using Clock = std::chrono::steady_clock;
    GAME::Scenes::SimulationDef def;
    def.campaigns = options.campaigns;
    // hardware_concurrency may return 0 when the number of cores is unknown, so at least one
    // thread is used.
    def.threads = options.threads > 0 ? options.threads : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    // A thread beyond the number of campaigns would have nothing to play: 4 campaigns on 16 cores
    // run on 4 threads.
    def.threads = std::min(def.threads, def.campaigns);
    def.seed = options.seed;
    def.bot.levels = options.levels > 0 ? options.levels : static_cast<int>(GAME::Scenes::GameLevels().size());
    def.bot.tries = options.tries;
    std::error_code error;
    // The process id keeps the folders of two simulations running at the same time apart.
    def.folder = std::filesystem::temp_directory_path(error) / ("skirmish-simulate-" + std::to_string(::getpid()));
    // The bar redraws itself on a terminal; elsewhere (a pipe, a log) it stays out of the way.
    const bool bar = ::isatty(STDERR_FILENO) == 1;
    const Clock::time_point began = Clock::now();
    // Both values are captured by copy, so the callback does not depend on this function's locals.
    def.progress = [bar, began](int done, int total) {
        if (!bar) return;
        constexpr int kWidth = 30;
        // Integer division rounds down: 50 of 120 campaigns fill 50 * 30 / 120 = 12 of the 30
        // cells. A total of 0 shows a full bar.
        const int filled = total > 0 ? done * kWidth / total : kWidth;
        const double seconds = std::chrono::duration<double>(Clock::now() - began).count();
        // The carriage return goes back to the start of the line, so each call overwrites the last
        // bar. The line feed comes only with the final campaign, and later output then starts on a
        // fresh line.
        std::fprintf(stderr, "\r[%s%s] %d/%d campaigns, %.1f s", std::string(static_cast<std::size_t>(filled), '#').c_str(),
                     std::string(static_cast<std::size_t>(kWidth - filled), '.').c_str(), done, total, seconds);
        if (done == total) std::fprintf(stderr, "\n");
        std::fflush(stderr);
    };
    std::printf("%d campaigns of %d levels on %d %s, seeds %u to %u\n", def.campaigns, def.bot.levels, def.threads,
                def.threads == 1 ? "thread" : "threads", def.seed,
                def.seed + static_cast<uint32_t>(def.campaigns - 1));
    // The heading goes to stdout and the bar to stderr; flushing here keeps the heading ahead of
    // the bar.
    std::fflush(stdout);
    const GAME::Scenes::BalanceTable table = GAME::Scenes::Simulate(def);
    const double wall = std::chrono::duration<double>(Clock::now() - began).count();
    // Runs after Simulate has returned, when the campaigns no longer need their folders. With the
    // error code passed in, a failed deletion does not throw and leaves the exit code alone.
    std::filesystem::remove_all(def.folder, error);

    std::printf("\n%s\n", GAME::Scenes::FormatBalanceTable(table).c_str());
    std::printf("played %.0f s of game time in %.1f s (%.0fx real time on %d %s", table.gameSeconds, wall,
                wall > 0 ? table.gameSeconds / wall : 0.0, def.threads, def.threads == 1 ? "thread" : "threads");
    if (table.wallSeconds > 0) std::printf(", %.0fx per thread", table.gameSeconds / table.wallSeconds);
    std::printf(")\n");
    int status = 0;
    if (table.stuck > 0) {
        std::printf("%d campaigns got stuck\n", table.stuck);
        status = 1;
    }
    // At most ten problems are printed; the exit code does not depend on them.
    int shown = 0;
    for (const auto& [text, count] : table.problems)
        if (shown++ < 10) std::fprintf(stderr, "logged %d times: %s\n", count, text.c_str());
    if (!options.csv.empty()) {
        std::ofstream csv(options.csv);
        GAME::Scenes::WriteBalanceCsv(table, csv);
        // Closing before the test writes out what is still buffered, so a full disk is noticed as
        // well as a file that could not be opened.
        csv.close();
        if (!csv) {
            std::fprintf(stderr, "skirmish: cannot write %s\n", options.csv.c_str());
            status = 1;
        } else {
            std::printf("wrote %s\n", options.csv.c_str());
        }
    }
    if (!options.chart.empty()) {
        // A returned value means failure and holds the reason. A CSV that failed earlier does not
        // prevent the chart, and its status of 1 is kept.
        if (auto failed = GAME::Scenes::SaveBalanceChart(table, options.chart)) {
            std::fprintf(stderr, "skirmish: cannot write the chart %s: %s\n", options.chart.c_str(), failed->c_str());
            status = 1;
        } else {
            std::printf("wrote %s\n", options.chart.c_str());
        }
    }
    return status;
}
