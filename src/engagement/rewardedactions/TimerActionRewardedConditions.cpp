/*
 * Counts rewards taken from an allowance towards a mission goal. The config record resolves the
 * module and equation into a condition, which creates controllers either fresh or from saved
 * values. A started controller subscribes to the allowance's reward event, waiting for the
 * module's initialisation if its controller doesn't exist yet, and adds one per reward. The
 * condition must outlive its controllers, as they hold a reference to it and ask it for the
 * module.
 */
#include "engagement/rewardedactions/TimerActionRewardedConditions.h"

#include "economy/currencies/TermsTable.h"
#include "engagement/rewardedactions/TimerActionRewardedActions.h"
#include "engagement/rewardedactions/TimerActionRewardedController.h"
#include "engagement/rewardedactions/TimerActionRewardedModule.h"
#include "framework/assets/AssetsHelper.h"
#include "framework/config/ConfigTypeRegistry.h"
#include "framework/log/Log.h"
#include "framework/modules/ModulesManager.h"
#include "platform/io/FieldReader.h"
#include "platform/io/FieldWriter.h"

namespace Engagement::RewardedActions {

namespace {
constexpr std::string_view kLogClass = "TakeTimerActionRewardCondition";
} // namespace

// The condition and action records are looked up through this registry, so this has to run before
// configuration using them is read.
void RegisterTimerActionRewardedRecords()
{
    auto& registry = Framework::ConfigTypeRegistry::Instance();
    registry.Register<TakeTimerActionRewardConditionConfig>();
    registry.Register<IncrementTimerActionsActionConfig>();
}

TakeTimerActionRewardCondition::TakeTimerActionRewardCondition(
    TimerActionRewardedModule* module, std::string moduleKey, std::unique_ptr<Framework::IEquation> rewardsNeeded)
    : _module(module)
    , _moduleKey(std::move(moduleKey))
    , _rewardsNeeded(std::move(rewardsNeeded))
{ }

double TakeTimerActionRewardCondition::NeededCount() const
{
    return Framework::NeededCountOf(_rewardsNeeded.get(), kLogClass, "rewards");
}

std::unique_ptr<Framework::IConditionController> TakeTimerActionRewardCondition::GetController()
{
    // The needed count is evaluated here once and handed over; later changes in the equation's
    // value reach the controller through Reset.
    return std::make_unique<TakeTimerActionRewardConditionController>(*this, NeededCount(), 0.0);
}

std::unique_ptr<Framework::IConditionController>
TakeTimerActionRewardCondition::GetController(double completeValue, double progress)
{
    // The two values come from a saved mission: a damaged one starts counting afresh.
    if (!Framework::IsSavedCount(completeValue, progress, kLogClass, "rewards"))
    {
        return GetController();
    }
    return std::make_unique<TakeTimerActionRewardConditionController>(*this, completeValue, progress);
}

std::unique_ptr<Framework::IConditionConfig> TakeTimerActionRewardCondition::GetConfig() const
{
    auto config = std::make_unique<TakeTimerActionRewardConditionConfig>();
    const TimerActionRewardedModule* module = _module.Get();
    // Falls back to the key given at construction, so an unresolved module doesn't erase the
    // reference.
    config->timerActionRewardedModule = module != nullptr ? module->Key() : _moduleKey;
    config->rewardsNeededEquation = Framework::EquationConfig::FromModel(_rewardsNeeded.get());
    return config;
}

TakeTimerActionRewardConditionController::TakeTimerActionRewardConditionController(
    TakeTimerActionRewardCondition& condition, double completeValue, double progress)
    : CountingConditionController(completeValue, progress)
    , _condition(condition)
{ }

TakeTimerActionRewardConditionController::~TakeTimerActionRewardConditionController()
{
    // Called here while this class's overrides can still be reached; from the base destructor a
    // virtual call would no longer get to them.
    Dispose();
}

bool TakeTimerActionRewardConditionController::Check()
{
    // Taken before the base Check, which may notify listeners that reset the count. With 3 needed
    // and 3 taken, this stays true even if a listener puts the progress back to 0.
    const bool met = IsCompleted() || _completeValue <= _progress;
    CountingConditionController::Check();
    return met;
}

bool TakeTimerActionRewardConditionController::Start()
{
    // Clears earlier subscriptions, so starting twice doesn't count a reward twice.
    Stop();
    TimerActionRewardedModule* module = _condition.GetTimerActionRewardedModule();
    // A null module goes to the other branch, where Listen finds no controller and subscribes to
    // nothing.
    if (module != nullptr && module->Controller() == nullptr)
    {
        // Not set up yet: rewards can only be taken once it is initialised.
        _initializeSubscription = module->OnInitialize().Subscribe([this]() {
            // One-shot: the wait is over once the module is initialised, and Listen takes over.
            _initializeSubscription.Reset();
            Listen();
        });
    }
    else
    {
        Listen();
    }
    // Restored progress may already be enough, so the goal can be met without another reward.
    return Check();
}

void TakeTimerActionRewardConditionController::Listen()
{
    TimerActionRewardedModule* module = _condition.GetTimerActionRewardedModule();
    TimerActionRewardedController* controller = module != nullptr ? module->Controller() : nullptr;
    if (controller == nullptr)
    {
        return;
    }
    // The handler captures this, so the subscription must not outlive the controller; Stop ends
    // it. The reward's kind and size don't matter, as one event counts as one.
    _rewardSubscription = controller->OnTakeReward().Subscribe([this](Framework::IRewardController&) { CountOne(); });
}

void TakeTimerActionRewardConditionController::Stop()
{
    _initializeSubscription.Reset();
    _rewardSubscription.Reset();
}

void TakeTimerActionRewardConditionController::Reset()
{
    // Evaluates the equation again, so a restarted goal can need a different number than before.
    ResetCounting(_condition.NeededCount());
}

std::string TakeTimerActionRewardConditionController::MissionDescriptionKey() const
{
    const TimerActionRewardedModule* module = _condition.GetTimerActionRewardedModule();
    // A view key of "Wheel" gives "Mission_TakeWheelReward_Description". Without a module the key
    // is empty, which MissionDescription checks before translating.
    return module != nullptr ? "Mission_Take" + module->ViewKey() + "Reward_Description" : std::string();
}

std::string TakeTimerActionRewardConditionController::MissionDescription() const
{
    const std::string key = MissionDescriptionKey();
    if (key.empty())
    {
        return {};
    }
    // The needed count fills the translated text's placeholder, not the rewards still to go.
    return Framework::Log::Format(Economy::TermsTable::Translate(key), {Framework::CountText(_completeValue)});
}

void TakeTimerActionRewardConditionController::SetMissionIcon(Framework::Image& image) const
{
    const TimerActionRewardedModule* module = _condition.GetTimerActionRewardedModule();
    if (module != nullptr)
    {
        Framework::AssetsHelper::SetSprite(module->ViewKey() + "Icon", image);
    }
}

bool TakeTimerActionRewardConditionConfig::Read(const Platform::FieldReader& data)
{
    if (data.Has("timerActionRewardedModule") && !data.Read("timerActionRewardedModule", timerActionRewardedModule))
    {
        return false;
    }
    // The equation's result isn't checked here, so a record without a usable equation still reads;
    // NeededCount deals with it later.
    rewardsNeededEquation = Framework::EquationConfig::Read(data.Child("rewardsNeededEquation"));
    return true;
}

void TakeTimerActionRewardConditionConfig::Write(Platform::FieldWriter& data) const
{
    data.Write("timerActionRewardedModule", timerActionRewardedModule);
    // The equation is written to its own writer first and then nested under its field name,
    // matching the child that Read opens.
    Platform::FieldWriter equation;
    rewardsNeededEquation.Write(equation);
    data.Write("rewardsNeededEquation", equation);
}

std::unique_ptr<Framework::ICondition> TakeTimerActionRewardConditionConfig::Get() const
{
    auto* module = timerActionRewardedModule.empty()
        ? nullptr
        : dynamic_cast<TimerActionRewardedModule*>(Framework::ModulesManager::Get(timerActionRewardedModule));
    // The condition is built even so, keeping the key for GetConfig, but it can't count rewards
    // without a module.
    if (module == nullptr)
    {
        Framework::Log::Error(kLogClass, "No allowance module '{0}'", timerActionRewardedModule);
    }
    return std::make_unique<TakeTimerActionRewardCondition>(
        module, timerActionRewardedModule, rewardsNeededEquation.Get("rewardsNeededEquation"));
}

} // namespace Engagement::RewardedActions
