#pragma once

#include "economy/currencies/EPurchaseResult.h"
#include "framework/blocks/ICondition.h"
#include "platform/core/Event.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <utility>

namespace Economy::Generators {

class GeneratorModel;
class GeneratorsModule;
class GeneratorsSettings;
struct GeneratorData;

/// The level used for "no milestone".
inline constexpr uint32_t kNoLevel = std::numeric_limits<uint32_t>::max();

/// The runtime state of one floor of the tower: level, cycle time (rate, smaller is faster),
/// income of one batch (power), the price of the pending purchase, milestones, the multipliers
/// other features put on it, the batch waiting to be collected and auto-collect. Created by the
/// generators controller, one per model, in tower order. Main thread only; every event handler
/// runs inside the operation that raises it and sees all recomputed values.
class Generator final
{
public:
    explicit Generator(GeneratorModel& model);
    ~Generator();
    Generator(const Generator&) = delete;
    Generator& operator=(const Generator&) = delete;

    void Setup(GeneratorsModule& context, int index);
    /// Level and countdown from a save entry, written directly (no event, no recomputation).
    /// A countdown that is negative or not a finite number is replaced by 0 with a warning.
    void SetData(const GeneratorData& data);
    /// Full recomputation at load: milestones, rate, power and price.
    void SetProgressionValues();
    /// Auto-collect set-up, the offline countdown and the global milestone subscriptions.
    /// `offlineSeconds` is the time away that the countdown has run down, already capped.
    void Init(float offlineSeconds);
    /// Runs the countdown down by a period away (at start and after a pause), storing the
    /// finished batch of a manual generator; an auto-collecting one keeps the phase of its cycle.
    void AdvanceOffline(float seconds);

    /// Buys the pending purchase: raises OnBeforeUpgrade, pays the price from the purchase
    /// currency, raises the level by the buy amount (by one while unowned) and asks for a
    /// debounced save. Refused (logged, with the reason) when there is no purchase currency, the
    /// price is not a finite number or the purchase currency holds less.
    [[nodiscard]] EPurchaseResult Upgrade();
    /// Pays the stored batch into the collect currency and starts the next cycle. Does nothing
    /// while no batch is stored.
    void Collect();
    /// Stores one batch of the current income.
    void Store();
    /// One frame of production: at most one batch finishes per frame. Called by the controller.
    void Tick(float deltaTime);
    /// Level 0, countdown 0, nothing stored; written directly without events.
    void Restart();
    /// Drops every subscriber of the twelve events and the auto-collect condition.
    void Dispose();

    /// Affordable levels, stopping at the next milestone (0 when none is affordable).
    uint32_t GetNextUpgradeLevels(double money) const;
    /// All affordable levels (0 when none is).
    uint32_t GetMaxUpgradeLevels(double money) const;
    /// Income per second; without the running temporary boosts when asked.
    double GetPowerPerSecond(bool discardTemporary);
    /// Income per second after the pending purchase.
    double GetNextLevelPowerPerSecond(bool discardTemporary) const;
    /// Income of `timeElapsed` seconds counted in whole cycles of the actual rate, without
    /// temporary multipliers; 0 without auto-collect.
    double GetTimeGeneration(float timeElapsed) const;
    /// Income of the batches that finish within `elapsed` seconds away when the running cycle
    /// had `countdown` seconds left: the first batch at `countdown`, then one per actual cycle.
    /// 0 without auto-collect.
    double GetOfflineGeneration(float elapsed, float countdown) const;

    void ImprovePowerMultiplier(double m, bool isTemporary);
    void DecreasePowerMultiplier(double d, bool isTemporary);
    void ImproveRateMultiplier(float m, bool isTemporary);
    void ImproveUpgradeCostMultiplier(float m, bool isTemporary);
    /// Multiplies the current and pending income (not kept by later recomputations).
    void MultiplyPower(double m);
    /// Multiplies the current and pending cycle time and a running countdown.
    void MultiplyRate(float m);
    void MultiplyUpgradeCost(float m);

    GeneratorsModule* Context() const { return _context; }

    GeneratorModel& Model() const { return *_model; }

