/*
 * Pins the exact text produced for amounts, suffixes, colours and durations. Two parameterised
 * suites each run one test body over a table of rows, comparing the formatted value with the text
 * stored in the row. The plain tests cover what the tables leave out: colours, chosen number
 * formats, custom time suffixes and the progress ratio. Several rows fix the order of rounding and
 * splitting, so texts such as 1000.00K and 1m 60s are expected results.
 */
#include "framework/formatting/BigNumbersHelper.h"
#include "support/TestEngine.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

using Framework::BigNumbersHelper;

namespace {

// One row of the suffix table. The name becomes part of the test's name, so it has to be unique
// within the table and made of letters, digits or underscores.
struct SuffixCase
{
    const char* name;
    double value;
    bool showDecimals;
    const char* expected;
};

// GoogleTest finds this through argument-dependent lookup, so it has to stay in the namespace of
// SuffixCase. Without it a failure would print the struct as raw bytes.
void PrintTo(const SuffixCase& c, std::ostream* os)
{
    *os << c.name;
}

class BigNumbersHelperSuffix : public testing::TestWithParam<SuffixCase>
{ };

struct TimeCase
{
    const char* name;
    double seconds;
    // Decides whether a smaller unit that is exactly zero is written: 120 seconds gives "2m 00s"
    // with it and "2m" without.
    bool showMinorZeros;
    const char* expected;
};

void PrintTo(const TimeCase& c, std::ostream* os)
{
    *os << c.name;
}

class BigNumbersHelperTime : public testing::TestWithParam<TimeCase>
{ };

} // namespace

TEST_P(BigNumbersHelperSuffix, WritesTheAmount)
{
    const SuffixCase& c = GetParam();
    EXPECT_EQ(BigNumbersHelper::FormatWithSuffix(c.value, c.showDecimals), c.expected);
}

// Each factor of 1000 moves one suffix on: K, M, B, T, then letter pairs from aa at 1e15 through
// az at 1e90 to ba at 1e93. The largest double is 179.77e306, so its suffix lies 97 places after
// aa, and 97 = 3 * 26 + 19 gives d and t. The suffix is picked before rounding, so 999999 is
// reduced to 999.999 and prints as 1000.00K. Turning decimals off affects the small values, while
// 1500 still gives 1.50K.
INSTANTIATE_TEST_SUITE_P(
    BigNumbersHelper, BigNumbersHelperSuffix,
    testing::Values(
        SuffixCase{"Small", 999.0, false, "999"}, SuffixCase{"SmallWithDecimals", 999.5, true, "999.50"},
        SuffixCase{"WholeWithDecimalsKeepsThem", 10.0, true, "10.00"},
        SuffixCase{"CentsWithDecimals", 0.5, true, "0.50"}, SuffixCase{"SmallRoundsToWhole", 12.7, false, "13"},
        SuffixCase{"Zero", 0.0, false, "0"}, SuffixCase{"Thousands", 1500.0, false, "1.50K"},
        SuffixCase{"ExactlyAThousand", 1000.0, false, "1.00K"}, SuffixCase{"Millions", 2.5e6, false, "2.50M"},
        SuffixCase{"Billions", 7.25e9, false, "7.25B"}, SuffixCase{"Trillions", 3e12, false, "3.00T"},
        SuffixCase{"FirstLetterPair", 1e15, false, "1.00aa"}, SuffixCase{"SecondLetterPair", 1e18, false, "1.00ab"},
        SuffixCase{"LastOfTheFirstRow", 1e90, false, "1.00az"},
        SuffixCase{"FirstOfTheSecondRow", 1e93, false, "1.00ba"},
        SuffixCase{"LargestDouble", std::numeric_limits<double>::max(), false, "179.77dt"},
        SuffixCase{"RoundingAfterReduction", 999999.0, false, "1000.00K"},
        SuffixCase{"NegativeThousands", -1500.0, false, "-1.50K"}, SuffixCase{"NegativeSmall", -999.0, false, "-999"},
        SuffixCase{"Infinity", std::numeric_limits<double>::infinity(), true, "Infinity"},
        SuffixCase{"NegativeInfinity", -std::numeric_limits<double>::infinity(), false, "-Infinity"},
        SuffixCase{"NotANumber", std::numeric_limits<double>::quiet_NaN(), false, "NaN"}),
    [](const testing::TestParamInfo<SuffixCase>& p) { return std::string(p.param.name); });

// The third argument colours the suffix and the fourth the number, although the number comes first
// in the text. A part without a colour, or a missing suffix as for 15, gets no tag.
TEST(BigNumbersHelper, ColoursWrapTheNumberAndTheSuffixApart)
{
    EXPECT_EQ(
        BigNumbersHelper::FormatWithSuffix(1500.0, false, "#FF0000", "#00FF00"),
        "<color=#00FF00>1.50</color><color=#FF0000>K</color>");
    EXPECT_EQ(BigNumbersHelper::FormatWithSuffix(15.0, false, "#FF0000", "#00FF00"), "<color=#00FF00>15</color>");
    EXPECT_EQ(BigNumbersHelper::FormatWithSuffix(1500.0, false, "#FF0000"), "1.50<color=#FF0000>K</color>");
    // As a currency stores its colour: six hex digits without the '#'.
    EXPECT_EQ(BigNumbersHelper::FormatWithSuffix(1500.0, false, "FFE08A"), "1.50<color=#FFE08A>K</color>");
    // Infinity is returned as a bare word, even with both colours given.
    EXPECT_EQ(
        BigNumbersHelper::FormatWithSuffix(std::numeric_limits<double>::infinity(), false, "#F00", "#0F0"), "Infinity");
}

