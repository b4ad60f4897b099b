/*
 * Makes the prestige and location types known to two registries: asset types by name in the
 * engine's registry, and equation and action records in the configuration registry.
 */
#include "economy/prestige/PrestigeTypes.h"

#include "economy/prestige/Location.h"
#include "economy/prestige/PrestigeActions.h"
#include "economy/prestige/PrestigeEquations.h"
#include "economy/prestige/PrestigeLocationsModule.h"
#include "economy/prestige/PrestigeLocationsSettings.h"
#include "economy/prestige/PrestigeModule.h"
#include "economy/prestige/PrestigeSettings.h"
#include "framework/config/ConfigTypeRegistry.h"
#include "platform/app/Engine.h"

namespace Economy::Prestige {

void RegisterPrestigeTypes(Platform::Engine& engine)
{
    // The names are written out apart from the class names, so renaming a class leaves its
    // registered name unchanged.
    auto& assets = engine.AssetTypes();
    assets.Register<PrestigeSettings>("PrestigeSettings");
    assets.Register<PrestigeModule>("PrestigeModule");
    assets.Register<PrestigesDynamicValue>("PrestigesDynamicValue");
    assets.Register<Location>("Location");
    assets.Register<PrestigeLocationsSettings>("PrestigeLocationsSettings");
    assets.Register<PrestigeLocationsModule>("PrestigeLocationsModule");

    // This registry is reached through `Instance()`, not through the engine, so calling the
    // function for a second engine registers the same records again.
    auto& records = Framework::ConfigTypeRegistry::Instance();
    records.Register<Exchange2PrestigeCurrencyEquationConfig>();
    records.Register<Prestige2ExchangeCurrencyEquationConfig>();
    records.Register<ImprovePrestigeCurrencyRewardActionConfig>();
    records.Register<ImproveNoResetOnPrestigePriceActionConfig>();
}

} // namespace Economy::Prestige
