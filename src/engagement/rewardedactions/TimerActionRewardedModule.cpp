/*
 * Passes the module itself to its settings in PrepareSetup, because they look up their remote
 * record by the module's key.
 */
#include "engagement/rewardedactions/TimerActionRewardedModule.h"

#include "engagement/rewardedactions/TimerActionRewardedController.h"
#include "engagement/rewardedactions/TimerActionRewardedPersistenceManager.h"

namespace Engagement::RewardedActions {

TimerActionRewardedModule::TimerActionRewardedModule() = default;

TimerActionRewardedModule::~TimerActionRewardedModule() = default;

void TimerActionRewardedModule::PrepareSetup()
{
    Settings().Setup(*this);
}

} // namespace Engagement::RewardedActions
