/*
 * Loads rarities and special fishes from their fields and turns the action of a fish into text for
 * the screens or into a running total for authors. Both conversions test the action against the
 * same kinds with dynamic_cast, so a new kind needs a branch in each. A rarity's fish list is not
 * loaded: it grows as Setup runs on each fish, and readers of that list see only the fishes set up
 * so far.
 */
#include "game/fishes/SpecialFishModel.h"

#include "economy/boost/TemporaryBoostModule.h"
#include "economy/boost/TemporaryBoostPowerIncrementAction.h"
#include "economy/boost/TemporaryBoostsSettings.h"
#include "economy/generators/GeneratorActions.h"
#include "economy/generators/GeneratorModel.h"
#include "economy/prestige/PrestigeActions.h"
#include "economy/specialimprovements/SpecialImprovementActions.h"
#include "framework/blocks/IEquation.h"
#include "framework/config/ConfigRecords.h"
#include "framework/formatting/BigNumbersHelper.h"
#include "game/fishes/FishNumberText.h"
#include "platform/io/FieldReader.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Game {

namespace {

/// The fish screens show offline-time increments in whole hours.
int32_t WholeHours(int32_t seconds)
{
    // Integer division drops the rest: 5400 seconds give 1 hour, 3599 give 0.
    return seconds / 3600;
}

constexpr int kMaxDays = 36500;
constexpr int kMaxAds = 1000;

// Gives 0 for a missing equation or a result that is not finite, so no NaN reaches the texts or
// totals. As a multiplier that 0 turns a product into 0; as a reduction factor it leaves the
// product alone, since 1 - 0 is 1.
double Value(const Framework::IEquation* equation)
{
    if (equation == nullptr)
    {
        return 0.0;
    }
    const double value = equation->Calc({});
    return std::isfinite(value) ? value : 0.0;
}

void Multiply(std::map<std::string, double>& totals, const std::string& label, double value)
{
    // The first value under a label is stored as it is, so no neutral start of 1 is needed: 1.5
    // and then 2 give 3.
    auto [it, added] = totals.try_emplace(label, value);
    if (!added)
    {
        it->second *= value;
    }
}

void Add(std::map<std::string, double>& totals, const std::string& label, double value)
{
    // Works like Multiply but sums: 2 and then 3 under one label give 5.
    auto [it, added] = totals.try_emplace(label, value);
    if (!added)
    {
        it->second += value;
    }
}
} // namespace

void SpecialFishRarity::Deserialize(const Platform::FieldReader& fields)
{
    fields.Read("_eligiblePeriod", _eligiblePeriod);
    fields.Read("_purchasePrice", _purchasePrice);
    fields.Read("_adsPrice", _adsPrice);
    fields.Read("_isSpecial", _isSpecial);
    // Checked after all fields are read. A period out of range falls back to 0 and is not clamped
    // to the nearest bound, unlike the ads price below.
    if (_eligiblePeriod < 0 || _eligiblePeriod > kMaxDays)
    {
        fields.Error("the eligible period must be 0 to 36500 days; 0 is used");
        _eligiblePeriod = 0;
    }
    if (!std::isfinite(_purchasePrice) || _purchasePrice < 0.0)
    {
        // A negative price would pay the player for buying.
        fields.Error("the purchase price must be a number of 0 or more; the fish cannot be bought for currency");
        // Infinity is above any finite balance, so a bad price blocks the purchase; falling back
        // to 0 would make the fish free.
        _purchasePrice = std::numeric_limits<double>::infinity();
    }
    // Corrected without an error: -5 becomes 0 and 5000 becomes 1000.
    _adsPrice = std::clamp(_adsPrice, 0, kMaxAds);
}

void FishMechanic::Read(const Platform::FieldReader& fields)
{
    // When the field is absent the current action is kept, which is null for a new mechanic.
    if (fields.Has("_action"))
    {
        _action = Framework::ConfigRecords::ReadAction(fields.Child("_action"));
    }
}

