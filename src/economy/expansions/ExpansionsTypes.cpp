#include "economy/expansions/ExpansionsTypes.h"

#include "economy/expansions/ExpansionComponent.h"
#include "economy/expansions/GeneratorExpansionsController.h"
#include "economy/expansions/GeneratorsExpansionsModule.h"
#include "economy/expansions/GeneratorsExpansionsSettings.h"
#include "economy/expansions/SpecialImprovementActions.h"
#include "economy/expansions/SpecialImprovementModel.h"
#include "economy/expansions/SpecialImprovementsModule.h"
#include "economy/expansions/SpecialImprovementsSettings.h"
#include "framework/config/ConfigTypeRegistry.h"
#include "platform/app/Engine.h"

namespace Economy::Expansions {

void RegisterExpansionsTypes(Platform::Engine& engine)
{
    auto& assets = engine.AssetTypes();
    assets.Register<GeneratorsExpansionsSettings>("GeneratorsExpansionsSettings");
    assets.Register<GeneratorsExpansionsModule>("GeneratorsExpansionsModule");
    assets.Register<SpecialImprovements::SpecialImprovementModel>("SpecialImprovementModel");
    assets.Register<SpecialImprovements::SpecialImprovementsSettings>("SpecialImprovementsSettings");
    assets.Register<SpecialImprovements::SpecialImprovementsModule>("SpecialImprovementsModule");

    auto& components = engine.ComponentTypes();
    components.Register<GeneratorExpansionsController>("GeneratorExpansionsController");
    components.Register<ExpansionComponent>("ExpansionComponent");

    auto& records = Framework::ConfigTypeRegistry::Instance();
    records.Register<SpecialImprovements::ImproveSpecialImprovementUpgradeCostActionConfig>();
}

} // namespace Economy::Expansions
