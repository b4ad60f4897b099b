/*
 * Holds one process-wide list of locked fishes for the length of a draw. An absent list means no
 * context and an empty one means a context without locks, so locks are accepted only between Begin
 * and End. Fishes are compared by address, so the same model object must be used for locking and
 * for asking.
 */
#include "game/fishes/SpecialFishesPickerContext.h"

#include "framework/log/Log.h"

#include <algorithm>
#include <optional>

namespace Game {

namespace {
std::optional<std::vector<const SpecialFishModel*>>& Locks()
{
    static std::optional<std::vector<const SpecialFishModel*>> s_lockedFishes;
    return s_lockedFishes;
}
} // namespace

void SpecialFishesPickerContext::Begin()
{
    if (Locks())
    {
        Framework::Log::Error(
            "SpecialFishesPickerContext", "Only one process can use SpecialFishesPickerContext at the same time");
        return;
    }
    Locks().emplace();
}

bool SpecialFishesPickerContext::TryLockFish(const SpecialFishModel& fish)
{
    if (!Locks())
    {
        return false;
    }
    Locks()->push_back(&fish);
    return true;
}

void SpecialFishesPickerContext::End()
{
    // Drops the locks together with the context; with none active this does nothing.
    Locks().reset();
}

bool SpecialFishesPickerContext::IsLocked(const SpecialFishModel& fish)
{
    const auto& locks = Locks();
    return locks && std::find(locks->begin(), locks->end(), &fish) != locks->end();
}

bool SpecialFishesPickerContext::IsActive()
{
    return Locks().has_value();
}

} // namespace Game
