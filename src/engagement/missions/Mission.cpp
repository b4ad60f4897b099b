/*
 * Runs one mission from its start to its completion, announcing the stages through the module's
 * MissionsController and raising the mission's own events. Begin or Restore obtains the goal's
 * controller from the model and starts it, and Listen subscribes to it unless the goal is already
 * met. Later changes arrive in GoalProgress and Complete. A handler may destroy the mission while
 * it is being notified, so methods that still need the object afterwards test a weak pointer to
 * _alive and return once it has expired.
 */
#include "engagement/missions/Mission.h"

#include "engagement/missions/MissionModel.h"
#include "engagement/missions/MissionsModule.h"
#include "engagement/missions/MissionsPersistenceManager.h"
#include "engagement/missions/MissionsSaveData.h"
#include "framework/log/Log.h"

namespace Engagement::Missions {

namespace {
constexpr std::string_view kLogClass = "Mission";
} // namespace

Mission::Mission(MissionsModule* context, MissionsProvider* set, MissionModel* model, int index)
    : _context(context)
    , _set(set)
    , _model(model)
    , _index(index)
{ }

Mission::~Mission()
{
    _progressSubscription.Reset();
    _completeSubscription.Reset();
    if (_completeConditionController)
    {
        _completeConditionController->Dispose();
    }
}

void Mission::Begin()
{
    Framework::ICondition* goal = _model != nullptr ? _model->CompleteCondition() : nullptr;
    if (goal != nullptr)
    {
        _completeConditionController = goal->GetController();
    }
    else
    {
        Framework::Log::Error(kLogClass, "Mission {0} has no goal", _model != nullptr ? _model->Key() : "");
    }
    MissionsController* controller = _context != nullptr ? _context->Controller() : nullptr;
    // The mission is the sole holder of the shared _alive token, so this local weak pointer
    // expires with the mission and can still be tested after the object is gone.
    std::weak_ptr<const bool> alive = _alive;
    if (controller != nullptr)
    {
        controller->SendMissionCreate(*this, nullptr, 0.0);
        if (alive.expired())
        {
            return;
        }
        controller->SendMissionBegin(*this);
        if (alive.expired())
        {
            return;
        }
    }
    // The goal starts only after creation and beginning were announced, so a goal that is met at
    // once still produces create, begin and end in that order.
    if (_completeConditionController && _completeConditionController->Start())
    {
        Complete();
        return;
    }
    Listen();
}

void Mission::Restore(const MissionData& record)
{
    _cycled = record.cycled;
    _viewed = record.viewed;
    Framework::ICondition* goal = _model != nullptr ? _model->CompleteCondition() : nullptr;
    if (goal != nullptr)
    {
        // The saved target and progress are handed over, so the goal resumes from them instead of
        // starting afresh.
        _completeConditionController = goal->GetController(record.completeValue, record.progress);
    }
    if (!_completeConditionController)
    {
        Framework::Log::Error(kLogClass, "Mission {0} cannot resume its goal", _model != nullptr ? _model->Key() : "");
    }
    // Unlike in Begin, the goal starts before the announcement, so handlers of the beginning
    // already see the right Completed value. Without a goal controller the result is false, and
    // Listen then returns without subscribing.
    _completed = _completeConditionController && _completeConditionController->Start();
    MissionsController* controller = _context != nullptr ? _context->Controller() : nullptr;
    std::weak_ptr<const bool> alive = _alive;
    if (controller != nullptr)
    {
        controller->SendMissionBegin(*this);
        if (alive.expired())
        {
            return;
        }
    }
    if (!_completed)
    {
        Listen();
        return;
    }
    if (controller != nullptr)
    {
        // A mission restored as complete tells only the module's controller; _onComplete is not
        // raised again here.
        controller->SendMissionEnd(*this);
    }
}

void Mission::Listen()
{
    if (!_completeConditionController || _completed)
    {
        return;
    }
    _progressSubscription = _completeConditionController->OnProgress().Subscribe(
        [this](Framework::IConditionController&) { GoalProgress(); });
    _completeSubscription =
        _completeConditionController->OnComplete().Subscribe([this](Framework::IConditionController&) { Complete(); });
}

void Mission::GoalProgress()
{
    // The save is requested before any handler runs, so it happens even if a handler destroys the
    // mission.
    SaveAsyncAndClear();
    std::weak_ptr<const bool> alive = _alive;
    _onProgress.Raise(*this);
    if (alive.expired())
    {
        return;
    }
    MissionsController* controller = _context != nullptr ? _context->Controller() : nullptr;
    // Silent progress suppresses only the module-wide announcement; the save and the mission's own
    // event have already happened.
    if (controller != nullptr && (_model == nullptr || !_model->SilentProgress()))
    {
        controller->SendMissionProgress(*this);
    }
}

void Mission::Complete()
{
    if (_completed)
    {
        return;
    }
    // Set before anything is raised, so a nested call from a handler returns at the check above.
    _completed = true;
    _progressSubscription.Reset();
    _completeSubscription.Reset();
    std::weak_ptr<const bool> alive = _alive;
    _onComplete.Raise(*this);
    if (alive.expired())
    {
        return;
    }
    MissionsController* controller = _context != nullptr ? _context->Controller() : nullptr;
    if (controller != nullptr)
    {
        controller->SendMissionEnd(*this);
        if (alive.expired())
        {
            return;
        }
    }
    Dispose();
}

void Mission::View()
{
    if (_viewed)
    {
        return;
    }
    _viewed = true;
    SaveAsyncAndClear();
    _onView.Raise(*this);
}

std::unique_ptr<Framework::IRewardController> Mission::TakeReward()
{
    Framework::IReward* reward = _model != nullptr ? _model->Reward() : nullptr;
    if (reward == nullptr)
    {
        Framework::Log::Error(kLogClass, "Mission {0} has no reward", _model != nullptr ? _model->Key() : "");
        return nullptr;
    }
    std::unique_ptr<Framework::IRewardController> controller = reward->GetController();
    if (controller)
    {
        controller->Take();
    }
    // Raised even when the reward gave no controller, in which case the caller receives null.
    _onTakeReward.Raise(*this);
    return controller;
}

void Mission::Dispose()
{
    _progressSubscription.Reset();
    _completeSubscription.Reset();
    if (_completeConditionController)
    {
        _completeConditionController->Dispose();
    }
    // _onTakeReward keeps its subscribers, because a reward can still be taken after Complete has
    // disposed the mission.
    _onView.Clear();
    _onProgress.Clear();
    _onComplete.Clear();
}

void Mission::SaveAsyncAndClear()
{
    if (_context != nullptr && _context->Persistence() != nullptr)
    {
        _context->Persistence()->SaveAsyncAndClear();
    }
}

} // namespace Engagement::Missions
