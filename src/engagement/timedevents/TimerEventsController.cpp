/*
 * Drives one module's event cycle as a state machine: SetAsCooldown draws an event and starts the
 * cooldown, EventAvailable goes on to the window or straight to the active state, End reports the
 * end, and Finish starts over or stops. A single subscription links the running timer to the
 * current state's handler, so the steps that enter a state drop it first. Init comes before the
 * other calls, to restore the saved state. Listeners run inside these steps and may change the
 * state or destroy the controller.
 */
#include "engagement/timedevents/TimerEventsController.h"

#include "engagement/timedevents/TimerEvent.h"
#include "engagement/timedevents/TimerEventsModule.h"
#include "engagement/timedevents/TimerEventsPersistenceManager.h"
#include "engagement/timedevents/TimerEventsSaveData.h"
#include "framework/log/Log.h"
#include "framework/rewards/RandomHelper.h"
#include "framework/timers/TimeHelper.h"
#include "platform/app/Engine.h"

#include <cmath>
#include <span>
#include <vector>

namespace Engagement::TimedEvents {

namespace {
constexpr std::string_view kLogClass = "TimerEventsController";
/// Cycles run through at once (timers already over at their start) before the next one waits
/// for a frame, so that timers that are always over cannot hang the game.
constexpr int kMaxCyclesAtOnce = 4;

// A missing config gives a null timer. StartCooldown and Resume take a null cooldown as already
// over, while a null window or end timer leaves its state open with no time limit.
std::unique_ptr<Framework::Timer> MakeTimer(const Framework::ITimerConfig* config)
{
    return config != nullptr ? config->Get() : nullptr;
}
} // namespace

TimerEventsController::TimerEventsController(TimerEventsModule& context)
    : _context(context)
{
    const TimerEventsSettings& settings = _context.Settings();
    _cooldownTimer = MakeTimer(settings.CooldownTimer());
    _availableTimer = MakeTimer(settings.AvailableTimer());
    _endTimer = MakeTimer(settings.EndTimer());
}

TimerEventsController::~TimerEventsController()
{
    Dispose();
}

TimerEvent* TimerEventsController::CurrentEvent() const
{
    const auto& chances = _context.Settings().EventsChances();
    if (_currentEventIndex < 0 || _currentEventIndex >= static_cast<int>(chances.size()))
    {
        return nullptr;
    }
    return chances[static_cast<size_t>(_currentEventIndex)].Pick();
}

Framework::Timer* TimerEventsController::StateTimer() const
{
    const TimerEventsSettings& settings = _context.Settings();
    switch (_state)
    {
        case EEventState::Cooldown:
            return _cooldownTimer.get();
        case EEventState::Available:
            return settings.UseAvailableTimer() ? _availableTimer.get() : nullptr;
        case EEventState::Active:
            return settings.UseEndTimer() ? _endTimer.get() : nullptr;
        case EEventState::End:
        case EEventState::Finish:
            break;
    }
    return nullptr;
}

double TimerEventsController::CurrentTimerEndTime() const
{
    const Framework::Timer* timer = StateTimer();
    return timer != nullptr ? timer->EndTime() : 0.0;
}

double TimerEventsController::CurrentTimerTimestamp() const
{
    const Framework::Timer* timer = StateTimer();
    return timer != nullptr ? timer->EndAsTimestamp() : Framework::TimeHelper::RealTimeToTimestamp(0.0);
}

void TimerEventsController::Init()
{
    TimerEventsPersistenceManager* persistence = _context.Persistence();
    if (persistence == nullptr)
    {
        SetAsCooldown();
        return;
    }
    const TimerEventsSaveData record = persistence->Data();
    // Checked before the cast, because the switches on the state have no default: a saved 5 would
    // match no case.
    if (record.state < static_cast<int32_t>(EEventState::Cooldown)
        || record.state > static_cast<int32_t>(EEventState::Finish))
    {
        Framework::Log::Error(
            kLogClass, "{0}: saved state {1} is not a state; a new cycle starts", _context.Key(), record.state);
        SetAsCooldown();
        return;
    }
    _state = static_cast<EEventState>(record.state);
    _currentEventSessions = record.currentEventSessions;
    _currentEventIndex = -1;
    if (record.currentEventIndex >= 0)
    {
        if (record.currentEventIndex < static_cast<int32_t>(_context.Settings().EventsChances().size()))
        {
            _currentEventIndex = record.currentEventIndex;
        }
        else
        {
            // The list was shortened (remote configuration) since the save: the event is gone.
            Framework::Log::Warn(
                kLogClass, "{0}: saved event {1} no longer exists", _context.Key(), record.currentEventIndex);
        }
    }
    // The negated comparison also catches NaN, along with 0 and negative values; isfinite then
    // catches infinity. With no usable end time, a cooldown, window or active event is entered
    // afresh with a full timer, and a window or active event whose entry is gone falls back to a
    // cooldown.
    if (!(record.currentTimerTimestamp > 0.0) || !std::isfinite(record.currentTimerTimestamp))
    {
        switch (_state)
        {
            case EEventState::Cooldown:
                SetAsCooldown();
                break;
            case EEventState::Available:
                _currentEventIndex < 0 ? SetAsCooldown() : SetAsAvailable();
                break;
            case EEventState::Active:
                _currentEventIndex < 0 ? SetAsCooldown() : SetAsActive();
                break;
            case EEventState::End:
                break;
            case EEventState::Finish:
                _currentEventIndex = -1;
                break;
        }
        return;
    }
    Resume(record);
}

// Continues the saved state with its timer set to the saved end time. Here a result of 0 from
// StartFromTimestamp is taken as time already over, whereas with Start it is a nonzero result that
// means this.
void TimerEventsController::Resume(const TimerEventsSaveData& record)
{
    const TimerEventsSettings& settings = _context.Settings();
    switch (_state)
    {
        case EEventState::Cooldown:
            if (_currentEventIndex < 0)
            {
                DrawEvent();
            }
            if (!_cooldownTimer || _cooldownTimer->StartFromTimestamp(record.currentTimerTimestamp) == 0)
            {
                // The cooldown is already over at loading, so the cycle moves on without raising
                // _onCooldownEnd.
                EventAvailable();
                return;
            }
            WaitFor(*_cooldownTimer, &TimerEventsController::CooldownEnded);
            Save();
            return;
        case EEventState::Available:
            if (_currentEventIndex < 0)
            {
                SetAsCooldown();
                return;
            }
            if (!settings.UseAvailableTimer() || !_availableTimer)
            {
                return;
            }
            if (_availableTimer->StartFromTimestamp(record.currentTimerTimestamp) == 0)
            {
                Finish();
                return;
            }
            WaitFor(*_availableTimer, &TimerEventsController::AvailableEnded);
            return;
        case EEventState::Active:
            if (_currentEventIndex < 0)
            {
                SetAsCooldown();
                return;
            }
            if (!settings.UseEndTimer() || !_endTimer)
            {
                return;
            }
            if (_endTimer->StartFromTimestamp(record.currentTimerTimestamp) == 0)
            {
                // An event whose time ran out since the save still reports its end, so _onEnd can
                // come without an _onBegin in this run.
                End();
                return;
            }
            WaitFor(*_endTimer, &TimerEventsController::ActiveEnded);
            InitEvent();
            return;
        case EEventState::End:
            return;
        case EEventState::Finish:
            _currentEventIndex = -1;
            return;
    }
}

void TimerEventsController::Dispose()
{
    // Dropped before the timers stop, so that no stop can lead into a handler and move the cycle
    // on.
    _timerSubscription.Reset();
    for (Framework::Timer* timer : {_cooldownTimer.get(), _availableTimer.get(), _endTimer.get()})
    {
        if (timer != nullptr)
        {
            timer->Stop();
        }
    }
    _onCooldownEnd.Clear();
    _onAvailable.Clear();
    _onAvailableEnd.Clear();
    _onBegin.Clear();
    _onEnd.Clear();
}

void TimerEventsController::WaitFor(Framework::Timer& timer, void (TimerEventsController::*handler)())
{
    // Assigning replaces the earlier subscription, so at most one timer is waited for. The handler
    // runs once: the subscription is cleared before the call, which leaves the handler free to
    // wait for another timer.
    _timerSubscription = timer.OnTimeEnd().Subscribe([this, handler]() {
        _timerSubscription.Reset();
        (this->*handler)();
    });
}

void TimerEventsController::DrawEvent()
{
    const auto& chances = _context.Settings().EventsChances();
    std::vector<Framework::IPickChances<TimerEvent>*> entries;
    entries.reserve(chances.size());
    for (const RandomEventChances& entry : chances)
    {
        entries.push_back(const_cast<RandomEventChances*>(&entry));
    }
    if (entries.empty())
    {
        Framework::Log::Warn(kLogClass, "{0} has no events to draw", _context.Key());
        _currentEventIndex = -1;
        return;
    }
    auto* picked = static_cast<RandomEventChances*>(Framework::RandomHelper::PickWithChances<TimerEvent>(
        std::span<Framework::IPickChances<TimerEvent>* const>(entries)));
    // CurrentEvent uses this as a position in EventsChances, so an entry's Index() has to match
    // its place in the list.
    _currentEventIndex = picked != nullptr ? picked->Index() : -1;
}

void TimerEventsController::SetAsCooldown()
{
    _timerSubscription.Reset();
    _state = EEventState::Cooldown;
    // Drawn before the cooldown starts, because StartCooldown may move straight on to the event
    // and needs the index.
    DrawEvent();
    StartCooldown();
}

void TimerEventsController::StartCooldown()
{
    static int s_cyclesAtOnce = 0;
    const bool over = !_cooldownTimer || _cooldownTimer->Start() != 0;
    if (!over)
    {
        WaitFor(*_cooldownTimer, &TimerEventsController::CooldownEnded);
        Save();
        return;
    }
    if (_currentEventIndex < 0)
    {
        // Nothing to offer: wait for the next cooldown (or the next frame without a timer).
        Save();
        return;
    }
    // The counter is shared by all controllers and counts nested calls. With Repeat and timers
    // that are over at once, EventAvailable leads through Finish back here: the calls that see 0,
    // 1, 2 and 3 go on, and the fifth sees 4 and puts the step off to the next frame. By then the
    // nested calls have returned and the counter is back at 0.
    if (s_cyclesAtOnce >= kMaxCyclesAtOnce)
    {
        Framework::Log::Error(kLogClass, "{0}: the events' timers are over as soon as they start", _context.Key());
        std::weak_ptr<const bool> alive = _alive;
        Save();
        Platform::Engine::Current().GetScheduler().NextFrame([this, alive]() {
            if (!alive.expired() && _state == EEventState::Cooldown)
            {
                EventAvailable();
            }
        });
        return;
    }
    s_cyclesAtOnce++;
    EventAvailable();
    s_cyclesAtOnce--;
}

void TimerEventsController::CooldownEnded()
{
    std::weak_ptr<const bool> alive = _alive;
    _onCooldownEnd.Raise();
    // A listener may have destroyed the controller or begun the event itself. The alive test comes
    // first because _state cannot be read after destruction.
    if (alive.expired() || _state != EEventState::Cooldown)
    {
        return;
    }
    if (_currentEventIndex < 0)
    {
        SetAsCooldown();
        return;
    }
    EventAvailable();
}

void TimerEventsController::EventAvailable()
{
    if (_context.Settings().AutoBeginEventOnAvailable())
    {
        SetAsActive();
    }
    else
    {
        SetAsAvailable();
    }
}

void TimerEventsController::SetAsAvailable()
{
    _timerSubscription.Reset();
    _state = EEventState::Available;
    if (_context.Settings().UseAvailableTimer() && _availableTimer)
    {
        if (_availableTimer->Start() != 0)
        {
            Finish();
            return;
        }
        WaitFor(*_availableTimer, &TimerEventsController::AvailableEnded);
    }
    _onAvailable.Raise(CurrentEvent());
}

void TimerEventsController::AvailableEnded()
{
    std::weak_ptr<const bool> alive = _alive;
    _onAvailableEnd.Raise(CurrentEvent());
    // A listener that calls Begin() makes the event active, and the state check then keeps Finish
    // from cutting it off.
    if (!alive.expired() && _state == EEventState::Available)
    {
        Finish();
    }
}

void TimerEventsController::SetAsActive()
{
    _timerSubscription.Reset();
    _state = EEventState::Active;
    if (_context.Settings().UseEndTimer() && _endTimer)
    {
        if (_endTimer->Start() != 0)
        {
            // Over at once: End runs without InitEvent, so this activation reports an end but no
            // beginning.
            End();
            return;
        }
        WaitFor(*_endTimer, &TimerEventsController::ActiveEnded);
    }
    InitEvent();
}

void TimerEventsController::InitEvent()
{
    // Sessions count the entries into one activation: Begin raises this from 0 to 1 on the first
    // entry and to 2 on the next.
    _currentEventSessions = 0;
    Save();
    _onBegin.Raise(CurrentEvent());
}

void TimerEventsController::ActiveEnded()
{
    if (_state == EEventState::Active)
    {
        End();
    }
}

void TimerEventsController::End()
{
    _timerSubscription.Reset();
    std::weak_ptr<const bool> alive = _alive;
    // Raised while the index still names the ending event; Finish may draw another one or clear it
    // afterwards.
    _onEnd.Raise(CurrentEvent());
    if (alive.expired())
    {
        return;
    }
    if (_context.Settings().AutoFinish())
    {
        Finish();
        return;
    }
    _state = EEventState::End;
    Save();
}

void TimerEventsController::Finish()
{
    _timerSubscription.Reset();
    // All three are stopped, since Finish can also be called from outside while one of them is
    // still running.
    for (Framework::Timer* timer : {_cooldownTimer.get(), _availableTimer.get(), _endTimer.get()})
    {
        if (timer != nullptr)
        {
            timer->Stop();
        }
    }
    if (_context.Settings().Repeat())
    {
        SetAsCooldown();
        return;
    }
    _currentEventIndex = -1;
    _state = EEventState::Finish;
    Save();
}

void TimerEventsController::Begin()
{
    if (_currentEventIndex < 0)
    {
        return;
    }
    if (_state == EEventState::Available)
    {
        if (_availableTimer)
        {
            _availableTimer->Stop();
        }
        SetAsActive();
        // SetAsActive may already have gone through End. With Repeat the index can then name a
        // newly drawn event, so the index alone is not enough and the state is checked too.
        if (_currentEventIndex < 0 || _state != EEventState::Active)
        {
            // Its end had already passed: there is nothing left to enter.
            return;
        }
    }
    // Counted and saved before the event's own Begin, which may change the scene.
    _currentEventSessions++;
    Save();
    if (TimerEvent* event = CurrentEvent())
    {
        event->Begin();
    }
}

void TimerEventsController::Save()
{
    if (TimerEventsPersistenceManager* persistence = _context.Persistence())
    {
        persistence->SaveAsync();
    }
}

} // namespace Engagement::TimedEvents
