/*
 * Runs a limited stock of rewards that a timer refills. Init restores the count, timer and action
 * progress from saved data or starts afresh; TakeReward spends from the count, and Refresh adds to
 * it when the timer ends. An optional condition controller feeds _actionProgress and
 * _actionComplete, which together with the count decide whether a reward can be taken. Changes are
 * saved before the matching events are raised, except in Refresh and IncrementTotalRewards, where
 * saving comes last. Init must run before the timer's end has any effect here.
 */
#include "engagement/rewardedactions/TimerActionRewardedController.h"

#include "engagement/rewardedactions/TimerActionRewardedModule.h"
#include "engagement/rewardedactions/TimerActionRewardedPersistenceManager.h"
#include "engagement/rewardedactions/TimerActionRewardedSettings.h"
#include "framework/log/Log.h"
#include "framework/modules/ModulesManager.h"

#include <algorithm>
#include <cmath>

namespace Engagement::RewardedActions {

namespace {
constexpr std::string_view kLogClass = "TimerActionRewardedController";
using ERestartTimerMode = TimerActionRewardedSettings::ERestartTimerMode;

// Replaces NaN and infinities, which would otherwise spread through the progress comparisons and
// sums.
double Finite(double value, double fallback)
{
    return std::isfinite(value) ? value : fallback;
}
} // namespace

TimerActionRewardedController::TimerActionRewardedController(TimerActionRewardedModule& context)
    : _context(context)
    , _totalRewards(context.Settings().MaxRewards())
{
    if (const Framework::ITimerConfig* timer = context.Settings().RefreshTimer())
    {
        _timer = timer->Get();
    }
    // The allowance still works without a timer, so later uses of _timer test for null.
    if (!_timer)
    {
        Framework::Log::Error(kLogClass, "{0} has no refresh timer; no reward will come back", context.Key());
    }
}

TimerActionRewardedController::~TimerActionRewardedController()
{
    Dispose();
}

double TimerActionRewardedController::ActionCompleteValue() const
{
    // The 1.0 without a condition matches the progress StartCondition sets then, so the action
    // shows as complete.
    return _actionConditionController ? _actionConditionController->CompleteValue() : 1.0;
}

double TimerActionRewardedController::RefreshTime() const
{
    return _timer ? _timer->EndTime() : 0.0;
}

double TimerActionRewardedController::RefreshTimestamp() const
{
    return _timer ? _timer->EndAsTimestamp() : 0.0;
}

void TimerActionRewardedController::SaveAsync()
{
    if (auto* persistence = _context.Persistence())
    {
        // The callback holds a reference to the module instead of this controller, because the
        // save may finish after the controller is gone. It looks the persistence up again for the
        // same reason.
        Platform::Ref<Framework::Module> module = &_context;
        persistence->SaveAsync([module](bool) {
            if (auto* alive = dynamic_cast<TimerActionRewardedModule*>(module.Get()))
            {
                if (auto* current = alive->Persistence())
                {
                    current->Clear();
                }
            }
        });
    }
}

void TimerActionRewardedController::SaveNow()
{
    if (auto* persistence = _context.Persistence())
    {
        persistence->Save();
    }
}

// Limits progress above the complete value according to the settings. With 5 needed, 2 rewards
// left and a progress of 13, it stores 5 without accumulation, 10 (5 * 2) when progress is
// accumulated and also refreshed, and 13 when it is only accumulated. Saving and raising the event
// are left to the caller.
bool TimerActionRewardedController::SetActionProgress(double actionProgress)
{
    const double complete = ActionCompleteValue();
    double next = Finite(actionProgress, 0.0);
    if (next > complete)
    {
        const auto& settings = _context.Settings();
        if (!settings.AccumulateActionProgress())
        {
            next = complete;
        }
        else if (settings.RefreshActionProgress())
        {
            next = std::min(next, complete * _rewardsLeft);
        }
    }
    if (next == _actionProgress)
    {
        return false;
    }
    _actionProgress = next;
    return true;
}

void TimerActionRewardedController::StartCondition(std::unique_ptr<Framework::IConditionController> controller)
{
    // The old subscriptions go before their controller is replaced, so it can't call back into
    // this object while being destroyed.
    _progressSubscription = {};
    _completeSubscription = {};
    _actionConditionController = std::move(controller);
    if (!_actionConditionController)
    {
        // With no action to perform, the reward depends on the count alone.
        _actionProgress = 1.0;
        _actionComplete = true;
        return;
    }
    _progressSubscription =
        _actionConditionController->OnProgress().Subscribe([this](Framework::IConditionController& c) {
            if (SetActionProgress(c.Progress()))
            {
                SaveNow();
                _onActionProgress.Raise();
            }
        });
    _completeSubscription =
        _actionConditionController->OnComplete().Subscribe([this](Framework::IConditionController&) {
            _actionComplete = true;
            if (!_context.Settings().AccumulateActionProgress() && _actionConditionController)
            {
                // Without accumulation further progress has no use, so the condition stops
                // listening until it is started again. With accumulation it goes on counting
                // towards the next reward.
                _actionConditionController->Stop();
            }
            SaveNow();
            _onCanTakeReward.Raise();
        });
    // Started after subscribing, so events raised during the start are heard. The progress is then
    // read directly, which also covers restored progress that raised no event.
    _actionComplete = _actionConditionController->Start();
    SetActionProgress(_actionConditionController->Progress());
}

void TimerActionRewardedController::StartNewCondition()
{
    Framework::ICondition* condition = _context.Settings().ActionCondition();
    StartCondition(condition != nullptr ? condition->GetController() : nullptr);
}

void TimerActionRewardedController::StartRestoredCondition(double completeValue, double progress)
{
    Framework::ICondition* condition = _context.Settings().ActionCondition();
    if (condition == nullptr)
    {
        StartCondition(nullptr);
        return;
    }
    // Damaged saved numbers turn into 1 needed and 0 done before they reach the condition.
    auto restored = condition->GetController(Finite(completeValue, 1.0), Finite(progress, 0.0));
    // A condition that can't resume from saved values is started from the beginning.
    StartCondition(restored ? std::move(restored) : condition->GetController());
}

// Reuses the controller, so the subscriptions made in StartCondition stay valid. Stop comes first
// so that the reset doesn't happen on a running condition.
void TimerActionRewardedController::RestartCondition()
{
    if (!_actionConditionController)
    {
        StartNewCondition();
        return;
    }
    _actionConditionController->Stop();
    _actionConditionController->Reset();
    _actionComplete = _actionConditionController->Start();
    SetActionProgress(_actionConditionController->Progress());
}

void TimerActionRewardedController::Init()
{
    if (_timer)
    {
        _timerSubscription = _timer->OnTimeEnd().Subscribe([this]() { Refresh(); });
    }
    const auto& settings = _context.Settings();
    const TimerActionRewardedSaveData data =
        _context.Persistence() != nullptr ? _context.Persistence()->Data() : TimerActionRewardedSaveData{};
    // A zero timestamp or negative count is treated as no saved state: the allowance starts full
    // and its timer runs from now.
    if (data.refreshTimestamp == 0.0 || data.rewardsLeft < 0)
    {
        _rewardsLeft = _totalRewards;
        StartNewCondition();
        if (_timer)
        {
            _timer->Start();
        }
        return;
    }
    // The saved count may exceed the present total: 7 saved with a total of 5 gives 5. The inner
    // max keeps the upper bound from falling below 0, which std::clamp requires.
    _rewardsLeft = std::clamp(static_cast<int>(data.rewardsLeft), 0, std::max(_totalRewards, 0));
    // A result of 0 is taken as a timer that has already ended. The refresh is then applied here,
    // without raising the refresh event.
    if (_timer && _timer->StartFromTimestamp(data.refreshTimestamp) == 0)
    {
        // The refresh came due while the game was closed.
        if (settings.RefreshAllRewards())
        {
            _rewardsLeft = _totalRewards;
        }
        else if (_rewardsLeft < _totalRewards)
        {
            // Adds a single reward, so 1 of 3 becomes 2.
            ++_rewardsLeft;
        }
        if (settings.ActionCondition() != nullptr && settings.RefreshActionProgress())
        {
            StartNewCondition();
        }
        else
        {
            // The action's progress outlives the refresh when the settings don't tie the two
            // together.
            StartRestoredCondition(data.actionCompleteValue, data.actionProgress);
        }
        RestartByMode();
    }
    else
    {
        StartRestoredCondition(data.actionCompleteValue, data.actionProgress);
    }
    SaveAsync();
}

void TimerActionRewardedController::Dispose()
{
    // Unsubscribed before the timer stops, so stopping can't lead to a refresh. The destructor
    // calls this too, so it has to cope with a second run; the condition controller is null by
    // then.
    _timerSubscription = {};
    if (_timer)
    {
        _timer->Stop();
    }
    _progressSubscription = {};
    _completeSubscription = {};
    if (_actionConditionController)
    {
        _actionConditionController->Dispose();
        _actionConditionController.reset();
    }
    _onTimerRefresh.Clear();
    _onTakeReward.Clear();
}

// Decides whether the timer runs again after a refresh. WhenCanAddActions leaves it stopped at a
// full count, and TakeReward starts it again; Manual leaves starting to other code.
void TimerActionRewardedController::RestartByMode()
{
    if (!_timer)
    {
        return;
    }
    switch (_context.Settings().RestartTimerMode())
    {
        case ERestartTimerMode::Always:
            _timer->Start();
            break;
        case ERestartTimerMode::WhenCanAddActions:
            if (_rewardsLeft < _totalRewards)
            {
                _timer->Start();
            }
            break;
        case ERestartTimerMode::Manual:
            break;
    }
}

void TimerActionRewardedController::Refresh()
{
    const auto& settings = _context.Settings();
    if (settings.RefreshAllRewards())
    {
        _rewardsLeft = _totalRewards;
    }
    else if (_rewardsLeft < _totalRewards)
    {
        ++_rewardsLeft;
    }
    // Done before the event, so listeners see the new count and the restarted action together.
    if (settings.ActionCondition() != nullptr && settings.RefreshActionProgress())
    {
        RestartCondition();
    }
    _onTimerRefresh.Raise();
    RestartByMode();
    SaveAsync();
}

// Doesn't check CanTakeReward; callers do that first. The count is lowered before the condition
// restarts, because the limit in SetActionProgress depends on the rewards left.
std::unique_ptr<Framework::IRewardController> TimerActionRewardedController::TakeReward(bool isFree, float multiplier)
{
    Framework::IReward* reward = _context.Settings().Reward();
    if (reward == nullptr)
    {
        Framework::Log::Error(kLogClass, "{0} has no reward to give", _context.Key());
        return nullptr;
    }
    if (!isFree)
    {
        // Stops at 0, so a paid take with nothing left doesn't make the count negative.
        _rewardsLeft = std::max(0, _rewardsLeft - 1);
    }
    auto controller = reward->GetController();
    if (multiplier != 1.0f)
    {
        controller->Take(multiplier);
    }
    else
    {
        controller->Take();
    }
    // Starts a timer that was idle at a full count. One already running is left alone, so taking
    // another reward doesn't push the next refresh back.
    if (_timer && _context.Settings().RestartTimerMode() == ERestartTimerMode::WhenCanAddActions
        && !_timer->IsRunning())
    {
        _timer->Start();
    }
    if (Framework::ICondition* condition = _context.Settings().ActionCondition())
    {
        if (_context.Settings().AccumulateActionProgress())
        {
            if (_actionConditionController)
            {
                // Both values are read before the controller is destroyed. With 5 needed and 12
                // done, the next action starts at 7 of 5 and is complete at once.
                const double progress = _actionConditionController->Progress();
                const double complete = _actionConditionController->CompleteValue();
                _actionConditionController->Dispose();
                _actionConditionController.reset();
                StartRestoredCondition(complete, std::max(0.0, progress - complete));
            }
            else
            {
                StartNewCondition();
            }
        }
        else if (_actionConditionController)
        {
            // Without accumulation, surplus progress is dropped and the action starts over on the
            // same controller.
            _actionConditionController->Reset();
            _actionComplete = _actionConditionController->Start();
            SetActionProgress(_actionConditionController->Progress());
        }
        else
        {
            (void)condition;
            StartNewCondition();
        }
    }
    SaveAsync();
    // Listeners borrow the reward controller for the call; ownership then passes to the caller.
    _onTakeReward.Raise(*controller);
    return controller;
}

void TimerActionRewardedController::IncrementTotalRewards(int increment)
{
    // Before the modules are loaded, changing the total is enough, as Init derives or limits the
    // count from it. Afterwards the count moves too: 2 of 3 raised by 1 becomes 3 of 4.
    _totalRewards += increment;
    Framework::ModulesManager* manager = _context.GetModulesManager();
    if (manager == nullptr || !manager->IsLoaded())
    {
        return;
    }
    _rewardsLeft += increment;
    // More rewards left can raise the limit on accumulated progress. With 5 needed, 8 done and
    // refreshed progress, going from 1 to 2 left lifts the stored value from 5 to 8.
    if (_actionConditionController && SetActionProgress(_actionConditionController->Progress()))
    {
        _onActionProgress.Raise();
    }
    SaveAsync();
}

} // namespace Engagement::RewardedActions
