#pragma once

#include "framework/blocks/IAction.h"
#include "platform/core/Object.h"

#include <memory>
#include <string>
#include <string_view>

namespace Engagement::RewardedActions {

class TimerActionRewardedModule;

/// Raises an allowance's total of rewards (a fish mechanic giving one more spin a day).
class IncrementTimerActionsAction final : public Framework::IAction
{
public:
    IncrementTimerActionsAction(TimerActionRewardedModule* module, std::string moduleKey, int increment);

    TimerActionRewardedModule* GetTimerActionRewardedModule() const { return _module.Get(); }

    int Increment() const { return _increment; }

    std::unique_ptr<Framework::IActionController> GetController() override;
    std::unique_ptr<Framework::IActionConfig> GetConfig() const override;

private:
    Platform::Ref<TimerActionRewardedModule> _module;
    std::string _moduleKey;
    int _increment = 0;
};

/// Runs the increment once per call, only while the allowance's module is initialised.
class IncrementTimerActionsActionController final : public Framework::IActionController
{
public:
    explicit IncrementTimerActionsActionController(IncrementTimerActionsAction& action)
        : _action(action)
    { }

    /// The arguments are not used; false (nothing changed) while the module is not initialised.
    bool Execute(std::span<const double> args) override;

private:
    IncrementTimerActionsAction& _action;
};

/// {"timerActionRewardedModule": module key, "increment": int}.
class IncrementTimerActionsActionConfig final : public Framework::IActionConfig
{
public:
    static constexpr std::string_view kTypeName =
        "com.Orvanta.VantrelFramework.TimerActionRewarded.IncrementTimerActionsActionConfig";
    /// The most one action may add at a time.
    static constexpr int kMaxIncrement = 1000;

    std::string timerActionRewardedModule;
    int increment = 0;

    std::string_view TypeName() const override { return kTypeName; }

    bool Read(const Platform::FieldReader& data) override;
    void Write(Platform::FieldWriter& data) const override;
    std::unique_ptr<Framework::IAction> Get() const override;
};

} // namespace Engagement::RewardedActions
