#include "fishing/FishingTypes.h"

#include "fishing/FishableModel.h"
#include "fishing/FishingGameModule.h"
#include "fishing/FishingGameSettings.h"
#include "platform/app/Engine.h"

namespace Fishing {

void RegisterFishingTypes(Platform::Engine& engine)
{
    auto& assets = engine.AssetTypes();
    assets.Register<FishableModel>("FishableModel");
    assets.Register<FishingGameSettings>("FishingGameSettings");
    assets.Register<FishingGameModule>("FishingGameModule");
}

} // namespace Fishing
