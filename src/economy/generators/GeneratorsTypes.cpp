/*
 * Fills two registries when called: the engine's asset types, each under the string given beside
 * it, and the process-wide record registry, where no string is passed. TimeJumpRewardConfig, for
 * one, carries its name in kTypeName. Assets or records of these types can be created by name only
 * after this has run.
 */
#include "economy/generators/GeneratorsTypes.h"

#include "economy/generators/FishModel.h"
#include "economy/generators/GeneratorCostEquation.h"
#include "economy/generators/GeneratorMaxUpgradeEquation.h"
#include "economy/generators/GeneratorModel.h"
#include "economy/generators/GeneratorsModule.h"
#include "economy/generators/GeneratorsSettings.h"
#include "economy/generators/TimeJumpReward.h"
#include "framework/config/ConfigTypeRegistry.h"
#include "platform/app/Engine.h"

namespace Economy::Generators {

void RegisterGeneratorsTypes(Platform::Engine& engine)
{
    auto& assets = engine.AssetTypes();
    assets.Register<FishModel>("FishModel");
    assets.Register<GeneratorModel>("GeneratorModel");
    assets.Register<GeneratorsSettings>("GeneratorsSettings");
    assets.Register<GeneratorsModule>("GeneratorsModule");

    auto& records = Framework::ConfigTypeRegistry::Instance();
    records.Register<GeneratorCostEquationConfig>();
    records.Register<GeneratorMaxUpgradeEquationConfig>();
    records.Register<TimeJumpRewardConfig>();
}

} // namespace Economy::Generators
