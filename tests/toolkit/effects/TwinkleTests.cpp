/*
 * Runs the shine effect, a sparkle image that flashes and sleeps by turns, with its random draws
 * pinned to a fixed share of their range. A share of 0 makes a flash begin at once and keeps the
 * sleeps at their shortest, while 0.9 starts the effect asleep. Enabling, disabling and a gentle
 * stop are then checked at known times.
 */
#include "framework/rewards/RandomHelper.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Image.h"
#include "support/TestEngine.h"
#include "toolkit/effects/Twinkle.h"

#include <gtest/gtest.h>

using Testing::TestEngine;

namespace {
/// Every random draw takes `share` of its range.
class FixedRandom
{
public:
    explicit FixedRandom(float share)
    {
        Framework::RandomHelper::SetRangeSource([share](float min, float max) { return min + (max - min) * share; });
    }

    // The source is shared by the whole program, so it has to be cleared or later tests would draw
    // fixed numbers too.
    ~FixedRandom() { Framework::RandomHelper::SetRangeSource({}); }

    // A copy would clear the source when it dies, while the original still relies on it.
    FixedRandom(const FixedRandom&) = delete;
    FixedRandom& operator=(const FixedRandom&) = delete;
};

/// A shining image with its sparkle image as a child, switched off.
struct Shine
{
    TestEngine t;
    Platform::GameObject& holder = t.Engine().CreateGameObject("Picture", nullptr, true);
    Platform::UI::Image& sparkle =
        t.Engine().CreateGameObject("Sparkle", nullptr, true).AddComponent<Platform::UI::Image>();
    Toolkit::ShineEffect* shine = nullptr;

    // The holder stays off until the sparkle is set, so that switching it on starts the effect
    // with its fields in place.
    Shine()
    {
        holder.SetActive(false);
        sparkle.GetTransform().SetParent(&holder.GetTransform());
        shine = &holder.AddComponent<Toolkit::ShineEffect>();
        shine->SetSparkle(&sparkle.GetGameObject());
    }

    bool SparkleShown() const { return sparkle.GetGameObject().ActiveSelf(); }
};
} // namespace

TEST(ShineEffect, FlashesWhileEnabledAndHidesAtOnceWhenDisabled)
{
    FixedRandom random(0.0f); // a flash at once, the shortest sleeps
    Shine s;
    s.holder.SetActive(true);
    EXPECT_TRUE(s.shine->IsFlashing());
    EXPECT_TRUE(s.SparkleShown());
    s.t.Advance(0.35);
    EXPECT_FALSE(s.SparkleShown());
    EXPECT_TRUE(s.shine->IsSleeping());
    s.t.Advance(0.55); // the 0.5 s sleep, then the next flash
    EXPECT_TRUE(s.shine->IsFlashing());

    s.shine->SetEnabled(false);
    EXPECT_FALSE(s.SparkleShown());
    EXPECT_FALSE(s.shine->IsFlashing());
    EXPECT_FALSE(s.shine->IsSleeping());
    // Ten times the shortest sleep, so a flash still scheduled would have shown.
    s.t.Advance(5.0);
    EXPECT_FALSE(s.SparkleShown());

    s.shine->SetEnabled(true);
    EXPECT_TRUE(s.shine->IsPlaying());
    EXPECT_TRUE(s.SparkleShown());
}

TEST(ShineEffect, AGentleStopFinishesTheFlashThenReportsOnce)
{
    FixedRandom random(0.0f);
    Shine s;
    s.holder.SetActive(true);
    int stopped = 0;
    s.shine->Stop(false, [&] { stopped++; });
    // The flash is still on, so the callback has to wait for its end.
    s.t.Step(0.1);
    EXPECT_TRUE(s.SparkleShown());
    EXPECT_EQ(stopped, 0);
    s.t.Advance(0.3);
    EXPECT_FALSE(s.SparkleShown());
    EXPECT_EQ(stopped, 1);
    s.t.Advance(5.0);
    EXPECT_FALSE(s.SparkleShown()); // no new flash
    EXPECT_EQ(stopped, 1);
}

TEST(ShineEffect, ASleepingShineStopsAtOnce)
{
    FixedRandom random(0.9f); // no flash at once
    Shine s;
    s.holder.SetActive(true);
    EXPECT_TRUE(s.shine->IsSleeping());
    int stopped = 0;
    s.shine->Stop(false, [&] { stopped++; });
    // No flash is left to finish, so the report comes inside the call, without a step.
    EXPECT_EQ(stopped, 1);
    s.t.Advance(5.0);
    EXPECT_FALSE(s.SparkleShown());
}
