#pragma once

#include "engagement/rewardedactions/TimerActionRewardedSaveData.h"
#include "framework/persistence/PersistenceManager.h"

namespace Engagement::RewardedActions {

class TimerActionRewardedModule;

/// Keeps an allowance's record in "<PersistenceKey>_<VersionName>.gd". Main thread only.
class TimerActionRewardedPersistenceManager final
    : public Framework::PersistenceManager<TimerActionRewardedModule, TimerActionRewardedSaveData>
{
public:
    using PersistenceManager::PersistenceManager;
};

} // namespace Engagement::RewardedActions
