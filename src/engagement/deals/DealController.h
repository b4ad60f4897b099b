#pragma once

#include "engagement/deals/DealsSaveData.h"
#include "framework/blocks/ICondition.h"
#include "framework/blocks/IReward.h"
#include "framework/timers/Timer.h"
#include "platform/core/Event.h"

#include <memory>
#include <string>
#include <string_view>

namespace Engagement::Deals {

class Deal;
class DealsController;

/// One unlocked deal at run time: a small state machine (None, Cooldown, Active, End) driven by
/// its timers, its purchases and the sessions. The deal builds its own timers from the deal's
/// timer records. Main thread only.
class DealController final
{
public:
    /// Suffix of the preference that counts this session's automatic openings.
    static constexpr std::string_view kDealSaveKey = "DealSessionAutoImpressions";

    DealController(DealsController& owner, Deal& model);
    ~DealController();
    DealController(const DealController&) = delete;
    DealController& operator=(const DealController&) = delete;

    /// Starts a newly unlocked deal: a cooldown when it starts in one, else an active period.
    void Initialize();
    /// Restores a deal from its saved element.
    void Initialize(const DealData& data);
    void Dispose();

    /// Grants the deal once, after a completed store purchase, and answers the reward's
    /// controller for the caller to show (null, logged, for a deal without a reward). A purchase
    /// in the active period counts towards its limit and is on disk before this returns.
    std::unique_ptr<Framework::IRewardController> Purchase();
    /// The deal popup opens this deal by itself now (counts towards the session cap).
    void AutoImpress();
    /// Ends the active period as sold out.
    void MarkAsPurchased();

    Deal& Model() const { return _model; }

    const std::string& Key() const;

    EDealState State() const { return _state; }

    int TimesPurchased() const { return _timesPurchased; }

    int SessionAutoImpressions() const { return _sessionAutoImpressions; }

    /// Ends of the timers in seconds since start-up (game time for a game-time timer); 0
    /// without the timer.
    double CooldownEndTime() const;
    double ActiveEndTime() const;
    /// The active timer's end minus now; 0 without an active timer.
    double ActiveTimeLeft() const;
    /// The end of the timer of the current state (active timer while Active, cooldown timer
    /// while in Cooldown); 0 when there is none.
    double CurrentTimerEndTime() const;
    /// CurrentTimerEndTime as a wall-clock timestamp (seconds since 1900-01-01 UTC); the
    /// process start when no timer belongs to the state.
    double CurrentTimerTimestamp() const;

    /// A deal in its cooldown can still be bought.
    bool CanBePurchased() const { return _state == EDealState::Cooldown || _state == EDealState::Active; }

    Platform::Sink<DealController&> OnActive() { return Platform::Sink<DealController&>(_onActive); }

    Platform::Sink<DealController&> OnInactive() { return Platform::Sink<DealController&>(_onInactive); }

    /// The reward controller is null for a deal without a reward.
    Platform::Sink<DealController&, Framework::IRewardController*> OnPurchase()
    {
        return Platform::Sink<DealController&, Framework::IRewardController*>(_onPurchase);
    }

private:
    bool IsNoAdsDeal() const;
    /// The "NoAds" deal once adverts are removed: it stays in End for good.
    bool EndedForGood() const;
    std::string PreferenceKey() const;

    void Active();
    void SetAsActive();
    void ActiveEnd();
    void SetAsCooldown();
    void SetAsEnd();
    void OnCooldownTimerEnd();
    void OnActiveTimerEnd();
    void OnNoAdsChange();
    void OnNewSession();
    void SubscribeImpressionComplete();
    void DropImpressionCondition();
    void StopTimers();
    void WriteSessionCounter();

    DealsController& _owner;
    Deal& _model;
    EDealState _state = EDealState::None;
    std::unique_ptr<Framework::Timer> _activeTimer;
    std::unique_ptr<Framework::Timer> _cooldownTimer;
    std::unique_ptr<Framework::IConditionController> _autoImpressionConditionController;
    int _timesPurchased = 0;
    int _sessionAutoImpressions = 0;
    bool _disposed = false;
    Platform::Subscription _activeTimerEnd;
    Platform::Subscription _cooldownTimerEnd;
    Platform::Subscription _impressionComplete;
    Platform::Subscription _sessionChange;
    Platform::Subscription _noAdsChange;
    Platform::Event<DealController&> _onActive;
    Platform::Event<DealController&> _onInactive;
    Platform::Event<DealController&, Framework::IRewardController*> _onPurchase;
};

} // namespace Engagement::Deals
