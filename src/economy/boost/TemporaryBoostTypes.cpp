/*
 * Registers the boost's settings and module as asset types, and its reward, action and condition
 * configs as record types.
 */
#include "economy/boost/TemporaryBoostTypes.h"

#include "economy/boost/ActivateTemporaryBoostsCondition.h"
#include "economy/boost/TemporaryBoostModule.h"
#include "economy/boost/TemporaryBoostPowerIncrementAction.h"
#include "economy/boost/TemporaryBoostReward.h"
#include "economy/boost/TemporaryBoostsSettings.h"
#include "framework/config/ConfigTypeRegistry.h"
#include "platform/app/Engine.h"

namespace Economy::Boost {

void RegisterTemporaryBoostTypes(Platform::Engine& engine)
{
    auto& assets = engine.AssetTypes();
    assets.Register<TemporaryBoostsSettings>("TemporaryBoostsSettings");
    assets.Register<TemporaryBoostModule>("TemporaryBoostModule");

    // Asset types go into the engine that was passed in, but this registry is reached through a
    // shared instance and does not depend on that engine.
    auto& records = Framework::ConfigTypeRegistry::Instance();
    records.Register<TemporaryBoostRewardConfig>();
    records.Register<TemporaryBoostPowerIncrementActionConfig>();
    records.Register<ActivateTemporaryBoostsConditionConfig>();
}

} // namespace Economy::Boost
