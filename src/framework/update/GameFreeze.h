#pragma once

#include "framework/update/UpdateManager.h"
#include "platform/core/Object.h"
#include "platform/time/Scheduler.h"
#include "platform/tween/TweenEngine.h"

#include <cstdint>

namespace Framework {

/// Freezes the game while something covers it (a rewarded advert): the scheduled routines and
/// the tweens running when the freeze begins stop where they are, and the update and late-update
/// managers stop dispatching, so production, cameras and counters stand still. Routines and
/// tweens started afterwards (the advert's own overlay) run normally. `Thaw`, or destroying the
/// freeze, lets everything go on, so no way out of the advert can leave the game frozen.
/// Freezes may overlap. Main thread only.
class GameFreeze final
{
public:
    GameFreeze() = default;
    ~GameFreeze();
    GameFreeze(const GameFreeze&) = delete;
    GameFreeze& operator=(const GameFreeze&) = delete;

    /// Does nothing while already frozen, or without an engine.
    void Freeze();
    /// Does nothing while not frozen; safe after the engine that froze has gone.
    void Thaw();

    bool IsFrozen() const { return _frozen; }

private:
    bool _frozen = false;
    uint64_t _generation = 0;
    Platform::SchedulePause _routines;
    Platform::Tween::TweenPause _tweens;
    Platform::Ref<UpdateManager> _updates;
    Platform::Ref<LateUpdateManager> _lateUpdates;
};

} // namespace Framework
