/*
 * Makes the settings and module loadable as assets, and the purchase condition and restart action
 * readable as config records. Asset types go to the engine passed in, while record types go to the
 * shared registry instance. The asset type names are plain strings that data must match.
 */
#include "economy/improvements/GeneralImprovementsTypes.h"

#include "economy/improvements/GeneralImprovementsActions.h"
#include "economy/improvements/GeneralImprovementsConditions.h"
#include "economy/improvements/GeneralImprovementsModule.h"
#include "economy/improvements/GeneralImprovementsSettings.h"
#include "framework/config/ConfigTypeRegistry.h"
#include "platform/app/Engine.h"

namespace Economy::Improvements {

void RegisterGeneralImprovementsTypes(Platform::Engine& engine)
{
    auto& assets = engine.AssetTypes();
    assets.Register<GeneralImprovementsSettings>("GeneralImprovementsSettings");
    assets.Register<GeneralImprovementsModule>("GeneralImprovementsModule");

    auto& records = Framework::ConfigTypeRegistry::Instance();
    records.Register<GeneralImprovementPurchaseConditionConfig>();
    records.Register<RestartGeneralImprovementsActionConfig>();
}

} // namespace Economy::Improvements
