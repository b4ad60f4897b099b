#pragma once

#include "engagement/timedevents/TimerEventsSaveData.h"
#include "framework/persistence/PersistenceManager.h"

namespace Engagement::TimedEvents {

class TimerEventsModule;

/// Keeps the cycle's record in "<PersistenceKey>_<VersionName>.gd". Main thread only.
class TimerEventsPersistenceManager final : public Framework::PersistenceManager<TimerEventsModule, TimerEventsSaveData>
{
public:
    using PersistenceManager::PersistenceManager;
};

} // namespace Engagement::TimedEvents
