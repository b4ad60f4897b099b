/*
 * Defines the constructor and destructor where the controller and persistence manager are complete
 * types, because the module's header only forward-declares them.
 */
#include "engagement/dailyrewards/TimerActionProgresiveRewardModule.h"

#include "engagement/dailyrewards/TimerActionProgresiveRewardController.h"
#include "engagement/dailyrewards/TimerActionProgresiveRewardPersistenceManager.h"

namespace Engagement::DailyRewards {

TimerActionProgresiveRewardModule::TimerActionProgresiveRewardModule() = default;

TimerActionProgresiveRewardModule::~TimerActionProgresiveRewardModule() = default;

} // namespace Engagement::DailyRewards
