/*
 * Runs one improvement's tile in the fishes screen: it shows what the improvement gives, keeps its
 * price and buttons current, and handles the purchase. Setup ties the tile to an improvement and
 * subscribes to three events; changes of the currency counter or of the view's enabled state lead
 * back to RefreshButtons. Purchase goes through the screen's controller, and the improvement's
 * applied event then makes the tile tell the screen and remove itself. The improvement is held as
 * a plain pointer that is valid until that event, so code that runs after a successful purchase
 * must not read the tile's members.
 */
#include "screens/progress/BasicFishPanel.h"

#include "economy/currencies/CurrencyController.h"
#include "economy/currencies/EPurchaseResult.h"
#include "economy/generators/FishModel.h"
#include "economy/generators/Generator.h"
#include "economy/generators/GeneratorModel.h"
#include "economy/improvements/GeneralImprovementsController.h"
#include "economy/improvements/Improvement.h"
#include "framework/formatting/BigNumbersHelper.h"
#include "game/scene/hud/CurrencyView.h"
#include "game/scene/screens/IPromotions.h"
#include "game/scene/screens/ScreenView.h"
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
#include "services/audio/GameAudioController.h"

namespace Screens::Progress {

void BasicFishPanel::Setup(FishesScreen& screen, Economy::Improvements::Improvement& improvement)
{
    _screen = &screen;
    _improvement = &improvement;
    Economy::Generators::Generator* target = improvement.Target();
    // A target means the improvement belongs to one generator, so the tile shows its fish and
    // floor. Without one it applies to all generators and shows a multiplier in place of those
    // pictures.
    if (target != nullptr)
    {
        // May be null when the model has no fish for this level; the name below and ShowFishInfo
        // both handle that.
        _fish = target->Model().GetFish(improvement.Level());
        if (Platform::UI::Image* icon = _iconImage.Get())
        {
            // The fishes a floor breeds share its species' picture.
            icon->SetSprite(target->Model().Key() + "Fish");
            icon->GetGameObject().SetActive(true);
        }
        if (Platform::UI::Image* generatorIcon = _generatorIconImage.Get())
        {
            generatorIcon->SetSprite(target->Model().Key() + "Icon");
            generatorIcon->GetGameObject().SetActive(true);
        }
        if (Platform::UI::LocalizedText* name = _nameText.Get())
        {
            // Without a fish the name falls back to the generator's own term: a key of "Reef"
            // would give "Generator_Reef_Name".
            name->SetTerm(_fish != nullptr ? _fish->NameTerm() : "Generator_" + target->Model().Key() + "_Name");
        }
        if (Platform::UI::Label* multiplier = _globalImproveMultiplierText.Get())
        {
            multiplier->GetGameObject().SetActive(false);
        }
    }
    else
    {
        _fish = nullptr;
        if (Platform::UI::Image* frame = _iconContainerImage.Get())
        {
            // The general picture goes on the container, because the fish icon inside it is
            // switched off further down.
            frame->SetSprite(kGlobalImproveIcon);
        }
        if (Platform::UI::Label* multiplier = _globalImproveMultiplierText.Get())
        {
            multiplier->SetText("x" + Framework::BigNumbersHelper::FormatNumber(improvement.PowerMultiplier(), "F0"));
            multiplier->GetGameObject().SetActive(true);
        }
        if (Platform::UI::LocalizedText* name = _nameText.Get())
        {
            name->SetTerm("Improves_AllGenerators_Title");
        }
        if (Platform::UI::Image* icon = _iconImage.Get())
        {
            icon->GetGameObject().SetActive(false);
        }
        if (Platform::UI::Image* generatorIcon = _generatorIconImage.Get())
        {
            generatorIcon->GetGameObject().SetActive(false);
        }
    }
    // Done once by hand, as the subscriptions below report later changes and not the present
    // state.
    RefreshButtons();
    _applied = improvement.OnImprovementApplied().Subscribe([this](int listIndex) { ImprovementApplied(listIndex); });
    FishesView* view = screen.Context();
    if (view != nullptr)
    {
        if (Game::CurrencyView* counter = view->PurchaseCurrencyView())
        {
            // Whether the price can be met depends on the balance, so each change of the counter
            // checks it again.
            _counterChange = counter->OnCurrencyChange().Subscribe([this]() { RefreshButtons(); });
        }
        _enableChange = view->OnEnableChange().Subscribe([this]() { RefreshButtons(); });
    }
}

void BasicFishPanel::RefreshButtons()
{
    const FishesScreen* screen = _screen.Get();
    const FishesView* view = screen != nullptr ? screen->Context() : nullptr;
    const bool enabled = view != nullptr && view->Enabled();
    // The info panel is offered when the scene has a view to show it in; otherwise its button
    // would lead nowhere.
    const bool hasInfo = view != nullptr && Game::ScreenView::Find(view->FishInfoView()) != nullptr;
    if (Platform::UI::Button* info = _infoButton.Get())
    {
        info->SetInteractable(enabled);
    }
    if (Platform::Transform* infoPanel = _infoButtonPanel.Get())
    {
        infoPanel->GetGameObject().SetActive(enabled && hasInfo);
    }
    // `enabled` is true only when there is a view, so testing it first also protects the call
    // through `view`. A disabled view makes the tile look unaffordable whatever the balance is.
    const bool affordable = enabled && _improvement != nullptr && view->CanSpend(_improvement->PurchaseCost());
    if (Platform::UI::Button* purchase = _purchaseButton.Get())
    {
        purchase->SetInteractable(affordable);
        if (auto* image = purchase->GetGameObject().GetComponent<Platform::UI::Image>())
        {
            // The sprite follows the same flag as the button's state, so look and behaviour cannot
            // drift apart.
            image->SetSprite(affordable ? kBuySprite : kDisabledSprite);
        }
    }
    const Economy::CurrencyController* currency = view != nullptr ? view->PurchaseCurrency() : nullptr;
    if (Platform::UI::Label* price = _priceText.Get();
        price != nullptr && currency != nullptr && _improvement != nullptr)
    {
        price->SetText(Game::CurrencyView::FormatPrice(
            *currency, _improvement->PurchaseCost(), affordable ? kAffordableColor : ""));
    }
}

void BasicFishPanel::Purchase()
{
    FishesScreen* screen = _screen.Get();
    FishesView* view = screen != nullptr ? screen->Context() : nullptr;
    auto* controller = screen != nullptr ? screen->Controller() : nullptr;
    // Repeats the enabled check of RefreshButtons, since a call can arrive without passing through
    // the button's state.
    if (screen == nullptr || view == nullptr || controller == nullptr || _improvement == nullptr || !view->Enabled())
    {
        return;
    }
    // One improvement at a time: while the screen is still busy with the last one, a tap is
    // dropped without a warning.
    if (screen->IsImproving())
    {
        return;
    }
    // Read before the purchase because the counter needs it afterwards, when the improvement may
    // no longer exist.
    const double cost = _improvement->PurchaseCost();
    if (!view->CanSpend(cost))
    {
        Warning();
        return;
    }
    // The purchase destroys this tile and the improvement: keep what the rest of the step needs.
    Game::CurrencyView* counter = view->PurchaseCurrencyView();
    if (controller->PurchaseImprovement(*_improvement) != Economy::EPurchaseResult::Bought)
    {
        // A refused purchase leaves the tile and its improvement in place, so Warning can still
        // use them.
        Warning();
        return;
    }
    if (counter != nullptr)
    {
        // From here on the code works with locals alone. The counter is lowered after the purchase
        // has gone through, so a refusal leaves the number shown untouched.
        counter->Substract(cost);
    }
    if (auto* audio = Services::Audio::GameAudioController::Instance())
    {
        audio->PlaySoftCurrencySpendSound();
    }
}

void BasicFishPanel::ImprovementApplied(int listIndex)
{
    // Subscriptions go first, so that no balance or enabled change refreshes a tile that is on its
    // way out.
    _applied.Reset();
    _counterChange.Reset();
    _enableChange.Reset();
    // The improvement goes away with its purchase; with the pointer cleared, a late tap on buy or
    // info returns early.
    _improvement = nullptr;
    if (FishesScreen* screen = _screen.Get())
    {
        screen->PrepareReorderList(listIndex);
    }
    // Takes the tile out of the list at once, without waiting for the engine to destroy the
    // object.
    GetGameObject().GetTransform().SetParent(nullptr);
    Platform::Engine::Current().Destroy(GetGameObject());
}

void BasicFishPanel::ShowFishInfo()
{
    FishesScreen* screen = _screen.Get();
    const FishesView* view = screen != nullptr ? screen->Context() : nullptr;
    if (view == nullptr || !view->Enabled())
    {
        return;
    }
    Economy::Improvements::Improvement* improvement = _improvement;
    if (improvement == nullptr)
    {
        return;
    }
    // The fish's detail needs both the generator and the fish. A general improvement, or a level
    // without a fish, opens the improvement's own detail below.
    if (const Economy::Generators::Generator* target = improvement->Target(); target != nullptr && _fish != nullptr)
    {
        Screens::Offers::FishInfoScreen::Show(*_fish, *target, improvement->GlobalIndex());
        return;
    }
    Screens::Offers::FishInfoScreen::Show(*improvement);
}

// Plays the sound in any case, then offers a promotion for the shortfall if one can be worked out:
// a cost of 500 against 320 on the counter asks for 180.
void BasicFishPanel::Warning()
{
    if (auto* audio = Services::Audio::GameAudioController::Instance())
    {
        audio->PlayWarningSound();
    }
    const FishesScreen* screen = _screen.Get();
    const FishesView* view = screen != nullptr ? screen->Context() : nullptr;
    const Game::CurrencyView* counter = view != nullptr ? view->PurchaseCurrencyView() : nullptr;
    if (Game::IPromotions* promotions = Game::IPromotions::Current();
        promotions != nullptr && counter != nullptr && _improvement != nullptr)
    {
        promotions->NotEnoughSoftCurrency(_improvement->PurchaseCost() - counter->CurrencyValue());
    }
}

void BasicFishPanel::OnDestroy()
{
    // Covers tiles that go away without a purchase, such as when the screen is torn down; the
    // handlers hold a plain pointer to this tile.
    _applied.Reset();
    _counterChange.Reset();
    _enableChange.Reset();
}

void BasicFishPanel::Deserialize(const Platform::FieldReader& fields)
{
    Component::Deserialize(fields);
    // A scene may leave some of these out: each reference is tested for null where it is used, and
    // that part of the tile is then skipped.
    _nameText.Read(fields, "_nameText");
    _iconImage.Read(fields, "_iconImage");
    _iconContainerImage.Read(fields, "_iconContainerImage");
    _globalImproveMultiplierText.Read(fields, "_globalImproveMultiplierText");
    _generatorIconImage.Read(fields, "_generatorIconImage");
    _infoButton.Read(fields, "_infoButton");
    _infoButtonPanel.Read(fields, "_infoButtonPanel");
    _purchaseButton.Read(fields, "_purchaseButton");
    _priceText.Read(fields, "_priceText");
}

} // namespace Screens::Progress
