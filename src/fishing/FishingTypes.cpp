/*
 * Ties the mini-game's classes to string names in three registries of the given engine: assets,
 * components and UI actions. The strings are separate from the C++ names, so renaming a class does
 * not change the name it is registered under, while changing a string affects whatever refers to
 * it.
 */
#include "fishing/FishingTypes.h"

#include "fishing/Boat.h"
#include "fishing/DeepSeaElement.h"
#include "fishing/DeepSeaView.h"
#include "fishing/Fishable.h"
#include "fishing/FishableModel.h"
#include "fishing/FishingGameEnter.h"
#include "fishing/FishingGameModule.h"
#include "fishing/FishingGameRewardsScreen.h"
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
    // The catch counter, the start prompt and the line ask for this type when they read their
    // module field with ReadAsset.
    assets.Register<FishingGameModule>("FishingGameModule");
    assets.Register<DeepSeaElement>("DeepSeaElement");

    // A class that is to be used as a component under its name needs an entry here; declaring it
    // is not enough.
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
    components.Register<ChestAnimation>("ChestAnimation");
    components.Register<FishingGameEnterScreen>("FishingGameEnterScreen");
    components.Register<FishingGameSidePanelLink>("FishingGameSidePanelLink");
    components.Register<FishingGameRewardsScreen>("FishingGameRewardsScreen");
    components.Register<FishingGameRewardsView>("FishingGameRewardsView");

    auto& bindings = engine.GetUi().GetBindings();
    // A binding joins a class name and an action name to a member function. The class names repeat
    // those registered as components above, so the two have to be changed together.
    bindings.Register<TouchToStart>("TouchToStart", "Launch", &TouchToStart::Launch);
    // This screen has three actions under one class name, so the action name alone tells them
    // apart.
    bindings.Register<FishingGameRewardsScreen>(
        "FishingGameRewardsScreen", "TakeReward", &FishingGameRewardsScreen::TakeReward);
    bindings.Register<FishingGameRewardsScreen>(
        "FishingGameRewardsScreen", "OpenChest", &FishingGameRewardsScreen::OpenChest);
    bindings.Register<FishingGameRewardsScreen>("FishingGameRewardsScreen", "Hide", &FishingGameRewardsScreen::Hide);
    bindings.Register<FishingGameEnterScreen>(
        "FishingGameEnterScreen", "EnterFishingGame", &FishingGameEnterScreen::EnterFishingGame);
    bindings.Register<FishingGameSidePanelLink>(
        "FishingGameSidePanelLink", "ShowFishingGameEnter", &FishingGameSidePanelLink::ShowFishingGameEnter);
}

} // namespace Fishing
