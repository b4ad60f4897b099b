/*
 * Checks a timer that ends at a fixed wall-clock timestamp. Start() converts the timestamp to
 * engine time and polls for it, or reports at once that the date has passed. The last test sends
 * the timestamp through a record.
 */
#include "framework/FrameworkRecords.h"
#include "framework/config/ConfigRecord.h"
#include "framework/timers/FixedDateTimeTimer.h"
#include "framework/timers/TimeHelper.h"
#include "support/TestEngine.h"

#include <limits>

#include <gtest/gtest.h>

using Framework::FixedDateTimeTimer;
using Framework::TimeHelper;
using Testing::TestEngine;

TEST(FixedDateTimeTimer, PassedDateIsOverAtStartAndDoesNotPoll)
{
    TestEngine t;
    FixedDateTimeTimer timer(TimeHelper::GetTimestamp() - 100.0);
    int ends = 0;
    auto subscription = timer.OnTimeEnd().Subscribe([&] { ends++; });
    // The return value 1 is how the caller learns that the date has passed, since OnTimeEnd is not
    // raised for it.
    EXPECT_EQ(timer.Start(), 1);
    EXPECT_FALSE(timer.IsRunning());
    EXPECT_EQ(t.Engine().GetScheduler().PendingCount(), 0U);
    t.Advance(1.0);
    EXPECT_EQ(ends, 0);
}

TEST(FixedDateTimeTimer, FutureDateEndsWhenTheWallClockGetsThere)
{
    TestEngine t;
    t.Advance(20.0, 0.5);
    FixedDateTimeTimer timer(TimeHelper::GetTimestamp() + 3.0);
    int ends = 0;
    auto subscription = timer.OnTimeEnd().Subscribe([&] { ends++; });
    EXPECT_EQ(timer.Start(), 0);
    // Engine time is 20 and the date is 3 s ahead, so the end is 23 in engine time.
    EXPECT_NEAR(timer.EndTime(), 23.0, 1e-6);
    t.Advance(2.8);
    EXPECT_EQ(ends, 0);
    t.Advance(0.4);
    EXPECT_EQ(ends, 1);
}

TEST(FixedDateTimeTimer, EndThatIsNotANumberCountsAsOver)
{
    TestEngine t;
    // Comparisons with NaN are false, so without special care such a timer could poll forever.
    FixedDateTimeTimer timer(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(timer.Start(), 1);
    EXPECT_FALSE(timer.IsRunning());
}

TEST(FixedDateTimeTimer, RecordRoundTrips)
{
    Framework::RegisterFrameworkRecords();
    // The half second shows that the record keeps fractions.
    FixedDateTimeTimer timer(3976214400.5);
    auto record = Framework::TimerConfig::FromModel(&timer);
    EXPECT_EQ(record.type, "com.Orvanta.VantrelFramework.FixedDateTimeTimerConfig");
    auto rebuilt = record.Get();
    auto* fixed = dynamic_cast<FixedDateTimeTimer*>(rebuilt.get());
    ASSERT_NE(fixed, nullptr);
    EXPECT_DOUBLE_EQ(fixed->EndTimestamp(), 3976214400.5);
}
