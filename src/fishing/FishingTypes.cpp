#include "fishing/FishingTypes.h"

#include "fishing/Boat.h"
#include "fishing/DeepSeaElement.h"
#include "fishing/DeepSeaView.h"
#include "fishing/Fishable.h"
#include "fishing/FishableModel.h"
#include "fishing/FishingGameModule.h"
#include "fishing/FishingGameSettings.h"
#include "fishing/FishingHook.h"
#include "fishing/FishingHud.h"
#include "fishing/FishingLine.h"
#include "platform/app/Engine.h"
#include "platform/ui/UiAction.h"

namespace Fishing {

void RegisterFishingTypes(Platform::Engine& engine)
{
    auto& assets = engine.AssetTypes();
    assets.Register<FishableModel>("FishableModel");
    assets.Register<FishingGameSettings>("FishingGameSettings");
    assets.Register<FishingGameModule>("FishingGameModule");
    assets.Register<DeepSeaElement>("DeepSeaElement");

    auto& components = engine.ComponentTypes();
    components.Register<DeepSeaView>("DeepSeaView");
    components.Register<GameFish>("GameFish");
    components.Register<GameChest>("GameChest");
    components.Register<FishingHook>("FishingHook");
    components.Register<FishingLine>("FishingLine");
    components.Register<Boat>("Boat");
    components.Register<Landscape>("Landscape");
    components.Register<HookedText>("HookedText");
    components.Register<TouchToStart>("TouchToStart");

    auto& bindings = engine.GetUi().GetBindings();
    bindings.Register<TouchToStart>("TouchToStart", "Launch", &TouchToStart::Launch);
}

} // namespace Fishing
