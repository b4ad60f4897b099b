/*
 * Registers the special-fish and weekly-offer asset classes with the given engine, then the two
 * fish reward records with the shared config registry, and lastly the mission conditions.
 */
#include "game/fishes/FishesTypes.h"

#include "framework/config/ConfigTypeRegistry.h"
#include "game/fishes/SpecialFishModel.h"
#include "game/fishes/SpecialFishRewards.h"
#include "game/fishes/SpecialFishesModule.h"
#include "game/fishes/SpecialFishesSettings.h"
#include "game/fishes/SpecialFishesSlot.h"
#include "game/fishes/WeeklySpecialFishesModule.h"
#include "game/fishes/WeeklySpecialFishesSettings.h"
#include "game/missions/GameMissionConditions.h"
#include "platform/app/Engine.h"

namespace Game {

void RegisterFishesTypes(Platform::Engine& engine)
{
    auto& assets = engine.AssetTypes();
    // The name is passed apart from the C++ type, so renaming a class does not change the name it
    // is registered under.
    assets.Register<SpecialFishRarity>("SpecialFishRarity");
    assets.Register<SpecialFishModel>("SpecialFishModel");
    assets.Register<SpecialFishesSettings>("SpecialFishesSettings");
    assets.Register<SpecialFishesModule>("SpecialFishesModule");
    assets.Register<SpecialFishesSlot>("SpecialFishesSlot");
    assets.Register<WeeklySpecialFishesSettings>("WeeklySpecialFishesSettings");
    assets.Register<WeeklySpecialFishesModule>("WeeklySpecialFishesModule");

    // This registry is a singleton, not part of the engine argument, so these entries are not tied
    // to one engine.
    auto& records = Framework::ConfigTypeRegistry::Instance();
    records.Register<SpecialFishRewardConfig>();
    records.Register<SpecialFishByRarityRewardConfig>();
    RegisterGameMissionConditions();
}

} // namespace Game
