/*
 * Lets configuration change an allowance's total of rewards. A config record is read and
 * range-checked, Get turns it into an action bound to a module, and the action's controller passes
 * the increment to that module's controller on Execute. GetConfig goes the other way, from action
 * back to record.
 */
#include "engagement/rewardedactions/TimerActionRewardedActions.h"

#include "engagement/rewardedactions/TimerActionRewardedController.h"
#include "engagement/rewardedactions/TimerActionRewardedModule.h"
#include "framework/log/Log.h"
#include "framework/modules/ModulesManager.h"
#include "platform/io/FieldReader.h"
#include "platform/io/FieldWriter.h"

namespace Engagement::RewardedActions {

IncrementTimerActionsAction::IncrementTimerActionsAction(
    TimerActionRewardedModule* module, std::string moduleKey, int increment)
    : _module(module)
    , _moduleKey(std::move(moduleKey))
    , _increment(increment)
{ }

std::unique_ptr<Framework::IActionController> IncrementTimerActionsAction::GetController()
{
    // The controller keeps a reference to this action, so the action must outlive it.
    return std::make_unique<IncrementTimerActionsActionController>(*this);
}

std::unique_ptr<Framework::IActionConfig> IncrementTimerActionsAction::GetConfig() const
{
    auto config = std::make_unique<IncrementTimerActionsActionConfig>();
    const TimerActionRewardedModule* module = _module.Get();
    // The stored key stands in when the module can't be reached, so the record still names its
    // allowance.
    config->timerActionRewardedModule = module != nullptr ? module->Key() : _moduleKey;
    config->increment = _increment;
    return config;
}

bool IncrementTimerActionsActionController::Execute(std::span<const double> /*args*/)
{
    TimerActionRewardedModule* module = _action.GetTimerActionRewardedModule();
    // Checked at call time, since the action may have been built before the module was
    // initialised.
    if (module == nullptr || !module->IsInitialized() || module->Controller() == nullptr)
    {
        return false;
    }
    module->Controller()->IncrementTotalRewards(_action.Increment());
    return true;
}

bool IncrementTimerActionsActionConfig::Read(const Platform::FieldReader& data)
{
    if (data.Has("timerActionRewardedModule") && !data.Read("timerActionRewardedModule", timerActionRewardedModule))
    {
        return false;
    }
    if (data.Has("increment") && !data.Read("increment", increment))
    {
        return false;
    }
    // Checked even when the field is absent, where the default 0 passes. Both ends are allowed:
    // -1000 and 1000 pass, 1001 fails.
    if (increment < -kMaxIncrement || increment > kMaxIncrement)
    {
        data.Error("increment is out of range");
        return false;
    }
    return true;
}

void IncrementTimerActionsActionConfig::Write(Platform::FieldWriter& data) const
{
    data.Write("timerActionRewardedModule", timerActionRewardedModule);
    data.Write("increment", increment);
}

std::unique_ptr<Framework::IAction> IncrementTimerActionsActionConfig::Get() const
{
    auto* module = timerActionRewardedModule.empty()
        ? nullptr
        : dynamic_cast<TimerActionRewardedModule*>(Framework::ModulesManager::Get(timerActionRewardedModule));
    // A missing module is logged but still yields an action; its Execute returns false, and its
    // key survives for GetConfig.
    if (module == nullptr)
    {
        Framework::Log::Error("IncrementTimerActionsAction", "No allowance module '{0}'", timerActionRewardedModule);
    }
    return std::make_unique<IncrementTimerActionsAction>(module, timerActionRewardedModule, increment);
}

} // namespace Engagement::RewardedActions
