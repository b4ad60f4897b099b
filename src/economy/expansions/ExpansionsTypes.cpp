/*
 * Enters the settings and the module in the engine's asset types, and the controller and the
 * decoration in its component types, each under a string equal to its class name. The strings are
 * separate literals, so renaming a class does not change its registered name.
 */
#include "economy/expansions/ExpansionsTypes.h"

#include "economy/expansions/ExpansionComponent.h"
#include "economy/expansions/GeneratorExpansionsController.h"
#include "economy/expansions/GeneratorsExpansionsModule.h"
#include "economy/expansions/GeneratorsExpansionsSettings.h"
#include "platform/app/Engine.h"

namespace Economy::Expansions {

void RegisterExpansionsTypes(Platform::Engine& engine)
{
    auto& assets = engine.AssetTypes();
    assets.Register<GeneratorsExpansionsSettings>("GeneratorsExpansionsSettings");
    assets.Register<GeneratorsExpansionsModule>("GeneratorsExpansionsModule");

    auto& components = engine.ComponentTypes();
    components.Register<GeneratorExpansionsController>("GeneratorExpansionsController");
    components.Register<ExpansionComponent>("ExpansionComponent");
}

} // namespace Economy::Expansions
