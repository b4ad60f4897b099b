/*
 * Offers a pack that covers a shortfall of pearls, with the coins of a time jump added. `Offer`
 * checks that a pack exists before it opens the popup, then `Setup` picks the deal again and wires
 * the purchase button. `Purchase` hands over to that button, whose answer comes back to
 * `InAppPurchaseEndCallback` to pay out. If the payment is pending, `GetDeferredPurchaseCallback`
 * describes the same goods as a reward for later. These steps read `_currencyDeal`, so `Setup`
 * must come first.
 */
#include "screens/shop/NoHardCurrencyScreen.h"

#include "economy/currencies/CurrencyController.h"
#include "economy/currencies/CurrencyReward.h"
#include "economy/currencies/EconomyModule.h"
#include "economy/currencies/EconomyPersistenceManager.h"
#include "economy/generators/GeneratorsController.h"
#include "economy/generators/GeneratorsModule.h"
#include "framework/formatting/BigNumbersHelper.h"
#include "framework/log/Log.h"
#include "framework/modules/ModulesManager.h"
#include "framework/rewards/FrameworkRewards.h"
#include "game/scene/hud/CurrencyView.h"
#include "game/scene/screens/ScreenView.h"
#include "platform/app/Engine.h"
#include "platform/io/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/LocalizedText.h"
#include "screens/shop/DeferredPurchases.h"
#include "screens/shop/InAppPurchaseView.h"
#include "screens/shop/PurchaseButton.h"
#include "services/purchases/InAppPurchaseProduct.h"

