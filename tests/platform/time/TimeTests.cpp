#include "platform/time/Time.h"

#include <limits>
#include <vector>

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

// The frames a component missed come back one by one with their lengths, from any frame on; the
// lengths of frames older than the kept runs are the oldest kept length.
TEST(Time, TheStepsSinceAFrameAreTheFramesLengths)
{
    Time time;
    time.Start(0.0);
    std::vector<double> lengths;
    double now = 0.0;
    // Runs of 1, 2 and 3 frames of changing lengths, then many runs, one per frame.
    for (int frame = 0; frame < 1000; frame++)
    {
        const double delta = frame < 600 ? 0.01 * (1 + (frame / 3) % 3) : 0.001 * (frame % 7 + 1) + frame * 1e-6;
        now += delta;
        time.BeginFrame(now);
        lengths.push_back(time.DeltaTime());
    }
    const auto since = [&](uint64_t after) {
        std::vector<double> steps;
        time.ForEachStepSince(after, [&](double delta) { steps.push_back(delta); });
        return steps;
    };
    for (uint64_t after : {999u, 990u, 800u})
    {
        EXPECT_EQ(since(after), std::vector<double>(lengths.begin() + static_cast<long>(after), lengths.end()))
            << after;
    }
    EXPECT_TRUE(since(1000).empty());
    EXPECT_TRUE(since(5000).empty());
    // Only the last 256 runs are kept: before them, each frame counts at the oldest kept length.
    const std::vector<double> all = since(0);
    ASSERT_EQ(all.size(), 1000u);
    EXPECT_EQ(
        std::vector<double>(all.begin() + 744, all.end()), std::vector<double>(lengths.begin() + 744, lengths.end()));
    EXPECT_EQ(all.front(), lengths[744]);
}
