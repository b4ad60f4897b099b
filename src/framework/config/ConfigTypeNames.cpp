/*
 * Builds one process-wide set of full record names and hands out a read-only reference to it. The
 * set is filled on the first call and later calls return the same object, so asking again costs no
 * rebuild. It holds text only: no record type, factory or kind is attached, so listing a name does
 * not by itself let a record be built. An entry is useful only if it equals, character for
 * character, the string a record reports through TypeName, as DateRangeConditionConfig does with
 * its kTypeName.
 */
#include "framework/config/ConfigTypeRegistry.h"

namespace Framework {

// Every record name the game's data (settings, remote configuration, save files) may hold,
// whether or not its feature registers a record type for it yet. The names are stored data:
// they are matched whole and never renamed.
const std::set<std::string, std::less<>>& ConfigTypeRegistry::KnownNames()
{
    // As a function-local static the set is initialised once, even when several threads make the
    // first call together, and it is ready for callers that run during static initialisation. The
    // transparent comparator std::less<> lets find and contains take a string_view without
    // building a std::string. Keep the comma after each name: C++ joins adjacent literals, so
    // losing the one after the CountdownTimerConfig entry would merge it with the DailyTimerConfig
    // entry, and both names would vanish behind one long string with no compile error. A name
    // listed twice is stored once. The group headings are for readers only and leave no trace in
    // the set.
    static const std::set<std::string, std::less<>> s_names{
        // Conditions.
        "com.Orvanta.VantrelFramework.DateRangeConditionConfig",
        "com.Orvanta.VantrelFramework.ModuleInitializedConditionConfig",
        "com.Orvanta.VantrelFramework.MultipleConditionsConfig",
        "com.Orvanta.VantrelFramework.TutorialCompletedConditionConfig",
        "com.Orvanta.VantrelFramework.Economy.ChangeCurrencyValueConditionConfig",
        "com.Orvanta.VantrelFramework.Economy.CurrencyValueConditionConfig",
        "com.Orvanta.VantrelFramework.Generators.GeneratorLevelConditionConfig",
        "com.Orvanta.VantrelFramework.Generators.GeneratorUpgradeConditionConfig",
        "com.Orvanta.VantrelFramework.Generators.OfflineRewardEarnConditionConfig",
        "com.Orvanta.VantrelFramework.Generators.GeneralImprovements.GeneralImprovementPurchaseConditionConfig",
        "com.Orvanta.VantrelFramework.Generators.TemporaryBoost.ActivateTemporaryBoostsConditionConfig",
        "com.Orvanta.VantrelFramework.InAppPurchases.PurchaseConditionConfig",
        "com.Orvanta.VantrelFramework.Ads.CompleteRewardedAdsConditionConfig",
        "com.Orvanta.VantrelFramework.DynamicInteractiveElements.DynamicInteractiveElementTakeRewardConditionConfig",
        "com.Orvanta.VantrelFramework.Missions.MissionCompletedConditionConfig",
        "com.Orvanta.VantrelFramework.Missions.MissionsTakeRewardConditionConfig",
        "com.Orvanta.VantrelFramework.TimerActionRewarded.TakeTimerActionRewardConditionConfig",
        "com.Orvanta.Tidemoor.ExactDaysPlayedConditionConfig",
        "com.Orvanta.Tidemoor.IsAPayerConditionConfig",
        "com.Orvanta.Tidemoor.FirstTimeFlowStepConditionConfig",
        "com.Orvanta.Tidemoor.SessionsCountConditionConfig",
        "com.Orvanta.Tidemoor.SessionsIntervalConditionConfig",
        "com.Orvanta.Tidemoor.SpinWheelConditionConfig",
        "com.Orvanta.Tidemoor.WatchVideoConditionConfig",
        // Equations.
        "com.Orvanta.VantrelFramework.DoubleIntDictionaryEquationConfig",
        "com.Orvanta.VantrelFramework.IntFloatDictionaryEquationConfig",
        "com.Orvanta.VantrelFramework.LinearEquationConfig",
        "com.Orvanta.VantrelFramework.ListEquationConfig",
        "com.Orvanta.VantrelFramework.MultipleEquationConfig",
        "com.Orvanta.VantrelFramework.SimpleValueEquationConfig",
        "com.Orvanta.VantrelFramework.GeneratorCostEquationConfig",
        "com.Orvanta.VantrelFramework.GeneratorMaxUpgradeEquationConfig",
        "com.Orvanta.VantrelFramework.Exchange2PrestigeCurrencyEquationConfig",
        "com.Orvanta.VantrelFramework.Prestige2ExchangeCurrencyEquationConfig",
        // Rewards.
        "com.Orvanta.VantrelFramework.MultipleRewardsConfig",
        "com.Orvanta.VantrelFramework.RandomRewardConfig",
        "com.Orvanta.VantrelFramework.SelectiveRewardConfig",
        "com.Orvanta.VantrelFramework.Economy.CurrencyRewardConfig",
        "com.Orvanta.VantrelFramework.Generators.TimeJumpRewardConfig",
        "com.Orvanta.VantrelFramework.Generators.TemporaryBoost.TemporaryBoostRewardConfig",
        "com.Orvanta.VantrelFramework.Badges.BadgeRewardConfig",
        "com.Orvanta.Tidemoor.RemoveAdsRewardConfig",
        "com.Orvanta.Tidemoor.PiggyBankCrackRewardConfig",
        "com.Orvanta.Tidemoor.DealPurchaseRewardConfig",
        "com.Orvanta.Tidemoor.SpecialFishRewardConfig",
        "com.Orvanta.Tidemoor.SpecialFishByRarityRewardConfig",
        // Actions.
        "com.Orvanta.VantrelFramework.Economy.SetCurrencyValueActionConfig",
        "com.Orvanta.VantrelFramework.Generators.ImproveGeneratorsIncomeActionConfig",
        "com.Orvanta.VantrelFramework.Generators.ImproveGeneratorsRateActionConfig",
        "com.Orvanta.VantrelFramework.Generators.ImproveGeneratorsUpgradeCostActionConfig",
        "com.Orvanta.VantrelFramework.Generators.RestartGeneratorsActionConfig",
        "com.Orvanta.VantrelFramework.Generators.ImproveOfflineRewardActionConfig",
        "com.Orvanta.VantrelFramework.Generators.OfflineTimeIncrementActionConfig",
        "com.Orvanta.VantrelFramework.Generators.GeneralImprovements.RestartGeneralImprovementsActionConfig",
        "com.Orvanta.VantrelFramework.Generators.TemporaryBoost.TemporaryBoostPowerIncrementActionConfig",
        "com.Orvanta.VantrelFramework.Prestige.ImproveNoResetOnPrestigePriceActionConfig",
        "com.Orvanta.VantrelFramework.Prestige.ImprovePrestigeCurrencyRewardActionConfig",
        "com.Orvanta.VantrelFramework.SpecialImprovements.ImproveSpecialImprovementUpgradeCostActionConfig",
        "com.Orvanta.VantrelFramework.DynamicInteractiveElements.ImproveDynamicInteractiveElementsRateActionConfig",
        "com.Orvanta.VantrelFramework.PiggyBank.ImprovePiggyBankRewardActionConfig",
        "com.Orvanta.VantrelFramework.TimerActionRewarded.IncrementTimerActionsActionConfig",
        // Prices.
        "com.Orvanta.VantrelFramework.CurrencyPriceConfig",
        // Timers.
        "com.Orvanta.VantrelFramework.CountdownTimerConfig",
        "com.Orvanta.VantrelFramework.DailyTimerConfig",
        "com.Orvanta.VantrelFramework.FixedDateTimeTimerConfig",
    };
    // The reference stays valid until static objects are destroyed at exit, so callers can keep it
    // without copying, but destructors of other statics should not count on it. Iteration follows
    // string order, not the order of the list: under their common prefix, CountdownTimerConfig
    // comes before DateRangeConditionConfig although it is listed far below it.
    return s_names;
}

} // namespace Framework
