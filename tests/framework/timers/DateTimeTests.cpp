/*
 * Checks the calendar arithmetic of DateTime, which holds a moment as seconds from the start of
 * 1900. A table sends dates through a timestamp and back, and the other tests cover refused dates
 * and moves across day and year borders.
 */
#include "framework/timers/DateTime.h"

#include <gtest/gtest.h>

using Framework::DateTime;

namespace {

struct PartsCase
{
    const char* name;
    int year;
    int month;
    int day;
    int hour;
    int minute;
    int second;
    const char* text;
    int dayOfWeek;
};

void PrintTo(const PartsCase& c, std::ostream* os)
{
    *os << c.name;
}

class DateTimeParts : public testing::TestWithParam<PartsCase>
{ };

} // namespace

TEST_P(DateTimeParts, ReadBackFromTheirTimestamp)
{
    const PartsCase& c = GetParam();
    auto built = DateTime::FromParts(c.year, c.month, c.day, c.hour, c.minute, c.second);
    ASSERT_TRUE(built.has_value());
    // Goes through the bare number, so the parts read below are computed again and not remembered
    // from the input.
    const DateTime moment = DateTime::FromTimestamp(built->Timestamp());
    EXPECT_EQ(moment.Year(), c.year);
    EXPECT_EQ(moment.Month(), c.month);
    EXPECT_EQ(moment.Day(), c.day);
    EXPECT_EQ(moment.Hour(), c.hour);
    EXPECT_EQ(moment.Minute(), c.minute);
    EXPECT_EQ(moment.Second(), c.second);
    EXPECT_EQ(moment.ToString(), c.text);
    EXPECT_EQ(moment.DayOfWeek(), c.dayOfWeek);
}

// Days of the week count from Sunday as 0, so Monday 1900-01-01 gives 1. BeforeTheEpoch has the
// negative timestamp -41385, where division that rounds towards zero would pick the wrong day.
INSTANTIATE_TEST_SUITE_P(
    DateTime, DateTimeParts,
    testing::Values(
        PartsCase{"Epoch", 1900, 1, 1, 0, 0, 0, "1900-01-01 00:00:00", 1},
        PartsCase{"NewYear2026", 2026, 1, 1, 0, 0, 0, "2026-01-01 00:00:00", 4},
        PartsCase{"LeapDay", 2024, 2, 29, 23, 59, 59, "2024-02-29 23:59:59", 4},
        PartsCase{"BeforeTheEpoch", 1899, 12, 31, 12, 30, 15, "1899-12-31 12:30:15", 0},
        PartsCase{"LastYear", 9999, 12, 31, 23, 59, 58, "9999-12-31 23:59:58", 5}),
    [](const testing::TestParamInfo<PartsCase>& p) { return std::string(p.param.name); });

TEST(DateTime, RefusesDatesThatDoNotExist)
{
    EXPECT_FALSE(DateTime::FromParts(2025, 2, 29).has_value());
    // 1900 is divisible by 100 but not by 400 and has no leap day, while 2000 below has one.
    EXPECT_FALSE(DateTime::FromParts(1900, 2, 29).has_value());
    EXPECT_FALSE(DateTime::FromParts(2026, 13, 1).has_value());
    EXPECT_FALSE(DateTime::FromParts(2026, 4, 31).has_value());
    // Hour 24 is refused, not carried over into the next day.
    EXPECT_FALSE(DateTime::FromParts(2026, 1, 1, 24).has_value());
    EXPECT_FALSE(DateTime::FromParts(0, 1, 1).has_value());
    EXPECT_TRUE(DateTime::FromParts(2000, 2, 29).has_value());
}

TEST(DateTime, DateAndDaysMoveByCalendarDays)
{
    auto moment = DateTime::FromParts(2026, 12, 31, 18, 0, 0);
    ASSERT_TRUE(moment.has_value());
    EXPECT_EQ(moment->Date().ToString(), "2026-12-31 00:00:00");
    EXPECT_DOUBLE_EQ(moment->SecondsOfDay(), 18 * 3600.0);
    EXPECT_EQ(moment->AddDays(1).ToString(), "2027-01-01 18:00:00");
    // 18:00 plus six hours lands exactly on midnight, which already belongs to the new day and
    // year.
    EXPECT_EQ(moment->AddSeconds(6 * 3600.0).ToString(), "2027-01-01 00:00:00");
    // Day numbers are whole days, so the time of day plays no part in the difference.
    EXPECT_EQ(moment->AddDays(1).DayNumber() - moment->DayNumber(), 1);
    // Before the epoch the day still starts at midnight.
    EXPECT_EQ(DateTime::FromTimestamp(-1.0).Date().ToString(), "1899-12-31 00:00:00");
}
