/*
 * Registers the currency types in three places: assets and components with the given engine, and
 * config records with the shared config registry. It only registers, and creates no currency or
 * module itself.
 */
#include "economy/currencies/CurrenciesTypes.h"

#include "economy/currencies/CurrencyActions.h"
#include "economy/currencies/CurrencyConditions.h"
#include "economy/currencies/CurrencyController.h"
#include "economy/currencies/CurrencyModel.h"
#include "economy/currencies/CurrencyPrice.h"
#include "economy/currencies/CurrencyReward.h"
#include "economy/currencies/CurrencyView.h"
#include "economy/currencies/EconomyModule.h"
#include "economy/currencies/EconomySettings.h"
#include "economy/currencies/TermsTable.h"
#include "framework/config/ConfigTypeRegistry.h"
#include "platform/app/Engine.h"

namespace Economy {

void RegisterCurrenciesTypes(Platform::Engine& engine)
{
    auto& assets = engine.AssetTypes();
    // Assets are registered under these strings, which are separate from the class names: renaming
    // a class does not change the string.
    assets.Register<CurrencyModel>("CurrencyModel");
    assets.Register<CurrencyController>("CurrencyController");
    assets.Register<EconomySettings>("EconomySettings");
    assets.Register<EconomyModule>("EconomyModule");
    assets.Register<TermsTable>("TermsTable");

    engine.ComponentTypes().Register<CurrencyView>("CurrencyView");

    // The record registry is a shared instance and not part of the engine. Prices, rewards,
    // conditions and the set-value action are added by type alone, with no name given here.
    auto& records = Framework::ConfigTypeRegistry::Instance();
    records.Register<CurrencyPriceConfig>();
    records.Register<CurrencyRewardConfig>();
    records.Register<ChangeCurrencyValueConditionConfig>();
    records.Register<CurrencyValueConditionConfig>();
    records.Register<SetCurrencyValueActionConfig>();
}

} // namespace Economy
