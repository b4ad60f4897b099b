#include "platform/time/Scheduler.h"

#include "platform/time/Time.h"

#include <algorithm>
#include <utility>

namespace Platform {

namespace {
// Game time is a sum of frame steps: allow for the rounding of that sum.
constexpr double kTimeEpsilon = 1e-9;
} // namespace

bool Scheduler::LaterDue(const DuePlace& a, const DuePlace& b)
{
    // The earliest due time on top of the heap.
    return a.due > b.due || (a.due == b.due && a.id > b.id);
}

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
        Queue(entry);
        _entries.push_back(std::move(entry));
    }
    return handle;
}

template <typename List>
auto* Scheduler::FindIn(List& list, uint64_t id)
{
    auto it = std::lower_bound(
        list.begin(), list.end(), id, [](const Entry& entry, uint64_t value) { return entry.id < value; });
    return it != list.end() && it->id == id ? &*it : nullptr;
}

Scheduler::Entry* Scheduler::Find(uint64_t id)
{
    Entry* entry = FindIn(_entries, id);
    return entry != nullptr ? entry : FindIn(_added, id);
}

const Scheduler::Entry* Scheduler::Find(uint64_t id) const
{
    const Entry* entry = FindIn(_entries, id);
    return entry != nullptr ? entry : FindIn(_added, id);
}

void Scheduler::Queue(const Entry& entry)
{
    if (entry.cancelled)
    {
        return;
    }
    if (entry.kind == EKind::NextFrame || entry.kind == EKind::EveryFrame)
    {
        // Held ones too: they keep their place for when they are let go.
        _frameIds.push_back(entry.id);
    }
    else if (entry.pauses == 0)
    {
        PushDue(entry);
    }
}

void Scheduler::PushDue(const Entry& entry)
{
    auto& heap = entry.clock == ETimeKind::Game ? _gameDue : _realDue;
    heap.push_back({entry.due, entry.id});
    std::push_heap(heap.begin(), heap.end(), LaterDue);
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
    if (Entry* entry = Find(handle.id))
    {
        entry->cancelled = true;
        _cancelled = true;
        // A call may cancel itself while it runs: its function goes with the entry, after the walk.
        if (!_running)
        {
            entry->call = nullptr;
            entry->frameCall = nullptr;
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
    const Entry* entry = Find(handle.id);
    return entry != nullptr && !entry->cancelled && !(entry->hasOwner && entry->owner.expired());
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
            if (--entry.pauses > 0)
            {
                continue;
            }
            const double now = entry.clock == ETimeKind::Game ? _gameNow : _realNow;
            entry.due += now;
            // Calls added during a pass are queued at its end; calls that run every frame never left.
            if (entry.cancelled || list == &_added || entry.kind == EKind::NextFrame || entry.kind == EKind::EveryFrame)
            {
                continue;
            }
            PushDue(entry);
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
    const Entry* entry = FindIn(_entries, handle.id);
    if (entry == nullptr)
    {
        return false;
    }
    const double now = entry->clock == ETimeKind::Game ? _gameNow : _realNow;
    return !entry->cancelled && entry->pauses == 0 && entry->kind == EKind::Delay
        && !(entry->hasOwner && entry->owner.expired()) && now + kTimeEpsilon >= entry->due;
}

bool Scheduler::IsPaused(ScheduleHandle handle) const
{
    const Entry* entry = handle.IsValid() ? Find(handle.id) : nullptr;
    return entry != nullptr && !entry->cancelled && entry->pauses > 0;
}

void Scheduler::Run(const Time& time)
{
    _gameNow = time.GameTime();
    _realNow = time.RealtimeSinceStartup();
    const auto due = [](const std::vector<DuePlace>& heap, double now) {
        return !heap.empty() && now + kTimeEpsilon >= heap.front().due;
    };
    if (_frameIds.empty() && !due(_gameDue, _gameNow) && !due(_realDue, _realNow))
    {
        // Nothing is due: the calls of ended owners wait for their time to be dropped.
        return;
    }
    _running = true;
    // The pass looks at the calls that run every or the next frame and at those whose time has
    // come, in the order they were made; a stale place leads to a call that is passed over.
    _walk.swap(_frameIds);
    _frameIds.clear();
    for (auto* heap : {&_gameDue, &_realDue})
    {
        const double now = heap == &_gameDue ? _gameNow : _realNow;
        while (due(*heap, now))
        {
            _walk.push_back(heap->front().id);
            std::pop_heap(heap->begin(), heap->end(), LaterDue);
            heap->pop_back();
        }
    }
    std::sort(_walk.begin(), _walk.end());
    _walk.erase(std::unique(_walk.begin(), _walk.end()), _walk.end());
    // Calls may schedule (into _added) or cancel and pause (flags) while we walk, so the list and
    // its entries stay where they are, and each entry's function is called in place. No call can
    // let go of one later in the walk: a pause that holds a call holds every call made before it.
    for (const uint64_t id : _walk)
    {
        Entry* found = FindIn(_entries, id);
        if (found == nullptr)
        {
            continue;
        }
        Entry& entry = *found;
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
        const bool everyFrame = entry.kind == EKind::NextFrame || entry.kind == EKind::EveryFrame;
        if (entry.pauses > 0)
        {
            if (everyFrame)
            {
                _frameIds.push_back(entry.id);
            }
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
                    PushDue(entry);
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
        if (everyFrame && !entry.cancelled)
        {
            _frameIds.push_back(entry.id);
        }
    }
    _walk.clear();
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
            Queue(entry);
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
        _gameDue.clear();
        _realDue.clear();
        _frameIds.clear();
    }
}

} // namespace Platform
