/*
 * Fills an allowance's settings from its asset and then, once, lays a remote JSON record over
 * them. Deserialize has to run before Setup: run later, it would put the asset's values back, and
 * _isSetup would keep the remote ones from being applied again. FromJson can replace the reward,
 * the refresh timer and the total, and leaves the other settings to the asset.
 */
#include "engagement/rewardedactions/TimerActionRewardedSettings.h"

#include "engagement/rewardedactions/TimerActionRewardedModule.h"
#include "framework/config/ConfigRecords.h"
#include "framework/log/Log.h"
#include "framework/remote/RemoteConfig.h"
#include "framework/remote/RemoteSettingsRecord.h"
#include "platform/io/FieldReader.h"

#include <limits>

namespace Engagement::RewardedActions {

namespace {
constexpr std::string_view kLogClass = "TimerActionRewardedSettings";
constexpr int kMaxRewardsBound = 1'000'000;
} // namespace

void TimerActionRewardedSettings::Deserialize(const Platform::FieldReader& fields)
{
    Framework::PersistenceSettings::Deserialize(fields);
    // The Has check keeps the timer already set when the asset has no such field; the condition
    // and the reward below work the same way.
    if (fields.Has("_refreshTimer"))
    {
        _refreshTimer = Framework::ConfigRecords::ReadTimer(fields.Child("_refreshTimer"));
    }
    fields.ReadEnum("_restartTimerMode", _restartTimerMode);
    if (fields.Has("_actionCondition"))
    {
        _actionCondition = Framework::ConfigRecords::ReadCondition(fields.Child("_actionCondition"));
    }
    fields.Read("_refreshActionProgress", _refreshActionProgress);
    fields.Read("_accumulateActionProgress", _accumulateActionProgress);
    fields.Read("_maxRewards", _maxRewards);
    // Out-of-range asset values are pulled to the nearest bound: -5 becomes 0 and 2000000 becomes
    // 1000000. FromJson rejects such numbers instead.
    _maxRewards = std::clamp(_maxRewards, 0, kMaxRewardsBound);
    fields.Read("_refreshAllRewards", _refreshAllRewards);
    if (fields.Has("_reward"))
    {
        _reward = Framework::ConfigRecords::ReadReward(fields.Child("_reward"));
    }
    fields.Read("_useRemoteConfig", _useRemoteConfig);
    Framework::RemoteConfig* remote = nullptr;
    if (fields.ReadAsset("_remoteConfig", remote))
    {
        _remoteConfig = remote;
    }
}

void TimerActionRewardedSettings::Setup(const TimerActionRewardedModule& module)
{
    if (_isSetup)
    {
        return;
    }
    // Set before the record is read, so a rejected record is not tried again by a later call.
    _isSetup = true;
    FromJson(
        Framework::RemoteSettingsRecord::Text(_remoteConfig.Get(), _useRemoteConfig, module.Key(), kLogClass, Key()));
}

bool TimerActionRewardedSettings::FromJson(std::string_view json)
{
    const auto document =
        Framework::RemoteSettingsRecord::Parse(json, kMaxRemoteText, kLogClass, Key(), "the remote allowance");
    if (!document)
    {
        return false;
    }
    const Platform::FieldReader root = document->Root(Key() + " remote");
    // Everything is read and checked before anything is applied.
    std::unique_ptr<Framework::IReward> reward;
    std::unique_ptr<Framework::ITimerConfig> timer;
    std::optional<int> maxActions;
    bool valid = true;
    if (root.Has("rewardConfig"))
    {
        reward = Framework::ConfigRecords::ReadReward(root.Child("rewardConfig"));
        // A key that is present but gives no reward spoils the record; an absent key leaves the
        // current reward alone.
        valid = valid && reward != nullptr;
    }
    if (root.Has("timerConfig"))
    {
        timer = Framework::ConfigRecords::ReadTimer(root.Child("timerConfig"));
        valid = valid && timer != nullptr;
    }
    if (root.Has("maxActions"))
    {
        int value = 0;
        // 0 is accepted, while -1 or 1000001 fails the whole record, including a good reward or
        // timer in it.
        if (root.Read("maxActions", value) && value >= 0 && value <= kMaxRewardsBound)
        {
            maxActions = value;
        }
        else
        {
            valid = false;
        }
    }
    if (!valid)
    {
        Framework::Log::Error(
            kLogClass, "{0}: the remote allowance has a bad value; the asset's values are kept", Key());
        return false;
    }
    if (reward)
    {
        _reward = std::move(reward);
    }
    if (timer)
    {
        _refreshTimer = std::move(timer);
    }
    // A record without "maxActions" leaves the total as it is (it would otherwise be 0 rewards).
    if (maxActions)
    {
        _maxRewards = *maxActions;
    }
    return true;
}

} // namespace Engagement::RewardedActions
