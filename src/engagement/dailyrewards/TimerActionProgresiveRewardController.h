#pragma once

#include "framework/blocks/IReward.h"
#include "framework/timers/Timer.h"
#include "platform/core/Event.h"

#include <memory>

namespace Engagement::DailyRewards {

class TimerActionProgresiveRewardModule;

/// The daily ladder at run time: one claim per refresh period, the next reward after each claim,
/// back to the first after the last (one more cycle). Missed periods do not stack. Main thread
/// only.
class TimerActionProgresiveRewardController final
{
public:
    explicit TimerActionProgresiveRewardController(TimerActionProgresiveRewardModule& context);
    ~TimerActionProgresiveRewardController();
    TimerActionProgresiveRewardController(const TimerActionProgresiveRewardController&) = delete;
    TimerActionProgresiveRewardController& operator=(const TimerActionProgresiveRewardController&) = delete;

    /// Restores the ladder from the save record and starts or resumes the refresh timer.
    void Init();
    void Dispose();

    /// Claims the current reward, taken with `multiplier`; the screens call it only while
    /// `CanTakeReward` holds. Null (logged) when the ladder has no reward.
    std::unique_ptr<Framework::IRewardController> TakeReward(int multiplier);
    /// Whether the current reward can be taken with a multiplier.
    bool CheckCanBeMultiplied() const;
    Framework::IReward* GetReward(int index) const;

    bool CanTakeReward() const { return _canTakeReward; }

    int CurrentRewardIndex() const { return _currentRewardIndex; }

    int CurrentCycle() const { return _currentCycle; }

    Framework::IReward* CurrentReward() const { return GetReward(_currentRewardIndex); }

    int RewardsCount() const;
    /// The refresh timer's end in its own clock; 0 without a timer.
    double RefreshTime() const;
    /// The refresh timer's end as a wall-clock timestamp, for the save record.
    double RefreshTimestamp() const;

    Framework::Timer* RefreshTimer() const { return _timer.get(); }

    Platform::Sink<> OnTimerRestart() { return Platform::Sink<>(_onTimerRestart); }

    Platform::Sink<> OnCanTakeRewardChange() { return Platform::Sink<>(_onCanTakeRewardChange); }

    /// Every claim: the day number (position + cycle x ladder length), the reward, the multiplier.
    static Platform::Sink<int, Framework::IRewardController*, int> OnClaimedDailyReward()
    {
        return Platform::Sink<int, Framework::IRewardController*, int>(s_onClaimedDailyReward);
    }

private:
    void RefreshTimer_OnTimeEnd();
    void StartTimer();
    void Save();

    TimerActionProgresiveRewardModule& _context;
    std::unique_ptr<Framework::Timer> _timer;
    Platform::Subscription _timerSubscription;
    bool _canTakeReward = false;
    int _currentRewardIndex = 0;
    int _currentCycle = 0;
    Platform::Event<> _onTimerRestart;
    Platform::Event<> _onCanTakeRewardChange;
    static inline Platform::Event<int, Framework::IRewardController*, int> s_onClaimedDailyReward;
};

} // namespace Engagement::DailyRewards