// The first format serves values below 1000 and the second the reduced ones: 12345 becomes 12.345,
// which "F0" writes as 12. "N" adds commas between groups of three digits, and a letter without a
// digit count means two decimals.
TEST(BigNumbersHelper, ChosenFormatsApplyToEachRange)
{
    EXPECT_EQ(BigNumbersHelper::FormatWithSuffixDecimals(12.345, "F1", "F0"), "12.3");
    EXPECT_EQ(BigNumbersHelper::FormatWithSuffixDecimals(12345.0, "F1", "F0"), "12K");
    EXPECT_EQ(BigNumbersHelper::FormatWithSuffixDecimals(999.0, "N2"), "999.00");
    EXPECT_EQ(BigNumbersHelper::FormatNumber(-1234567.891, "N2"), "-1,234,567.89");
    EXPECT_EQ(BigNumbersHelper::FormatNumber(123456.0, "n0"), "123,456");
    EXPECT_EQ(BigNumbersHelper::FormatNumber(2.0, "F"), "2.00");
}

// A format that is not understood still yields a usable text, and each of the three calls adds its
// own log line.
TEST(BigNumbersHelper, UnknownFormatIsLoggedAndReadAsTwoDecimals)
{
    Testing::CapturingLogSink log;
    EXPECT_EQ(BigNumbersHelper::FormatNumber(1.5, "#,0.0"), "1.50");
    EXPECT_EQ(BigNumbersHelper::FormatNumber(1.5, "F99"), "1.50");
    EXPECT_EQ(BigNumbersHelper::FormatNumber(1.5, ""), "1.50");
    EXPECT_EQ(log.Count("Unsupported number format"), 3U);
}

TEST_P(BigNumbersHelperTime, WritesTheDuration)
{
    const TimeCase& c = GetParam();
    EXPECT_EQ(BigNumbersHelper::FormatAsTime(c.seconds, c.showMinorZeros), c.expected);
}

// The larger unit is split off before the rest is rounded, so 119.6 is 1 minute and 59.6 seconds
// and prints as 1m 60s. In the hour form leftover seconds are dropped: 3719 is 1h 1m 59s and
// prints as 1h 01m. The 0.4 left over from 120.4 is not zero, so the seconds stay even though they
// print as 00.
INSTANTIATE_TEST_SUITE_P(
    BigNumbersHelper, BigNumbersHelperTime,
    testing::Values(
        TimeCase{"Zero", 0.0, true, "0s"}, TimeCase{"Negative", -5.0, true, "0s"},
        TimeCase{"NotANumber", std::numeric_limits<double>::quiet_NaN(), true, "0s"},
        TimeCase{"SecondsWithOneDecimal", 45.26, true, "45.3s"}, TimeCase{"MinutesAndSeconds", 90.0, true, "1m 30s"},
        TimeCase{"WholeMinutes", 120.0, true, "2m 00s"}, TimeCase{"WholeMinutesWithoutZeros", 120.0, false, "2m"},
        TimeCase{"FractionalSecondsRoundUp", 119.6, true, "1m 60s"},
        TimeCase{"FractionalSecondsShowEvenWithoutZeros", 120.4, false, "2m 00s"},
        TimeCase{"WholeHour", 3600.0, true, "1h 00m"}, TimeCase{"WholeHourWithoutZeros", 3600.0, false, "1h"},
        TimeCase{"HourAndAMinute", 3660.0, true, "1h 01m"},
        TimeCase{"MinutesRoundDownInTheHourForm", 3719.0, true, "1h 01m"},
        TimeCase{"DayAndAnHour", 90000.0, true, "1d 1h"}, TimeCase{"WholeDay", 86400.0, true, "1d 0h"},
        TimeCase{"WholeDayWithoutZeros", 86400.0, false, "1d"},
        TimeCase{"ManyDays", 86400.0 * 400 + 7200.0, true, "400d 2h"},
        TimeCase{"Infinite", std::numeric_limits<double>::infinity(), true, "Infinity"}),
    [](const testing::TestParamInfo<TimeCase>& p) { return std::string(p.param.name); });

TEST(BigNumbersHelper, TimeTakesItsOwnSuffixes)
{
    EXPECT_EQ(BigNumbersHelper::FormatAsTime(3660.0, true, " sec", " min", " hr", " day"), "1 hr 01 min");
    EXPECT_EQ(BigNumbersHelper::FormatAsTime(0.0, true, " sec"), "0 sec");
}

// The ratio is not clamped, so 150 of 100 gives 1.5 and a caller filling a bar has to limit it.
TEST(BigNumbersHelper, ProgressIsTheRatio)
{
    EXPECT_FLOAT_EQ(BigNumbersHelper::GetProgress(25.0, 100.0), 0.25F);
    EXPECT_FLOAT_EQ(BigNumbersHelper::GetProgress(150.0, 100.0), 1.5F);
}
