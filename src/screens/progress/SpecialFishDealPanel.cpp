/*
 * Shows one of the week's picked fishes and sells it, either for currency or for a number of
 * watched ads. Setup stores the widget and an index, puts the panel into one of three states
 * (owned, ads, currency) and subscribes to the events that call Refresh. Purchase and
 * AdEndCallback are the two ways into the owned state, and both end in SetOwned, which also opens
 * the reward popup. The fish itself is not stored: the methods look it up again through Picked, so
 * they must cope with null.
 */
#include "screens/progress/SpecialFishDealPanel.h"

#include "economy/currencies/CurrencyController.h"
#include "economy/currencies/CurrencyModel.h"
#include "economy/generators/GeneratorModel.h"
#include "framework/formatting/BigNumbersHelper.h"
#include "game/fishes/SpecialFishModel.h"
#include "game/fishes/SpecialFishRewards.h"
#include "game/fishes/WeeklySpecialFishesController.h"
#include "game/fishes/WeeklySpecialFishesModule.h"
#include "game/scene/hud/CurrencyView.h"
#include "game/scene/screens/IAdView.h"
#include "game/state/GameStateManager.h"
#include "platform/app/Engine.h"
#include "platform/io/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/LocalizedText.h"
#include "screens/offers/FishInfoScreen.h"
#include "screens/progress/FishesScreen.h"
#include "screens/progress/FishesView.h"
#include "screens/progress/SpecialFishesWidget.h"
#include "screens/shop/NoHardCurrencyScreen.h"
#include "screens/store/RewardScreen.h"
#include "screens/store/WatchVideoButton.h"
#include "toolkit/buttons/StylePreset.h"

#include <memory>