namespace Screens::Shop {

namespace {
constexpr std::string_view kLogClass = "NoHardCurrencyScreen";

template <typename T>
T* FindModule(const std::string& key)
{
    // Null when the key finds nothing or finds a module of another type.
    return dynamic_cast<T*>(Framework::ModulesManager::Get(key));
}

Game::NotEnoughCurrencyFactory* LoadFactory()
{
    return Platform::Engine::Current().GetResources().Load<Game::NotEnoughCurrencyFactory>("NotEnoughCurrencyFactory");
}
} // namespace

bool NoHardCurrencyScreen::Offer(double hardCurrencyNeeded)
{
    // Written as a negation so that NaN is turned away along with zero and negative amounts: each
    // comparison with NaN is false.
    if (!(hardCurrencyNeeded > 0.0))
    {
        return false;
    }
    // The pack is chosen before anything opens: a shortfall no pack covers opens nothing.
    const Game::NotEnoughCurrencyFactory* factory = LoadFactory();
    if (factory == nullptr
        || dynamic_cast<Services::Purchases::InAppPurchaseProduct*>(
               factory->GetNotEnoughCurrencyDeal(hardCurrencyNeeded).IapProduct())
            == nullptr)
    {
        Framework::Log::Error(kLogClass, "No pack covers a shortfall of {0}: no offer opens", hardCurrencyNeeded);
        return false;
    }
    Game::ScreenView* view = Game::ScreenView::Find(kAssetKey);
    if (view == nullptr)
    {
        Framework::Log::Error(kLogClass, "No view of the out-of-pearls offer in the scene");
        return false;
    }
    // The result of `Setup` can be dropped, because on failure it has already logged the error and
    // disabled the button.
    view->Show<NoHardCurrencyScreen>(
        [hardCurrencyNeeded](NoHardCurrencyScreen& screen) { (void)screen.Setup(hardCurrencyNeeded); });
    return true;
}

// Works out the coins for the text and for a pending payment's record; without generators it is 0.
// A completed purchase does not use this figure but what `TimeJump` returns at that moment.
double NoHardCurrencyScreen::SoftCurrencyBonus() const
{
    auto* generators = FindModule<Economy::Generators::GeneratorsModule>(_generatorsModule);
    return generators != nullptr && generators->Controller() != nullptr
        ? generators->Controller()->GetTimeJumpPower(static_cast<float>(_timeJump))
        : 0.0;
}

bool NoHardCurrencyScreen::Setup(double hardCurrencyNeeded)
{
    // A factory set on the screen itself wins over the shared one that `Offer` looks at, so the
    // product has to be checked again here.
    Game::NotEnoughCurrencyFactory* factory =
        _notEnoughCurrencyFactory != nullptr ? _notEnoughCurrencyFactory : LoadFactory();
    _currencyDeal = factory != nullptr ? factory->GetNotEnoughCurrencyDeal(hardCurrencyNeeded) : Game::CurrencyDeal();
    auto* product = dynamic_cast<Services::Purchases::InAppPurchaseProduct*>(_currencyDeal.IapProduct());
    PurchaseButton* button = _purchaseButton.Get();
    if (product == nullptr)
    {
        Framework::Log::Error(kLogClass, "No pack covers a shortfall of {0}", hardCurrencyNeeded);
        if (button != nullptr)
        {
            // A disabled button also blocks `Purchase`, which tests `Enabled` before it does
            // anything.
            button->SetEnabled(false);
        }
        return false;
    }
    if (Platform::UI::LocalizedText* text = _noHardCurrencyTextLocalization.Get())
    {
        text->SetParameter(
            "HARD_CURRENCY_REWARD",
            Framework::BigNumbersHelper::FormatWithSuffix(_currencyDeal.CurrencyAmmount(), false));
        text->SetParameter(
            "SOFT_CURRENCY_REWARD", Framework::BigNumbersHelper::FormatWithSuffix(SoftCurrencyBonus(), true));
    }
    if (button != nullptr)
    {
        // Success and failure both return through the first callback; the second is asked for the
        // goods when the payment stays pending.
        button->SetupFor(
            *this,
            product,
            [this](bool success) { InAppPurchaseEndCallback(success); },
            [this](Services::Purchases::InAppPurchaseProduct& sold) { return GetDeferredPurchaseCallback(sold); });
        // A successful purchase hides the screen with its button still disabled, so the next
        // `Setup` has to enable it again.
        button->SetEnabled(true);
    }
    return true;
}

void NoHardCurrencyScreen::Purchase()
{
    PurchaseButton* button = _purchaseButton.Get();
    // A second press while the store is still working finds the button disabled and ends here.
    if (!IsVisible() || button == nullptr || !button->Enabled())
    {
        return;
    }
    // Raised for the attempt, before its outcome is known, so a purchase that then fails has been
    // reported too.
    s_onInteract.Raise(_currencyDeal.CurrencyAmmount());
    // Disabled before the purchase starts, because a refusal can answer within the call and
    // enables the button again. In the opposite order that answer would be overwritten and the
    // button would stay off.
    button->SetEnabled(false);
    button->Purchase();
}

void NoHardCurrencyScreen::InAppPurchaseEndCallback(bool success)
{
    PurchaseButton* button = _purchaseButton.Get();
    // A failed, refused or pending purchase pays nothing here; the deal is kept and the button
    // comes back for another try.
    if (!success)
    {
        if (button != nullptr)
        {
            button->SetEnabled(true);
        }
        return;
    }
    auto* economy = FindModule<Economy::EconomyModule>(_economyModule);
    Economy::CurrencyController* pearls = economy != nullptr ? economy->GetCurrency(_hardCurrency) : nullptr;
    const double amount = _currencyDeal.CurrencyAmmount();
    // The point the currency effects start from; without a button it is a default vector.
    const Platform::Vector3 from =
        button != nullptr ? button->GetGameObject().GetTransform().Position() : Platform::Vector3{};
    if (pearls != nullptr)
    {
        pearls->Add(amount);
        if (Game::CurrencyView* counter = Game::CurrencyView::Of(pearls))
        {
            counter->CurrencyExplossion(amount, from);
        }
    }
    else
    {
        Framework::Log::Error(kLogClass, "No currency \"{0}\" to pay {1} into", _hardCurrency, amount);
    }
    auto* generators = FindModule<Economy::Generators::GeneratorsModule>(_generatorsModule);
    if (generators != nullptr && generators->Controller() != nullptr)
    {
        // The returned coins are passed only to the counter's effect; this method does not add
        // them to a currency itself.
        const double coins = generators->Controller()->TimeJump(static_cast<float>(_timeJump));
        if (Game::CurrencyView* counter = Game::CurrencyView::Of(generators->CollectCurrency()))
        {
            counter->CurrencyExplossion(coins, from);
        }
    }
    if (economy != nullptr && economy->Persistence() != nullptr)
    {
        // Pending until the purchase's grant is written: the pearls and the mark that they were
        // given reach the disk together.
        economy->Persistence()->WaitAndSaveAsync();
    }
    // The model is null when the currency was not found, so listeners must accept that. They run
    // before the screen hides.
    s_onPurchase.Raise(pearls != nullptr ? pearls->Model() : nullptr, amount);
    Hide();
}

std::optional<Services::Purchases::DeferredPurchase>
NoHardCurrencyScreen::GetDeferredPurchaseCallback(Services::Purchases::InAppPurchaseProduct& product) const
{
    auto* economy = FindModule<Economy::EconomyModule>(_economyModule);
    auto* generators = FindModule<Economy::Generators::GeneratorsModule>(_generatorsModule);
    // Without either module no record is made. For a `CreateOnPurchase` product the payment is
    // then granted later with the product's own reward.
    if (economy == nullptr || generators == nullptr)
    {
        return std::nullopt;
    }
    // Filled by `push_back`, since an initialiser list would have to copy the `unique_ptr`
    // elements.
    std::vector<std::unique_ptr<Framework::IReward>> parts;
    parts.push_back(std::make_unique<Economy::CurrencyReward>(
        economy->GetCurrency(_hardCurrency), _currencyDeal.CurrencyAmmount()));
    // The coins are fixed as an amount when the record is made, so a payment that arrives days
    // later pays that sum and makes no new time jump.
    parts.push_back(std::make_unique<Economy::CurrencyReward>(generators->CollectCurrency(), SoftCurrencyBonus()));
    return MakeDeferredPurchase(product, std::make_shared<Framework::MultipleRewards>(std::move(parts)));
}

void NoHardCurrencyScreen::Deserialize(const Platform::FieldReader& fields)
{
    Popup::Deserialize(fields);
    // The data key differs from the member's name here and for "_text" below, so renaming a member
    // must leave the key as it is.
    fields.ReadAsset("_factory", _notEnoughCurrencyFactory);
    _purchaseButton.Read(fields, "_purchaseButton");
    _noHardCurrencyTextLocalization.Read(fields, "_text");
    fields.Read("_timeJump", _timeJump);
    fields.Read("_economyModule", _economyModule);
    fields.Read("_hardCurrency", _hardCurrency);
    fields.Read("_generatorsModule", _generatorsModule);
}

} // namespace Screens::Shop
