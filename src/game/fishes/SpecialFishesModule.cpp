/*
 * Runs the base initialisation without a callback and hands the caller's callback to the scheduler
 * instead, so completion is not reported from inside RunInit.
 */
#include "game/fishes/SpecialFishesModule.h"

#include "game/fishes/SpecialFishesController.h"
#include "game/fishes/SpecialFishesPersistenceManager.h"

namespace Game {

SpecialFishesModule::SpecialFishesModule() = default;

// Defined here because the header only forward-declares the controller and persistence types.
SpecialFishesModule::~SpecialFishesModule() = default;

void SpecialFishesModule::RunInit(Framework::Callback callback)
{
    FeatureModule::RunInit(nullptr);
    Platform::Engine::Current().GetScheduler().NextFrame(std::move(callback));
}

} // namespace Game
