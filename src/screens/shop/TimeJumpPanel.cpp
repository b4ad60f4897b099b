/*
 * Runs a shop row that sells a time jump. Setup ties the row to its screen and jump, fills the two
 * labels and follows the screen's enabled state. Purchase charges nothing: it opens a confirmation
 * and subscribes to it, and the confirm handler then checks the funds, makes the purchase and
 * plays the currency effects. The screen and the jump are kept as references that are looked up
 * again in each step, because either may be gone by the time the player answers.
 */
#include "screens/shop/TimeJumpPanel.h"

#include "economy/currencies/CurrencyController.h"
#include "economy/currencies/CurrencyPrice.h"
#include "economy/generators/GeneratorsController.h"
#include "economy/generators/GeneratorsModule.h"
#include "game/scene/hud/CurrencyView.h"
#include "game/scene/screens/ScreenView.h"
#include "game/state/ShopController.h"
#include "game/state/ShopModule.h"
#include "game/state/TimeJump.h"
#include "platform/app/Engine.h"
#include "platform/io/FieldReader.h"
#include "platform/localisation/Localisation.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "screens/shop/ConfirmPurchaseScreen.h"
#include "screens/shop/NoHardCurrencyScreen.h"
#include "screens/shop/ShopScreen.h"
#include "services/audio/GameAudioController.h"

