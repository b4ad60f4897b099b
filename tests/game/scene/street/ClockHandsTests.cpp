/*
 * Checks the clock in two steps: first the arithmetic from a time to two angles, then the
 * component in an engine with a fixed wall clock and time zone. Clockwise turns are negative, 30
 * degrees for an hour and 6 for a minute.
 */
#include "app/GameTypes.h"
#include "game/scene/street/ClockHands.h"
#include "support/TestEngine.h"

#include <cstdlib>
#include <ctime>

#include <gtest/gtest.h>

using Game::ClockHands;

TEST(ClockHands, HandsTurnClockwiseOnATwelveHourFace)
{
    struct Case
    {
        int hour;
        int minute;
        int second;
        float hourAngle;
        float minuteAngle;
    };

    // At 15:30 the hour hand stands at 3.5 * -30 = -105. Half past noon gives 12.5 * -30 = -375,
    // the same place on the face as -15. The last row shows that seconds move the minute hand,
    // 59.5 * -6 = -357, but not the hour hand.
    const std::vector<Case> cases = {
        {0, 0, 0, 0.0f, 0.0f},
        {3, 30, 0, -105.0f, -180.0f},
        {15, 30, 0, -105.0f, -180.0f},
        {12, 30, 0, -375.0f, -180.0f}, // noon to 12:59 reads 12.x: one turn past 0.5
        {0, 30, 0, -15.0f, -180.0f},
        {23, 59, 30, -30.0f * (11.0f + 59.0f / 60.0f), -6.0f * 59.5f},
    };
    for (const Case& c : cases)
    {
        const ClockHands::Angles angles = ClockHands::HandAngles(c.hour, c.minute, c.second);
        EXPECT_NEAR(angles.hour, c.hourAngle, 1e-3f) << c.hour << ":" << c.minute;
        EXPECT_NEAR(angles.minute, c.minuteAngle, 1e-3f) << c.hour << ":" << c.minute;
    }
}

TEST(ClockHands, ShowsTheLocalTimeAndFollowsItEverySecond)
{
    const char* zone = std::getenv("TZ");
    // Copied into a string because setenv may invalidate the pointer that getenv returned.
    const std::string previous = zone != nullptr ? zone : "";
    setenv("TZ", "UTC", 1);
    tzset();
    {
        Testing::TestEngine t;
        t.Wall().Set(1767225600.0 + 15 * 3600 + 30 * 60); // 2026-01-01 15:30:00 UTC
        auto& clock = t.Engine().CreateGameObject("Clock");
        auto& hours = t.Engine().CreateGameObject("HourHand");
        auto& minutes = t.Engine().CreateGameObject("MinuteHand");
        clock.GetTransform().SetLocalRotation(10.0f); // a tilted clock still shows the time
        hours.GetTransform().SetParent(&clock.GetTransform(), false);
        minutes.GetTransform().SetParent(&clock.GetTransform(), false);
        auto& hands = clock.AddComponent<ClockHands>();
        hands.SetHands(&hours.GetTransform(), &minutes.GetTransform());
        // A step of no length updates the hands while the time is still exactly 15:30.
        t.Step(0.0);
        EXPECT_NEAR(hands.Hour(), 3.5f, 1e-4f);
        // Adding the clock's tilt gives the rotation in the world, so the hand has to stand at
        // -115 locally to read -105.
        EXPECT_NEAR(hours.GetTransform().LocalRotation() + 10.0f, -105.0f, 1e-3f);
        EXPECT_NEAR(minutes.GetTransform().LocalRotation() + 10.0f, -180.0f, 1e-3f);
        t.Advance(30.0);
        // Thirty seconds are half a minute, hence 30.5. The tolerance of 0.02 min is 1.2 s, enough
        // for hands that move once a second.
        EXPECT_NEAR(hands.Minute(), 30.5f, 0.02f);
    }
    if (previous.empty())
    {
        unsetenv("TZ");
    }
    else
    {
        setenv("TZ", previous.c_str(), 1);
    }
    tzset();
}