    int Index() const { return _index; }

    uint32_t Level() const { return _level; }

    /// Sets the level: recomputes everything and raises OnLevelChange with the unsigned
    /// difference; nothing when unchanged.
    void SetLevel(uint32_t level);

    float Rate() const { return _rate; }

    float NextLevelRate() const { return _nextLevelRate; }

    double Power() const { return _power; }

    double NextLevelPower() const { return _nextLevelPower; }

    double UpgradeCost() const { return _upgradeCost; }

    bool AutoCollect() const { return _autoCollect; }

    double CurrencyStored() const { return _currencyStored; }

    float NextGenerationTimeLeft() const { return _nextGenerationTimeLeft; }

    void SetNextGenerationTimeLeft(float value);

    uint32_t RateMultiplierLevel() const { return _rateMultiplierLevel; }

    std::pair<uint32_t, float> NextRateMultiplier() const { return _nextRateMultiplier; }

    uint32_t PowerMultiplierLevel() const { return _powerMultiplierLevel; }

    std::pair<uint32_t, double> NextPowerMultiplier() const { return _nextPowerMultiplier; }

    float NextLevelRateMultiplier() const { return _nextLevelRateMultiplier.second; }

    uint32_t NextLevelRateMultiplierLevel() const { return _nextLevelRateMultiplier.first; }

    double NextLevelPowerMultiplier() const { return _nextLevelPowerMultiplier.second; }

    uint32_t NextLevelPowerMultiplierLevel() const { return _nextLevelPowerMultiplier.first; }

    double PowerMultiplier() const { return _powerMultiplier; }

    double PowerTemporaryMultiplier() const { return _powerTemporaryMultiplier; }

    float RateMultiplier() const { return _rateMultiplier; }

    float RateTemporaryMultiplier() const { return _rateTemporaryMultiplier; }

    float UpgradeCostMultiplier() const { return _upgradeCostMultiplier; }

    float UpgradeCostTemporaryMultiplier() const { return _upgradeCostTemporaryMultiplier; }

    bool IsOwned() const { return _level != 0; }

    /// The cycle time is above the speed cap (not capped).
    bool RateNotOverflows() const;
    bool NextLevelRateNotOverflows() const;
    /// The cycle time in use: the rate, or the constant rate of a capped generator.
    float ActualRate() const;
    float ActualNextLevelRate() const;
    /// Income per second (cached): power over the actual rate; 0 while unowned.
    double PowerPerSecond();

    /// The buy amount: the chosen amount while owned, 1 while unowned.
    uint32_t NextUpgradeLevels() const { return _level != 0 ? _nextUpgradeLevels : 1; }

    /// Chooses the buy amount (0 counts as 1); recomputes the pending purchase while owned.
    void SetNextUpgradeLevels(uint32_t levels);

    Platform::Sink<uint32_t, double> OnBeforeUpgrade() { return Platform::Sink<uint32_t, double>(_onBeforeUpgrade); }

    Platform::Sink<uint32_t> OnLevelChange() { return Platform::Sink<uint32_t>(_onLevelChange); }

    Platform::Sink<Generator&> OnAutoCollect() { return Platform::Sink<Generator&>(_onAutoCollect); }

    Platform::Sink<> OnLevelPowerMultiplierChange() { return Platform::Sink<>(_onLevelPowerMultiplierChange); }

    Platform::Sink<> OnLevelRateMultiplierChange() { return Platform::Sink<>(_onLevelRateMultiplierChange); }

    Platform::Sink<> OnPowerMultiplierChange() { return Platform::Sink<>(_onPowerMultiplierChange); }

    Platform::Sink<> OnRateMultiplierChange() { return Platform::Sink<>(_onRateMultiplierChange); }

    Platform::Sink<> OnUpgradeCostMultiplierChange() { return Platform::Sink<>(_onUpgradeCostMultiplierChange); }

    Platform::Sink<> OnNextCollectTimeChange() { return Platform::Sink<>(_onNextCollectTimeChange); }

    Platform::Sink<> OnNextUpgradeLevelsChange() { return Platform::Sink<>(_onNextUpgradeLevelsChange); }

