/*
 * Runs one timing period by polling: a start sets the end, a repeating scheduler callback compares
 * it with the timer's clock, and passing it stops the poll and raises the event. Stop comes first
 * in both starts, so a new period never leaves the previous poll running beside it.
 */
#include "framework/timers/Timer.h"

#include "framework/timers/TimeHelper.h"
#include "platform/app/Engine.h"

namespace Framework {

// The poll's callback captures this, so it must be cancelled before the object goes.
Timer::~Timer()
{
    Stop();
}

double Timer::ClockNow() const
{
    return Clock() == Platform::ETimeKind::Game ? TimeHelper::GameTime() : TimeHelper::RealtimeSinceStartup();
}

int Timer::Start()
{
    Stop();
    const int result = SetEndTime();
    if (_endTime > ClockNow() || PollsWhenDueAtStart())
    {
        StartTimer();
    }
    return result;
}

int Timer::Start(double endTime)
{
    Stop();
    _endTime = endTime;
    if (_endTime > ClockNow())
    {
        StartTimer();
        return 1;
    }
    return 0;
}

void Timer::Stop()
{
    _isRunning = false;
    if (_poll.IsValid() && Platform::Engine::HasCurrent() && Platform::Engine::Current().Generation() == _pollEngine)
    {
        Platform::Engine::Current().GetScheduler().Cancel(_poll);
    }
    _poll = {};
}

void Timer::StartTimer()
{
    if (!Platform::Engine::HasCurrent())
    {
        return;
    }
    Platform::Engine& engine = Platform::Engine::Current();
    _poll = engine.GetScheduler().Every(
        kPollInterval, [this]() { Check(); }, this, Clock());
    _pollEngine = engine.Generation();
    _isRunning = true;
}

void Timer::Check()
{
    // Compare in the clock the end was computed in: a game-time end read against real time
    // would end early or never.
    if (ClockNow() > _endTime)
    {
        Stop();
        _onTimeEnd.Raise();
    }
}

double Timer::EndAsTimestamp() const
{
    return TimeHelper::GetTimestamp() + TimeLeft();
}

int Timer::StartFromTimestamp(double timestamp)
{
    // With the timer's clock at 40 and the timestamp 25 seconds ahead, the end becomes 65,
    // whichever clock the timer counts in.
    return Start(ClockNow() + (timestamp - TimeHelper::GetTimestamp()));
}

} // namespace Framework
