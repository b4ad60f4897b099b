#pragma once

#include "engagement/dailyrewards/TimerActionProgresiveRewardSaveData.h"
#include "framework/persistence/PersistenceManager.h"

namespace Engagement::DailyRewards {

class TimerActionProgresiveRewardModule;

/// Keeps the daily ladder's record in "<PersistenceKey>_<VersionName>.gd". Main thread only.
class TimerActionProgresiveRewardPersistenceManager final
    : public Framework::PersistenceManager<TimerActionProgresiveRewardModule, TimerActionProgresiveRewardSaveData>
{
public:
    using PersistenceManager::PersistenceManager;
};

} // namespace Engagement::DailyRewards
