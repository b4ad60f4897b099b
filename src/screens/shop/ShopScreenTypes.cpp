#include "screens/shop/ShopScreenTypes.h"

#include "platform/app/Engine.h"
#include "platform/ui/UiAction.h"
#include "screens/shop/ConfirmPurchaseScreen.h"
#include "screens/shop/DeferredInAppPurchaseCompletedScreen.h"
#include "screens/shop/InAppPurchaseResponseScreen.h"
#include "screens/shop/InAppPurchaseView.h"
#include "screens/shop/NoHardCurrencyScreen.h"
#include "screens/shop/PurchaseButton.h"

namespace Screens::Shop {

void RegisterShopScreenTypes(Platform::Engine& engine)
{
    using Platform::UI::Bindings;
    auto& components = engine.ComponentTypes();
    components.Register<InAppPurchaseView>("InAppPurchaseView");
    components.Register<PurchaseButton>("PurchaseButton");
    components.Register<InAppPurchaseResponseScreen>("InAppPurchaseResponse");
    components.Register<DeferredInAppPurchaseCompletedScreen>("DeferredInAppPurchaseCompleted");
    components.Register<ConfirmPurchaseScreen>("ConfirmPurchase");
    Bindings::Register<ConfirmPurchaseScreen>("ConfirmPurchase", "Confirm", &ConfirmPurchaseScreen::Confirm);
    components.Register<NoHardCurrencyScreen>("NoHardCurrency");
    Bindings::Register<NoHardCurrencyScreen>("NoHardCurrency", "Purchase", &NoHardCurrencyScreen::Purchase);
}

} // namespace Screens::Shop
