#pragma once

#include "platform/animation/AnimationComponents.h"
#include "platform/time/Scheduler.h"
#include "toolkit/behaviours/Behaviours.h"

namespace Game {

/// Makes an animated figure blink now and then: a first blink 2 to 5 s after it starts, then one
/// every 2 to 3.5 s, and with a chance of 0.2 a second blink 0.3 s after the last. Plays "wink"
/// once on track 1 of the figure's animator (on the same object). Main thread only.
class WinkBase : public Platform::Component
{
public:
    static constexpr int kWinkAnimIndex = 1;
    static constexpr float kDoubleBlinkChance = 0.2f;
    static constexpr double kDoubleBlinkDelay = 0.3;

    /// Blinks so far (each plays "wink" when the object has an animator).
    int Blinks() const { return _blinks; }

protected:
    void Start() override;

private:
    void Blink();
    void ScheduleAfter(double seconds);

    Platform::ScheduleHandle _next;
    int _blinks = 0;
};

/// Blinking of a world figure.
class Wink final : public WinkBase
{ };

/// Blinking of an interface figure.
class UiWink final : public WinkBase
{ };

} // namespace Game
