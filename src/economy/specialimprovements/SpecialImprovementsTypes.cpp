/*
 * Makes the special improvements' types known by name to the engine's asset registry, and their
 * price-lowering action record to the configuration registry.
 */
#include "economy/specialimprovements/SpecialImprovementsTypes.h"

#include "economy/specialimprovements/SpecialImprovementActions.h"
#include "economy/specialimprovements/SpecialImprovementModel.h"
#include "economy/specialimprovements/SpecialImprovementsModule.h"
#include "economy/specialimprovements/SpecialImprovementsSettings.h"
#include "framework/config/ConfigTypeRegistry.h"
#include "platform/app/Engine.h"

namespace Economy::SpecialImprovements {

void RegisterSpecialImprovementsTypes(Platform::Engine& engine)
{
    auto& assets = engine.AssetTypes();
    // The string is the name the type is registered under, so renaming the class alone does not
    // change it.
    assets.Register<SpecialImprovementModel>("SpecialImprovementModel");
    assets.Register<SpecialImprovementsSettings>("SpecialImprovementsSettings");
    assets.Register<SpecialImprovementsModule>("SpecialImprovementsModule");

    // This registry is a shared instance, not part of the engine passed in.
    auto& records = Framework::ConfigTypeRegistry::Instance();
    records.Register<ImproveSpecialImprovementUpgradeCostActionConfig>();
}

} // namespace Economy::SpecialImprovements
