#pragma once

#include "platform/core/Event.h"

#include <cstdint>
#include <vector>

namespace Game {

class GameStateModule;

/// The facts about the player that the whole game reads without a reference to a module:
/// sessions, days, play time, the payer and no-adverts flags, the tutorial flag and the lifetime
/// statistics. The state is process-wide (static) and survives scene changes; each game-state
/// module that sets up builds a manager, which takes the state from the saved record again.
/// Main thread only.
class GameStateManager final
{
public:
    /// An absence longer than this (seconds) starts a new session.
    static constexpr int kSessionPauseAllowed = 1800;

    /// Reads the saved record and takes the state from it (see the module).
    explicit GameStateManager(GameStateModule& context);
    ~GameStateManager();

    GameStateManager(const GameStateManager&) = delete;
    GameStateManager& operator=(const GameStateManager&) = delete;

    /// Follows the other features (income, levels, improvements, boosts, purchases, bonus-object
    /// taps, spins of the wheel, watched adverts, pauses).
    void Init();
    /// Stops following, saves, and drops the subscribers of the static events except those of
    /// OnTotalRewardedAdsChange and OnBecomePayer. Safe to call twice.
    void Dispose();

    static double FirstOpenTimestamp() { return s_firstOpenTimestamp; }

    static uint32_t DaysPlayed() { return s_daysPlayed; }

    static int32_t SessionsCount() { return s_sessionsCount; }

    static bool IsTutorialActive() { return s_isTutorialActive; }

    /// Raises OnTutorialActiveChange only when the value changes.
    static void SetIsTutorialActive(bool active);

    static int32_t TotalRewardedAdsCompleted() { return s_totalRewardedAdsCompleted; }

    static double TotalSoftCurrencyEarned() { return s_totalSoftCurrencyEarned; }

    static double MaxSoftCurrency() { return s_maxSoftCurrency; }

    static uint32_t MaxAllGeneratorsLevel() { return s_maxAllGeneratorsLevel; }

    static int32_t TotalImproveGeneratorsPurchased() { return s_totalImproveGeneratorsPurchased; }

    static int32_t TotalDynamicInteractiveElementsTouched() { return s_totalDynamicInteractiveElementsTouched; }

    static int32_t TotalTemporaryBoostAdded() { return s_totalTemporaryBoostAdded; }

    static int32_t TotalWheelSpined() { return s_totalWheelSpined; }

    static int32_t TotalSpecialEventRedeemed() { return s_totalSpecialEventRedeemed; }

    static bool IsPayer() { return s_isPayer; }

    static bool NoAds() { return s_noAds; }

    /// Raises OnNoAdsChange only when the value changes.
    static void SetNoAds(bool noAds);

    /// The game state was built in the scene of one of the special events.
    static bool IsSpecialEvent() { return s_isSpecialEvent; }

    /// A special event's end reward was redeemed: counts it and raises OnRedeemSpecialEvent.
    static void CountSpecialEventRedeemed();

    /// This process started without a saved game state (a new player).
    static bool FirstTime() { return s_firstTime; }

    /// Play time in seconds: the time saved before this process plus the engine's game time,
    /// rounded to the nearest second (halves to even).
    static float GameSeconds();

    /// The state a new process starts with; its subscribers stay. Each host of the game starts so.
    static void ResetValues();
    /// For tests: ResetValues, and the static events emptied.
    static void ResetProcessState();

    static Platform::Sink<> OnSessionChange() { return Platform::Sink<>(s_onSessionChange); }

    static Platform::Sink<> OnTutorialActiveChange() { return Platform::Sink<>(s_onTutorialActiveChange); }

    /// With the previous minimum level reported by the generators.
    static Platform::Sink<uint32_t> OnMaxAllGeneratorsLevelChange()
    {
        return Platform::Sink<uint32_t>(s_onMaxAllGeneratorsLevelChange);
    }

    /// With the previous maximum.
    static Platform::Sink<double> OnMaxSoftCurrencyChange()
    {
        return Platform::Sink<double>(s_onMaxSoftCurrencyChange);
    }

    /// With the number of improvements just bought.
    static Platform::Sink<int32_t> OnTotalImproveGeneratorsPurchasedChange()
    {
        return Platform::Sink<int32_t>(s_onTotalImproveGeneratorsPurchasedChange);
    }

