#pragma once

#include <vector>

namespace Game {

class SpecialFishModel;

/// Keeps one draw of several fishes (a day of weekly offers) from repeating a fish: while a
/// context is active, the random-fish rewards never draw a locked fish. One context at a time.
/// Main thread only.
class SpecialFishesPickerContext final
{
public:
    SpecialFishesPickerContext() = delete;

    /// Starts a context with no locks; a second begin while one is active is refused (logged)
    /// and the running context keeps its locks.
    static void Begin();
    /// Locks a fish in the active context; false when none is active.
    static bool TryLockFish(const SpecialFishModel& fish);
    static void End();
    static bool IsLocked(const SpecialFishModel& fish);
    static bool IsActive();
};

} // namespace Game
