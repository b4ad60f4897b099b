#include "screens/offers/OffersScreenTypes.h"

#include "platform/app/Engine.h"
#include "platform/ui/UiAction.h"
#include "screens/offers/OfflineRewardScreen.h"
#include "screens/offers/OfflineRewardView.h"

namespace Screens::Offers {

void RegisterOffersScreenTypes(Platform::Engine& engine)
{
    using Platform::UI::Bindings;
    engine.ComponentTypes().Register<OfflineRewardScreen>("OfflineRewardScreen");
    engine.ComponentTypes().Register<OfflineRewardView>("OfflineRewardView");
    Bindings::Register<OfflineRewardScreen>(
        "OfflineRewardScreen", "PayHardCurrency", &OfflineRewardScreen::PayHardCurrency);
}

} // namespace Screens::Offers