    static Platform::Sink<> OnTotalTemporaryBoostAddedChange()
    {
        return Platform::Sink<>(s_onTotalTemporaryBoostAddedChange);
    }

    static Platform::Sink<> OnTotalDynamicInteractiveElementsTouchedChange()
    {
        return Platform::Sink<>(s_onTotalDynamicInteractiveElementsTouchedChange);
    }

    static Platform::Sink<> OnTotalWheelSpinedChange() { return Platform::Sink<>(s_onTotalWheelSpinedChange); }

    static Platform::Sink<> OnTotalRewardedAdsChange() { return Platform::Sink<>(s_onTotalRewardedAdsChange); }

    static Platform::Sink<> OnNoAdsChange() { return Platform::Sink<>(s_onNoAdsChange); }

    static Platform::Sink<> OnDaysPlayedChange() { return Platform::Sink<>(s_onDaysPlayedChange); }

    static Platform::Sink<> OnPlaySpecialEvent() { return Platform::Sink<>(s_onPlaySpecialEvent); }

    static Platform::Sink<> OnRedeemSpecialEvent() { return Platform::Sink<>(s_onRedeemSpecialEvent); }

    static Platform::Sink<> OnBecomePayer() { return Platform::Sink<>(s_onBecomePayer); }

private:
    void CheckPurchasesConnection();
    void CheckNonConsumablePurchases();
    void EndNoAdsDeal();
    void OnIncomeChange(double delta);
    void OnMinLevelChange(uint32_t previousMinLevel);
    void OnPauseChange(bool pause);

    GameStateModule* _context = nullptr;
    bool _disposed = false;
    Platform::Subscription _incomeSubscription;
    Platform::Subscription _minLevelSubscription;
    Platform::Subscription _improvementsSubscription;
    Platform::Subscription _boostSubscription;
    Platform::Subscription _purchaseEndSubscription;
    Platform::Subscription _pauseSubscription;
    Platform::Subscription _dealsInitSubscription;
    Platform::Subscription _purchasesInitSubscription;
    Platform::Subscription _connectSubscription;
    Platform::Subscription _elementTouchedSubscription;
    Platform::Subscription _wheelSpinSubscription;
    Platform::Subscription _watchVideoSubscription;

    static inline double s_firstOpenTimestamp = 0.0;
    static inline float s_sessionStartGameSeconds = 0.0f;
    static inline uint32_t s_daysPlayed = 0;
    static inline int32_t s_sessionsCount = 0;
    static inline bool s_isTutorialActive = false;
    static inline int32_t s_totalRewardedAdsCompleted = 0;
    static inline double s_totalSoftCurrencyEarned = 0.0;
    static inline double s_maxSoftCurrency = 0.0;
    static inline uint32_t s_maxAllGeneratorsLevel = 0;
    static inline int32_t s_totalImproveGeneratorsPurchased = 0;
    static inline int32_t s_totalDynamicInteractiveElementsTouched = 0;
    static inline int32_t s_totalTemporaryBoostAdded = 0;
    static inline int32_t s_totalWheelSpined = 0;
    static inline int32_t s_totalSpecialEventRedeemed = 0;
    static inline bool s_isPayer = false;
    static inline bool s_noAds = false;
    static inline bool s_isSpecialEvent = false;
    static inline bool s_firstTime = false;

    static inline Platform::Event<> s_onSessionChange;
    static inline Platform::Event<> s_onTutorialActiveChange;
    static inline Platform::Event<uint32_t> s_onMaxAllGeneratorsLevelChange;
    static inline Platform::Event<double> s_onMaxSoftCurrencyChange;
    static inline Platform::Event<int32_t> s_onTotalImproveGeneratorsPurchasedChange;
    static inline Platform::Event<> s_onTotalTemporaryBoostAddedChange;
    static inline Platform::Event<> s_onTotalDynamicInteractiveElementsTouchedChange;
    static inline Platform::Event<> s_onTotalWheelSpinedChange;
    static inline Platform::Event<> s_onTotalRewardedAdsChange;
    static inline Platform::Event<> s_onNoAdsChange;
    static inline Platform::Event<> s_onDaysPlayedChange;
    static inline Platform::Event<> s_onPlaySpecialEvent;
    static inline Platform::Event<> s_onRedeemSpecialEvent;
    static inline Platform::Event<> s_onBecomePayer;
};

} // namespace Game
