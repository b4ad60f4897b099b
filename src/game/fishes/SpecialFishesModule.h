#pragma once

#include "framework/modules/FeatureModule.h"
#include "game/fishes/SpecialFishesSettings.h"

namespace Game {

class SpecialFishesController;
class SpecialFishesPersistenceManager;

/// The collectible special fishes of one game (the main game and an event each have one): which
/// are owned, their mechanics run at every start, and new fishes owned by rewards. Field:
/// "_settings" (a `SpecialFishesSettings` asset). Main thread only.
class SpecialFishesModule final
    : public Framework::FeatureModule<
          SpecialFishesModule, SpecialFishesSettings, SpecialFishesController, SpecialFishesPersistenceManager>
{
public:
    SpecialFishesModule();
    ~SpecialFishesModule() override;

protected:
    /// Runs the owned fishes' mechanics and answers on the next frame.
    void RunInit(Framework::Callback callback) override;
};

} // namespace Game
