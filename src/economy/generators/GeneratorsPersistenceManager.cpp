/*
 * Measures how long the game was away and restarts that measure whenever the record reaches the
 * disk. The first reading compares the wall clock with the saved timestamp; later readings add the
 * real time elapsed since then. Successful single and grouped writes both clear the cached value,
 * which sends the next reading back to the timestamp.
 */
#include "economy/generators/GeneratorsPersistenceManager.h"

#include "economy/generators/GeneratorsModule.h"
#include "framework/log/Log.h"
#include "framework/modules/ModulesManager.h"
#include "framework/timers/TimeHelper.h"
#include "platform/app/Engine.h"

#include <cmath>

namespace Economy::Generators {

GeneratorsPersistenceManager::GeneratorsPersistenceManager(
    GeneratorsModule& context, Framework::PersistenceSettings& settings)
    : PersistenceManager(context, settings)
{ }

// The record's fill reads the live tower, so a pending save is written while it still exists.
GeneratorsPersistenceManager::~GeneratorsPersistenceManager()
{
    Dispose();
}

double GeneratorsPersistenceManager::CurrentTimestamp()
{
    return Framework::TimeHelper::GetTimestamp();
}

double GeneratorsPersistenceManager::RealTime()
{
    return Platform::Engine::Current().GetTime().RealtimeSinceStartup();
}

float GeneratorsPersistenceManager::TimeSinceLastSave()
{
    const double saved = Data().SaveTimestamp();
    if (saved == 0.0)
    {
        return 0.0f;
    }
    if (!std::isfinite(saved) || saved < 0.0)
    {
        Framework::Log::Warn(
            "GeneratorsPersistenceManager", "the saved timestamp {0} is not usable; no time away", saved);
        return 0.0f;
    }
    // Only a positive measure is kept. If the first reading gave 600, a reading 5 seconds later
    // gives 605, even if the wall clock was changed in between.
    if (_timeSinceLastSave > 0.0f)
    {
        return _timeSinceLastSave + static_cast<float>(RealTime() - _checkTime);
    }
    _checkTime = RealTime();
    // The subtraction is done in double and narrowed afterwards: present-day seconds since 1900
    // exceed 2^31, where neighbouring floats lie 256 seconds apart.
    _timeSinceLastSave = static_cast<float>(CurrentTimestamp() - saved);
    return _timeSinceLastSave;
}

void GeneratorsPersistenceManager::OnPause()
{
    GeneratorsModule& module = Context();
    const Framework::ModulesManager* manager = module.GetModulesManager();
    // Saving during loading would stamp the record with the current time before the time away had
    // been used, and that time would be lost.
    if (manager != nullptr && manager->IsLoaded() && module.IsInitialized())
    {
        Save();
    }
}

bool GeneratorsPersistenceManager::Save()
{
    const bool written = PersistenceManager::Save();
    // After a failed write the old measure keeps running, since the record on disk is still the
    // earlier one.
    if (written)
    {
        _timeSinceLastSave = 0.0f;
        _checkTime = RealTime();
    }
    return written;
}

void GeneratorsPersistenceManager::GroupWriteEnded(bool written)
{
    PersistenceManager::GroupWriteEnded(written);
    if (written)
    {
        _timeSinceLastSave = 0.0f;
        _checkTime = RealTime();
    }
}

} // namespace Economy::Generators
