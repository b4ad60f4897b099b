#pragma once

#include "framework/timers/Timer.h"
#include "platform/core/Event.h"

#include <memory>

namespace Engagement::TimedEvents {

class TimerEvent;
class TimerEventsModule;
struct TimerEventsSaveData;

/// Runs the cycle of limited-time events: a cooldown during which the next event is already
/// drawn by weight, an availability window, the active event until its end timer runs out, and
/// the end, after which the cycle repeats or finishes. Main thread only.
class TimerEventsController final
{
public:
    /// Stored by value.
    enum class EEventState : int
    {
        Cooldown = 0,
        Available = 1,
        Active = 2,
        End = 3,
        Finish = 4,
    };

    explicit TimerEventsController(TimerEventsModule& context);
    ~TimerEventsController();
    TimerEventsController(const TimerEventsController&) = delete;
    TimerEventsController& operator=(const TimerEventsController&) = delete;

    /// Starts the cycle, or resumes the saved one.
    void Init();
    /// Stops the timers and drops the subscribers of the events.
    void Dispose();

    /// The player enters the current event (an available one becomes active first). Nothing
    /// without a current event.
    void Begin();
    /// Ends the cycle: a new cooldown with `Repeat`, else the state `Finish`.
    void Finish();

    EEventState State() const { return _state; }

    /// Null when no entry is current or the entry names no event.
    TimerEvent* CurrentEvent() const;

    /// The current entry's index; -1 when none.
    int CurrentEventIndex() const { return _currentEventIndex; }

    int CurrentEventSessions() const { return _currentEventSessions; }

    double CooldownEndTime() const { return _cooldownTimer ? _cooldownTimer->EndTime() : 0.0; }

    double AvailableEndTime() const { return _availableTimer ? _availableTimer->EndTime() : 0.0; }

    double ActiveEndTime() const { return _endTimer ? _endTimer->EndTime() : 0.0; }

    /// The end of the current state's timer (seconds since start-up); 0 when the state has none.
    double CurrentTimerEndTime() const;
    /// The same end as a wall-clock timestamp; the process's start for a state without one.
    double CurrentTimerTimestamp() const;

    Platform::Sink<> OnCooldownEnd() { return Platform::Sink<>(_onCooldownEnd); }

    Platform::Sink<TimerEvent*> OnAvailable() { return Platform::Sink<TimerEvent*>(_onAvailable); }

    Platform::Sink<TimerEvent*> OnAvailableEnd() { return Platform::Sink<TimerEvent*>(_onAvailableEnd); }

    Platform::Sink<TimerEvent*> OnBegin() { return Platform::Sink<TimerEvent*>(_onBegin); }

    Platform::Sink<TimerEvent*> OnEnd() { return Platform::Sink<TimerEvent*>(_onEnd); }

private:
    void SetAsCooldown();
    void DrawEvent();
    void StartCooldown();
    void EventAvailable();
    void SetAsAvailable();
    void SetAsActive();
    void InitEvent();
    void End();
    void Resume(const TimerEventsSaveData& record);
    void WaitFor(Framework::Timer& timer, void (TimerEventsController::*handler)());
    void CooldownEnded();
    void AvailableEnded();
    void ActiveEnded();
    void Save();
    Framework::Timer* StateTimer() const;

    TimerEventsModule& _context;
    EEventState _state = EEventState::Cooldown;
    int _currentEventIndex = -1;
    int _currentEventSessions = 0;
    std::unique_ptr<Framework::Timer> _cooldownTimer;
    std::unique_ptr<Framework::Timer> _availableTimer;
    std::unique_ptr<Framework::Timer> _endTimer;
    Platform::Subscription _timerSubscription;
    Platform::Event<> _onCooldownEnd;
    Platform::Event<TimerEvent*> _onAvailable;
    Platform::Event<TimerEvent*> _onAvailableEnd;
    Platform::Event<TimerEvent*> _onBegin;
    Platform::Event<TimerEvent*> _onEnd;
    std::shared_ptr<const bool> _alive = std::make_shared<const bool>(true);
};

} // namespace Engagement::TimedEvents
