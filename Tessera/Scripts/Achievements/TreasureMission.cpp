// The daily treasure mission: the stored date, the day test and the rewards.
#include "Tessera/Scripts/Achievements/TreasureMission.h"

#include <chrono>
#include <cstdio>
#include <ctime>

#include "Engine/Storage/PlayerPrefs.h"

namespace Tessera::Achievements {

// Counts one treasure per calendar day and turns the stored moment back into a date to test for
// that. Increment writes the clock's time as text; DailyTreasureFound parses it and compares year,
// month and day with the clock. Init caches that answer for Increment, while GetVisibility reads
// the store afresh.
TreasureMission::LocalDateTime TreasureMission::LocalDateTime::Now() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    // Fills the caller's own struct, not the static one that localtime shares between calls.
    localtime_r(&now, &local);
    // tm counts years from 1900 and months from 0, so 124 and 2 become 2024 and 3.
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}

std::string TreasureMission::LocalDateTime::ToString() const {
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", year, month, day, hour, minute, second);
    return text;
}

std::optional<TreasureMission::LocalDateTime> TreasureMission::LocalDateTime::Parse(const std::string& text) {
    // Exactly "dddd-dd-dd dd:dd:dd": digits where digits go, the separators in their places.
    static constexpr char kPattern[] = "dddd-dd-dd dd:dd:dd";
    // The array's size includes the closing zero, so the text must have 19 characters, not 20.
    if (text.size() != sizeof kPattern - 1) return std::nullopt;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool digit = text[i] >= '0' && text[i] <= '9';
        if (kPattern[i] == 'd' ? !digit : text[i] != kPattern[i]) return std::nullopt;
    }
    // Builds the number digit by digit: "07" gives 0, then 0 * 10 + 7 = 7. It relies on the loop
    // above having let only digits through at these positions.
    auto number = [&text](std::size_t at, std::size_t digits) {
        int value = 0;
        for (std::size_t i = at; i < at + digits; ++i) value = value * 10 + (text[i] - '0');
        return value;
    };
    LocalDateTime parsed{number(0, 4), number(5, 2), number(8, 2), number(11, 2), number(14, 2), number(17, 2)};
    // Hours, minutes and seconds need no lower bound, since digits alone cannot give a negative
    // number.
    if (parsed.month < 1 || parsed.month > 12 || parsed.day < 1 || parsed.day > 31 || parsed.hour > 23 || parsed.minute > 59 ||
        parsed.second > 60)
        return std::nullopt;
    return parsed;
}

void TreasureMission::Init() {
    _dailyTreasureFound = DailyTreasureFound();
    MissionBase::Init();
}

bool TreasureMission::GetVisibility() { return Progress() >= 1.0f || !DailyTreasureFound(); }

// By the formula in the header, level 2 gives 2.5^2 = 6.25, nearest 6, and so 1500 money.
int TreasureMission::GetRewardMoney(int level) { return GrowingAmount(2.5f, level, 250); }

int TreasureMission::GetRewardHardMoney(int level) {
    (void)level;
    return 0;
}

bool TreasureMission::DailyTreasureFound() {
    const std::string stored = Engine::PlayerPrefs::GetString(kTreasureFoundTimeKey, "");
    if (stored.empty()) return false;
    const std::optional<LocalDateTime> found = LocalDateTime::Parse(stored);
    // The whole date, not the day of the month alone: the 5th of a later month is another day.
    return found && found->SameDate(clock());
}

void TreasureMission::Increment() {
    // Tests the cached flag, so a repeated find neither overwrites the stored moment nor adds
    // progress.
    if (_dailyTreasureFound) return;
    _dailyTreasureFound = true;
    Engine::PlayerPrefs::SetString(kTreasureFoundTimeKey, clock().ToString());
    AddProgress(1);
}

} // namespace Tessera::Achievements