    Platform::Sink<double> OnCurrencyCollect() { return Platform::Sink<double>(_onCurrencyCollect); }

    Platform::Sink<> OnCurrencyStore() { return Platform::Sink<>(_onCurrencyStore); }

private:
    friend class GeneratorModel;

    const GeneratorsSettings& Settings() const;
    float GlobalRateMultiplier() const;
    double GlobalPowerMultiplier() const;
    double RateAt(uint32_t level) const;
    double PowerAt(uint32_t level) const;
    double PowerMilestoneAt(uint32_t level) const;
    float RateMilestoneAt(uint32_t level) const;
    uint32_t PendingLevel() const;

    void SetRate(float value);
    void SetPower(double value);
    void MarkIncomeChanged();

    void SetRate(bool adjustCountdown);
    void SetNextLevelRate();
    void SetRatePowerCompensation();
    void SetNextLevelRatePowerCompensation();
    void SetPower();
    void SetNextLevelPower();
    void SetUpgradeCost();
    void SetPowerMultiplier();
    void SetRateMultiplier();
    void SetNextLevelPowerMultiplier();
    void SetNextLevelRateMultiplier();
    void UpgradeNextLevelPowerMultiplier();
    void UpgradeNextLevelRateMultiplier();
    void UpgradePowerMultiplier();
    void UpgradeRateMultiplier();
    void SetNextLevelValues();
    void StartAutoCollect();
    void AutoCollectCompleted();
    void RequestSaves();

    GeneratorsModule* _context = nullptr;
    GeneratorModel* _model;
    int _index = 0;
    uint32_t _level = 0;
    float _rate = 0.0f;
    float _nextLevelRate = 0.0f;
    double _power = 0.0;
    double _nextLevelPower = 0.0;
    double _upgradeCost = 0.0;
    float _rateMultiplier = 1.0f;
    float _rateTemporaryMultiplier = 1.0f;
    std::pair<uint32_t, float> _nextLevelRateMultiplier{0, 0.0f};
    double _powerMultiplier = 1.0;
    double _powerTemporaryMultiplier = 1.0;
    std::pair<uint32_t, double> _nextLevelPowerMultiplier{0, 0.0};
    float _ratePowerMultiplier = 1.0f;
    float _nextLevelRatePowerMultiplier = 1.0f;
    float _upgradeCostMultiplier = 1.0f;
    float _upgradeCostTemporaryMultiplier = 1.0f;
    uint32_t _nextUpgradeLevels = 1;
    /// While a level is set directly: the step the pending values are priced for.
    uint32_t _stepOverride = 0;
    float _nextGenerationTimeLeft = 0.0f;
    std::pair<uint32_t, float> _nextRateMultiplier{0, 0.0f};
    uint32_t _rateMultiplierLevel = 0;
    std::pair<uint32_t, double> _nextPowerMultiplier{0, 0.0};
    uint32_t _powerMultiplierLevel = 0;
    double _currencyStored = 0.0;
    double _powerPerSecond = 0.0;
    bool _powerPerSecondDirty = true;
    bool _autoCollect = false;
    std::unique_ptr<Framework::IConditionController> _autoCollectConditionController;
    std::unique_ptr<Framework::IConditionController> _retiredConditionController;
    Platform::Subscription _autoCollectSubscription;
    Platform::Subscription _globalPowerSubscription;
    Platform::Subscription _globalRateSubscription;

    Platform::Event<uint32_t, double> _onBeforeUpgrade;
    Platform::Event<uint32_t> _onLevelChange;
    Platform::Event<Generator&> _onAutoCollect;
    Platform::Event<> _onLevelPowerMultiplierChange;
    Platform::Event<> _onLevelRateMultiplierChange;
    Platform::Event<> _onPowerMultiplierChange;
    Platform::Event<> _onRateMultiplierChange;
    Platform::Event<> _onUpgradeCostMultiplierChange;
    Platform::Event<> _onNextCollectTimeChange;
    Platform::Event<> _onNextUpgradeLevelsChange;
    Platform::Event<double> _onCurrencyCollect;
    Platform::Event<> _onCurrencyStore;
};

} // namespace Economy::Generators
