// The mission to find one treasure a day; it pays 250 · nearest(2.5^level) money.
//
// The moment of the last daily treasure is kept under "TreasureFoundTime" in the key-value
// store as local date and time text, "yyyy-MM-dd HH:mm:ss" (digits only, so it reads back the
// same whatever the device's language). Only the first treasure of a calendar day counts; after a
// claim the mission stays hidden for the rest of that day. A stored text that does not read back
// as a date counts as no treasure found.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "Tessera/Scripts/Achievements/MissionBase.h"

namespace Tessera::Achievements {

class TreasureMission : public MissionBase {
public:
    // A local date and wall-clock time.
    struct LocalDateTime {
        int year = 1970;
        int month = 1;  // 1..12
        int day = 1;    // 1..31
        int hour = 0;   // 0..23
        int minute = 0; // 0..59
        int second = 0; // 0..60 (a leap second)

        // The device's local time now.
        [[nodiscard]] static LocalDateTime Now();
        // "yyyy-MM-dd HH:mm:ss".
        [[nodiscard]] std::string ToString() const;
        // The text ToString writes, or nothing for any other text (or an impossible date).
        [[nodiscard]] static std::optional<LocalDateTime> Parse(const std::string& text);
        [[nodiscard]] bool SameDate(const LocalDateTime& other) const {
            return year == other.year && month == other.month && day == other.day;
        }
    };

    static constexpr const char* kTreasureFoundTimeKey = "TreasureFoundTime";

    // Where "now" comes from: the device's clock, or one a test or a game sets.
    std::function<LocalDateTime()> clock = &LocalDateTime::Now;

    // Reads whether today's treasure has been found, then the base Init.
    void Init() override;
    [[nodiscard]] std::string GetDescription() override { return "Find a treasure"; }
    // Shown while complete, or while today's treasure is still to be found; recomputed only with
    // the whole entry (at start-up and after a claim).
    [[nodiscard]] bool GetVisibility() override;
    [[nodiscard]] int GetAmountNeeded() override { return 1; }
    [[nodiscard]] int GetRewardMoney(int level) override;
    [[nodiscard]] int GetRewardHardMoney(int level) override;

    // Whether the stored moment of the last daily treasure lies on today's date.
    [[nodiscard]] bool DailyTreasureFound();
    // For the moment a treasure is found: the first one of the day is stored and counted.
    void Increment();

private:
    bool _dailyTreasureFound = false;
};

} // namespace Tessera::Achievements
