/*
 * Provides two conditions on a missions module: one concerns a particular mission of a particular
 * set, the other counts mission rewards as they are taken. A config record builds a condition, and
 * the condition hands out a controller that does the watching. Both controllers wait for the
 * module to initialise, evaluate, and subscribe to OnTakeMissionReward if they are not yet met.
 * They raise progress before completion and check _alive in between, since a progress handler may
 * destroy the controller.
 */
#include "engagement/missions/MissionsConditions.h"

#include "engagement/missions/Mission.h"
#include "engagement/missions/MissionsModule.h"
#include "framework/config/ConfigTypeRegistry.h"
#include "framework/log/Log.h"
#include "framework/modules/ModulesManager.h"
#include "platform/io/FieldReader.h"
#include "platform/io/FieldWriter.h"

#include <cmath>

namespace Engagement::Missions {

namespace {
constexpr std::string_view kLogClass = "MissionsConditions";

MissionsModule* FindModule(const std::string& key)
{
    // An empty key is not looked up, and a module of another type counts as not found. Callers
    // receive null and still build their condition with it.
    auto* module = key.empty() ? nullptr : dynamic_cast<MissionsModule*>(Framework::ModulesManager::Get(key));
    if (module == nullptr)
    {
        Framework::Log::Error(kLogClass, "No missions module '{0}'", key);
    }
    return module;
}
} // namespace

void RegisterMissionsConditions()
{
    auto& registry = Framework::ConfigTypeRegistry::Instance();
    registry.Register<MissionCompletedConditionConfig>();
    registry.Register<MissionsTakeRewardConditionConfig>();
}

// --- Mission completed ---

MissionCompletedCondition::MissionCompletedCondition(
    MissionsModule* module, std::string moduleKey, int missionSetIndex, int missionIndex, bool completed)
    : _missionsModule(module)
    , _moduleKey(std::move(moduleKey))
    , _missionSetIndex(missionSetIndex)
    , _missionIndex(missionIndex)
    , _completed(completed)
{ }

std::unique_ptr<Framework::IConditionController> MissionCompletedCondition::GetController()
{
    return std::make_unique<MissionCompletedConditionController>(*this);
}

std::unique_ptr<Framework::IConditionConfig> MissionCompletedCondition::GetConfig() const
{
    auto config = std::make_unique<MissionCompletedConditionConfig>();
    const MissionsModule* module = _missionsModule.Get();
    // A live module supplies its own key; otherwise the key given at construction is written, so
    // the record still names its module when that was never found or has been released.
    config->missionsModule = module != nullptr ? module->Key() : _moduleKey;
    config->missionSetIndex = _missionSetIndex;
    config->missionIndex = _missionIndex;
    config->completed = _completed;
    return config;
}

MissionCompletedConditionController::MissionCompletedConditionController(MissionCompletedCondition& condition)
    : _condition(condition)
{ }

MissionCompletedConditionController::~MissionCompletedConditionController()
{
    Dispose();
}

bool MissionCompletedConditionController::Start()
{
    // Once met, the condition stays met: a further Start returns true without raising the events
    // again.
    if (_completed)
    {
        return true;
    }
    // Drops what an earlier Start left behind, so restarting does not leave old subscriptions
    // running.
    Stop();
    MissionsModule* module = _condition.GetMissionsModule();
    if (module == nullptr)
    {
        return false;
    }
    if (!module->IsInitialized())
    {
        // The answer is not known yet, so Start returns false. If the condition turns out to be
        // met after initialisation, the caller learns it from the events and not from a return
        // value.
        _initializeSubscription = module->OnInitialize().Subscribe([this]() {
            _initializeSubscription.Reset();
            Evaluate();
        });
        return false;
    }
    Evaluate();
    return _completed;
}

void MissionCompletedConditionController::Evaluate()
{
    MissionsModule* module = _condition.GetMissionsModule();
    MissionsController* controller = module != nullptr ? module->Controller() : nullptr;
    if (controller == nullptr)
    {
        return;
    }
    // Missing settings become an empty list, so every index then fails the range check below and
    // is logged.
    const std::vector<MissionsProvider*> sets =
        module->Settings() != nullptr ? module->Settings()->MissionsSets() : std::vector<MissionsProvider*>{};
    const int setIndex = _condition.MissionSetIndex();
    if (setIndex < 0 || setIndex >= static_cast<int>(sets.size()))
    {
        Framework::Log::Error(kLogClass, "Mission set index {0} is not valid", setIndex);
        return;
    }
    const int current = controller->CurrentMissionsSetIndex();
    // Sets before the current one count as finished. With set 2 current, a condition on set 1 is
    // met at once, one on set 2 asks the set about the mission, and one on set 3 waits for
    // rewards. The range check above must come first because the set is indexed here.
    if (setIndex < current
        || (setIndex == current && sets[static_cast<size_t>(setIndex)]->IsMissionComplete(_condition.MissionIndex())))
    {
        Met();
        return;
    }
    _rewardSubscription = controller->OnTakeMissionReward().Subscribe(
        [this](Mission& mission, Framework::IRewardController*) { MissionRewarded(mission); });
}

void MissionCompletedConditionController::MissionRewarded(Mission& mission)
{
    const MissionsProvider* set = mission.Set();
    // The event covers the whole module, so rewards from other sets are filtered out here.
    if (set == nullptr || set->Index() != _condition.MissionSetIndex())
    {
        return;
    }
    const int index = _condition.MissionIndex();
    // The mission is recognised by comparing model pointers at the configured position: with index
    // 1, only the model stored in Missions()[1] matches. The bounds tests come first to protect
    // the subscript.
    if (index < 0 || index >= set->MissionsCount() || set->Missions()[static_cast<size_t>(index)] != mission.Model())
    {
        return;
    }
    // Released before Met, because handlers called from there may destroy this controller.
    _rewardSubscription.Reset();
    Met();
}

void MissionCompletedConditionController::Met()
{
    // Set before the events, so a handler that calls Start again gets true instead of a second
    // evaluation.
    _completed = true;
    std::weak_ptr<const bool> alive = _alive;
    RaiseProgress();
    if (!alive.expired())
    {
        RaiseComplete();
    }
}

void MissionCompletedConditionController::Stop()
{
    _initializeSubscription.Reset();
    _rewardSubscription.Reset();
}

void MissionCompletedConditionController::Dispose()
{
    // Subscribers are dropped before the controller lets go of its own subscriptions to the
    // module.
    DropSubscribers();
    Stop();
}

// An absent member keeps the value already in the config. Reading stops at the first bad member,
// so the ones before it may already have been overwritten when this returns false.
bool MissionCompletedConditionConfig::Read(const Platform::FieldReader& data)
{
    // A member of the wrong type makes the whole record bad rather than pointing at another mission.
    return (!data.Has("missionsModule") || data.Read("missionsModule", missionsModule))
        && (!data.Has("missionSetIndex") || data.Read("missionSetIndex", missionSetIndex))
        && (!data.Has("missionIndex") || data.Read("missionIndex", missionIndex))
        && (!data.Has("completed") || data.Read("completed", completed));
}

void MissionCompletedConditionConfig::Write(Platform::FieldWriter& data) const
{
    data.Write("missionsModule", missionsModule);
    data.Write("missionSetIndex", missionSetIndex);
    data.Write("missionIndex", missionIndex);
    data.Write("completed", completed);
}

std::unique_ptr<Framework::ICondition> MissionCompletedConditionConfig::Get() const
{
    // The key travels along with the looked-up pointer so that GetConfig can still write it when
    // the pointer is null.
    return std::make_unique<MissionCompletedCondition>(
        FindModule(missionsModule), missionsModule, missionSetIndex, missionIndex, completed);
}

// --- Mission rewards taken ---

MissionsTakeRewardCondition::MissionsTakeRewardCondition(
    MissionsModule* module, std::string moduleKey, std::unique_ptr<Framework::IEquation> missionsNeeded)
    : _missionsModule(module)
    , _moduleKey(std::move(moduleKey))
    , _missionsNeeded(std::move(missionsNeeded))
{ }

// A missing equation, or a result that is NaN or infinite, is logged and replaced by 1. Any finite
// result passes unchanged, without rounding or clamping, so 2.5 stays 2.5.
double MissionsTakeRewardCondition::NeededCount() const
{
    if (!_missionsNeeded)
    {
        Framework::Log::Error(kLogClass, "The condition has no equation for the missions needed; one is needed");
        return 1.0;
    }
    const double needed = _missionsNeeded->Calc({});
    if (!std::isfinite(needed))
    {
        Framework::Log::Error(kLogClass, "{0} missions needed is not a count; one is needed", needed);
        return 1.0;
    }
    return needed;
}

std::unique_ptr<Framework::IConditionController> MissionsTakeRewardCondition::GetController()
{
    return std::make_unique<MissionsTakeRewardConditionController>(*this);
}

std::unique_ptr<Framework::IConditionConfig> MissionsTakeRewardCondition::GetConfig() const
{
    auto config = std::make_unique<MissionsTakeRewardConditionConfig>();
    const MissionsModule* module = _missionsModule.Get();
    config->missionsModule = module != nullptr ? module->Key() : _moduleKey;
    config->missionsNeeded = Framework::EquationConfig::FromModel(_missionsNeeded.get());
    return config;
}

// The equation is evaluated once here and the target then stays fixed until Reset; rewards do not
// cause it to be calculated again.
MissionsTakeRewardConditionController::MissionsTakeRewardConditionController(MissionsTakeRewardCondition& condition)
    : _condition(condition)
    , _completeValue(condition.NeededCount())
{ }

MissionsTakeRewardConditionController::~MissionsTakeRewardConditionController()
{
    Dispose();
}

bool MissionsTakeRewardConditionController::Start()
{
    Stop();
    MissionsModule* module = _condition.GetMissionsModule();
    // Without a module no rewards can be observed, so the answer rests on the progress already
    // held.
    if (module == nullptr)
    {
        return Check();
    }
    if (!module->IsInitialized())
    {
        _initializeSubscription = module->OnInitialize().Subscribe([this]() {
            _initializeSubscription.Reset();
            Evaluate();
        });
        return Check();
    }
    // The result is taken before Evaluate, whose events may lead a handler to destroy this
    // controller. Returning the local value avoids reading members afterwards.
    const bool met = Check();
    Evaluate();
    return met;
}

void MissionsTakeRewardConditionController::Evaluate()
{
    if (Check())
    {
        std::weak_ptr<const bool> alive = _alive;
        RaiseProgress();
        if (!alive.expired())
        {
            RaiseComplete();
        }
        return;
    }
    MissionsModule* module = _condition.GetMissionsModule();
    MissionsController* controller = module != nullptr ? module->Controller() : nullptr;
    if (controller != nullptr)
    {
        // The handler ignores its arguments: a reward from any mission in any set of the module
        // counts.
        _rewardSubscription = controller->OnTakeMissionReward().Subscribe(
            [this](Mission&, Framework::IRewardController*) { MissionRewarded(); });
    }
}

void MissionsTakeRewardConditionController::MissionRewarded()
{
    // Each event adds exactly one, so two rewards after a reset bring the progress from 0 to 2.
    // Progress is raised each time, completion only when Check passes.
    _progress += 1.0;
    std::weak_ptr<const bool> alive = _alive;
    RaiseProgress();
    // The order matters: expiry is tested first, because Check may not be called on a destroyed
    // controller.
    if (alive.expired() || !Check())
    {
        return;
    }
    // Ends the counting before completion is raised, as nothing in the object may be touched once
    // those handlers have run.
    _rewardSubscription.Reset();
    RaiseComplete();
}

void MissionsTakeRewardConditionController::Stop()
{
    _initializeSubscription.Reset();
    _rewardSubscription.Reset();
}

void MissionsTakeRewardConditionController::Reset()
{
    // Counting starts again; a running watch keeps watching.
    _progress = 0.0;
    // The equation is evaluated afresh, so the new target can differ from the one fixed at
    // construction.
    _completeValue = _condition.NeededCount();
}

void MissionsTakeRewardConditionController::Dispose()
{
    DropSubscribers();
    Stop();
}

bool MissionsTakeRewardConditionConfig::Read(const Platform::FieldReader& data)
{
    // The module key may be absent, but one of the wrong type rejects the whole record before the
    // equation is read.
    if (data.Has("missionsModule") && !data.Read("missionsModule", missionsModule))
    {
        return false;
    }
    missionsNeeded = Framework::EquationConfig::Read(data.Child("missionsNeeded"));
    return true;
}

void MissionsTakeRewardConditionConfig::Write(Platform::FieldWriter& data) const
{
    data.Write("missionsModule", missionsModule);
    // The equation is written as a nested object under the same name from which Read takes its
    // child.
    Platform::FieldWriter equation;
    missionsNeeded.Write(equation);
    data.Write("missionsNeeded", equation);
}

std::unique_ptr<Framework::ICondition> MissionsTakeRewardConditionConfig::Get() const
{
    // The module is looked up at this moment, so it must already be known to ModulesManager; a
    // module added later is not picked up by this condition.
    return std::make_unique<MissionsTakeRewardCondition>(
        FindModule(missionsModule), missionsModule, missionsNeeded.Get("missionsNeeded"));
}

} // namespace Engagement::Missions
