/*
 * Checks the conversions between engine time, wall-clock time and calendar dates, all with
 * timestamps in seconds from 1900. Most tests set the test engine's wall clock and read it back
 * through TimeHelper. The later ones feed in broken readings and stored values, which must end in
 * a fallback or a clamp with a log message, not in a wild date.
 */
#include "framework/pause/PauseManager.h"
#include "framework/timers/TimeHelper.h"
#include "support/TestEngine.h"

#include <limits>

#include <gtest/gtest.h>

using Framework::DateTime;
using Framework::TimeHelper;
using Testing::CapturingLogSink;
using Testing::TestEngine;

namespace {
// Unix seconds of 2026-01-01 00:00:00 UTC, where the wall clock of a new TestEngine is expected to
// stand.
constexpr double kNewYear2026 = 1767225600.0;
}

TEST(TimeHelper, EpochIsTheStartOf1900)
{
    const DateTime epoch = TimeHelper::GetDateTime(0.0);
    EXPECT_EQ(epoch.ToString(), "1900-01-01 00:00:00");
    EXPECT_DOUBLE_EQ(TimeHelper::GetTimestamp(epoch), 0.0);
    auto parts = DateTime::FromParts(1900, 1, 1);
    ASSERT_TRUE(parts.has_value());
    EXPECT_DOUBLE_EQ(TimeHelper::GetTimestamp(*parts), 0.0);
}

TEST(TimeHelper, TimestampFollowsTheEngineWallClock)
{
    TestEngine t;
    // The offset is the span from 1900 to 1970, added because the wall clock counts Unix seconds.
    EXPECT_DOUBLE_EQ(TimeHelper::GetTimestamp(), kNewYear2026 + TimeHelper::kUnixEpochOffset);
    EXPECT_DOUBLE_EQ(TimeHelper::GetLocalTimestamp(), TimeHelper::GetTimestamp());
    EXPECT_EQ(TimeHelper::GetDateTime().ToString(), "2026-01-01 00:00:00");
    t.Step(1.5);
    EXPECT_DOUBLE_EQ(TimeHelper::GetTimestamp(), kNewYear2026 + TimeHelper::kUnixEpochOffset + 1.5);
}

TEST(TimeHelper, RealTimeAndTimestampConvertBothWays)
{
    TestEngine t;
    t.Advance(40.0, 0.5);
    const double now = TimeHelper::GetTimestamp();
    // Engine time is 40, so engine time 100 lies 60 s ahead of the present timestamp.
    EXPECT_NEAR(TimeHelper::RealTimeToTimestamp(100.0), now + 60.0, 1e-6);
    EXPECT_NEAR(TimeHelper::TimestampToRealTime(now + 60.0), 100.0, 1e-6);
    EXPECT_NEAR(TimeHelper::TimestampToRealTime(TimeHelper::RealTimeToTimestamp(12.25)), 12.25, 1e-6);
}

TEST(TimeHelper, DaysFromTodayCountsCalendarDates)
{
    TestEngine t;
    // 2026-01-01 00:00:10 UTC: ten seconds ago was still today, eleven was yesterday.
    t.Wall().Set(kNewYear2026 + 10.0);
    const double now = TimeHelper::GetTimestamp();
    EXPECT_EQ(TimeHelper::DaysFromToday(now - 10.0), 0);
    EXPECT_TRUE(TimeHelper::IsToday(now - 10.0));
    EXPECT_EQ(TimeHelper::DaysFromToday(now - 11.0), 1);
    EXPECT_FALSE(TimeHelper::IsToday(now - 11.0));
    // The sign runs backwards in time: past days are positive and future days negative.
    EXPECT_EQ(TimeHelper::DaysFromToday(now + 86400.0), -1);
    EXPECT_EQ(TimeHelper::DaysFromToday(now - 3.0 * 86400.0), 3);
}

TEST(TimeHelper, WallClockBefore1900FallsBackToTheMachineClockWithAWarning)
{
    TestEngine t;
    CapturingLogSink log;
    // Five seconds before 1900, which as a timestamp is the -5 in the warning.
    t.Wall().Set(-TimeHelper::kUnixEpochOffset - 5.0);
    const DateTime now = TimeHelper::GetDateTime();
    EXPECT_TRUE(log.Contains("NTP time returns an invalid value: -5"));
    // The fallback reads the real clock of the machine, so only a lower bound on the year can be
    // tested.
    EXPECT_GE(now.Year(), 2024);
}

TEST(TimeHelper, WallClockThatIsNotANumberFallsBackWithAWarning)
{
    TestEngine t;
    CapturingLogSink log;
    t.Wall().Set(std::numeric_limits<double>::quiet_NaN());
    const DateTime now = TimeHelper::GetDateTime();
    EXPECT_TRUE(log.Contains("Could not get NTP time: "));
    EXPECT_GE(now.Year(), 2024);
}

TEST(TimeHelper, StoredTimestampOutsideTheCalendarIsClampedAndLogged)
{
    CapturingLogSink log;
    // Values too large or too small go to the last and first year of the calendar, while NaN,
    // which has no direction, becomes the epoch.
    EXPECT_EQ(TimeHelper::GetDateTime(1e300).Year(), 9999);
    EXPECT_EQ(TimeHelper::GetDateTime(-1e300).Year(), 1);
    EXPECT_EQ(TimeHelper::GetDateTime(std::numeric_limits<double>::quiet_NaN()).ToString(), "1900-01-01 00:00:00");
    EXPECT_EQ(log.Count("outside the calendar"), 3U);
    // Days from today of such a value stay a plain number.
    EXPECT_GT(TimeHelper::DaysFromToday(-1e300), 700000);
}

// A broken machine clock must not give negative timestamps (before 1900), overflowing ones (after
// 2262) or ones so far ahead that nothing can be measured from them.
TEST(TimeHelper, TimestampsStayWithinTheSaneRangeWhateverTheWallClockReads)
{
    TestEngine t;
    const double low = Platform::kMinSaneUnixSeconds + TimeHelper::kUnixEpochOffset;
    const double high = Platform::kMaxSaneUnixSeconds + TimeHelper::kUnixEpochOffset;
    // The readings run from long before 1900, through 1970, to the last second of year 9999 and
    // beyond it.
    for (const double reading : {-1e10, -TimeHelper::kUnixEpochOffset - 5.0, 0.0, 253402300799.0, 1e13})
    {
        t.Wall().Set(reading);
        EXPECT_GE(TimeHelper::GetTimestamp(), low) << reading;
        EXPECT_LE(TimeHelper::GetTimestamp(), high) << reading;
        // Pause times have their own entry point, so the same limits are checked there too.
        EXPECT_GE(Framework::PauseManager::CurrentTimestamp(), low) << reading;
        EXPECT_LE(Framework::PauseManager::CurrentTimestamp(), high) << reading;
    }
    const double machine = Platform::SystemWallClock().UtcNowUnixSeconds();
    // The real clock can only be bounded loosely, here from ten years of 365 days before 2026.
    EXPECT_GT(machine, 1767225600.0 - 86400.0 * 365 * 10);
    EXPECT_LE(machine, Platform::kMaxSaneUnixSeconds);
}