namespace Screens::Progress {

namespace {
// Walks from the widget to its screen, to the view, to the module. A missing link anywhere gives
// null, so callers check just the end result.
Game::WeeklySpecialFishesModule* Weekly(const SpecialFishesWidget* widget)
{
    const FishesScreen* screen = widget != nullptr ? widget->Screen() : nullptr;
    const FishesView* view = screen != nullptr ? screen->Context() : nullptr;
    return view != nullptr ? view->WeeklySpecialFishesModule() : nullptr;
}
} // namespace

// Finds the pick anew from the index at each call, so a list that has changed is followed instead
// of leaving an old pointer behind. The result points into the controller's list and is meant for
// use on the spot, not for keeping.
Game::PickedFish* SpecialFishDealPanel::Picked() const
{
    Game::WeeklySpecialFishesModule* weekly = Weekly(_widget.Get());
    Game::WeeklySpecialFishesController* controller = weekly != nullptr ? weekly->Controller() : nullptr;
    // An index past the end gives null: index 2 in a list of 2 fishes is no pick.
    if (!_hasPick || controller == nullptr || _index >= controller->CurrentFishes().size())
    {
        return nullptr;
    }
    return &controller->CurrentFishes()[_index];
}

void SpecialFishDealPanel::Setup(SpecialFishesWidget& widget, size_t index)
{
    _widget = &widget;
    _index = index;
    _hasPick = true;
    // The widget, index and flag must be set before this, since Picked reads all three. With no
    // pick the panel keeps its look, and nothing is subscribed.
    Game::PickedFish* picked = Picked();
    if (picked == nullptr)
    {
        return;
    }
    Game::SpecialFishModel& fish = picked->Fish();
    if (Platform::UI::Image* icon = _fishIcon.Get())
    {
        icon->SetSprite(fish.LargeIconKey());
    }
    if (Platform::UI::Image* generator = _generatorIcon.Get(); generator != nullptr && fish.Generator() != nullptr)
    {
        // The sprite name is the generator's key with "Icon" added: a key "Cafe" would give
        // "CafeIcon".
        generator->SetSprite(fish.Generator()->Key() + "Icon");
    }
    if (Platform::UI::LocalizedText* name = _fishNameText.Get())
    {
        name->SetTerm(fish.NameTerm());
    }
    if (const Game::SpecialFishRarity* rarity = fish.Rarity())
    {
        // Rarities without a look of their own keep the template's.
        auto& resources = Platform::Engine::Current().GetResources();
        // The style is optional, so it is looked for before it is loaded.
        const Toolkit::StylePreset* style =
            resources.Exists(rarity->StyleKey()) ? resources.Load<Toolkit::StylePreset>(rarity->StyleKey()) : nullptr;
        if (style != nullptr)
        {
            if (Platform::UI::Image* background = _background.Get())
            {
                background->SetColor(style->BaseColor());
            }
            if (Platform::UI::Image* stroke = _stroke.Get())
            {
                stroke->SetColor(style->StrokeColor());
            }
            // The colour belongs to the label that sits on the same object as the localized name,
            // hence the detour through its game object.
            if (auto* label = _fishNameText.Get() != nullptr
                    ? _fishNameText->GetGameObject().GetComponent<Platform::UI::Label>()
                    : nullptr)
            {
                label->SetColor(style->BaseTextColor());
            }
        }
    }
    if (fish.Owned())
    {
        // The fish was owned before the panel was set up, so no reward popup is due.
        SetOwned(false);
    }
    else if (picked->PurchaseWithAds())
    {
        if (Platform::GameObject* owned = _ownedIcon.Get())
        {
            owned->SetActive(false);
        }
        if (Platform::UI::Button* purchase = _purchaseButton.Get())
        {
            purchase->GetGameObject().SetActive(false);
        }
        SetAdsText();
        if (Store::WatchVideoButton* watch = _watchVideoButton.Get())
        {
            watch->GetGameObject().SetActive(true);
            // The button is switched on and given its ad view before ArmAdvert puts an offer on
            // it.
            watch->Setup(Game::IAdView::Current());
        }
        ArmAdvert();
        ApplyNextPick();
    }
    else
    {
        if (Platform::GameObject* owned = _ownedIcon.Get())
        {
            owned->SetActive(false);
        }
        if (Store::WatchVideoButton* watch = _watchVideoButton.Get())
        {
            watch->GetGameObject().SetActive(false);
        }
        if (Platform::UI::Button* purchase = _purchaseButton.Get())
        {
            purchase->GetGameObject().SetActive(true);
        }
        ApplyNextPick();
        Game::WeeklySpecialFishesModule* weekly = Weekly(_widget.Get());
        if (Game::CurrencyView* counter =
                Game::CurrencyView::Of(weekly != nullptr ? weekly->Settings().PurchaseCurrency() : nullptr))
        {
            // This counter is followed only for a fish sold for currency; the other two states do
            // not subscribe to it.
            _counterChange = counter->OnCurrencyChange().Subscribe([this]() { Refresh(); });
        }
    }
    if (FishesView* view = widget.Screen() != nullptr ? widget.Screen()->Context() : nullptr)
    {
        _enableChange = view->OnEnableChange().Subscribe([this]() { Refresh(); });
    }
    _tutorialChange = Game::GameStateManager::OnTutorialActiveChange().Subscribe([this]() { Refresh(); });
    // The subscriptions report later changes only, so the present state is applied once by hand.
    Refresh();
}

// Brings the info button and the price up to date. It is safe to call at any time after Setup, as
// missing parts are skipped, and it does not touch which of the three states is shown.
void SpecialFishDealPanel::Refresh()
{
    const SpecialFishesWidget* widget = _widget.Get();
    const FishesScreen* screen = widget != nullptr ? widget->Screen() : nullptr;
    const FishesView* view = screen != nullptr ? screen->Context() : nullptr;
    // The info button works only while the view is enabled and no tutorial is running. Without a
    // view it is off.
    const bool enabled = view != nullptr && view->Enabled() && !Game::GameStateManager::IsTutorialActive();
    if (Platform::UI::Button* info = _infoButton.Get())
    {
        info->SetInteractable(enabled);
    }
    if (Platform::GameObject* panel = _infoButtonPanel.Get())
    {
        panel->SetActive(enabled);
    }
    const Game::PickedFish* picked = Picked();
    Game::WeeklySpecialFishesModule* weekly = Weekly(widget);
    const Economy::CurrencyController* currency = weekly != nullptr ? weekly->Settings().PurchaseCurrency() : nullptr;
    const Game::SpecialFishRarity* rarity = picked != nullptr ? picked->Fish().Rarity() : nullptr;
    // The price needs the rarity for the amount and the currency's model for the format; without
    // either the old text stays.
    if (Platform::UI::Label* price = _purchaseButtonText.Get();
        price != nullptr && rarity != nullptr && currency != nullptr && currency->Model() != nullptr)
    {
        price->SetText(
            Game::CurrencyView::IconTag(*currency) + currency->Model()->FormatCurrency(rarity->CurrencyPrice(), false));
    }
}

void SpecialFishDealPanel::ApplyNextPick()
{
    const Game::PickedFish* picked = Picked();
    const Game::SpecialFishRarity* rarity = picked != nullptr ? picked->Fish().Rarity() : nullptr;
    Platform::UI::LocalizedText* next = _nextPickText.Get();
    if (next == nullptr)
    {
        return;
    }
    const int days = rarity != nullptr ? rarity->EligiblePeriod() : 0;
    // The text is shown from 2 days up. A period of 7 shows it with DAYS set to 7, while 1, or 0
    // when there is no rarity, hides it.
    next->GetGameObject().SetActive(days >= 2);
    next->SetParameter("DAYS", std::to_string(days));
}

void SpecialFishDealPanel::SetAdsText()
{
    const Game::PickedFish* picked = Picked();
    const Game::SpecialFishRarity* rarity = picked != nullptr ? picked->Fish().Rarity() : nullptr;
    if (Platform::UI::Label* text = _watchVideoText.Get(); text != nullptr && rarity != nullptr)
    {
        // Ads watched over ads needed: 1 of 3 reads "1/3".
        text->SetText(std::to_string(picked->AdsWatched()) + "/" + std::to_string(rarity->AdsPrice()));
    }
}

void SpecialFishDealPanel::ArmAdvert()
{
    if (Store::WatchVideoButton* watch = _watchVideoButton.Get())
    {
        // The ad can end after this panel is gone, so the callback checks the life token before it
        // touches the panel.
        watch->OfferRewardedAd(kAdKey, [this, life = LifeToken()](bool rewarded) {
            if (!life.expired())
            {
                AdEndCallback(rewarded);
            }
        });
    }
}

// Hides both ways to buy and the next-pick text, and shows the owned mark. The flag tells a fish
// just gained, which gets the reward popup, from one that was owned when the panel was set up.
void SpecialFishDealPanel::SetOwned(bool showReward)
{
    if (Platform::UI::Button* purchase = _purchaseButton.Get())
    {
        purchase->GetGameObject().SetActive(false);
    }
    if (Store::WatchVideoButton* watch = _watchVideoButton.Get())
    {
        watch->GetGameObject().SetActive(false);
    }
    if (Platform::UI::LocalizedText* next = _nextPickText.Get())
    {
        next->GetGameObject().SetActive(false);
    }
    if (Platform::GameObject* owned = _ownedIcon.Get())
    {
        owned->SetActive(true);
    }
    Game::PickedFish* picked = Picked();
    Game::WeeklySpecialFishesModule* weekly = Weekly(_widget.Get());
    // The panel already shows the owned state here, so stopping leaves out the popup and nothing
    // else.
    if (!showReward || picked == nullptr || weekly == nullptr)
    {
        return;
    }
    // The fish is owned already: the popup only shows it.
    auto reward = std::make_shared<Game::SpecialFishReward>(weekly->GetSpecialFishesModule(), &picked->Fish(), nullptr);
    // The popup reads the reward a frame later: the controller keeps its reward alive.
    std::shared_ptr<Framework::IRewardController> controller(
        reward->GetController().release(), [reward](Framework::IRewardController* released) {
            // The deleter holds the reward. The controller is destroyed at the end of this body,
            // while the captured reward is still alive, so the controller can refer to it to the
            // last.
            std::unique_ptr<Framework::IRewardController> owned(released);
        });
    // With no reward view the controller and its reward are released when this method returns, and
    // the fish stays owned.
    if (Store::RewardView* view = Store::RewardView::Find())
    {
        view->Show(std::move(controller));
    }
}

void SpecialFishDealPanel::Purchase()
{
    Game::PickedFish* picked = Picked();
    Game::WeeklySpecialFishesModule* weekly = Weekly(_widget.Get());
    Game::WeeklySpecialFishesController* controller = weekly != nullptr ? weekly->Controller() : nullptr;
    const Game::SpecialFishRarity* rarity = picked != nullptr ? picked->Fish().Rarity() : nullptr;
    Economy::CurrencyController* currency = weekly != nullptr ? weekly->Settings().PurchaseCurrency() : nullptr;
    // A fish that is sold for ads or is owned already cannot be bought here, even if the action is
    // called. The picked pointer may be used in this test because a rarity that is not null means
    // there was a pick.
    if (controller == nullptr || rarity == nullptr || currency == nullptr || picked->PurchaseWithAds()
        || picked->Fish().Owned())
    {
        return;
    }
    const double price = rarity->CurrencyPrice();
    // A balance equal to the price is enough: 50 buys a fish that costs 50, 49 leads to the offer.
    if (currency->Value() < price)
    {
        // The offer of pearls is for the whole price, as the fish's price is what the player sees.
        (void)Shop::NoHardCurrencyScreen::Offer(price);
        return;
    }
    // The controller has the last word. If it refuses, the counter, the panel and the listeners
    // are left alone.
    if (!controller->Purchase(*picked))
    {
        return;
    }
    if (Game::CurrencyView* counter = Game::CurrencyView::Of(currency))
    {
        // The counter is told of the price once the purchase has gone through; without a counter
        // the purchase still stands.
        counter->Substract(price);
    }
    SetOwned(true);
    // Raised last, so listeners find the panel in its owned state.
    s_onPurchase.Raise(picked->Fish(), *weekly);
}

// Takes the result of one ad. An ad that earned no reward changes nothing; a rewarded one is
// counted through the screen and either completes the fish or leads to the next offer.
void SpecialFishDealPanel::AdEndCallback(bool rewarded)
{
    if (!rewarded)
    {
        return;
    }
    Game::PickedFish* picked = Picked();
    SpecialFishesWidget* widget = _widget.Get();
    FishesScreen* screen = widget != nullptr ? widget->Screen() : nullptr;
    if (picked == nullptr || screen == nullptr)
    {
        return;
    }
    screen->AdViewed(*picked);
    // Ownership is read after the ad has been counted, as this ad may be the one that completes
    // the price.
    if (picked->Fish().Owned())
    {
        SetOwned(true);
        // Raised for the ad that brings the fish, not for those before it.
        s_onAdRewarded.Raise(picked->Fish());
        return;
    }
    SetAdsText();
    // More ads are needed: the count is redrawn and the button gets a new offer for the next one.
    ArmAdvert();
}

void SpecialFishDealPanel::ShowFishInfo()
{
    if (const Game::PickedFish* picked = Picked())
    {
        (void)Offers::FishInfoScreen::Show(picked->Fish());
    }
}

void SpecialFishDealPanel::OnDestroy()
{
    // These callbacks hold a plain pointer to the panel, unlike the ad callback with its life
    // token, so they have to be dropped before the panel goes.
    _enableChange.Reset();
    _tutorialChange.Reset();
    _counterChange.Reset();
}

void SpecialFishDealPanel::Deserialize(const Platform::FieldReader& fields)
{
    Component::Deserialize(fields);
    _background.Read(fields, "_background");
    _stroke.Read(fields, "_stroke");
    _fishIcon.Read(fields, "_fishIcon");
    _generatorIcon.Read(fields, "_generatorIcon");
    _fishNameText.Read(fields, "_fishNameText");
    _infoButton.Read(fields, "_infoButton");
    _infoButtonPanel.Read(fields, "_infoButtonPanel");
    _purchaseButton.Read(fields, "_purchaseButton");
    _purchaseButtonText.Read(fields, "_purchaseButtonText");
    _watchVideoButton.Read(fields, "_watchVideoButton");
    _watchVideoText.Read(fields, "_watchVideoText");
    _ownedIcon.Read(fields, "_ownedIcon");
    _nextPickText.Read(fields, "_nextPickText");
}

} // namespace Screens::Progress
