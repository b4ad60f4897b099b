/*
 * Ties the shop's C++ classes to the names by which data refers to them. A single call fills three
 * registries: component types under a string key, the operations a UI action can call on such a
 * component, and one asset type. Each binding repeats the key its component was registered with
 * and adds an operation name and a member pointer. Nothing is created here, and no state is kept
 * apart from what the registries hold.
 */
#include "screens/shop/ShopScreenTypes.h"

#include "platform/app/Engine.h"
#include "platform/ui/UiAction.h"
#include "screens/shop/ConfirmPurchaseScreen.h"
#include "screens/shop/CurrencyPackPanel.h"
#include "screens/shop/DealButton.h"
#include "screens/shop/DealPanel.h"
#include "screens/shop/DealScreen.h"
#include "screens/shop/DeferredInAppPurchaseCompletedScreen.h"
#include "screens/shop/FreeCurrencyPackPanel.h"
#include "screens/shop/InAppPurchaseResponseScreen.h"
#include "screens/shop/InAppPurchaseView.h"
#include "screens/shop/MenuGroup.h"
#include "screens/shop/NoHardCurrencyScreen.h"
#include "screens/shop/NoSpinWheelTicketsScreen.h"
#include "screens/shop/PiggyBankPanel.h"
#include "screens/shop/PiggyBankScreen.h"
#include "screens/shop/PurchaseButton.h"
#include "screens/shop/ShopScreen.h"
#include "screens/shop/ShopView.h"
#include "screens/shop/SpecialDiscountShopHeader.h"
#include "screens/shop/SpecialDiscountSkinLocator.h"
#include "screens/shop/SpecialDiscountsSkin.h"
#include "screens/shop/TimeJumpPanel.h"

namespace Screens::Shop {

void RegisterShopScreenTypes(Platform::Engine& engine)
{
    using Platform::UI::Bindings;
    auto& components = engine.ComponentTypes();
    // The key is separate from the class name, and the two often differ:
    // InAppPurchaseResponseScreen is registered as "InAppPurchaseResponse". Renaming a class
    // therefore leaves data untouched, while changing a key breaks whatever still uses the old
    // string.
    components.Register<InAppPurchaseView>("InAppPurchaseView");
    components.Register<PurchaseButton>("PurchaseButton");
    components.Register<InAppPurchaseResponseScreen>("InAppPurchaseResponse");
    components.Register<DeferredInAppPurchaseCompletedScreen>("DeferredInAppPurchaseCompleted");
    components.Register<ConfirmPurchaseScreen>("ConfirmPurchase");
    // The compiler checks the member pointer but not the two strings. The first must match the
    // component key above, so "ConfirmPurchase" and not "ConfirmPurchaseScreen".
    Bindings::Register<ConfirmPurchaseScreen>("ConfirmPurchase", "Confirm", &ConfirmPurchaseScreen::Confirm);
    components.Register<NoHardCurrencyScreen>("NoHardCurrency");
    Bindings::Register<NoHardCurrencyScreen>("NoHardCurrency", "Purchase", &NoHardCurrencyScreen::Purchase);
    components.Register<NoSpinWheelTicketsScreen>("NoSpinWheelTickets");
    Bindings::Register<NoSpinWheelTicketsScreen>("NoSpinWheelTickets", "Purchase", &NoSpinWheelTicketsScreen::Purchase);
    components.Register<ShopScreen>("ShopScreen");
    // ShopScreen overrides Back just to forward it, which also gives this pointer the type of a
    // ShopScreen member. A pointer to a purely inherited method would have the base class's type.
    Bindings::Register<ShopScreen>("ShopScreen", "Back", &ShopScreen::Back);
    // This is not a button's action: the list's scroll view calls it when its value changes, and
    // the sticky title stays on the old group without it.
    Bindings::Register<ShopScreen>("ShopScreen", "OnScrollRectMove", &ShopScreen::OnScrollRectMove);
    components.Register<MenuGroup>("MenuGroup");
    components.Register<ShopView>("ShopView");
    components.Register<CurrencyPackPanel>("CurrencyPackPanel");
    Bindings::Register<CurrencyPackPanel>("CurrencyPackPanel", "Purchase", &CurrencyPackPanel::Purchase);
    components.Register<FreeCurrencyPackPanel>("FreeCurrencyPackPanel");
    Bindings::Register<FreeCurrencyPackPanel>(
        "FreeCurrencyPackPanel", "TakeReward", &FreeCurrencyPackPanel::TakeReward);
    components.Register<TimeJumpPanel>("TimeJumpPanel");
    Bindings::Register<TimeJumpPanel>("TimeJumpPanel", "Purchase", &TimeJumpPanel::Purchase);
    components.Register<DealPanel>("DealPanel");
    Bindings::Register<DealPanel>("DealPanel", "Purchase", &DealPanel::Purchase);
    // A deal row offers two operations, so the binding's second string tells buying from showing
    // the deal. The piggy bank's row below does the same with "Purchase" and "ShowInfo".
    Bindings::Register<DealPanel>("DealPanel", "ShowDeal", &DealPanel::ShowDeal);
    components.Register<PiggyBankPanel>("PiggyBankPanel");
    Bindings::Register<PiggyBankPanel>("PiggyBankPanel", "Purchase", &PiggyBankPanel::Purchase);
    Bindings::Register<PiggyBankPanel>("PiggyBankPanel", "ShowInfo", &PiggyBankPanel::ShowInfo);
    // The screen takes the short key "PiggyBank", while the row in the shop's list is
    // "PiggyBankPanel"; mixing them up would name a different component.
    components.Register<PiggyBankScreen>("PiggyBank");
    Bindings::Register<PiggyBankScreen>("PiggyBank", "Purchase", &PiggyBankScreen::Purchase);
    components.Register<PiggyBankLevelPanel>("PiggyBankLevelPanel");
    components.Register<DealScreen>("DealScreen");
    Bindings::Register<DealScreen>("DealScreen", "Purchase", &DealScreen::Purchase);
    components.Register<DealView>("DealView");
    components.Register<RewardPanel>("RewardPanel");
    components.Register<DealButton>("DealButton");
    Bindings::Register<DealButton>("DealButton", "GoToDeal", &DealButton::GoToDeal);
    components.Register<DealsSidePanel>("DealsSidePanel");
    // The skin is loaded by name as a resource and does not sit on a scene object, so it goes into
    // the asset registry instead of the component one.
    engine.AssetTypes().Register<SpecialDiscountsSkin>("SpecialDiscountsSkin");
    components.Register<SpecialDiscountSkinLocator>("SpecialDiscountSkinLocator");
    components.Register<SpecialDiscountShopHeader>("SpecialDiscountShopHeader");
}

} // namespace Screens::Shop