// Finds the action's kind by trying each class in turn; the first match wins, so a class derived
// from another one in the chain has to be tested before its base. Multipliers are shown as they
// are, reduction factors as percentages. Without an action the result stays empty and unknown.
FishMechanicValues FishMechanic::GetMechanicValues() const
{
    using Economy::Generators::ImproveGeneratorsIncomeAction;
    using Economy::Generators::ImproveGeneratorsRateAction;
    using Economy::Generators::ImproveGeneratorsUpgradeCostAction;
    using Economy::Generators::ImproveOfflineRewardAction;
    using Economy::Generators::OfflineTimeIncrementAction;
    FishMechanicValues values;
    const Framework::IAction* action = _action.get();
    if (action == nullptr)
    {
        return values;
    }
    // Set ahead of the chain so that only the last branch has to take it back.
    values.known = true;
    if (const auto* income = dynamic_cast<const ImproveGeneratorsIncomeAction*>(action))
    {
        values.icon = "AllGeneratorsPowerImproveIcon";
        values.term = "FishMechanic_ImproveGeneratorsIncome_Description";
        values.improveValue = FishNumberText::UpToOneDecimal(Value(income->MultiplierEquation()));
    }
    else if (const auto* rate = dynamic_cast<const ImproveGeneratorsRateAction*>(action))
    {
        values.icon = "AllGeneratorsRateImproveIcon";
        values.term = "FishMechanic_ImproveGeneratorsRate_Description";
        // The factor is a fraction of 1, so 0.25 is shown as "25".
        values.improveValue = FishNumberText::Fixed0(Value(rate->ImproveFactorEquation()) * 100.0);
    }
    else if (const auto* cost = dynamic_cast<const ImproveGeneratorsUpgradeCostAction*>(action))
    {
        values.icon = "AllGeneratorsPurchaseCostImproveIcon";
        values.term = "FishMechanic_ImproveGeneratorsUpgradeCost_Description";
        values.improveValue = FishNumberText::Fixed0(Value(cost->ImproveFactorEquation()) * 100.0);
    }
    else if (
        const auto* special =
            dynamic_cast<const Economy::SpecialImprovements::ImproveSpecialImprovementUpgradeCostAction*>(action))
    {
        values.icon = "SpecialImprovementsPurchaseCostImproveIcon";
        values.term = "FishMechanic_ImproveSpecialImprovementUpgradeCost_Description";
        values.improveValue = FishNumberText::Fixed0(Value(special->ImproveFactorEquation()) * 100.0);
    }
    else if (const auto* offlineTime = dynamic_cast<const OfflineTimeIncrementAction*>(action))
    {
        values.icon = "OfflineRewardMaxTimeImproveIcon";
        values.term = "FishMechanic_ImproveOfflineTime_Description";
        values.improveValue = std::to_string(WholeHours(offlineTime->Increment()));
    }
    else if (const auto* offline = dynamic_cast<const ImproveOfflineRewardAction*>(action))
    {
        values.icon = "OfflineRewardMultiplierImproveIcon";
        values.term = "FishMechanic_ImproveOfflineReward_Description";
        values.improveValue = FishNumberText::Plain(Value(offline->MultiplierEquation()));
    }
    else if (dynamic_cast<const Economy::Prestige::ImproveNoResetOnPrestigePriceAction*>(action) != nullptr)
    {
        // The value text stays empty here because this kind has no amount to show.
        values.icon = "PrestigeWithoutResetFreeIcon";
        values.term = "FishMechanic_FreeNoResetOnPrestige_Description";
    }
    else if (const auto* prestige = dynamic_cast<const Economy::Prestige::ImprovePrestigeCurrencyRewardAction*>(action))
    {
        values.icon = "PrestigeCurrencyPowerMultiplierImproveIcon";
        values.term = "FishMechanic_ImprovePrestigeRewardMultiplier_Description";
        values.improveValue = FishNumberText::Fixed0(Value(prestige->MultiplierEquation()));
    }
    else if (const auto* boost = dynamic_cast<const Economy::Boost::TemporaryBoostPowerIncrementAction*>(action))
    {
        values.icon = "TemporaryBoostVideoRewardedMultiplierImproveIcon";
        values.term = "FishMechanic_ImproveTemporaryBoostMultiplier_Description";
        const Economy::Boost::TemporaryBoostModule* module = boost->GetTemporaryBoostModule();
        // The increment is shown as a share of the boost's base power: 0.5 on a power of 2 gives
        // "25". Without a module the default power stands in, and a power of 0 gives 0 to avoid
        // dividing by it.
        const float power = module != nullptr ? module->Settings().PowerMultiplier()
                                              : Economy::Boost::TemporaryBoostsSettings::kDefaultPowerMultiplier;
        const float share = power != 0.0f ? boost->Increment() / power * 100.0f : 0.0f;
        values.improveValue = FishNumberText::Fixed0(share);
    }
    else
    {
        values.known = false;
    }
    return values;
}

