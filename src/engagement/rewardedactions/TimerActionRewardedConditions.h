#pragma once

#include "framework/blocks/CountingConditionController.h"
#include "framework/blocks/ICondition.h"
#include "framework/blocks/IEquation.h"
#include "framework/conditions/FrameworkConditions.h"
#include "framework/config/ConfigRecord.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"

#include <memory>
#include <string>
#include <string_view>

namespace Platform::UI {
class Image;
}

namespace Framework {
using Image = Platform::UI::Image;
}

namespace Engagement::RewardedActions {

class TimerActionRewardedModule;

/// Registers the allowances' condition and action records.
void RegisterTimerActionRewardedRecords();

/// A mission goal met after N rewards taken from one allowance (spins of the wheel, free
/// packs); N is the equation's value with no variables. Resumes from a saved progress.
class TakeTimerActionRewardCondition final : public Framework::ICondition
{
public:
    TakeTimerActionRewardCondition(
        TimerActionRewardedModule* module, std::string moduleKey, std::unique_ptr<Framework::IEquation> rewardsNeeded);

    /// Null when there is no such module or it is gone.
    TimerActionRewardedModule* GetTimerActionRewardedModule() const { return _module.Get(); }

    const Framework::IEquation* RewardsNeededEquation() const { return _rewardsNeeded.get(); }

    /// N; 1 (logged) without an equation or when it gives no count.
    double NeededCount() const;

    std::unique_ptr<Framework::IConditionController> GetController() override;
    std::unique_ptr<Framework::IConditionController> GetController(double completeValue, double progress) override;
    std::unique_ptr<Framework::IConditionConfig> GetConfig() const override;

private:
    Platform::Ref<TimerActionRewardedModule> _module;
    std::string _moduleKey;
    std::unique_ptr<Framework::IEquation> _rewardsNeeded;
};

/// Counts the allowance's rewards taken. Destroying it disposes it.
class TakeTimerActionRewardConditionController final : public Framework::CountingConditionController
{
public:
    TakeTimerActionRewardConditionController(
        TakeTimerActionRewardCondition& condition, double completeValue, double progress);
    ~TakeTimerActionRewardConditionController() override;
    TakeTimerActionRewardConditionController(const TakeTimerActionRewardConditionController&) = delete;
    TakeTimerActionRewardConditionController& operator=(const TakeTimerActionRewardConditionController&) = delete;

    /// True once met, also when a listener of OnComplete has reset the count meanwhile.
    bool Check() override;
    bool Start() override;
    void Stop() override;
    void Reset() override;

    /// "Mission_Take" + the allowance's view key + "Reward_Description".
    std::string MissionDescriptionKey() const override;
    std::string MissionDescription() const override;
    /// The sprite named by the allowance's view key followed by "Icon".
    void SetMissionIcon(Framework::Image& image) const override;

private:
    void Listen();

    TakeTimerActionRewardCondition& _condition;
    Platform::Subscription _initializeSubscription;
    Platform::Subscription _rewardSubscription;
};

/// {"timerActionRewardedModule": module key, "rewardsNeededEquation": an equation record}.
class TakeTimerActionRewardConditionConfig final : public Framework::IConditionConfig
{
public:
    static constexpr std::string_view kTypeName =
        "com.Orvanta.VantrelFramework.TimerActionRewarded.TakeTimerActionRewardConditionConfig";

    std::string timerActionRewardedModule;
    Framework::EquationConfig rewardsNeededEquation;

    std::string_view TypeName() const override { return kTypeName; }

    bool Read(const Platform::FieldReader& data) override;
    void Write(Platform::FieldWriter& data) const override;
    std::unique_ptr<Framework::ICondition> Get() const override;
};

} // namespace Engagement::RewardedActions
