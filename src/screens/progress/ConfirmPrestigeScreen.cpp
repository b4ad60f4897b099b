/*
 * Fills the confirmation popup from the live prestige state each time it opens, then turns one tap
 * into a choice that the map carries out. Both confirm paths end in Accept, which stores the two
 * flags of the choice and starts hiding. The hide animation takes those flags with it and passes
 * them to the map's screen once the popup has finished closing. Closing without an accepted tap
 * follows the same route but leaves the map alone.
 */
#include "screens/progress/ConfirmPrestigeScreen.h"

#include "economy/currencies/CurrencyController.h"
#include "economy/currencies/CurrencyModel.h"
#include "economy/currencies/CurrencyPrice.h"
#include "economy/prestige/Location.h"
#include "economy/prestige/PrestigeController.h"
#include "economy/prestige/PrestigeLocationsManager.h"
#include "economy/prestige/PrestigeModule.h"
#include "framework/formatting/BigNumbersHelper.h"
#include "framework/modules/ModulesManager.h"
#include "game/fishes/SpecialFishModel.h"
#include "game/fishes/SpecialFishesModule.h"
#include "game/scene/hud/CurrencyView.h"
#include "game/scene/screens/ScreenView.h"
#include "platform/app/Engine.h"
#include "platform/io/FieldReader.h"
#include "platform/localisation/Localisation.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/LocalizedText.h"
#include "screens/offers/FishInfoScreen.h"
#include "screens/progress/MapScreen.h"
#include "screens/progress/MapView.h"
#include "screens/shop/NoHardCurrencyScreen.h"

