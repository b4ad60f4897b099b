/*
 * Makes the offer popups, views, panels and small widgets known to the engine by name, and ties
 * the operations their templates call to member functions. A component goes into the engine's type
 * registry, while an operation goes through the static Bindings under the component's name and its
 * own. The strings are what templates refer to, so renaming a class or method in code leaves them
 * as they are, and changing a string means changing the templates that use it. In each pair the
 * component name given to Bindings matches the registered one.
 */
#include "screens/offers/OffersScreenTypes.h"

#include "platform/app/Engine.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/LocalizedText.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiAction.h"
#include "screens/offers/FilterTick.h"
#include "screens/offers/FishInfoScreen.h"
#include "screens/offers/FishPanels.h"
#include "screens/offers/FreeCurrencyPackShortcut.h"
#include "screens/offers/GeneratorInfoScreen.h"
#include "screens/offers/OfflineRewardScreen.h"
#include "screens/offers/OfflineRewardView.h"
#include "screens/offers/PromotionScreens.h"
#include "screens/offers/PromotionsView.h"
#include "screens/offers/SwingingBar.h"
#include "screens/offers/TemporaryBoostScreens.h"
#include "screens/offers/TimeJumpOffer.h"
#include "screens/store/WatchVideoButton.h"

namespace Screens::Offers {

void RegisterOffersScreenTypes(Platform::Engine& engine)
{
    using Platform::UI::Bindings;
    engine.ComponentTypes().Register<OfflineRewardScreen>("OfflineRewardScreen");
    engine.ComponentTypes().Register<OfflineRewardView>("OfflineRewardView");
    // The purchase enters the popup through this binding; the video does not, as the screen
    // subscribes to its watch button's press in Setup.
    Bindings::Register<OfflineRewardScreen>(
        "OfflineRewardScreen", "PayHardCurrency", &OfflineRewardScreen::PayHardCurrency);
    engine.ComponentTypes().Register<GeneratorInfoScreen>("GeneratorInfoScreen");
    engine.ComponentTypes().Register<FishInfoScreen>("FishInfoScreen");
    engine.ComponentTypes().Register<SpecialFishPanel>("SpecialFishPanel");
    engine.ComponentTypes().Register<GeneralImprovementFishPanel>("GeneralImprovementFishPanel");
    Bindings::Register<SpecialFishPanel>("SpecialFishPanel", "ShowFishInfo", &SpecialFishPanel::ShowFishInfo);
    Bindings::Register<GeneralImprovementFishPanel>(
        "GeneralImprovementFishPanel", "ShowFishInfo", &GeneralImprovementFishPanel::ShowFishInfo);
    engine.ComponentTypes().Register<FilterTick>("FilterTick");
    Bindings::Register<FilterTick>("FilterTick", "SwitchSelected", &FilterTick::SwitchSelected);
    engine.ComponentTypes().Register<SwingingBar>("SwingingBar");
    engine.ComponentTypes().Register<PromotionsView>("PromotionsView");
    engine.ComponentTypes().Register<PromoteTemporaryBoostScreen>("PromoteTemporaryBoostScreen");
    engine.ComponentTypes().Register<PromoteTimeJumpScreen>("PromoteTimeJumpScreen");
    Bindings::Register<PromoteTimeJumpScreen>("PromoteTimeJumpScreen", "Purchase", &PromoteTimeJumpScreen::Purchase);
    engine.ComponentTypes().Register<FreeCurrencyPackShortcut>("FreeCurrencyPackShortcut");
    Bindings::Register<FreeCurrencyPackShortcut>(
        "FreeCurrencyPackShortcut", "GoToShop", &FreeCurrencyPackShortcut::GoToShop);
    engine.ComponentTypes().Register<TimeJumpButtonView>("TimeJumpButtonView");
    Bindings::Register<TimeJumpButtonView>("TimeJumpButtonView", "OpenOffer", &TimeJumpButtonView::OpenOffer);
    engine.ComponentTypes().Register<TemporaryBoostView>("TemporaryBoostView");
    engine.ComponentTypes().Register<TemporaryBoostVideoRewardedScreen>("TemporaryBoostVideoRewardedScreen");
    // The operation belongs to the view, not to the rewarded screen registered just above, though
    // its name carries that screen's.
    Bindings::Register<TemporaryBoostView>(
        "TemporaryBoostView",
        "ShowTemporaryBoostVideoRewardedScreen",
        &TemporaryBoostView::ShowTemporaryBoostVideoRewardedScreen);
}

} // namespace Screens::Offers
