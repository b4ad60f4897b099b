#pragma once

#include "framework/blocks/ICondition.h"
#include "platform/core/Event.h"

#include <memory>
#include <vector>

namespace Engagement::PiggyBank {

class PiggyBankLevel;
class PiggyBankModule;

/// The piggy bank at run time: its content, its level and the multipliers a crack pays with.
/// Income rules drop fixed amounts in; a crack (after its product was bought) pays the content
/// times the multiplier into the income currency and raises the level. Main thread only.
class PiggyBankController final
{
public:
    explicit PiggyBankController(PiggyBankModule& context);
    ~PiggyBankController();
    PiggyBankController(const PiggyBankController&) = delete;
    PiggyBankController& operator=(const PiggyBankController&) = delete;

    /// Starts the income rules and drops the listeners that subscribed before initialisation.
    void Init();
    void Dispose();

    /// Adds to the content (a positive, finite amount; anything else is ignored) and saves.
    void AddCurrency(double amount);
    /// Pays the content times the multiplier, empties the bank, levels up, and saves before it
    /// returns. Answers the amount paid. The screens check CanCrack first.
    double Crack();
    /// Cracks only when `level` is the next level index (a purchase answered once); otherwise
    /// answers 0 and changes nothing.
    double Crack(int level);
    void LevelUp();
    /// Multiplies the improve multiplier (not saved: whatever improves it does so again at
    /// every start). Ignores factors that are not finite and above 0.
    void ImproveMultiplier(float factor);

    double CurrencyValue() const { return _currencyValue; }

    int CurrentLevelIndex() const { return _currentLevelIndex; }

    float RewardMultiplier() const { return _rewardMultiplier; }

    float ImproveMultiplierValue() const { return _improveMultiplier; }

    float CurrentMultiplier() const { return _rewardMultiplier * _improveMultiplier; }

    double CurrencyReward() const { return _currencyValue * static_cast<double>(CurrentMultiplier()); }

    bool CanCrack() const;

    /// min(index + 1, number of levels).
    int GetLevelNumber(int index) const;

    int CurrentLevelNumber() const { return GetLevelNumber(_currentLevelIndex); }

    /// The level at min(index, last); null without levels.
    PiggyBankLevel* GetPiggyBankLevel(int index) const;

    PiggyBankLevel* CurrentPiggyBankLevel() const { return GetPiggyBankLevel(_currentLevelIndex); }

    /// The sum of the level multipliers of levels 0 to `index` (0 for a negative index).
    float GetLevelMultiplier(int index) const;

    Platform::Sink<double> OnCurrencyChange() { return Platform::Sink<double>(_onCurrencyChange); }

    Platform::Sink<double> OnCrack() { return Platform::Sink<double>(_onCrack); }

private:
    struct RunningIncome
    {
        std::unique_ptr<Framework::IConditionController> controller;
        Platform::Subscription complete;
        int amount = 0;
    };

    void OnIncome(RunningIncome& income);

    PiggyBankModule& _context;
    double _currencyValue = 0.0;
    int _currentLevelIndex = 0;
    float _rewardMultiplier = 1.0f;
    float _improveMultiplier = 1.0f;
    std::vector<std::unique_ptr<RunningIncome>> _incomes;
    Platform::Event<double> _onCurrencyChange;
    Platform::Event<double> _onCrack;
};

} // namespace Engagement::PiggyBank
