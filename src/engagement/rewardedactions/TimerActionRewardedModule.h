#pragma once

#include "engagement/rewardedactions/TimerActionRewardedSettings.h"
#include "framework/modules/FeatureModule.h"

namespace Engagement::RewardedActions {

class TimerActionRewardedController;
class TimerActionRewardedPersistenceManager;

/// One refilling allowance (the spin wheel, the free pack, a video reward). Field: "_settings" (a
/// `TimerActionRewardedSettings` asset). Its view key names the allowance in texts and sprites.
/// Main thread only.
class TimerActionRewardedModule final : public Framework::FeatureModule<
                                            TimerActionRewardedModule, TimerActionRewardedSettings,
                                            TimerActionRewardedController, TimerActionRewardedPersistenceManager>
{
public:
    TimerActionRewardedModule();
    ~TimerActionRewardedModule() override;

protected:
    void PrepareSetup() override;
};

} // namespace Engagement::RewardedActions
