/*
 * Runs the reward ladder from three values: the position, the cycle and whether a reward waits.
 * The refresh timer's end makes a reward claimable, and TakeReward consumes it and moves the
 * position on. Init has to follow construction, since it restores those values and subscribes to
 * the timer. Both changes notify their listeners first and save last, so the record holds the
 * final position and timer end.
 */
#include "engagement/dailyrewards/TimerActionProgresiveRewardController.h"

#include "engagement/dailyrewards/TimerActionProgresiveRewardModule.h"
#include "engagement/dailyrewards/TimerActionProgresiveRewardPersistenceManager.h"
#include "engagement/dailyrewards/TimerActionProgresiveRewardSettings.h"
#include "framework/log/Log.h"

namespace Engagement::DailyRewards {

namespace {
constexpr std::string_view kLogClass = "TimerActionProgresiveRewardController";
}

TimerActionProgresiveRewardController::TimerActionProgresiveRewardController(TimerActionProgresiveRewardModule& context)
    : _context(context)
{
    // The config builds a timer that this controller owns. Without one the ladder still works, but
    // a claimed reward is never followed by another.
    if (const Framework::ITimerConfig* timer = context.Settings().RefreshTimer())
    {
        _timer = timer->Get();
    }
    if (!_timer)
    {
        Framework::Log::Error(kLogClass, "{0} has no refresh timer; no reward will come back", context.Key());
    }
}

TimerActionProgresiveRewardController::~TimerActionProgresiveRewardController()
{
    Dispose();
}

int TimerActionProgresiveRewardController::RewardsCount() const
{
    return static_cast<int>(_context.Settings().Rewards().size());
}

Framework::IReward* TimerActionProgresiveRewardController::GetReward(int index) const
{
    const auto& rewards = _context.Settings().Rewards();
    // An empty ladder fails this test at position 0, which is how CurrentReward becomes null and
    // TakeReward reports it.
    if (index < 0 || static_cast<size_t>(index) >= rewards.size())
    {
        return nullptr;
    }
    return rewards[static_cast<size_t>(index)].get();
}

double TimerActionProgresiveRewardController::RefreshTime() const
{
    return _timer ? _timer->EndTime() : 0.0;
}

double TimerActionProgresiveRewardController::RefreshTimestamp() const
{
    return _timer ? _timer->EndAsTimestamp() : 0.0;
}

void TimerActionProgresiveRewardController::StartTimer()
{
    if (_timer)
    {
        _timer->Start();
    }
}

void TimerActionProgresiveRewardController::Save()
{
    if (auto* persistence = _context.Persistence())
    {
        // The save may finish after this controller is gone, so the callback holds the module
        // rather than `this` and looks up the persistence again.
        Platform::Ref<Framework::Module> module = &_context;
        persistence->SaveAsync([module](bool) {
            if (auto* alive = dynamic_cast<TimerActionProgresiveRewardModule*>(module.Get()))
            {
                if (auto* current = alive->Persistence())
                {
                    current->Clear();
                }
            }
        });
    }
}

void TimerActionProgresiveRewardController::Init()
{
    if (_timer)
    {
        _timerSubscription = _timer->OnTimeEnd().Subscribe([this]() { RefreshTimer_OnTimeEnd(); });
    }
    // Without persistence the default record stands in; its index of -1 leads into the new-player
    // branch below.
    const TimerActionProgresiveRewardSaveData data =
        _context.Persistence() != nullptr ? _context.Persistence()->Data() : TimerActionProgresiveRewardSaveData{};
    const int count = RewardsCount();
    if (data.currentRewardIndex < 0)
    {
        _currentRewardIndex = 0;
        _currentCycle = 0;
        // With a first reward ready and no automatic restart, the timer stays stopped until
        // TakeReward starts it. When the first reward is not ready, the player waits one full
        // period for it.
        if (_context.Settings().ActivateFirstReward())
        {
            _canTakeReward = true;
            if (_context.Settings().AutoRestartTimer())
            {
                StartTimer();
            }
        }
        else
        {
            StartTimer();
        }
        Save();
        return;
    }

    _canTakeReward = data.canTakeReward;
    // A saved position beyond a shorter ladder starts the ladder again rather than pointing past it.
    _currentRewardIndex = count > 0 && data.currentRewardIndex < count ? data.currentRewardIndex : 0;
    // A negative cycle would make the claimed day number negative: cycle -1 at position 2 of 7
    // gives -5.
    _currentCycle = std::max(0, data.currentCycle);
    if (data.currentRewardIndex >= count && count > 0)
    {
        Framework::Log::Warn(
            kLogClass,
            "{0}: saved position {1} is beyond the ladder of {2}; back to the first",
            _context.Key(),
            data.currentRewardIndex,
            count);
    }
    // A reward already waits and the timer must not run beside it; the next claim starts it.
    if (_canTakeReward && !_context.Settings().AutoRestartTimer())
    {
        return;
    }
    if (!_timer)
    {
        return;
    }
    // Zero means that the saved end has passed. One reward becomes claimable however many periods
    // went by, and the handler does its own saving.
    if (_timer->StartFromTimestamp(data.refreshTimestamp) == 0)
    {
        RefreshTimer_OnTimeEnd();
        return;
    }
    Save();
}

void TimerActionProgresiveRewardController::Dispose()
{
    // The subscription goes first, so no timer end can reach this object during the teardown.
    _timerSubscription = {};
    if (_timer)
    {
        _timer->Stop();
    }
    _onTimerRestart.Clear();
    _onCanTakeRewardChange.Clear();
}

void TimerActionProgresiveRewardController::RefreshTimer_OnTimeEnd()
{
    // The flag is set before the event so that listeners reading CanTakeReward see the new value.
    // Likewise the timer restarts before its event, and the save comes after both to record the
    // new end.
    _canTakeReward = true;
    _onCanTakeRewardChange.Raise();
    if (_context.Settings().AutoRestartTimer())
    {
        StartTimer();
        _onTimerRestart.Raise();
    }
    Save();
}

bool TimerActionProgresiveRewardController::CheckCanBeMultiplied() const
{
    Framework::IReward* reward = CurrentReward();
    return reward != nullptr && reward->GetController()->CanBeMultiplied();
}

std::unique_ptr<Framework::IRewardController> TimerActionProgresiveRewardController::TakeReward(int multiplier)
{
    Framework::IReward* reward = CurrentReward();
    if (reward == nullptr)
    {
        Framework::Log::Error(kLogClass, "{0} has no reward at position {1}", _context.Key(), _currentRewardIndex);
        return nullptr;
    }
    auto controller = reward->GetController();
    controller->Take(static_cast<float>(multiplier));
    const int count = RewardsCount();
    // Raised before the position moves, so the number belongs to the reward just claimed. It
    // counts from zero: position 3 in cycle 2 of a 7-step ladder gives 3 + 2 * 7 = 17.
    s_onClaimedDailyReward.Raise(_currentRewardIndex + _currentCycle * count, controller.get(), multiplier);
    if (_currentRewardIndex + 1 >= count)
    {
        ++_currentCycle;
        _currentRewardIndex = 0;
    }
    else
    {
        ++_currentRewardIndex;
    }
    _canTakeReward = false;
    _onCanTakeRewardChange.Raise();
    // A timer still running, as with automatic restart, is left alone so that a late claim does
    // not shift the schedule. A stopped one starts its wait from this claim.
    if (_timer && !_timer->IsRunning())
    {
        StartTimer();
        _onTimerRestart.Raise();
    }
    Save();
    return controller;
}

} // namespace Engagement::DailyRewards
