/*
 * Sells a fixed number of spin-wheel tickets for one store product. Opening the popup writes the
 * amount into its text and binds the purchase button to this screen. A press raises the interact
 * event and locks the button until the purchase ends. Success credits the currency, asks for a
 * save, raises the purchase event and hides the popup; failure unlocks the button for another try.
 * A payment that completes later is served by a deferred reward of the same amount.
 */
#include "screens/shop/NoSpinWheelTicketsScreen.h"

#include "economy/currencies/CurrencyController.h"
#include "economy/currencies/CurrencyReward.h"
#include "economy/currencies/EconomyModule.h"
#include "economy/currencies/EconomyPersistenceManager.h"
#include "framework/formatting/BigNumbersHelper.h"
#include "framework/log/Log.h"
#include "framework/modules/ModulesManager.h"
#include "game/scene/hud/CurrencyView.h"
#include "game/scene/screens/ScreenView.h"
#include "platform/io/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/LocalizedText.h"
#include "screens/shop/DeferredPurchases.h"
#include "screens/shop/InAppPurchaseView.h"
#include "screens/shop/PurchaseButton.h"
#include "services/purchases/InAppPurchaseProduct.h"

namespace Screens::Shop {

namespace {
constexpr std::string_view kLogClass = "NoSpinWheelTicketsScreen";
} // namespace

bool NoSpinWheelTicketsScreen::Offer()
{
    Game::ScreenView* view = Game::ScreenView::Find(kAssetKey);
    if (view == nullptr)
    {
        Framework::Log::Error(kLogClass, "No view of the out-of-tickets offer in the scene");
        return false;
    }
    view->Show();
    return true;
}

void NoSpinWheelTicketsScreen::OnOpen()
{
    // The text is filled before the button and product are checked, so the amount shows even when
    // nothing can be bought.
    if (Platform::UI::LocalizedText* text = _noSpinWheelTicketsTextLocalization.Get())
    {
        text->SetParameter(
            "SPINWHEEL_TICKETS_REWARD", Framework::BigNumbersHelper::FormatWithSuffix(_spinWheelTicketsValue, false));
    }
    PurchaseButton* button = _purchaseButton.Get();
    if (button == nullptr)
    {
        return;
    }
    if (_iapProduct == nullptr)
    {
        Framework::Log::Error(kLogClass, "The out-of-tickets offer has no store product: it sells nothing");
        button->SetEnabled(false);
        return;
    }
    // Both callbacks capture this screen. The first handles the end of a purchase made here, the
    // second supplies the reward for one paid later.
    button->SetupFor(
        *this,
        _iapProduct,
        [this](bool success) { InAppPurchaseEndCallback(success); },
        [this](Services::Purchases::InAppPurchaseProduct& sold) { return GetDeferredPurchaseCallback(sold); });
    button->SetEnabled(true);
}

void NoSpinWheelTicketsScreen::Purchase()
{
    PurchaseButton* button = _purchaseButton.Get();
    // A second press while a purchase runs stops here, because the first press has disabled the
    // button.
    if (!IsVisible() || button == nullptr || !button->Enabled() || _iapProduct == nullptr)
    {
        return;
    }
    s_onInteract.Raise(_spinWheelTicketsValue);
    // Disabled before the purchase starts: if the end callback ran inside Purchase() with a
    // failure, disabling afterwards would undo its re-enabling.
    button->SetEnabled(false);
    button->Purchase();
}

void NoSpinWheelTicketsScreen::InAppPurchaseEndCallback(bool success)
{
    PurchaseButton* button = _purchaseButton.Get();
    if (!success)
    {
        if (button != nullptr)
        {
            button->SetEnabled(true);
        }
        return;
    }
    // The cast gives null for a null module and for one of another type, so both end in the
    // missing-currency branch below.
    auto* economy = dynamic_cast<Economy::EconomyModule*>(Framework::ModulesManager::Get(_economyModule));
    Economy::CurrencyController* tickets = economy != nullptr ? economy->GetCurrency(_ticketsCurrency) : nullptr;
    if (tickets == nullptr)
    {
        Framework::Log::Error(kLogClass, "No currency \"{0}\" to pay the tickets into", _ticketsCurrency);
        Hide();
        return;
    }
    tickets->Add(_spinWheelTicketsValue);
    // The tickets are already in the balance, so the counter is optional and adds the effect
    // alone. It starts at the button, or at the zero vector without one.
    if (Game::CurrencyView* counter = Game::CurrencyView::Of(tickets))
    {
        counter->CurrencyExplossion(
            _spinWheelTicketsValue,
            button != nullptr ? button->GetGameObject().GetTransform().Position() : Platform::Vector3{});
    }
    if (economy->Persistence() != nullptr)
    {
        // Pending until the purchase's grant is written: the tickets and the mark that they were
        // given reach the disk together.
        economy->Persistence()->WaitAndSaveAsync();
    }
    // Raised after the credit, so listeners find the tickets already added.
    s_onPurchase.Raise(tickets->Model(), _spinWheelTicketsValue);
    Hide();
}

std::optional<Services::Purchases::DeferredPurchase>
NoSpinWheelTicketsScreen::GetDeferredPurchaseCallback(Services::Purchases::InAppPurchaseProduct& product) const
{
    auto* economy = dynamic_cast<Economy::EconomyModule*>(Framework::ModulesManager::Get(_economyModule));
    Economy::CurrencyController* tickets = economy != nullptr ? economy->GetCurrency(_ticketsCurrency) : nullptr;
    if (tickets == nullptr)
    {
        return std::nullopt;
    }
    // The reward carries the same count as the direct grant, so late and immediate payments give
    // equal amounts.
    return MakeDeferredPurchase(
        product, std::make_shared<Economy::CurrencyReward>(tickets, static_cast<double>(_spinWheelTicketsValue)));
}

void NoSpinWheelTicketsScreen::Deserialize(const Platform::FieldReader& fields)
{
    Popup::Deserialize(fields);
    fields.ReadAsset("_iapProduct", _iapProduct);
    // A value that was read but is below 1 is reported and raised to 1, so 0 or -3 becomes 1. An
    // absent field keeps the default of 5.
    if (fields.Read("_spinWheelTicketsValue", _spinWheelTicketsValue) && _spinWheelTicketsValue < 1)
    {
        fields.Error("field '_spinWheelTicketsValue' should be at least 1");
        _spinWheelTicketsValue = 1;
    }
    _purchaseButton.Read(fields, "_purchaseButton");
    _noSpinWheelTicketsTextLocalization.Read(fields, "_text");
    fields.Read("_economyModule", _economyModule);
    fields.Read("_ticketsCurrency", _ticketsCurrency);
}

} // namespace Screens::Shop
