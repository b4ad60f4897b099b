/*
 * Reads the ladder's rules from its asset after the persistence fields. An absent `_rewards` or
 * `_refreshTimer` leaves the current value in place.
 */
#include "engagement/dailyrewards/TimerActionProgresiveRewardSettings.h"

#include "framework/config/ConfigRecords.h"
#include "platform/io/FieldReader.h"

namespace Engagement::DailyRewards {

void TimerActionProgresiveRewardSettings::Deserialize(const Platform::FieldReader& fields)
{
    Framework::PersistenceSettings::Deserialize(fields);
    if (fields.Has("_rewards"))
    {
        // Clearing makes a repeated load replace the ladder instead of extending it.
        _rewards.clear();
        for (const Platform::FieldReader& record : fields.Items("_rewards"))
        {
            if (auto reward = Framework::ConfigRecords::ReadReward(record))
            {
                _rewards.push_back(std::move(reward));
            }
            else
            {
                // Later rewards move up: if the second of five is unreadable, the third becomes
                // the second claim.
                fields.Error("a reward of the ladder cannot be read; it is left out");
            }
        }
    }
    fields.Read("_activateFirstReward", _activateFirstReward);
    if (fields.Has("_refreshTimer"))
    {
        _refreshTimer = Framework::ConfigRecords::ReadTimer(fields.Child("_refreshTimer"));
    }
    fields.Read("_autoRestartTimer", _autoRestartTimer);
}

} // namespace Engagement::DailyRewards
