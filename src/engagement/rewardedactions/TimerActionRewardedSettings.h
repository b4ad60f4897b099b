#pragma once

#include "framework/blocks/ICondition.h"
#include "framework/blocks/IReward.h"
#include "framework/blocks/ITimerConfig.h"
#include "framework/persistence/PersistenceSettings.h"
#include "platform/core/Object.h"

#include <memory>
#include <string_view>

namespace Framework {
class RemoteConfig;
}

namespace Engagement::RewardedActions {

class TimerActionRewardedModule;

/// A refilling allowance of rewards (the spin wheel's tickets, the free pearl pack, the video
/// rewards). Fields (besides the persistence ones): "_refreshTimer", "_restartTimerMode",
/// "_actionCondition" (what must be done before a reward; optional), "_refreshActionProgress",
/// "_accumulateActionProgress", "_maxRewards", "_refreshAllRewards", "_reward",
/// "_useRemoteConfig", "_remoteConfig" (the downloader asset). Remote JSON under the module key
/// followed by "Settings": {"rewardConfig": {...}, "timerConfig": {...}, "maxActions": N}.
class TimerActionRewardedSettings final : public Framework::PersistenceSettings
{
public:
    /// When the refresh timer starts again.
    enum class ERestartTimerMode : int
    {
        Always = 0,
        WhenCanAddActions = 1,
        Manual = 2,
    };

    static constexpr size_t kMaxRemoteText = size_t{64} * 1024;

    void Deserialize(const Platform::FieldReader& fields) override;

    /// Applies the remote configuration once per process.
    void Setup(const TimerActionRewardedModule& module);
    /// Applies a remote record; the whole record is checked first and nothing changes when any of
    /// it is bad (logged). Answers whether it was applied.
    bool FromJson(std::string_view json);

    const Framework::ITimerConfig* RefreshTimer() const { return _refreshTimer.get(); }

    ERestartTimerMode RestartTimerMode() const { return _restartTimerMode; }

    Framework::ICondition* ActionCondition() const { return _actionCondition.get(); }

    bool RefreshActionProgress() const { return _refreshActionProgress; }

    bool AccumulateActionProgress() const { return _accumulateActionProgress; }

    int MaxRewards() const { return _maxRewards; }

    bool RefreshAllRewards() const { return _refreshAllRewards; }

    Framework::IReward* Reward() const { return _reward.get(); }

    void SetRefreshTimer(std::unique_ptr<Framework::ITimerConfig> timer) { _refreshTimer = std::move(timer); }

    void SetRestartTimerMode(ERestartTimerMode mode) { _restartTimerMode = mode; }

    void SetActionCondition(std::unique_ptr<Framework::ICondition> condition)
    {
        _actionCondition = std::move(condition);
    }

    void SetAccumulateActionProgress(bool value) { _accumulateActionProgress = value; }

    void SetRefreshActionProgress(bool value) { _refreshActionProgress = value; }

    void SetMaxRewards(int value) { _maxRewards = value; }

    void SetRefreshAllRewards(bool value) { _refreshAllRewards = value; }

    void SetReward(std::unique_ptr<Framework::IReward> reward) { _reward = std::move(reward); }

private:
    std::unique_ptr<Framework::ITimerConfig> _refreshTimer;
    ERestartTimerMode _restartTimerMode = ERestartTimerMode::Always;
    std::unique_ptr<Framework::ICondition> _actionCondition;
    bool _refreshActionProgress = false;
    bool _accumulateActionProgress = false;
    int _maxRewards = 1;
    bool _refreshAllRewards = false;
    std::unique_ptr<Framework::IReward> _reward;
    bool _useRemoteConfig = false;
    Platform::Ref<Framework::RemoteConfig> _remoteConfig;
    bool _isSetup = false;
};

} // namespace Engagement::RewardedActions
