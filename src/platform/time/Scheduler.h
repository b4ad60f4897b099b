#pragma once

#include "platform/core/Object.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace Platform {

class Time;

/// Which clock a delayed or periodic call counts in.
enum class ETimeKind : int
{
    Game = 0,
    Real = 1,
};

/// Identifies a scheduled call. Cancelling a finished or empty handle does nothing.
struct ScheduleHandle
{
    uint64_t id = 0;

    bool IsValid() const { return id != 0; }

    bool operator==(const ScheduleHandle&) const = default;
};

/// The calls one `Scheduler::PauseRunning` held back; hand it to `Resume` to let them go on.
/// Empty once resumed.
struct SchedulePause
{
    std::vector<uint64_t> ids;

    bool IsEmpty() const { return ids.empty(); }
};

/// The routine scheduler of the main loop: next-frame, delayed, periodic and continuous calls.
/// A call tied to an owner is dropped when the owner is destroyed. Calls scheduled while the
/// scheduler runs are first considered in the next frame. Main thread only.
class Scheduler final
{
public:
    /// Runs `call` in the next frame.
    ScheduleHandle NextFrame(std::function<void()> call, const Object* owner = nullptr);
    /// Runs `call` once `seconds` have passed in the given clock (at the first frame at or after).
    ScheduleHandle
    Delay(double seconds, std::function<void()> call, const Object* owner = nullptr, ETimeKind kind = ETimeKind::Game);
    /// Runs `call` every `interval` seconds until cancelled.
    ScheduleHandle
    Every(double interval, std::function<void()> call, const Object* owner = nullptr, ETimeKind kind = ETimeKind::Game);
    /// Runs `call` every frame, starting with the next, while it answers true.
    ScheduleHandle EveryFrame(std::function<bool()> call, const Object* owner = nullptr);

    /// Cancels a pending call and empties the handle. Safe on finished and empty handles.
    void Cancel(ScheduleHandle& handle);
    bool IsPending(ScheduleHandle handle) const;
    /// Whether the delayed call runs in the pass under way (outside a pass: in the next one, if
    /// the clocks stood still): not held, and due by the pass's time.
    bool IsDueInThisRun(ScheduleHandle handle) const;
    size_t PendingCount() const;

    /// Holds back every call pending now: none runs, and the time left to a delayed or periodic
    /// call stops counting. Calls scheduled afterwards run normally. Pauses may overlap: a call
    /// runs again once every pause that holds it is resumed.
    [[nodiscard]] SchedulePause PauseRunning();
    /// Lets the calls of `pause` go on with the time they had left; empties it. Resuming an
    /// empty pause, or calls that were cancelled meanwhile, does nothing.
    void Resume(SchedulePause& pause);
    bool IsPaused(ScheduleHandle handle) const;

    /// Called by the frame loop once per frame, after the update pass.
    void Run(const Time& time);
    /// Drops every pending call.
    void Clear();

private:
    enum class EKind : int
    {
        NextFrame = 0,
        Delay = 1,
        Every = 2,
        EveryFrame = 3,
    };

    struct Entry
    {
        uint64_t id = 0;
        EKind kind = EKind::NextFrame;
        ETimeKind clock = ETimeKind::Game;
        double due = 0.0;
        double interval = 0.0;
        bool hasOwner = false;
        std::weak_ptr<const void> owner;
        std::function<void()> call;
        std::function<bool()> frameCall;
        bool cancelled = false;
        /// How many pauses hold it; while held, `due` is the time that was left.
        int pauses = 0;
    };

    /// A timed call's place in its clock's queue. Entries whose call changed its time, ran,
    /// was cancelled or is held leave stale places behind, which are passed over when they come up.
    struct DuePlace
    {
        double due = 0.0;
        uint64_t id = 0;
    };

    static bool LaterDue(const DuePlace& a, const DuePlace& b);
    template <typename List>
    static auto* FindIn(List& list, uint64_t id);

    ScheduleHandle Add(Entry entry);
    /// The entry with that id, in the walked list or among those added during a pass; null if gone.
    Entry* Find(uint64_t id);
    const Entry* Find(uint64_t id) const;
    /// Queues a waiting call where the pass that falls due finds it: timed calls by their time,
    /// the others in the list looked at every frame.
    void Queue(const Entry& entry);
    void PushDue(const Entry& entry);

    /// In id order, which is the order the calls were made in and run in.
    std::vector<Entry> _entries;
    std::vector<Entry> _added;
    /// Min-heaps of the timed calls by due time, one per clock.
    std::vector<DuePlace> _gameDue;
    std::vector<DuePlace> _realDue;
    /// Ids of the calls that run every or the next frame, in order; some may have ended.
    std::vector<uint64_t> _frameIds;
    /// The ids the pass under way looks at, in order.
    std::vector<uint64_t> _walk;
    uint64_t _nextId = 0;
    double _gameNow = 0.0;
    double _realNow = 0.0;
    bool _running = false;
    /// An entry of `_entries` may be cancelled: the walk's end erases them.
    bool _cancelled = false;
};

} // namespace Platform
