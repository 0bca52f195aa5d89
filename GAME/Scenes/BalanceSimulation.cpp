// The balance simulator.
#include "GAME/Scenes/BalanceSimulation.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <ostream>
#include <set>
#include <thread>

#include "Engine/Debug/Log.h"
#include "GAME/Scenes/CampaignRun.h"

namespace GAME::Scenes {
namespace {

// One campaign's outcome, written by the worker that plays it and read by the calling thread after
// the workers are joined. The problems map each logged text to how often it came up.
struct CampaignResult {
    CampaignRun run;
    std::map<std::string, int> problems;
};

std::string Fixed(double value, int decimals) {
    char text[48];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

// Aligns to the right. Text that is already as wide as its column comes back whole, so a long
// value shifts the rest of its line but loses no digits.
std::string Padded(const std::string& text, std::size_t width) {
    return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

std::string Percent(double rate) { return Fixed(rate * 100.0, 1) + "%"; }

} // namespace

void BalanceTable::Add(const AutoplayRecord& record) {
    ++campaigns;
    if (record.end == AutoplayRecord::End::Stuck) ++stuck;
    gameSeconds += record.gameTime;
    // Finds the level's row or inserts an empty one at its sorted place. An insertion may move the
    // other rows, so a returned reference holds only until the next call.
    auto level = [this](int number) -> LevelFigures& {
        auto it = std::find_if(levels.begin(), levels.end(), [number](const LevelFigures& l) { return l.level == number; });
        if (it != levels.end()) return *it;
        LevelFigures made;
        made.level = number;
        return *levels.insert(std::upper_bound(levels.begin(), levels.end(), made,
                                               [](const LevelFigures& a, const LevelFigures& b) { return a.level < b.level; }),
                              made);
    };
    for (const WaveVisit& visit : record.waves) {
        auto it = std::find_if(waves.begin(), waves.end(),
                               [&visit](const WaveFigures& w) { return w.level == visit.level && w.wave == visit.wave; });
        if (it == waves.end()) {
            WaveFigures made;
            made.level = visit.level;
            made.wave = visit.wave;
            // Inserting at the upper bound keeps the rows ordered by level and then wave, which
            // the chart relies on to group its bars.
            it = waves.insert(std::upper_bound(waves.begin(), waves.end(), made,
                                               [](const WaveFigures& a, const WaveFigures& b) {
                                                   return a.level != b.level ? a.level < b.level : a.wave < b.wave;
                                               }),
                              made);
        }
        it->waves = std::max(it->waves, visit.waves);
        ++it->visits;
        it->wins += visit.won ? 1 : 0;
        it->gameTime += visit.gameTime;
        it->fightTime += visit.fightTime;
        it->light += visit.lightEarned;
    }
    // The visits of each try: from the level's first wave to the win at its last, or to a loss.
    double tryTime = 0.0, tryLight = 0.0;
    for (const WaveVisit& visit : record.waves) {
        tryTime += visit.gameTime;
        tryLight += visit.lightEarned;
        // A loss ends a try at any wave, a win only at the last one. With three waves, the visits
        // won 1, lost 2, won 1, won 2, won 3 make two tries and one win. Visits after the last
        // such end, as when the bot gets stuck, count in the wave rows but in no try.
        const bool ends = !visit.won || visit.wave >= visit.waves;
        if (!ends) continue;
        LevelFigures& figures = level(visit.level);
        ++figures.tries;
        figures.wins += visit.won ? 1 : 0;
        figures.gameTime += tryTime;
        figures.light += tryLight;
        tryTime = tryLight = 0.0;
    }
    // Per campaign: which levels it tried, which it won on the first try and at all.
    std::set<int> tried;
    for (const LevelTry& attempt : record.levels) {
        LevelFigures& figures = level(attempt.level);
        // The insertion succeeds only for the first try of a level in this record, so a level lost
        // once and then won adds one campaign, one to wonAtAll and none to wonFirstTry.
        if (tried.insert(attempt.level).second) ++figures.campaigns;
        if (attempt.won) {
            ++figures.wonAtAll;
            if (attempt.attempt == 1) ++figures.wonFirstTry;
        }
    }
}

// The pointer refers to an element of the vector, so a later Add may invalidate it; null when no
// campaign visited that wave.
const WaveFigures* BalanceTable::Find(int level, int wave) const {
    for (const WaveFigures& figures : waves)
        if (figures.level == level && figures.wave == wave) return &figures;
    return nullptr;
}

const LevelFigures* BalanceTable::FindLevel(int level) const {
    for (const LevelFigures& figures : levels)
        if (figures.level == level) return &figures;
    return nullptr;
}

BalanceTable Simulate(const SimulationDef& def) {
    const int total = std::max(1, def.campaigns);
    // No more threads than campaigns: 8 threads for 3 campaigns become 3. Zero or negative input
    // becomes 1.
    const int threads = std::clamp(def.threads, 1, total);
    // Sized once and never resized, so the workers can fill different elements without a lock.
    std::vector<CampaignResult> results(static_cast<std::size_t>(total));
    std::atomic<int> next{0}, done{0};
    std::mutex mutex;
    std::condition_variable progressed;

    auto work = [&] {
        // This thread's log: the game's diagnostic lines are dropped, warnings and errors kept
        // for the campaign that logged them.
        std::map<std::string, int>* problems = nullptr;
        // The sink holds a reference to the pointer, so pointing it at another campaign's map
        // redirects the log without a new sink. While it is null, messages are dropped.
        const Engine::Debug::LogSink previous = Engine::Debug::SetSink([&problems](Engine::LogLevel level, std::string_view text) {
            if (level != Engine::LogLevel::Info && problems) ++(*problems)[std::string(text)];
        });
        // The atomic increment hands each index to exactly one worker; a thread that finishes
        // early simply takes the next campaign.
        for (int i = next++; i < total; i = next++) {
            CampaignResult& result = results[static_cast<std::size_t>(i)];
            problems = &result.problems;
            const std::filesystem::path folder = def.folder / ("campaign-" + std::to_string(i));
            std::error_code error;
            // Clears what an earlier run may have left, since old saves would change how the
            // campaign starts. The overload with an error code does not throw on a failed removal.
            std::filesystem::remove_all(folder, error);
            CampaignRunDef campaign;
            campaign.dataDir = folder;
            // Depends on the index and not on the thread, so the division of work does not change
            // what a campaign plays.
            campaign.seed = def.seed + static_cast<uint32_t>(i);
            campaign.bot = def.bot;
            campaign.bot.onLine = nullptr;
            try {
                result.run = PlayCampaign(campaign);
            } catch (const std::exception& e) {
                // An exception leaving a thread's function would end the whole program. Here it
                // becomes a problem of this campaign, which counts as stuck, and the worker goes
                // on.
                ++result.problems[std::string("the campaign failed: ") + e.what()];
                result.run.record.end = AutoplayRecord::End::Stuck;
            }
            std::filesystem::remove_all(folder, error);
            problems = nullptr;
            {
                // Although the counter is atomic, it is raised under the lock so that the change
                // cannot slip in between the waiting thread's test and its wait.
                std::lock_guard lock(mutex);
                ++done;
            }
            progressed.notify_one();
        }
        // The sink refers to a local variable of this function, so it must be replaced before the
        // function returns.
        Engine::Debug::SetSink(previous);
    };
    {
        // Leaving this block joins the threads, so the results are complete before they are summed
        // up below.
        std::vector<std::jthread> workers;
        for (int t = 0; t < threads; ++t) workers.emplace_back(work);
        std::unique_lock lock(mutex);
        while (done < total) {
            // The timeout lets the callback run about five times a second even while no campaign
            // finishes, with the same count repeated.
            progressed.wait_for(lock, std::chrono::milliseconds(200));
            if (def.progress) {
                const int now = done;
                // The callback runs without the lock, so a slow one does not hold up workers that
                // are finishing a campaign.
                lock.unlock();
                def.progress(now, total);
                lock.lock();
            }
        }
    }
    if (def.progress) def.progress(total, total);

    BalanceTable table;
    // Index order, not finishing order: sums of doubles can differ in their last digits with the
    // order of addition.
    for (const CampaignResult& result : results) {
        table.Add(result.run.record);
        // Adds up the campaigns' own times, so two that take 10 s side by side count as 20 s.
        table.wallSeconds += result.run.wallSeconds;
        for (const auto& [text, count] : result.problems) table.problems[text] += count;
    }
    return table;
}

// Each padding width equals the header's column title with the spaces before it, such as 10 for "
// win rate", so a title and its width must change together.
std::string FormatBalanceTable(const BalanceTable& table) {
    std::string text = "level  wave  visits  win rate  game time  fight time  battle coins\n";
    for (const WaveFigures& w : table.waves)
        text += Padded(std::to_string(w.level), 5) + Padded(std::to_string(w.wave) + "/" + std::to_string(w.waves), 6) +
                Padded(std::to_string(w.visits), 8) + Padded(Percent(w.winRate()), 10) + Padded(Fixed(w.Mean(w.gameTime), 1) + " s", 11) +
                Padded(Fixed(w.Mean(w.fightTime), 1) + " s", 12) + Padded(Fixed(w.Mean(w.light), 1), 14) + "\n";
    text += "\nlevel  campaigns  tries  win rate  won first try  won at all  game time  battle coins\n";
    for (const LevelFigures& l : table.levels) {
        // A double, so that the divisions below keep their fraction: 1 win in 4 campaigns gives
        // 25.0%. The minimum of 1 avoids dividing by zero.
        const double campaigns = std::max(1, l.campaigns);
        text += Padded(std::to_string(l.level), 5) + Padded(std::to_string(l.campaigns), 11) + Padded(std::to_string(l.tries), 7) +
                Padded(Percent(l.winRate()), 10) + Padded(Percent(l.wonFirstTry / campaigns), 15) +
                Padded(Percent(l.wonAtAll / campaigns), 12) + Padded(Fixed(l.Mean(l.gameTime), 1) + " s", 11) +
                Padded(Fixed(l.Mean(l.light), 1), 14) + "\n";
    }
    return text;
}

// Rates are written as fractions with four decimals, so 2 wins in 3 visits give 0.6667, not a
// percentage.
void WriteBalanceCsv(const BalanceTable& table, std::ostream& out) {
    out << "level,wave,visits,wins,win_rate,mean_game_time_s,mean_fight_time_s,mean_light_currency\n";
    for (const WaveFigures& w : table.waves)
        out << w.level << ',' << w.wave << ',' << w.visits << ',' << w.wins << ',' << Fixed(w.winRate(), 4) << ','
            << Fixed(w.Mean(w.gameTime), 2) << ',' << Fixed(w.Mean(w.fightTime), 2) << ',' << Fixed(w.Mean(w.light), 2) << '\n';
    // A level's line: its tries, its wins, and the means over a try (the fight time is the waves').
    for (const LevelFigures& l : table.levels) {
        // Level rows hold no fight time, so it is summed from the level's waves and then divided
        // by the tries: waves with 30 s and 50 s over 4 tries give 20.00.
        double fight = 0.0;
        for (const WaveFigures& w : table.waves)
            if (w.level == l.level) fight += w.fightTime;
        out << l.level << ",," << l.tries << ',' << l.wins << ',' << Fixed(l.winRate(), 4) << ',' << Fixed(l.Mean(l.gameTime), 2) << ','
            << Fixed(l.Mean(fight), 2) << ',' << Fixed(l.Mean(l.light), 2) << '\n';
    }
}

} // namespace GAME::Scenes
