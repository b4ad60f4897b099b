/*
 * Loads the bank's tuning from a data asset and hands it out to the code that runs the bank.
 * Levels, level-up values and incomes from data go through the same setters as settings made in
 * code, so both meet the same checks. Assets are held as references and looked up at each request,
 * so callers must be ready for null or a shorter list.
 */
#include "engagement/piggybank/PiggyBankSettings.h"

#include "economy/currencies/CurrencyController.h"
#include "engagement/piggybank/PiggyBankLevel.h"
#include "framework/config/ConfigRecords.h"
#include "framework/log/Log.h"
#include "platform/io/FieldReader.h"
#include "services/purchases/InAppPurchaseProduct.h"

#include <algorithm>
#include <cmath>

namespace Engagement::PiggyBank {

namespace {
constexpr std::string_view kLogClass = "PiggyBankSettings";
/// Bounds an amount read from data.
constexpr int kMaxAmount = 1'000'000'000;
} // namespace

PiggyBankSettings::PiggyBankSettings() = default;

PiggyBankSettings::~PiggyBankSettings() = default;

void PiggyBankSettings::Deserialize(const Platform::FieldReader& fields)
{
    Framework::PersistenceSettings::Deserialize(fields);
    std::vector<PiggyBankLevel*> levels;
    // The levels are replaced only when the list could be read; otherwise the earlier ones stay.
    if (fields.ReadAssetList("_levels", levels))
    {
        SetLevels(levels);
    }
    bool canUpgrade = _canUpgradeAfterLastLevel;
    float levelUp = _defaultLevelUpMultiplier;
    fields.Read("_canUpgradeAfterLastLevel", canUpgrade);
    fields.Read("_defaultLevelUpMultiplier", levelUp);
    SetLevelUp(canUpgrade, levelUp);
    for (const Platform::FieldReader& item : fields.Items("_incomesConditions"))
    {
        int amount = 0;
        item.Read("_currencyIncome", amount);
        auto condition = Framework::ConfigRecords::ReadCondition(item.Child("_incomeCondition"));
        // Skipping the rule keeps a null condition out of the list, and the items after it still
        // load.
        if (!condition)
        {
            item.Error("an income rule needs a condition; it is left out");
            continue;
        }
        AddIncome(std::move(condition), amount);
    }
    Economy::CurrencyController* currency = nullptr;
    if (fields.ReadAsset("_incomeCurrency", currency))
    {
        SetIncomeCurrency(currency);
    }
    fields.Read("_incomeNeededToCrack", _incomeNeededToCrack);
    // Clamped without a log: -5 becomes 0 and 2'000'000'000 becomes 1'000'000'000.
    _incomeNeededToCrack = std::clamp(_incomeNeededToCrack, 0, kMaxAmount);
    Services::Purchases::InAppPurchaseProduct* product = nullptr;
    if (fields.ReadAsset("_iapProduct", product))
    {
        _iapProduct = product;
    }
}

std::vector<PiggyBankLevel*> PiggyBankSettings::Levels() const
{
    std::vector<PiggyBankLevel*> levels;
    for (const auto& level : _levels)
    {
        // References that give null are dropped and later levels move down: if the second of three
        // is gone, the third is found at index 1.
        if (PiggyBankLevel* alive = level.Get())
        {
            levels.push_back(alive);
        }
    }
    return levels;
}

Economy::CurrencyController* PiggyBankSettings::IncomeCurrency() const
{
    // The reference has the base asset type, so the cast restores the real one. An unset reference
    // or an asset of another type gives null.
    return dynamic_cast<Economy::CurrencyController*>(_incomeCurrency.Get());
}

Services::Purchases::InAppPurchaseProduct* PiggyBankSettings::IapProduct() const
{
    return dynamic_cast<Services::Purchases::InAppPurchaseProduct*>(_iapProduct.Get());
}

void PiggyBankSettings::SetLevels(const std::vector<PiggyBankLevel*>& levels)
{
    _levels.clear();
    for (PiggyBankLevel* level : levels)
    {
        if (level != nullptr)
        {
            _levels.emplace_back(level);
        }
    }
}

void PiggyBankSettings::SetLevelUp(bool canUpgradeAfterLastLevel, float defaultLevelUpMultiplier)
{
    _canUpgradeAfterLastLevel = canUpgradeAfterLastLevel;
    // The finite test is needed for NaN, which would pass the comparison with 0.
    if (!std::isfinite(defaultLevelUpMultiplier) || defaultLevelUpMultiplier < 0.0f)
    {
        Framework::Log::Error(kLogClass, "{0}: the level-up multiplier must be a number, 0 or more", Key());
        defaultLevelUpMultiplier = 0.0f;
    }
    _defaultLevelUpMultiplier = defaultLevelUpMultiplier;
}

void PiggyBankSettings::AddIncome(std::unique_ptr<Framework::ICondition> condition, int amount)
{
    if (amount < 0 || amount > kMaxAmount)
    {
        Framework::Log::Error(kLogClass, "{0}: an income of {1} is out of range; it adds nothing", Key(), amount);
        // Replaced by 0 and not clamped to the limit: 1'000'000'001 adds nothing, though the rule
        // itself stays in the list with its condition.
        amount = 0;
    }
    _incomesConditions.push_back({std::move(condition), amount});
}

void PiggyBankSettings::SetIncomeCurrency(Economy::CurrencyController* currency)
{
    _incomeCurrency = currency;
}

} // namespace Engagement::PiggyBank
