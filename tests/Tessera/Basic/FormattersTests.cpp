// Money and time texts.
#include <gtest/gtest.h>

#include <limits>

#include "Tessera/Scripts/Basic/Formatters.h"

using Tessera::Basic::Formatters;

namespace {

TEST(Formatters, FormatMoneyInSinglePrecision) {
    struct Case {
        float amount;
        bool toMinimum;
        const char* text;
    };
    // Exact halves at one decimal go to the even digit: 1.25 gives 1.2 and 2.25 gives 2.2. As a
    // float, 1.35 lies just above its half and gives 1.4, while 1.05 lies just below and gives
    // 1.0. The suffix is chosen before rounding, so 999960 stays 1000.0K.
    const Case cases[] = {
        {1500, false, "1.5K"},   {1449, false, "1.4K"},      {1960, false, "2.0K"}, {1000, false, "1.0K"},
        {2500000, false, "2.5M"}, {999, false, "999"},       {0, false, "0"},       {-3, false, "0"},
        {1250, false, "1.2K"},   {2250, false, "2.2K"},      {1950, false, "2.0K"}, {1350, false, "1.4K"},
        {1050, false, "1.0K"},   {1999, true, "1.9K"},       {1350, true, "1.3K"},  {1999, false, "2.0K"},
        {0.3f, false, ""},       {0.5f, false, "1"},         {2.5f, false, "3"},    {999.5f, false, "1000"},
        {1407, false, "1.4K"},   {999960, false, "1000.0K"}, {1e12f, false, "1.0T"}, {1e15f, false, "1.0aa"},
        // The steps give 340.3 here: 3.4028235e38 / 1000^12 = 340.28235.
        {std::numeric_limits<float>::max(), false, "340.3ah"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.amount << (c.toMinimum ? " to minimum" : ""));
        EXPECT_EQ(Formatters::FormatMoney(c.amount, c.toMinimum), c.text);
    }
}

TEST(Formatters, FormatTimeKeepsTheRemainderSign) {
    struct Case {
        int seconds;
        const char* text;
    };
    // Division truncates toward zero, so -65 splits into -1 minutes and -5 seconds and both parts
    // show the sign. Minutes never roll over into hours: 3600 is 60m.
    const Case cases[] = {{65, "1m 05s"}, {3600, "60m 00s"}, {7, "0m 07s"}, {-5, "0m -05s"}, {-65, "-1m -05s"}, {0, "0m 00s"}};
    for (const Case& c : cases) EXPECT_EQ(Formatters::FormatTime(c.seconds), c.text) << c.seconds;
}

} // namespace