namespace Screens::Shop {

namespace {
// Works on its own copy of the text and changes the first match alone; a text without the
// placeholder comes back as it was. With "Get {0} now" and "5K" the match is at 4, three
// characters are replaced, and the result is "Get 5K now".
std::string ReplaceFirst(std::string text, std::string_view placeholder, const std::string& value)
{
    if (const size_t at = text.find(placeholder); at != std::string::npos)
    {
        text.replace(at, placeholder.size(), value);
    }
    return text;
}
} // namespace

// Worked out anew on each call from the generators' present state, so the amount can differ
// between Setup, the confirmation and the refresh after a purchase. Any missing link, such as a
// row not yet set up, gives an empty text.
std::string TimeJumpPanel::IncomeText() const
{
    const ShopScreen* screen = _screen.Get();
    const Game::ShopModule* shop = screen != nullptr ? screen->ShopModule() : nullptr;
    Economy::Generators::GeneratorsModule* generators = shop != nullptr ? shop->GeneratorsModule() : nullptr;
    const Game::TimeJump* jump = _timeJump.Get();
    if (generators == nullptr || generators->Controller() == nullptr || generators->CollectCurrency() == nullptr
        || jump == nullptr)
    {
        return {};
    }
    return Game::CurrencyView::FormatCurrency(
        *generators->CollectCurrency(),
        generators->Controller()->GetTimeJumpPower(static_cast<float>(jump->Time())),
        true);
}

void TimeJumpPanel::Setup(ShopScreen& screen, Game::TimeJump& timeJump)
{
    _screen = &screen;
    _timeJump = &timeJump;
    if (Platform::UI::Label* title = _titleText.Get())
    {
        title->SetText(IncomeText());
    }
    if (Platform::UI::Label* cost = _purchaseCostText.Get())
    {
        // A jump without a price, or with a price that has no currency, shows its ready-made price
        // string instead.
        const Economy::CurrencyPrice* price = timeJump.Price();
        const Economy::CurrencyController* currency = price != nullptr ? price->Currency() : nullptr;
        cost->SetText(
            currency != nullptr ? Game::CurrencyView::FormatPrice(*currency, price->Ammount())
                                : timeJump.PriceString());
    }
    // The present state is applied by hand first, as the subscription below is there for changes.
    StoreView_OnEnableChange(screen.Enabled());
    _enableChange = screen.OnEnableChange().Subscribe([this](bool enabled) { StoreView_OnEnableChange(enabled); });
}

void TimeJumpPanel::StoreView_OnEnableChange(bool enabled)
{
    if (Platform::UI::Button* button = _purchaseButton.Get())
    {
        button->SetInteractable(enabled);
    }
}

void TimeJumpPanel::Purchase()
{
    ShopScreen* screen = _screen.Get();
    Game::TimeJump* jump = _timeJump.Get();
    Game::ScreenView* view = Game::ScreenView::Find(_confirmView);
    // These checks come before the sound and the event, so a refused press has no effect at all.
    if (screen == nullptr || !screen->CanBuy() || jump == nullptr || view == nullptr)
    {
        return;
    }
    if (auto* audio = Services::Audio::GameAudioController::Instance())
    {
        audio->PlayGenericButtonSound();
    }
    // The event is static and shared by the rows, so the jump is passed along to tell listeners
    // which one was pressed.
    s_onInteract.Raise(jump);
    const std::string description = ReplaceFirst(
        Platform::Engine::Current().GetLocalisation().Translate("Store_TimeJumps_PurchaseDescription"),
        "{0}",
        IncomeText());
    // The view may run the callback after this panel is gone. The weak token reveals that before
    // any member is touched, and the description is captured by value so that it needs no panel
    // either.
    std::weak_ptr<const void> life = LifeToken();
    view->Show<ConfirmPurchaseScreen>([this, life, jump, description](ConfirmPurchaseScreen& confirmation) {
        if (life.expired())
        {
            return;
        }
        confirmation.Setup(*jump, description);
        _confirm = confirmation.OnConfirm().Subscribe([this]() { ConfirmPurchaseView_OnConfirm(); });
    });
    // Once the confirmation hides, the row stops listening; otherwise a later confirmation on the
    // same screen for another row could buy this jump as well.
    _confirmHide = view->OnHide().Subscribe([this]() {
        _confirm.Reset();
        _confirmHide.Reset();
    });
}

void TimeJumpPanel::ConfirmPurchaseView_OnConfirm()
{
    ShopScreen* screen = _screen.Get();
    Game::TimeJump* jump = _timeJump.Get();
    Game::ShopModule* shop = screen != nullptr ? screen->ShopModule() : nullptr;
    Economy::CurrencyPrice* price = jump != nullptr ? jump->Price() : nullptr;
    if (shop == nullptr || shop->Controller() == nullptr || price == nullptr)
    {
        return;
    }
    // Short of funds, the offer gets the missing amount: a price of 50 with 30 in hand asks for
    // 20. The confirmation is not hidden on this path.
    if (!price->CanPay())
    {
        const Economy::CurrencyController* currency = price->Currency();
        (void)NoHardCurrencyScreen::Offer(
            static_cast<double>(price->Ammount()) - (currency != nullptr ? currency->Value() : 0.0));
        return;
    }
    // The amount returned by the purchase feeds the coin effect below, so the purchase has to come
    // first.
    const double earned = shop->Controller()->PurchaseTimeJump(*jump, 1.0f);
    const Platform::Vector3 from = GetGameObject().GetTransform().Position();
    Economy::Generators::GeneratorsModule* generators = shop->GeneratorsModule();
    if (Game::CurrencyView* coins =
            Game::CurrencyView::Of(generators != nullptr ? generators->CollectCurrency() : nullptr))
    {
        coins->CurrencyExplossion(earned, from);
    }
    if (Game::CurrencyView* pearls = Game::CurrencyView::Of(price->Currency()))
    {
        pearls->Substract(static_cast<double>(price->Ammount()));
    }
    // Hiding sets off the OnHide handler from Purchase, which drops the confirmation's
    // subscriptions.
    if (Game::ScreenView* view = Game::ScreenView::Find(_confirmView))
    {
        view->Hide();
    }
    ShopScreen::TimeJumpPurchase(*jump);
    if (Platform::UI::Label* title = _titleText.Get())
    {
        // The purchase may have changed what the next jump earns, so the title is worked out
        // again.
        title->SetText(IncomeText());
    }
}

// The handlers capture this panel, so they must not outlive it.
void TimeJumpPanel::OnDestroy()
{
    _confirm.Reset();
    _confirmHide.Reset();
    _enableChange.Reset();
}

void TimeJumpPanel::Deserialize(const Platform::FieldReader& fields)
{
    Component::Deserialize(fields);
    _titleText.Read(fields, "_titleText");
    _purchaseButton.Read(fields, "_purchaseButton");
    _purchaseCostText.Read(fields, "_purchaseCostText");
    fields.Read("_confirmView", _confirmView);
}

} // namespace Screens::Shop
