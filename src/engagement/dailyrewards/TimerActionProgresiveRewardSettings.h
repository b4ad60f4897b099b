#pragma once

#include "framework/blocks/IReward.h"
#include "framework/blocks/ITimerConfig.h"
#include "framework/persistence/PersistenceSettings.h"

#include <memory>
#include <vector>

namespace Engagement::DailyRewards {

/// The ladder of daily rewards. Fields (besides the persistence ones): "_rewards" (reward records
/// in claim order), "_activateFirstReward" (a new player may claim the first at once),
/// "_refreshTimer" (the wait before the next reward), "_autoRestartTimer" (the timer runs on
/// while a reward waits).
class TimerActionProgresiveRewardSettings final : public Framework::PersistenceSettings
{
public:
    void Deserialize(const Platform::FieldReader& fields) override;

    const std::vector<std::unique_ptr<Framework::IReward>>& Rewards() const { return _rewards; }

    bool ActivateFirstReward() const { return _activateFirstReward; }

    /// The refresh timer's record; null when the asset names none.
    const Framework::ITimerConfig* RefreshTimer() const { return _refreshTimer.get(); }

    bool AutoRestartTimer() const { return _autoRestartTimer; }

    void SetRewards(std::vector<std::unique_ptr<Framework::IReward>> rewards) { _rewards = std::move(rewards); }

    void SetActivateFirstReward(bool value) { _activateFirstReward = value; }

    void SetRefreshTimer(std::unique_ptr<Framework::ITimerConfig> timer) { _refreshTimer = std::move(timer); }

    void SetAutoRestartTimer(bool value) { _autoRestartTimer = value; }

private:
    std::vector<std::unique_ptr<Framework::IReward>> _rewards;
    bool _activateFirstReward = true;
    std::unique_ptr<Framework::ITimerConfig> _refreshTimer;
    bool _autoRestartTimer = false;
};

} // namespace Engagement::DailyRewards
