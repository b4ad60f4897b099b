/*
 * Shows one currency pack as a shop row and carries its sale from the tap to the saved balance.
 * `Setup` has to run first: it stores the screen and the pack and hands the button two callbacks.
 * `Purchase` only starts the payment; its result comes back through `InAppPurchaseEndCallback`,
 * which grants the pack, asks for a save, flies the amount to the counter and tells the shop. A
 * payment that stays pending is described by `GetDeferredPurchaseCallback` instead, with the same
 * currency and amount.
 */
#include "screens/shop/CurrencyPackPanel.h"

#include "economy/currencies/CurrencyController.h"
#include "economy/currencies/CurrencyModel.h"
#include "economy/currencies/CurrencyReward.h"
#include "economy/currencies/EconomyModule.h"
#include "economy/currencies/EconomyPersistenceManager.h"
#include "framework/log/Log.h"
#include "game/scene/hud/CurrencyView.h"
#include "game/state/CurrencyPack.h"
#include "game/state/ShopController.h"
#include "game/state/ShopModule.h"
#include "platform/app/Engine.h"
#include "platform/io/FieldReader.h"
#include "platform/localisation/Localisation.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Label.h"
#include "platform/ui/LocalizedText.h"
#include "screens/shop/DeferredPurchases.h"
#include "screens/shop/InAppPurchaseView.h"
#include "screens/shop/PurchaseButton.h"
#include "screens/shop/ShopScreen.h"
#include "services/audio/GameAudioController.h"
#include "services/purchases/InAppPurchaseProduct.h"

namespace Screens::Shop {

void CurrencyPackPanel::Setup(ShopScreen& screen, Game::CurrencyPack& pack)
{
    _screen = &screen;
    _currencyPack = &pack;
    Economy::CurrencyController* currency = pack.Currency();
    if (Platform::UI::Label* info = _infoText.Get(); info != nullptr && currency != nullptr)
    {
        // The amount keeps the label's own dark colour: the currencies' light tints do not read on
        // the cream panel.
        info->SetText(Game::CurrencyView::FormatCurrencyWithTint(*currency, pack.RewardValue(), false));
    }
    // The cast gives null both for a pack without a product and for a product of another type, and
    // either way the button ends up disabled.
    auto* product = dynamic_cast<Services::Purchases::InAppPurchaseProduct*>(pack.IapProduct());
    PurchaseButton* button = _purchaseButton.Get();
    if (product == nullptr && button != nullptr)
    {
        // A pack the store does not sell shows, but cannot be bought.
        Framework::Log::Warn("CurrencyPackPanel", "{0} has no store product: it cannot be bought", pack.Key());
        button->SetEnabled(false);
    }
    else if (button != nullptr)
    {
        button->SetupFor(
            *this,
            product,
            [this](bool success) { InAppPurchaseEndCallback(success); },
            [this](Services::Purchases::InAppPurchaseProduct& sold) { return GetDeferredPurchaseCallback(sold); });
    }
    // The tag has three outcomes: `None` hides the panel, `MostPopular` gets its own term, and any
    // other value falls to the best-value term. A tag added to the enum would therefore read as
    // best value until it gets a case here.
    const bool tagged = pack.Tag() != Game::CurrencyPack::ETag::None;
    if (Platform::Transform* tag = _tagPanel.Get())
    {
        tag->GetGameObject().SetActive(tagged);
    }
    if (Platform::UI::LocalizedText* text = _tagText.Get(); text != nullptr && tagged)
    {
        text->SetTerm(
            pack.Tag() == Game::CurrencyPack::ETag::MostPopular ? "GemsPack_Tag_MostPopular"
                                                                : "GemsPack_Tag_BestValue");
    }
}

void CurrencyPackPanel::Purchase()
{
    ShopScreen* screen = _screen.Get();
    PurchaseButton* button = _purchaseButton.Get();
    // `Enabled` also covers the pack without a store product, whose button `Setup` switched off.
    if (screen == nullptr || !screen->CanBuy() || button == nullptr || !button->Enabled())
    {
        return;
    }
    if (auto* audio = Services::Audio::GameAudioController::Instance())
    {
        audio->PlayGenericButtonSound();
    }
    // Raised before the payment starts, so listeners hear of the tap whatever its result turns out
    // to be.
    s_onInteract.Raise(_currencyPack.Get());
    button->Purchase();
}

void CurrencyPackPanel::InAppPurchaseEndCallback(bool success)
{
    ShopScreen* screen = _screen.Get();
    Game::CurrencyPack* pack = _currencyPack.Get();
    Game::ShopModule* shop = screen != nullptr ? screen->ShopModule() : nullptr;
    // A failed payment stops here, before anything is granted, saved or shown.
    if (!success || pack == nullptr)
    {
        return;
    }
    // The shop is reached through the screen, so a missing screen leads here as well as a missing
    // module or controller. The amount then goes straight to the currency, without the shop's
    // controller.
    if (shop == nullptr || shop->Controller() == nullptr)
    {
        // Paid for: the pack is paid in any case.
        if (Economy::CurrencyController* currency = pack->Currency())
        {
            currency->Add(pack->RewardValue());
        }
    }
    else
    {
        shop->Controller()->PurchaseCurrencyPack(*pack, 1.0f);
    }
    // Both ways of paying the pack meet here. The save is asked for after them, so that it follows
    // the grant and does not run ahead of it.
    Economy::CurrencyController* currency = pack->Currency();
    Economy::EconomyModule* economy = currency != nullptr ? currency->Context() : nullptr;
    if (economy != nullptr && economy->Persistence() != nullptr)
    {
        // Pending until the purchase's grant is written: the pack and the mark that it was paid
        // reach the disk together.
        economy->Persistence()->WaitAndSaveAsync();
    }
    if (Game::CurrencyView* counter = Game::CurrencyView::Of(currency))
    {
        // The amount flies from the price button, or from the row itself when the template has no
        // button.
        const PurchaseButton* button = _purchaseButton.Get();
        counter->CurrencyExplossion(
            pack->RewardValue(),
            button != nullptr ? button->GetGameObject().GetTransform().Position()
                              : GetGameObject().GetTransform().Position());
    }
    // A static call, so it needs no live screen and is also made when the pack was paid without
    // the shop.
    ShopScreen::CurrencyPackPurchase(pack);
}

std::optional<Services::Purchases::DeferredPurchase>
CurrencyPackPanel::GetDeferredPurchaseCallback(Services::Purchases::InAppPurchaseProduct& product) const
{
    const Game::CurrencyPack* pack = _currencyPack.Get();
    if (pack == nullptr)
    {
        return std::nullopt;
    }
    // The reward is built from the currency and the amount, not from this row, so the record does
    // not depend on the row still being there when the payment arrives.
    return MakeDeferredPurchase(
        product, std::make_shared<Economy::CurrencyReward>(pack->Currency(), static_cast<double>(pack->RewardValue())));
}

void CurrencyPackPanel::Deserialize(const Platform::FieldReader& fields)
{
    Component::Deserialize(fields);
    _infoText.Read(fields, "_infoText");
    _purchaseButton.Read(fields, "_purchaseButton");
    _tagPanel.Read(fields, "_tagPanel");
    _tagText.Read(fields, "_tagText");
}

} // namespace Screens::Shop
