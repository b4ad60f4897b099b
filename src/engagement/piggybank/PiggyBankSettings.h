#pragma once

#include "framework/blocks/ICondition.h"
#include "framework/persistence/PersistenceSettings.h"
#include "platform/core/Object.h"

#include <memory>
#include <vector>

namespace Economy {
class CurrencyController;
}

namespace Services::Purchases {
class InAppPurchaseProduct;
}

namespace Engagement::PiggyBank {

class PiggyBankLevel;

/// One income rule: each time its condition is met, the amount drops into the bank.
struct PiggyBankIncome
{
    std::unique_ptr<Framework::ICondition> incomeCondition;
    int currencyIncome = 0;
};

/// The piggy bank's settings. Fields: "_levels" (level asset names), "_canUpgradeAfterLastLevel",
/// "_defaultLevelUpMultiplier", "_incomesConditions" ([{"_incomeCondition": {type, data},
/// "_currencyIncome": n}]), "_incomeCurrency" (the currency asset a crack pays into),
/// "_incomeNeededToCrack", "_iapProduct" (the product that cracks it), then the persistence
/// fields.
class PiggyBankSettings final : public Framework::PersistenceSettings
{
public:
    PiggyBankSettings();
    ~PiggyBankSettings() override;

    void Deserialize(const Platform::FieldReader& fields) override;

    std::vector<PiggyBankLevel*> Levels() const;

    bool CanUpgradeAfterLastLevel() const { return _canUpgradeAfterLastLevel; }

    float DefaultLevelUpMultiplier() const { return _defaultLevelUpMultiplier; }

    const std::vector<PiggyBankIncome>& IncomesConditions() const { return _incomesConditions; }

    Economy::CurrencyController* IncomeCurrency() const;

    int IncomeNeededToCrack() const { return _incomeNeededToCrack; }

    Services::Purchases::InAppPurchaseProduct* IapProduct() const;

    // For settings made in code (tests, generated assets).
    void SetLevels(const std::vector<PiggyBankLevel*>& levels);
    void SetLevelUp(bool canUpgradeAfterLastLevel, float defaultLevelUpMultiplier);
    void AddIncome(std::unique_ptr<Framework::ICondition> condition, int amount);
    void SetIncomeCurrency(Economy::CurrencyController* currency);

    void SetIncomeNeededToCrack(int amount) { _incomeNeededToCrack = amount; }

private:
    std::vector<Platform::Ref<PiggyBankLevel>> _levels;
    bool _canUpgradeAfterLastLevel = true;
    float _defaultLevelUpMultiplier = 1.0f;
    std::vector<PiggyBankIncome> _incomesConditions;
    Platform::Ref<Platform::DataAsset> _incomeCurrency;
    int _incomeNeededToCrack = 0;
    Platform::Ref<Platform::DataAsset> _iapProduct;
};

} // namespace Engagement::PiggyBank
