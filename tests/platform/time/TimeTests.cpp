#include "platform/time/Time.h"

#include <limits>

#include <gtest/gtest.h>

using Platform::Time;

// A steady clock that steps back (a virtual machine resumed, say) must not move real time back,
// or every countdown measured on it would wait that much longer.
TEST(Time, RealTimeNeverGoesBackWhenTheSourceStepsBackwards)
{
    Time time;
    time.Start(1000.0);
    time.BeginFrame(1010.0);
    EXPECT_DOUBLE_EQ(time.RealtimeSinceStartup(), 1010.0);

    time.BeginFrame(1010.0 - 3 * 86400.0);
    EXPECT_DOUBLE_EQ(time.UnscaledDeltaTime(), 0.0);
    EXPECT_DOUBLE_EQ(time.RealtimeSinceStartup(), 1010.0);

    // The source is followed again from where it stands.
    time.BeginFrame(1010.0 - 3 * 86400.0 + 0.5);
    EXPECT_DOUBLE_EQ(time.UnscaledDeltaTime(), 0.5);
    EXPECT_DOUBLE_EQ(time.RealtimeSinceStartup(), 1010.5);

    time.BeginFrame(std::numeric_limits<double>::quiet_NaN());
    EXPECT_DOUBLE_EQ(time.DeltaTime(), 0.0);
    time.BeginFrame(1010.0 - 3 * 86400.0 + 1.0);
    EXPECT_DOUBLE_EQ(time.RealtimeSinceStartup(), 1011.0);
    EXPECT_DOUBLE_EQ(time.GameTime(), 11.0);
}