namespace Screens::Progress {

namespace {
// Gives null for an empty fish key, for a module key that resolves to nothing and for a module of
// another type, since the dynamic_cast then fails. Callers therefore need just one null check to
// treat the fish as absent.
const Game::SpecialFishModel* FindFish(const std::string& moduleKey, const std::string& fishKey)
{
    if (fishKey.empty())
    {
        return nullptr;
    }
    const auto* fishes = dynamic_cast<Game::SpecialFishesModule*>(Framework::ModulesManager::Get(moduleKey));
    return fishes != nullptr ? fishes->Settings().GetFishByKey(fishKey) : nullptr;
}
} // namespace

// Clears the accepted flag first, so a popup opened a second time takes a tap again. Without a
// prestige controller or a shell currency it returns early: the buttons and the lock are set by
// then, but the texts, the fish and the price keep whatever they showed before.
void ConfirmPrestigeScreen::OnOpen()
{
    _accepted = false;
    SetButtons(true);
    // Applies the stored lock again, so a lock set before the popup opened still reaches the close
    // button and the surrounding area.
    SetCloseLocked(_closeLocked);
    MapView* view = MapView::Current();
    Economy::Prestige::PrestigeModule* module = view != nullptr ? view->PrestigeModule() : nullptr;
    Economy::Prestige::PrestigeController* prestige = module != nullptr ? module->Controller() : nullptr;
    Economy::Prestige::PrestigeLocationsManager* locations = view != nullptr ? view->Locations() : nullptr;
    const Economy::CurrencyController* shells = module != nullptr ? module->PrestigeCurrency() : nullptr;
    if (prestige == nullptr || shells == nullptr)
    {
        return;
    }
    if (Platform::UI::Label* held = _prestigeCurrencyText.Get())
    {
        held->SetText(Framework::BigNumbersHelper::FormatWithSuffix(shells->Value(), false));
    }
    if (Platform::UI::LocalizedText* bonus = _bonusText.Get())
    {
        bonus->SetParameter(
            "PRESTIGE_MULTIPLIER",
            Framework::BigNumbersHelper::FormatWithSuffix(prestige->CurrentPrestigeMultiplier(), false));
    }
    if (Platform::UI::LocalizedText* title = _titleText.Get())
    {
        // The template's own term is kept once, before SetTerm can replace it. Without this copy,
        // an opening after one that announced a new location would have no ordinary title to
        // return to.
        if (_titleTerm.empty())
        {
            _titleTerm = title->Term();
        }
        // Stays null unless the coming prestige changes the location, so the title names a place
        // only when the move really leads there.
        const Economy::Prestige::Location* next = locations != nullptr && locations->NextPrestigeChangeLocation()
            ? locations->GetLocation(locations->CurrentLocationIndex() + 1)
            : nullptr;
        if (next != nullptr)
        {
            title->SetTerm(kChangeLocationTitle);
            title->SetParameter(
                "PRESTIGE_LOCATION", Platform::Engine::Current().GetLocalisation().Translate(next->NameTerm()));
        }
        else
        {
            title->SetTerm(_titleTerm);
        }
    }
    if (Platform::UI::LocalizedText* reward = _rewardText.Get())
    {
        reward->SetParameter(
            "PRESTIGE_REWARD", Game::CurrencyView::FormatCurrency(*shells, prestige->CurrentPrestigeCurrency(), false));
        // The multiplier after the move counts the shells held plus those the move brings. With
        // 100 held, 50 to come and a factor of 0.02, the text gets (100 + 50) * 0.02 = 3.
        reward->SetParameter(
            "PRESTIGE_MULTIPLIER",
            Framework::BigNumbersHelper::FormatWithSuffix(
                (shells->Value() + prestige->CurrentPrestigeCurrency()) * prestige->PrestigeCurrencyMultiplierFactor(),
                false));
    }
    const Game::SpecialFishModel* fish = FindFish(_specialFishesModule, _prestigeWithoutResetFish);
    if (Platform::GameObject* panel = _fishPanel.Get())
    {
        panel->SetActive(fish != nullptr && fish->Owned());
    }
    if (Platform::UI::Image* icon = _fishIcon.Get(); icon != nullptr && fish != nullptr && fish->Owned())
    {
        icon->SetSprite(fish->IconKey());
    }
    const Economy::CurrencyPrice* price = prestige->NoResetProgressOnPrestigePrice();
    if (Platform::UI::Button* keep = _confirmPrestigeWithoutResetProgressButton.Get())
    {
        // No price means that keeping the tower is not on offer, so the whole button disappears
        // instead of being greyed out.
        keep->GetGameObject().SetActive(price != nullptr);
    }
    if (Platform::UI::LocalizedText* priceText = _withoutResetPriceText.Get(); priceText != nullptr && price != nullptr)
    {
        const Economy::CurrencyController* currency = price->Currency();
        // Three cases in order: a free price shows the translated word, a price whose currency has
        // a model uses that model's format, and anything else falls back to the plain number with
        // a suffix.
        priceText->SetParameter(
            "PRICE",
            price->IsFree() ? Platform::Engine::Current().GetLocalisation().Translate(kFreeTerm)
                : currency != nullptr && currency->Model() != nullptr
                ? currency->Model()->FormatCurrency(static_cast<double>(price->Ammount()), false)
                : Framework::BigNumbersHelper::FormatWithSuffix(static_cast<double>(price->Ammount()), false));
    }
}

void ConfirmPrestigeScreen::SetButtons(bool enabled)
{
    for (Platform::UI::Button* button :
         {_confirmPrestigeButton.Get(), _confirmPrestigeWithoutResetProgressButton.Get()})
    {
        if (button != nullptr)
        {
            button->SetInteractable(enabled);
        }
    }
}

// The flag is stored before the objects are touched, so it holds even when the template has
// neither of them.
void ConfirmPrestigeScreen::SetCloseLocked(bool locked)
{
    _closeLocked = locked;
    if (Platform::GameObject* close = _closeButton.Get())
    {
        close->SetActive(!locked);
    }
    if (Platform::UI::Button* trigger = _closeTrigger.Get())
    {
        trigger->SetInteractable(!locked);
    }
}

// Lets one choice through per opening and ignores taps on a popup that is not visible. The flags
// must be written before Hide, because PlayHideAnimation reads them.
void ConfirmPrestigeScreen::Accept(bool resetProgress, bool payPrice)
{
    if (_accepted || !IsVisible())
    {
        return;
    }
    _accepted = true;
    _resetProgress = resetProgress;
    _payPrice = payPrice;
    SetButtons(false);
    Hide();
}

void ConfirmPrestigeScreen::Prestige()
{
    Accept(true, false);
}

// A free price is accepted without payment and a covered one with it. When the currency falls
// short, nothing is accepted, so the popup stays open and the button can be tapped again.
void ConfirmPrestigeScreen::PrestigeWithoutResetProgress()
{
    const MapView* view = MapView::Current();
    Economy::Prestige::PrestigeController* prestige = view != nullptr ? view->Prestige() : nullptr;
    const Economy::CurrencyPrice* price = prestige != nullptr ? prestige->NoResetProgressOnPrestigePrice() : nullptr;
    if (_accepted || price == nullptr)
    {
        return;
    }
    if (price->IsFree())
    {
        Accept(false, false);
        return;
    }
    if (!price->CanPay())
    {
        // Offers just the missing part: a price of 50 with 20 held asks for 30. Without a currency
        // controller the amount held counts as 0.
        const Economy::CurrencyController* currency = price->Currency();
        (void)Shop::NoHardCurrencyScreen::Offer(
            static_cast<double>(price->Ammount()) - (currency != nullptr ? currency->Value() : 0.0));
        return;
    }
    // Paid by the map in the same write as the prestige itself.
    Accept(false, true);
}

void ConfirmPrestigeScreen::ShowFishInfo()
{
    if (const Game::SpecialFishModel* fish = FindFish(_specialFishesModule, _prestigeWithoutResetFish))
    {
        (void)Offers::FishInfoScreen::Show(*fish);
    }
}

// The choice and the map key are copied into locals, so the callback reads no member of the popup,
// which may be closed or gone by then. The closing is completed first and the move starts after
// it.
void ConfirmPrestigeScreen::PlayHideAnimation(std::function<void()> done)
{
    const bool prestige = _accepted;
    const bool reset = _resetProgress;
    const bool pay = _payPrice;
    const std::string mapView = _mapView;
    Popup::PlayHideAnimation([done = std::move(done), prestige, reset, pay, mapView]() {
        done();
        if (!prestige)
        {
            return;
        }
        // The map is looked up by key only now, and the move waits until its screen has been
        // created. If no such view is found, or its screen is not a MapScreen, no move is made.
        if (Game::ScreenView* map = Game::ScreenView::Find(mapView))
        {
            map->ExecuteWhenScreenIsCreate([map, reset, pay]() {
                if (auto* screen = map->ScreenAs<MapScreen>())
                {
                    screen->Prestige(reset, pay);
                }
            });
        }
    });
}

void ConfirmPrestigeScreen::Deserialize(const Platform::FieldReader& fields)
{
    Popup::Deserialize(fields);
    _prestigeCurrencyText.Read(fields, "_prestigeCurrencyText");
    _bonusText.Read(fields, "_bonusText");
    _titleText.Read(fields, "_titleText");
    _rewardText.Read(fields, "_rewardText");
    _confirmPrestigeButton.Read(fields, "_confirmPrestigeButton");
    _confirmPrestigeWithoutResetProgressButton.Read(fields, "_confirmPrestigeWithoutResetProgressButton");
    _withoutResetPriceText.Read(fields, "_withoutResetPriceText");
    _fishPanel.Read(fields, "_fishPanel");
    _fishIcon.Read(fields, "_fishIcon");
    fields.Read("_prestigeWithoutResetFish", _prestigeWithoutResetFish);
    fields.Read("_specialFishesModule", _specialFishesModule);
    _closeButton.Read(fields, "_closeButton");
    _closeTrigger.Read(fields, "_closeTrigger");
    fields.Read("_mapView", _mapView);
}

} // namespace Screens::Progress
