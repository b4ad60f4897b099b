#include "app/GameHost.h"

#include <chrono>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

// The window's loop sleeps what is left of the frame: never the length of a step of the clock.
TEST(FrameWait, WaitsWhatIsLeftOfOneFrameWhateverTheClockDid)
{
    const auto start = std::chrono::steady_clock::time_point() + 1000h;

    struct Case
    {
        const char* what;
        std::chrono::steady_clock::duration spent;
        std::chrono::nanoseconds wait;
    };

    const Case cases[] = {
        {"a quick frame", 5ms, App::GameHost::kFrameBudget - 5ms},
        {"no time at all", 0ms, App::GameHost::kFrameBudget},
        {"a frame over its budget", 40ms, 0ns},
        {"the clock stepped back by 72 hours", -72h, App::GameHost::kFrameBudget},
        {"the clock stepped back by a moment", -1ms, App::GameHost::kFrameBudget},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(App::GameHost::FrameWait(start, start + c.spent), c.wait) << c.what;
    }
}
