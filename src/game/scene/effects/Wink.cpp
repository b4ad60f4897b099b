/*
 * Keeps a figure blinking by a chain of single timers: each Blink plays the animation and
 * schedules the next one.
 */
#include "game/scene/effects/Wink.h"

#include "framework/rewards/RandomHelper.h"
#include "platform/app/Engine.h"
#include "platform/scene/GameObject.h"

namespace Game {

void WinkBase::Start()
{
    ScheduleAfter(Framework::RandomHelper::Range(2.0f, 5.0f));
}

void WinkBase::ScheduleAfter(double seconds)
{
    auto& scheduler = Platform::Engine::Current().GetScheduler();
    scheduler.Cancel(_next);
    _next = scheduler.Delay(
        seconds, [this]() { Blink(); }, &GetGameObject());
}

void WinkBase::Blink()
{
    _blinks++;
    if (auto* animator = GetGameObject().GetComponent<Platform::Animation::SkeletonAnimator>())
    {
        animator->State().SetAnimation(kWinkAnimIndex, "wink", false);
    }
    // With a chance of one in five the blink is doubled.
    const bool doubled = Framework::RandomHelper::Range(0.0f, 1.0f) < kDoubleBlinkChance;
    // The roll follows every blink, a doubled one included, so two quick repeats in a row have a
    // chance of 0.2 x 0.2 = 0.04.
    ScheduleAfter(doubled ? kDoubleBlinkDelay : Framework::RandomHelper::Range(2.0f, 3.5f));
}

} // namespace Game
