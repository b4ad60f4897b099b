/*
 * Checks that a daily timer ends at the next moment the wall clock reaches a given second of the
 * day. SetWall() puts the engine's wall clock at a chosen time, and Start() turns the distance to
 * that second into an end. The table covers the choice between today and tomorrow, and the last
 * test covers the record.
 */
#include "framework/FrameworkRecords.h"
#include "framework/config/ConfigRecord.h"
#include "framework/timers/DailyTimer.h"
#include "framework/timers/TimeHelper.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>

using Framework::DailyTimer;
using Framework::DateTime;
using Framework::TimeHelper;
using Testing::TestEngine;

namespace {

void SetWall(TestEngine& t, int hour, int minute, int second)
{
    // DateTime counts seconds from 1900 and the wall clock from 1970, so the offset is taken off.
    // The date is fixed because only the time of day matters here.
    auto at = DateTime::FromParts(2026, 3, 14, hour, minute, second);
    ASSERT_TRUE(at.has_value());
    t.Wall().Set(at->Timestamp() - TimeHelper::kUnixEpochOffset);
}

struct DailyCase
{
    const char* name;
    int hour;
    int minute;
    int second;
    int dailyEndTime;
    double expectedLeft;
};

// GoogleTest finds this by argument type and prints the name instead of the raw bytes of the case.
void PrintTo(const DailyCase& c, std::ostream* os)
{
    *os << c.name;
}

class DailyTimerEnds : public testing::TestWithParam<DailyCase>
{ };

} // namespace

TEST_P(DailyTimerEnds, AtTheNextOccurrenceOfItsSecond)
{
    const DailyCase& c = GetParam();
    TestEngine t;
    // Moves engine time away from zero, so a mix-up of engine time and time of day shows.
    t.Advance(5.0, 0.5);
    SetWall(t, c.hour, c.minute, c.second);
    DailyTimer timer(c.dailyEndTime);
    EXPECT_EQ(timer.Start(), 0);
    EXPECT_TRUE(timer.IsRunning());
    EXPECT_NEAR(timer.TimeLeft(), c.expectedLeft, 1e-6);
}

// Seconds outside the day wrap around: -3600 becomes 82800, or 23:00, which is 1800 s after 22:30,
// and 90000 becomes 3600, or 01:00, which is 1800 s after 00:30. A second equal to the present one
// means a full day.
INSTANTIATE_TEST_SUITE_P(
    DailyTimer, DailyTimerEnds,
    testing::Values(
        DailyCase{"MidnightFromJustBefore", 23, 59, 30, 0, 30.0},
        DailyCase{"LaterToday", 10, 0, 0, 12 * 3600, 2 * 3600.0},
        DailyCase{"ExactlyNowMeansTomorrow", 12, 0, 0, 12 * 3600, 86400.0},
        DailyCase{"AlreadyPassedMeansTomorrow", 13, 0, 0, 12 * 3600, 23 * 3600.0},
        DailyCase{"NegativeSecondReadsWithinTheDay", 22, 30, 0, -3600, 1800.0},
        DailyCase{"SecondPastTheDayReadsWithinIt", 0, 30, 0, 86400 + 3600, 1800.0}),
    [](const testing::TestParamInfo<DailyCase>& p) { return std::string(p.param.name); });

TEST(DailyTimer, EndsThirtySecondsAfterHalfAMinuteToMidnight)
{
    TestEngine t;
    SetWall(t, 23, 59, 30);
    DailyTimer timer(0);
    int ends = 0;
    auto subscription = timer.OnTimeEnd().Subscribe([&] { ends++; });
    timer.Start();
    t.Advance(29.8);
    EXPECT_EQ(ends, 0);
    // 29.8 + 0.4 gives 30.2 s, just past midnight with room for the poll.
    t.Advance(0.4);
    EXPECT_EQ(ends, 1);
}

TEST(DailyTimer, RecordRoundTrips)
{
    Framework::RegisterFrameworkRecords();
    DailyTimer timer(3600);
    auto record = Framework::TimerConfig::FromModel(&timer);
    EXPECT_EQ(record.type, "com.Orvanta.VantrelFramework.DailyTimerConfig");
    EXPECT_EQ(record.data, R"({"dailyEndTime":3600})");
    auto rebuilt = record.Get();
    auto* daily = dynamic_cast<DailyTimer*>(rebuilt.get());
    ASSERT_NE(daily, nullptr);
    EXPECT_EQ(daily->DailyEndTime(), 3600);
}
