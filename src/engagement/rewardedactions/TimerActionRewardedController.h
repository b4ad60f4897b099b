#pragma once

#include "framework/blocks/ICondition.h"
#include "framework/blocks/IReward.h"
#include "framework/timers/Timer.h"
#include "platform/core/Event.h"

#include <memory>

namespace Engagement::RewardedActions {

class TimerActionRewardedModule;
struct TimerActionRewardedSaveData;

/// An allowance at run time: rewards left of a total, the action to perform before a reward
/// (optional), and the refresh timer that gives rewards back. Main thread only.
class TimerActionRewardedController final
{
public:
    explicit TimerActionRewardedController(TimerActionRewardedModule& context);
    ~TimerActionRewardedController();
    TimerActionRewardedController(const TimerActionRewardedController&) = delete;
    TimerActionRewardedController& operator=(const TimerActionRewardedController&) = delete;

    void Init();
    void Dispose();

    /// Grants one reward (a free one leaves the count); the screens decide when to offer it.
    /// Null (logged) when the allowance has no reward.
    std::unique_ptr<Framework::IRewardController> TakeReward(bool isFree, float multiplier);
    void IncrementTotalRewards(int increment);
    /// Stores a new action progress; answers whether it changed.
    bool SetActionProgress(double actionProgress);

    int TotalRewards() const { return _totalRewards; }

    int RewardsLeft() const { return _rewardsLeft; }

    double ActionProgress() const { return _actionProgress; }

    bool ActionComplete() const { return _actionComplete; }

    bool CanTakeReward() const { return _actionComplete && _rewardsLeft > 0; }

    double ActionCompleteValue() const;
    /// The refresh timer's end in its own clock (0 without a timer).
    double RefreshTime() const;
    double RefreshTimestamp() const;

    Framework::Timer* RefreshTimer() const { return _timer.get(); }

    Platform::Sink<> OnTimerRefresh() { return Platform::Sink<>(_onTimerRefresh); }

    Platform::Sink<> OnActionProgress() { return Platform::Sink<>(_onActionProgress); }

    Platform::Sink<> OnCanTakeReward() { return Platform::Sink<>(_onCanTakeReward); }

    Platform::Sink<Framework::IRewardController&> OnTakeReward()
    {
        return Platform::Sink<Framework::IRewardController&>(_onTakeReward);
    }

private:
    void Refresh();
    void RestartByMode();
    void StartCondition(std::unique_ptr<Framework::IConditionController> controller);
    void StartNewCondition();
    void StartRestoredCondition(double completeValue, double progress);
    void RestartCondition();
    void SaveAsync();
    void SaveNow();

    TimerActionRewardedModule& _context;
    std::unique_ptr<Framework::Timer> _timer;
    Platform::Subscription _timerSubscription;
    int _totalRewards = 0;
    int _rewardsLeft = 0;
    double _actionProgress = 0.0;
    bool _actionComplete = false;
    std::unique_ptr<Framework::IConditionController> _actionConditionController;
    Platform::Subscription _progressSubscription;
    Platform::Subscription _completeSubscription;
    Platform::Event<> _onTimerRefresh;
    Platform::Event<> _onActionProgress;
    Platform::Event<> _onCanTakeReward;
    Platform::Event<Framework::IRewardController&> _onTakeReward;
};

} // namespace Engagement::RewardedActions
