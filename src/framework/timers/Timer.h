#pragma once

#include "framework/blocks/ITimerConfig.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/time/Scheduler.h"

#include <cstdint>
#include <memory>

namespace Framework {

/// A serialisable timer: one period at a time, whose end is a time in the timer's clock (real
/// time since start-up unless the kind counts in game time). While running it polls its end
/// every 0.1 s on the engine's scheduler and, once the end has passed, stops itself and raises
/// `OnTimeEnd` (so a handler may start it again). Destroying a timer drops its poll. Main thread
/// only.
class Timer : public Platform::Object
{
public:
    static constexpr double kPollInterval = 0.1;

    Timer() = default;
    ~Timer() override;

    /// Starts a new period computed by the kind. Answers non-zero when the timer is already over
    /// at its start (nothing to wait for).
    virtual int Start();
    /// Restores a period that ends at `endTime` in the timer's clock (for a real-time timer,
    /// usually `TimeHelper::TimestampToRealTime` of a stored timestamp). Answers 1 when the timer
    /// now runs, 0 when that end has already passed (no polling, no `OnTimeEnd`).
    virtual int Start(double endTime);
    /// Stops polling without raising anything; subscribers stay.
    virtual void Stop();
    virtual std::unique_ptr<ITimerConfig> GetConfig() const = 0;

    /// The end of the current period, in the timer's clock.
    double EndTime() const { return _endTime; }

    /// EndTime minus now in the timer's clock; negative once the end has passed.
    double TimeLeft() const { return _endTime - ClockNow(); }

    bool IsRunning() const { return _isRunning; }

    /// Raised once when a running period's end has passed, after the timer stopped itself.
    Platform::Sink<> OnTimeEnd() { return Platform::Sink<>(_onTimeEnd); }

    /// The clock this timer counts in.
    virtual Platform::ETimeKind Clock() const { return Platform::ETimeKind::Real; }

    /// Now in the timer's clock.
    double ClockNow() const;

    /// The end as a wall-clock timestamp, for save records. Same as
    /// `TimeHelper::RealTimeToTimestamp(EndTime())` for a real-time timer; a game-time timer maps
    /// its time left onto the wall clock.
    double EndAsTimestamp() const;
    /// Restores a period from a stored `EndAsTimestamp`; answers as `Start(endTime)`.
    int StartFromTimestamp(double timestamp);

protected:
    /// Begins polling in the timer's clock.
    virtual void StartTimer();
    /// Sets `_endTime` for a new period; answers what `Start` answers.
    virtual int SetEndTime() = 0;

    /// Whether a period whose end is already due when it starts is still polled, so that it ends
    /// at the next poll instead of never.
    virtual bool PollsWhenDueAtStart() const { return false; }

    double _endTime = 0.0;
    bool _isRunning = false;

private:
    void Check();

    Platform::ScheduleHandle _poll;
    /// The engine whose scheduler holds the poll; a handle means nothing to another engine.
    uint64_t _pollEngine = 0;
    Platform::Event<> _onTimeEnd;
};

} // namespace Framework
