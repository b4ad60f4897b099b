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

#include <cmath>
#include <locale>
#include <sstream>

namespace Engagement::RewardedActions {

namespace {
constexpr std::string_view kLogClass = "TakeTimerActionRewardCondition";

std::string CountText(double value)
{
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << value;
    return out.str();
}
} // namespace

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
    if (!_rewardsNeeded)
    {
        Framework::Log::Error(kLogClass, "The condition has no equation for the rewards needed; one is needed");
        return 1.0;
    }
    const double needed = _rewardsNeeded->Calc({});
    if (!std::isfinite(needed))
    {
        Framework::Log::Error(kLogClass, "{0} rewards needed is not a count; one is needed", needed);
        return 1.0;
    }
    return needed;
}

std::unique_ptr<Framework::IConditionController> TakeTimerActionRewardCondition::GetController()
{
    return std::make_unique<TakeTimerActionRewardConditionController>(*this, NeededCount(), 0.0);
}

std::unique_ptr<Framework::IConditionController>
TakeTimerActionRewardCondition::GetController(double completeValue, double progress)
{
    // The two values come from a saved mission: a damaged one starts counting afresh.
    if (!std::isfinite(completeValue) || !std::isfinite(progress) || progress < 0.0)
    {
        Framework::Log::Error(
            kLogClass,
            "A saved mission of {0} of {1} rewards is not a count; it starts again",
            progress,
            completeValue);
        return GetController();
    }
    return std::make_unique<TakeTimerActionRewardConditionController>(*this, completeValue, progress);
}

std::unique_ptr<Framework::IConditionConfig> TakeTimerActionRewardCondition::GetConfig() const
{
    auto config = std::make_unique<TakeTimerActionRewardConditionConfig>();
    const TimerActionRewardedModule* module = _module.Get();
    config->timerActionRewardedModule = module != nullptr ? module->Key() : _moduleKey;
    config->rewardsNeededEquation = Framework::EquationConfig::FromModel(_rewardsNeeded.get());
    return config;
}

TakeTimerActionRewardConditionController::TakeTimerActionRewardConditionController(
    TakeTimerActionRewardCondition& condition, double completeValue, double progress)
    : _condition(condition)
    , _completeValue(completeValue)
    , _progress(progress)
{ }

TakeTimerActionRewardConditionController::~TakeTimerActionRewardConditionController()
{
    Dispose();
}

bool TakeTimerActionRewardConditionController::Check()
{
    if (_completed)
    {
        return true;
    }
    if (_completeValue <= _progress)
    {
        _completed = true;
        RaiseComplete();
        return true;
    }
    return false;
}

bool TakeTimerActionRewardConditionController::Start()
{
    Stop();
    TimerActionRewardedModule* module = _condition.GetTimerActionRewardedModule();
    if (module != nullptr && module->Controller() == nullptr)
    {
        // Not set up yet: rewards can only be taken once it is initialised.
        _initializeSubscription = module->OnInitialize().Subscribe([this]() {
            _initializeSubscription.Reset();
            Listen();
        });
    }
    else
    {
        Listen();
    }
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
    _rewardSubscription =
        controller->OnTakeReward().Subscribe([this](Framework::IRewardController&) { RewardTaken(); });
}

void TakeTimerActionRewardConditionController::RewardTaken()
{
    _progress += 1.0;
    std::weak_ptr<const bool> alive = _alive;
    RaiseProgress();
    if (!alive.expired())
    {
        Check();
    }
}

void TakeTimerActionRewardConditionController::Stop()
{
    _initializeSubscription.Reset();
    _rewardSubscription.Reset();
}

void TakeTimerActionRewardConditionController::Reset()
{
    _completed = false;
    _progress = 0.0;
    _completeValue = _condition.NeededCount();
}

void TakeTimerActionRewardConditionController::Dispose()
{
    DropSubscribers();
    Stop();
}

std::string TakeTimerActionRewardConditionController::MissionDescriptionKey() const
{
    const TimerActionRewardedModule* module = _condition.GetTimerActionRewardedModule();
    return module != nullptr ? "Mission_Take" + module->ViewKey() + "Reward_Description" : std::string();
}

std::string TakeTimerActionRewardConditionController::MissionDescription() const
{
    const std::string key = MissionDescriptionKey();
    if (key.empty())
    {
        return {};
    }
    return Framework::Log::Format(Economy::TermsTable::Translate(key), {CountText(_completeValue)});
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
    rewardsNeededEquation = Framework::EquationConfig::Read(data.Child("rewardsNeededEquation"));
    return true;
}

void TakeTimerActionRewardConditionConfig::Write(Platform::FieldWriter& data) const
{
    data.Write("timerActionRewardedModule", timerActionRewardedModule);
    Platform::FieldWriter equation;
    rewardsNeededEquation.Write(equation);
    data.Write("rewardsNeededEquation", equation);
}

std::unique_ptr<Framework::ICondition> TakeTimerActionRewardConditionConfig::Get() const
{
    auto* module = timerActionRewardedModule.empty()
        ? nullptr
        : dynamic_cast<TimerActionRewardedModule*>(Framework::ModulesManager::Get(timerActionRewardedModule));
    if (module == nullptr)
    {
        Framework::Log::Error(kLogClass, "No allowance module '{0}'", timerActionRewardedModule);
    }
    return std::make_unique<TakeTimerActionRewardCondition>(
        module, timerActionRewardedModule, rewardsNeededEquation.Get("rewardsNeededEquation"));
}

} // namespace Engagement::RewardedActions
