// Short texts for amounts of money (with magnitude suffixes) and for durations.
#pragma once

#include <array>
#include <string>

namespace Tessera::Basic {

class Formatters {
public:
    // "0" for amounts of 0 or less; below 1000 the amount rounded to a whole number (half away
    // from zero; empty for amounts that round to 0); above, one decimal and a suffix for each
    // factor of 1000 ("1.5K", "2.5M"). The decimal is rounded (ties to even, carrying into the
    // whole part) or, with toMinimum, cut. All in single precision, as the amount is given.
    static std::string FormatMoney(float digit, bool toMinimum);
    // Minutes without leading zeros, a blank, seconds with at least two digits: 65 → "1m 05s".
    static std::string FormatTime(int seconds);

private:
    // Index k stands for a factor of 1000^k.
    static const std::array<const char*, 17> names;
};

} // namespace Tessera::Basic
