#pragma once

#include "framework/blocks/IReward.h"
#include "platform/core/Event.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Fishing {

class FishingGameModule;

/// One fishing trip: its dive depth and catch limit, drawn once for the visit, its state and the
/// catches in the order they were hooked. Main thread only.
class FishingGameController final
{
public:
    /// A trip only moves forward through these.
    enum class EState : int
    {
        Idle = 0,
        Launch = 1,
        Fishing = 2,
        Reel = 3,
        End = 4,
    };

    /// Evaluates the depth and the catch limit of the visit; the state starts at `Idle`.
    explicit FishingGameController(FishingGameModule& context);
    ~FishingGameController();
    FishingGameController(const FishingGameController&) = delete;
    FishingGameController& operator=(const FishingGameController&) = delete;

    float FishingDepth() const { return _fishingDepth; }

    EState State() const { return _state; }

    const std::vector<std::unique_ptr<Framework::IRewardController>>& Rewards() const { return _rewards; }

    int32_t MaxRewards() const { return _maxRewards; }

    /// True once the catches reach the limit (at once for a limit of 0 or less).
    bool MaxRewardsReached() const { return static_cast<int64_t>(_rewards.size()) >= _maxRewards; }

    /// The player casts: `Launch`.
    void LaunchHook();
    /// The hook starts to rise: `Fishing`, with an empty list of catches.
    void BeginFishing();
    /// The line is reeled in: `Reel`.
    void Reel();
    /// Pays every catch, once, in hooking order, then `End`; listeners of `End` see them paid.
    /// Nothing once the trip has ended.
    void EndFishing();
    /// Appends a catch and raises `OnRewardAdd`; refused (logged) outside `Fishing`, so that a
    /// catch is never left unpaid or paid twice.
    void AddReward(std::unique_ptr<Framework::IRewardController> controller);

    void Init() { }

    void Dispose() { }

    Platform::Sink<EState> OnStateChange() { return Platform::Sink<EState>(_onStateChange); }

    Platform::Sink<Framework::IRewardController&> OnRewardAdd()
    {
        return Platform::Sink<Framework::IRewardController&>(_onRewardAdd);
    }

private:
    void SetState(EState state);
    void TakeRewards();

    FishingGameModule& _context;
    float _fishingDepth = 0.0f;
    EState _state = EState::Idle;
    std::vector<std::unique_ptr<Framework::IRewardController>> _rewards;
    int32_t _maxRewards = 0;
    bool _rewardsTaken = false;
    Platform::Event<EState> _onStateChange;
    Platform::Event<Framework::IRewardController&> _onRewardAdd;
};

} // namespace Fishing
