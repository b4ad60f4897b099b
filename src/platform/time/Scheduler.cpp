#include "platform/time/Scheduler.h"

#include "platform/time/Time.h"

#include <algorithm>
#include <limits>

namespace Platform {

namespace {
// Game time is a sum of frame steps: allow for the rounding of that sum.
constexpr double kTimeEpsilon = 1e-9;
} // namespace

ScheduleHandle Scheduler::Add(Entry entry)
{
    entry.id = ++_nextId;
    ScheduleHandle handle{entry.id};
    // Entries added while running wait in a side list so that they start next frame.
    if (_running)
    {
        _added.push_back(std::move(entry));
    }
    else
    {
        Note(entry);
        _entries.push_back(std::move(entry));
    }
    return handle;
}

void Scheduler::Note(const Entry& entry)
{
    if (entry.cancelled || entry.pauses > 0)
    {
        return;
    }
    switch (entry.kind)
    {
        case EKind::NextFrame:
        case EKind::EveryFrame:
            _frameCalls = true;
            break;
        case EKind::Delay:
        case EKind::Every:
        {
            double& bound = entry.clock == ETimeKind::Game ? _nextGameDue : _nextRealDue;
            bound = std::min(bound, entry.due);
            break;
        }
    }
}

ScheduleHandle Scheduler::NextFrame(std::function<void()> call, const Object* owner)
{
    Entry entry;
    entry.kind = EKind::NextFrame;
    entry.call = std::move(call);
    entry.hasOwner = owner != nullptr;
    if (owner != nullptr)
    {
        entry.owner = owner->LifeToken();
    }
    return Add(std::move(entry));
}

ScheduleHandle Scheduler::Delay(double seconds, std::function<void()> call, const Object* owner, ETimeKind kind)
{
    Entry entry;
    entry.kind = EKind::Delay;
    entry.clock = kind;
    entry.due = (kind == ETimeKind::Game ? _gameNow : _realNow) + std::max(0.0, seconds);
    entry.call = std::move(call);
    entry.hasOwner = owner != nullptr;
    if (owner != nullptr)
    {
        entry.owner = owner->LifeToken();
    }
    return Add(std::move(entry));
}

ScheduleHandle Scheduler::Every(double interval, std::function<void()> call, const Object* owner, ETimeKind kind)
{
    Entry entry;
    entry.kind = EKind::Every;
    entry.clock = kind;
    entry.interval = std::max(0.0, interval);
    entry.due = (kind == ETimeKind::Game ? _gameNow : _realNow) + entry.interval;
    entry.call = std::move(call);
    entry.hasOwner = owner != nullptr;
    if (owner != nullptr)
    {
        entry.owner = owner->LifeToken();
    }
    return Add(std::move(entry));
}

ScheduleHandle Scheduler::EveryFrame(std::function<bool()> call, const Object* owner)
{
    Entry entry;
    entry.kind = EKind::EveryFrame;
    entry.frameCall = std::move(call);
    entry.hasOwner = owner != nullptr;
    if (owner != nullptr)
    {
        entry.owner = owner->LifeToken();
    }
    return Add(std::move(entry));
}

void Scheduler::Cancel(ScheduleHandle& handle)
{
    if (!handle.IsValid())
    {
        return;
    }
    for (auto* list : {&_entries, &_added})
    {
        for (auto& entry : *list)
        {
            if (entry.id == handle.id)
            {
                entry.cancelled = true;
                _cancelled = true;
                // A call may cancel itself while it runs: its function goes with the entry, after
                // the walk.
                if (!_running)
                {
                    entry.call = nullptr;
                    entry.frameCall = nullptr;
                }
            }
        }
    }
    handle = {};
}

bool Scheduler::IsPending(ScheduleHandle handle) const
{
    if (!handle.IsValid())
    {
        return false;
    }
    for (const auto* list : {&_entries, &_added})
    {
        for (const auto& entry : *list)
        {
            if (entry.id == handle.id && !entry.cancelled)
            {
                return !(entry.hasOwner && entry.owner.expired());
            }
        }
    }
    return false;
}

size_t Scheduler::PendingCount() const
{
    size_t count = 0;
    for (const auto* list : {&_entries, &_added})
    {
        for (const auto& entry : *list)
        {
            if (!entry.cancelled && !(entry.hasOwner && entry.owner.expired()))
            {
                count++;
            }
        }
    }
    return count;
}

SchedulePause Scheduler::PauseRunning()
{
    SchedulePause pause;
    for (auto* list : {&_entries, &_added})
    {
        for (auto& entry : *list)
        {
            if (entry.cancelled)
            {
                continue;
            }
            if (entry.pauses++ == 0)
            {
                entry.due -= entry.clock == ETimeKind::Game ? _gameNow : _realNow;
            }
            pause.ids.push_back(entry.id);
        }
    }
    return pause;
}

void Scheduler::Resume(SchedulePause& pause)
{
    std::sort(pause.ids.begin(), pause.ids.end());
    for (auto* list : {&_entries, &_added})
    {
        for (auto& entry : *list)
        {
            if (entry.pauses == 0 || !std::binary_search(pause.ids.begin(), pause.ids.end(), entry.id))
            {
                continue;
            }
            if (--entry.pauses == 0)
            {
                entry.due += entry.clock == ETimeKind::Game ? _gameNow : _realNow;
                Note(entry);
            }
        }
    }
    pause.ids.clear();
}

bool Scheduler::IsDueInThisRun(ScheduleHandle handle) const
{
    if (!handle.IsValid())
    {
        return false;
    }
    // Calls added during a pass wait for the next one.
    for (const auto& entry : _entries)
    {
        if (entry.id == handle.id)
        {
            const double now = entry.clock == ETimeKind::Game ? _gameNow : _realNow;
            return !entry.cancelled && entry.pauses == 0 && entry.kind == EKind::Delay
                && !(entry.hasOwner && entry.owner.expired()) && now + kTimeEpsilon >= entry.due;
        }
    }
    return false;
}

bool Scheduler::IsPaused(ScheduleHandle handle) const
{
    for (const auto* list : {&_entries, &_added})
    {
        for (const auto& entry : *list)
        {
            if (entry.id == handle.id && handle.IsValid())
            {
                return !entry.cancelled && entry.pauses > 0;
            }
        }
    }
    return false;
}

void Scheduler::Run(const Time& time)
{
    _gameNow = time.GameTime();
    _realNow = time.RealtimeSinceStartup();
    if (!_frameCalls && _gameNow + kTimeEpsilon < _nextGameDue && _realNow + kTimeEpsilon < _nextRealDue)
    {
        // Nothing is due: the walk would only find calls of ended owners, which wait for the next.
        return;
    }
    _running = true;
    _frameCalls = false;
    _nextGameDue = std::numeric_limits<double>::infinity();
    _nextRealDue = std::numeric_limits<double>::infinity();
    // Index loop: calls may schedule (into _added) or cancel and pause (flags) while we walk, so
    // the list and its entries stay where they are, and each entry's function is called in place.
    // Each entry still waiting after its turn lowers the bounds; one cancelled or paused later in
    // the walk only leaves them earlier than needed.
    for (size_t i = 0; i < _entries.size(); i++)
    {
        Entry& entry = _entries[i];
        if (entry.cancelled)
        {
            _cancelled = true;
            continue;
        }
        if (entry.hasOwner && entry.owner.expired())
        {
            entry.cancelled = true;
            _cancelled = true;
            continue;
        }
        if (entry.pauses > 0)
        {
            continue;
        }
        const double now = entry.clock == ETimeKind::Game ? _gameNow : _realNow;
        switch (entry.kind)
        {
            case EKind::NextFrame:
            {
                entry.cancelled = true;
                _cancelled = true;
                auto call = std::move(entry.call);
                call();
                break;
            }
            case EKind::Delay:
                if (now + kTimeEpsilon >= entry.due)
                {
                    entry.cancelled = true;
                    _cancelled = true;
                    auto call = std::move(entry.call);
                    call();
                }
                break;
            case EKind::Every:
                if (now + kTimeEpsilon >= entry.due)
                {
                    // One call per frame at most; the next period counts from the planned time, or
                    // from now when the frame was longer than a period.
                    entry.due += entry.interval;
                    if (entry.due <= now)
                    {
                        entry.due = now + entry.interval;
                    }
                    entry.call();
                }
                break;
            case EKind::EveryFrame:
                if (!entry.frameCall())
                {
                    entry.cancelled = true;
                    _cancelled = true;
                }
                break;
        }
        Note(entry);
    }
    _running = false;
    if (_cancelled)
    {
        _cancelled = false;
        std::erase_if(_entries, [](const Entry& e) { return e.cancelled; });
    }
    for (auto& entry : _added)
    {
        if (!entry.cancelled)
        {
            Note(entry);
            _entries.push_back(std::move(entry));
        }
    }
    _added.clear();
}

void Scheduler::Clear()
{
    for (auto& entry : _entries)
    {
        entry.cancelled = true;
    }
    for (auto& entry : _added)
    {
        entry.cancelled = true;
    }
    _cancelled = true;
    if (!_running)
    {
        _entries.clear();
        _added.clear();
    }
}

} // namespace Platform
