/*
 * Feeds pointer, key and wheel events into an InputSystem and checks what each frame reports. The
 * tests inject events first, then call BeginFrame, and only then read touches, keys and wheel,
 * because the values read belong to the current frame. Each test builds its own InputSystem, so
 * nothing carries over.
 */
#include "platform/input/InputSystem.h"

#include <gtest/gtest.h>

using namespace Platform;
using namespace Platform::Input;

namespace {

TEST(InputSystem, ATapBetweenTwoFramesIsSeenDownThenUp)
{
    InputSystem input;
    input.InjectPointerDown(0, {10.0f, 20.0f});
    input.InjectPointerUp(0, {12.0f, 20.0f});
    input.BeginFrame();
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(input.Touches()[0].phase, ETouchPhase::Began);
    // The release was injected before the first frame but appears only in the second, so a tap
    // shorter than a frame still passes through Began.
    input.BeginFrame();
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(input.Touches()[0].phase, ETouchPhase::Ended);
    EXPECT_EQ(input.Touches()[0].position, (Vector2{12.0f, 20.0f}));
    input.BeginFrame();
    EXPECT_EQ(input.TouchCount(), 0);
}

TEST(InputSystem, MovesAddUpAndAHeldFingerIsStationary)
{
    InputSystem input;
    input.InjectPointerDown(0, {0.0f, 0.0f});
    input.BeginFrame();
    input.InjectPointerMove(0, {5.0f, 0.0f});
    input.InjectPointerMove(0, {9.0f, 3.0f});
    input.BeginFrame();
    EXPECT_EQ(input.Touches()[0].phase, ETouchPhase::Moved);
    // Both moves fall in one frame, so the delta runs from (0, 0) to (9, 3) and the stop at (5, 0)
    // is not reported.
    EXPECT_EQ(input.Touches()[0].delta, (Vector2{9.0f, 3.0f}));
    input.BeginFrame();
    EXPECT_EQ(input.Touches()[0].phase, ETouchPhase::Stationary);
    EXPECT_EQ(input.Touches()[0].delta, (Vector2{}));
}

TEST(InputSystem, TwoFingersAndACancelledOne)
{
    InputSystem input;
    input.InjectPointerDown(1, {0.0f, 0.0f});
    input.InjectPointerDown(2, {100.0f, 0.0f});
    input.BeginFrame();
    EXPECT_EQ(input.TouchCount(), 2);
    input.InjectPointerCancel(1);
    input.BeginFrame();
    EXPECT_EQ(input.Touches()[0].phase, ETouchPhase::Canceled);
    EXPECT_EQ(input.Touches()[1].phase, ETouchPhase::Stationary);
    // A cancelled touch is reported for one frame and then dropped, which leaves finger 2.
    input.BeginFrame();
    EXPECT_EQ(input.TouchCount(), 1);
}

TEST(InputSystem, KeysAndWheelLastOneFrame)
{
    InputSystem input;
    int backs = 0;
    auto subscription = input.OnBack().Subscribe([&backs]() { backs++; });
    input.InjectKey(EKey::Back);
    input.InjectWheel(2.0f);
    input.InjectWheel(-0.5f);
    input.BeginFrame();
    EXPECT_EQ(backs, 1);
    EXPECT_TRUE(input.KeyPressed(EKey::Back));
    // Steps within a frame add up: 2.0 - 0.5 = 1.5.
    EXPECT_FLOAT_EQ(input.WheelDelta(), 1.5f);
    input.BeginFrame();
    EXPECT_FALSE(input.KeyPressed(EKey::Back));
    EXPECT_FLOAT_EQ(input.WheelDelta(), 0.0f);
    EXPECT_EQ(backs, 1);
}

TEST(InputSystem, AFloodOfEventsIsBounded)
{
    InputSystem input;
    input.InjectPointerDown(0, {0.0f, 0.0f});
    for (int i = 0; i < 1000000; i++)
    {
        input.InjectPointerMove(0, {static_cast<float>(i), 0.0f});
    }
    input.BeginFrame();
    EXPECT_EQ(input.TouchCount(), 1);
}

} // namespace
