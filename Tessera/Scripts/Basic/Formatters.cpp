// Money and time formatting.
#include "Tessera/Scripts/Basic/Formatters.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace Tessera::Basic {

// Turns money amounts and durations into short display texts. Money of 1000 or more is divided by
// 1000 step by step, and the number of steps picks the suffix from this table, so the order of
// entries matters.
const std::array<const char*, 17> Formatters::names = {"",   "K",  "M",  "B",  "T",  "aa", "ab", "ac", "ad",
                                                       "ae", "af", "ag", "ah", "ai", "aj", "ak", "al"};

std::string Formatters::FormatMoney(float digit, bool toMinimum) {
    if (digit <= 0.0f) return "0";
    if (digit < 1000.0f) {
        float whole = std::round(digit); // half away from zero
        return whole == 0.0f ? std::string() : std::to_string(static_cast<long>(whole));
    }
    std::size_t k = 0;
    while (k + 1 < names.size() && digit >= 1000.0f) {
        digit = digit / 1000.0f;
        ++k;
    }
    float w = std::floor(digit);
    float t = (digit - w) * 10.0f;
    float d = toMinimum ? std::floor(t) : std::nearbyint(t); // nearbyint: ties to even
    // Carries a rounded-up decimal: 1960 becomes 1.96, whose tenths of about 9.6 round to 10,
    // giving "2.0K"; with toMinimum it stays "1.9K".
    if (d == 10.0f) {
        w += 1.0f;
        d = 0.0f;
    }
    return std::to_string(static_cast<long>(w)) + "." + std::to_string(static_cast<long>(d)) + names[k];
}

std::string Formatters::FormatTime(int seconds) {
    int minutes = seconds / 60;
    int rest = seconds % 60; // negative for negative seconds, as the division truncates
    char twoDigits[4];
    // The sign is written separately, so -5 seconds gives "0m -05s".
    std::snprintf(twoDigits, sizeof twoDigits, "%02d", std::abs(rest));
    return std::to_string(minutes) + "m " + (rest < 0 ? "-" : "") + twoDigits + "s";
}

} // namespace Tessera::Basic
