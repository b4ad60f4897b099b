#pragma once

#include "engagement/dailyrewards/TimerActionProgresiveRewardSettings.h"
#include "framework/modules/FeatureModule.h"

namespace Engagement::DailyRewards {

class TimerActionProgresiveRewardController;
class TimerActionProgresiveRewardPersistenceManager;

/// The daily rewards: a ladder claimed one reward per refresh period. Field: "_settings" (a
/// `TimerActionProgresiveRewardSettings` asset). Main thread only.
class TimerActionProgresiveRewardModule final
    : public Framework::FeatureModule<
          TimerActionProgresiveRewardModule, TimerActionProgresiveRewardSettings, TimerActionProgresiveRewardController,
          TimerActionProgresiveRewardPersistenceManager>
{
public:
    TimerActionProgresiveRewardModule();
    ~TimerActionProgresiveRewardModule() override;
};

} // namespace Engagement::DailyRewards