// Folds one fish into totals shared by many calls, so the caller passes the same map for each fish
// to be summed. The labels are the map keys: two kinds with the same label would merge into one
// figure. A null action fails every cast and, like an unknown kind, adds nothing.
void FishMechanic::EditorAddValue(std::map<std::string, double>& totals) const
{
    using Economy::Generators::ImproveGeneratorsIncomeAction;
    using Economy::Generators::ImproveGeneratorsRateAction;
    using Economy::Generators::ImproveGeneratorsUpgradeCostAction;
    using Economy::Generators::ImproveOfflineRewardAction;
    using Economy::Generators::OfflineTimeIncrementAction;
    const Framework::IAction* action = _action.get();
    if (const auto* income = dynamic_cast<const ImproveGeneratorsIncomeAction*>(action))
    {
        Multiply(totals, "Improve Generators Income => x", Value(income->MultiplierEquation()));
    }
    else if (const auto* rate = dynamic_cast<const ImproveGeneratorsRateAction*>(action))
    {
        // Reductions are combined as the part that remains: factors 0.2 and 0.5 give 0.8 * 0.5 =
        // 0.4, not 1 - 0.7 = 0.3.
        Multiply(totals, "Improve Generators Rate => x", 1.0 - Value(rate->ImproveFactorEquation()));
    }
    else if (const auto* cost = dynamic_cast<const ImproveGeneratorsUpgradeCostAction*>(action))
    {
        Multiply(totals, "Improve Generators Upgrade Cost => x", 1.0 - Value(cost->ImproveFactorEquation()));
    }
    else if (
        const auto* special =
            dynamic_cast<const Economy::SpecialImprovements::ImproveSpecialImprovementUpgradeCostAction*>(action))
    {
        Multiply(
            totals, "Improve Special Improvement Upgrade Cost => x", 1.0 - Value(special->ImproveFactorEquation()));
    }
    else if (const auto* offlineTime = dynamic_cast<const OfflineTimeIncrementAction*>(action))
    {
        Add(totals, "Improve Offline Reward Max Time => +", static_cast<double>(WholeHours(offlineTime->Increment())));
    }
    else if (const auto* offline = dynamic_cast<const ImproveOfflineRewardAction*>(action))
    {
        Multiply(totals, "Improve Offline Reward Multiplier => x", Value(offline->MultiplierEquation()));
    }
    else if (dynamic_cast<const Economy::Prestige::ImproveNoResetOnPrestigePriceAction*>(action) != nullptr)
    {
        // Adds 1 per fish, so the total is the number of fishes with this mechanic.
        Add(totals, "Free Prestige Without Reset => ", 1.0);
    }
    else if (const auto* prestige = dynamic_cast<const Economy::Prestige::ImprovePrestigeCurrencyRewardAction*>(action))
    {
        Multiply(totals, "Improve Prestige Currency Reward => x", Value(prestige->MultiplierEquation()));
    }
    else if (const auto* boost = dynamic_cast<const Economy::Boost::TemporaryBoostPowerIncrementAction*>(action))
    {
        // Sums the raw increment, not the percentage of the base power that GetMechanicValues
        // shows.
        Add(totals, "Improve Temporary Boost Multiplier => +", boost->Increment());
    }
}

void SpecialFishModel::Deserialize(const Platform::FieldReader& fields)
{
    // The base class reads the common fish fields from the same record.
    FishModel::Deserialize(fields);
    fields.ReadAsset("_generator", _generator);
    if (fields.Has("_mechanic"))
    {
        _mechanic.Read(fields.Child("_mechanic"));
    }
    fields.ReadAsset("_rarity", _rarity);
    fields.Read("_pickableAsReward", _pickableAsReward);
}

// Call it once per fish between two calls of the rarity's Dispose: AddFish does not look for
// duplicates, so a second Setup would list the fish twice and double its chance in a random draw.
// The rarity keeps a plain pointer, so the fish must stay alive while it is listed. A fish without
// a rarity only gets its flag.
void SpecialFishModel::Setup(bool owned)
{
    _owned = owned;
    if (_rarity != nullptr)
    {
        _rarity->AddFish(*this);
    }
}

} // namespace Game
