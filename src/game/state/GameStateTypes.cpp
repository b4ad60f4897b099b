/*
 * Makes the game-state classes known to two registries, so that they can be created from data.
 * Modules, settings, upgraders and other assets go into the engine's asset types under a text
 * name, while condition and reward configs go into the config registry. A class left out here is
 * not registered by this function under either.
 */
#include "game/state/GameStateTypes.h"

#include "framework/config/ConfigTypeRegistry.h"
#include "game/state/CurrencyIndexToKeysUpgrader.h"
#include "game/state/CurrencyPack.h"
#include "game/state/DealsUpgrader_v1.h"
#include "game/state/GameConditions.h"
#include "game/state/GameStateModule.h"
#include "game/state/GameStateSettings.h"
#include "game/state/GameStateUpgrader_v1.h"
#include "game/state/MissionsUpgrader_v1.h"
#include "game/state/NotEnoughCurrencyFactory.h"
#include "game/state/RemoveAdsReward.h"
#include "game/state/ShopModule.h"
#include "game/state/ShopSettings.h"
#include "game/state/TimeJump.h"
#include "platform/app/Engine.h"

namespace Game {

void RegisterGameStateTypes(Platform::Engine& engine)
{
    auto& assets = engine.AssetTypes();
    // The text is the registered name and is independent of the C++ class, so renaming a class
    // must leave its string alone or data using the old name no longer matches.
    assets.Register<GameStateSettings>("GameStateSettings");
    assets.Register<GameStateModule>("GameStateModule");
    // The upgraders live in the Deprecated namespace, but their registered names do not include
    // it.
    assets.Register<Deprecated::GameStateUpgrader_v1>("GameStateUpgrader_v1");
    assets.Register<Deprecated::CurrencyIndexToKeysUpgrader>("CurrencyIndexToKeysUpgrader");
    assets.Register<Deprecated::DealsUpgrader_v1>("DealsUpgrader_v1");
    assets.Register<Deprecated::MissionsUpgrader_v1>("MissionsUpgrader_v1");
    assets.Register<NotEnoughCurrencyFactory>("NotEnoughCurrencyFactory");
    assets.Register<CurrencyPack>("CurrencyPack");
    assets.Register<TimeJump>("TimeJump");
    assets.Register<ShopSettings>("ShopSettings");
    assets.Register<ShopModule>("ShopModule");

    // This registry is reached through Instance() and not through the engine passed in, and its
    // calls give no name.
    auto& records = Framework::ConfigTypeRegistry::Instance();
    records.Register<ExactDaysPlayedConditionConfig>();
    records.Register<IsAPayerConditionConfig>();
    records.Register<SessionsCountConditionConfig>();
    records.Register<SessionsIntervalConditionConfig>();
    records.Register<FirstTimeFlowStepConditionConfig>();
    records.Register<RemoveAdsRewardConfig>();
}

} // namespace Game
