/*
 * Offers a multiplier on an interactive element's bonus in exchange for a rewarded advert, and
 * reports the final multiplier back through a callback. The view listens for the elements' advert
 * event and opens the popup, whose Setup stores the element and callback before OnOpen reads them.
 * Pressing the advert button freezes the swinging bar, a rewarded advert closes the popup with the
 * bar's value, and any other way out leaves the multiplier at 1. Hiding and destruction both lead
 * to End, which calls the callback once for each Setup.
 */
#include "screens/rewards/DynamicInteractiveElementRewardScreen.h"

#include "economy/currencies/CurrencyController.h"
#include "economy/currencies/CurrencyModel.h"
#include "engagement/interactiveelements/DynamicInteractiveElementModel.h"
#include "engagement/rewardedactions/TimerActionRewardedController.h"
#include "engagement/rewardedactions/TimerActionRewardedModule.h"
#include "framework/assets/AssetsHelper.h"
#include "framework/formatting/BigNumbersHelper.h"
#include "framework/log/Log.h"
#include "framework/modules/ModulesManager.h"
#include "game/scene/screens/IAdView.h"
#include "game/scene/screens/ScreenView.h"
#include "platform/app/Engine.h"
#include "platform/io/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/TweenEngine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/LocalizedText.h"
#include "screens/offers/SwingingBar.h"
#include "screens/store/WatchVideoButton.h"
#include "screens/store/WatchVideoRewardedWidget.h"

#include <cmath>

namespace Screens::Rewards {

namespace {
constexpr std::string_view kLogClass = "BonusRewardPopup";

using Element = Engagement::DynamicInteractiveElements::DynamicInteractiveElement;

// Whole multipliers are written without decimals, others with one: 3.0 uses "F0" and 2.5 uses
// "F1".
std::string MultiplierText(float multiplier)
{
    return Framework::BigNumbersHelper::FormatNumber(multiplier, std::floor(multiplier) == multiplier ? "F0" : "F1");
}
} // namespace

DynamicInteractiveElementRewardScreen::DynamicInteractiveElementRewardScreen() = default;

DynamicInteractiveElementRewardScreen::~DynamicInteractiveElementRewardScreen() = default;

void DynamicInteractiveElementRewardScreen::Setup(Element& element, Element::MultiplierCallback onEnd)
{
    // A popup reused for another object first ends the one it held.
    if (_onEnd && _element.Get() != &element)
    {
        // Must run before the fields below are overwritten, since End answers the earlier object
        // with the callback and multiplier still stored here.
        End();
    }
    _element = &element;
    _onEnd = std::move(onEnd);
    // Makes End ready to fire again for this element, with 1 as the answer unless a rewarded
    // advert raises it.
    _ended = false;
    _endMultiplier = 1.0f;
}

// Falls back to 1, which leaves the bonus unchanged, when the element is gone or has no model.
float DynamicInteractiveElementRewardScreen::AdvertMultiplier() const
{
    const Element* element = _element.Get();
    const auto* model = element != nullptr ? element->Model() : nullptr;
    return model != nullptr ? model->AdMultiplierValue() : 1.0f;
}

void DynamicInteractiveElementRewardScreen::SetMultiplierText(float multiplier)
{
    if (Platform::UI::LocalizedText* text = _watchVideoButtonTextLocalization.Get())
    {
        text->SetParameter("MULTIPLIER", MultiplierText(multiplier));
    }
}

void DynamicInteractiveElementRewardScreen::OnOpen()
{
    // Closing stays blocked until the intro sequence below has run to its end.
    AllowClose(false);
    const Element* element = _element.Get();
    const auto* model = element != nullptr ? element->Model() : nullptr;
    if (model != nullptr)
    {
        if (Platform::UI::Image* character = _characterImage.Get())
        {
            Framework::AssetsHelper::SetSprite(model->ViewKey() + "Character", *character);
        }
        if (Platform::UI::LocalizedText* text = _rewardTextLocalization.Get())
        {
            const Economy::CurrencyController* currency = element->RewardCurrency();
            const Economy::CurrencyModel* currencyModel = currency != nullptr ? currency->Model() : nullptr;
            if (currencyModel != nullptr)
            {
                text->SetParameter("REWARD", currencyModel->FormatCurrency(element->RewardValue()));
                text->SetParameter("REWARD_COLOR", currencyModel->DarkColorString());
            }
            text->SetTerm(model->RewardTextTerm());
        }
    }
    Offers::SwingingBar* bar = _videoValueSwingingBar.Get();
    if (bar != nullptr)
    {
        bar->Setup(AdvertMultiplier(), 1.0f);
        // Writes the bar's starting value at once, since the subscription on the next line reports
        // just the changes that follow.
        SetMultiplierText(bar->CurrentValue());
        _barValue = bar->OnValueChange().Subscribe([this](float value) { SetMultiplierText(value); });
    }
    else
    {
        SetMultiplierText(AdvertMultiplier());
    }
    Store::WatchVideoButton* watch = _watchVideoButton.Get();
    if (watch != nullptr)
    {
        watch->Setup(Game::IAdView::Current());
        _watchPressed = watch->OnPress().Subscribe([this]() {
            // The multiplier freezes where the arrow is and the popup waits for the advert.
            if (Offers::SwingingBar* swinging = _videoValueSwingingBar.Get())
            {
                // Stopped before it is read, so the label shows the value that AdEndCallback later
                // reads from the same bar and pays out.
                swinging->Stop();
                SetMultiplierText(swinging->CurrentValue());
            }
            AllowClose(false);
        });
        const bool hard = element != nullptr && element->RewardType() == Element::ERewardType::HardCurrency;
        // The advert may end after the popup is gone, so its callback goes through a reference
        // that is checked first.
        Platform::Ref<DynamicInteractiveElementRewardScreen> self(this);
        watch->OfferRewardedAd(hard ? "die_HardCurrency" : "die_SoftCurrency", [self](bool rewarded) {
            if (DynamicInteractiveElementRewardScreen* screen = self.Get())
            {
                screen->AdEndCallback(rewarded);
            }
        });
    }
    // Ties the answer to the hide itself, so a popup closed by the player and one closed after an
    // advert both reach End.
    _hidden = OnHide().Subscribe([this]() { End(); });
    // Closable, and the arrow swinging, once the popup has come in.
    _intro.Kill();
    // The callback waits for OpenDuration, so the bar and the close button come alive together
    // when the popup has finished opening.
    _intro = Platform::Engine::Current().GetTweens().CreateSequence(&GetGameObject());
    _intro.AppendInterval(OpenDuration()).AppendCallback([this]() {
        if (Offers::SwingingBar* swinging = _videoValueSwingingBar.Get())
        {
            swinging->Init();
        }
        AllowClose(true);
        ShowWatchVideosWidget();
    });
}

// The widget appears just while the module has rewards left; with 0 left it stays as it is. A name
// that finds no module, or one of another type, makes the cast null and is treated the same way.
void DynamicInteractiveElementRewardScreen::ShowWatchVideosWidget()
{
    Store::WatchVideoRewardedWidget* widget = _watchVideoRewardedWidget.Get();
    const auto* videos = dynamic_cast<Engagement::RewardedActions::TimerActionRewardedModule*>(
        Framework::ModulesManager::Get(_watchVideoRewardedModule));
    if (widget != nullptr && videos != nullptr && videos->Controller() != nullptr
        && videos->Controller()->RewardsLeft() > 0)
    {
        widget->Show();
    }
}

// The button's interactable state is the one place this permission is kept; CanClose reads it
// back. Without a button this does nothing and CanClose answers true.
void DynamicInteractiveElementRewardScreen::AllowClose(bool allowed)
{
    if (Platform::UI::Button* close = _closeTrigger.Get())
    {
        close->SetInteractable(allowed);
    }
}

bool DynamicInteractiveElementRewardScreen::CanClose() const
{
    const Platform::UI::Button* close = _closeTrigger.Get();
    return close == nullptr || close->Interactable();
}

void DynamicInteractiveElementRewardScreen::AdEndCallback(bool rewarded)
{
    // Lifts the block set when the advert button was pressed, whatever the outcome, so a failed
    // advert does not leave the player stuck in the popup.
    AllowClose(true);
    if (!rewarded)
    {
        // The multiplier stays frozen; closing now ends with 1.
        return;
    }
    const Offers::SwingingBar* bar = _videoValueSwingingBar.Get();
    Close(bar != nullptr ? bar->CurrentValue() : AdvertMultiplier());
}

void DynamicInteractiveElementRewardScreen::Close(float multiplier)
{
    if (!IsVisible())
    {
        return;
    }
    if (Store::WatchVideoRewardedWidget* widget = _watchVideoRewardedWidget.Get())
    {
        widget->Hide();
    }
    // Has to be stored before Hide, because hiding triggers End, which hands this value out. The
    // bonus is never reduced: 2.5 stays 2.5, while 0.5, NaN and infinity become 1.
    _endMultiplier = std::isfinite(multiplier) && multiplier > 1.0f ? multiplier : 1.0f;
    Hide();
}

// Can be reached from a hide, from destruction and from a new Setup; the flag and the emptied
// callback make repeated calls harmless, so the element is not paid twice.
void DynamicInteractiveElementRewardScreen::End()
{
    if (_ended || !_onEnd)
    {
        return;
    }
    _ended = true;
    // Moved to a local and cleared before the call, so the callback may lead back into this popup
    // without being run again. The explicit null is needed because a moved-from object need not be
    // empty.
    Element::MultiplierCallback onEnd = std::move(_onEnd);
    _onEnd = nullptr;
    onEnd(_endMultiplier);
}

void DynamicInteractiveElementRewardScreen::OnDestroy()
{
    // The sequence and the subscriptions hold a raw `this`, so they are stopped before the rest is
    // torn down. With _hidden dropped as well, End is called directly below; it does nothing if
    // the popup was already hidden and answered.
    _intro.Kill();
    _barValue.Reset();
    _watchPressed.Reset();
    _hidden.Reset();
    if (Offers::SwingingBar* bar = _videoValueSwingingBar.Get())
    {
        bar->DisposeTween();
    }
    // Gone without closing (the scene left): the object still gets its answer.
    End();
    Game::Popup::OnDestroy();
}

void DynamicInteractiveElementRewardScreen::Deserialize(const Platform::FieldReader& fields)
{
    Game::Popup::Deserialize(fields);
    _closeTrigger.Read(fields, "_closeTrigger");
    _characterImage.Read(fields, "_characterImage");
    _rewardTextLocalization.Read(fields, "_rewardTextLocalization");
    _watchVideoButton.Read(fields, "_watchVideoButton");
    // Without a bar the popup offers the fixed value from AdvertMultiplier.
    if (fields.Has("_videoValueSwingingBar"))
    {
        _videoValueSwingingBar.Read(fields, "_videoValueSwingingBar");
    }
    _watchVideoButtonTextLocalization.Read(fields, "_watchVideoButtonTextLocalization");
    fields.Read("_watchVideoRewardedModule", _watchVideoRewardedModule);
    _watchVideoRewardedWidget.Read(fields, "_watchVideoRewardedWidget");
}

void DynamicInteractiveElementRewardView::Start()
{
    // The event belongs to the element type, not to one element, so this single subscription
    // serves them all. It captures `this` and is dropped in OnDestroy.
    _adReward = Element::OnAdReward().Subscribe(
        [this](Element& element, Element::MultiplierCallback onEnd) { Show(element, std::move(onEnd)); });
}

void DynamicInteractiveElementRewardView::Show(Element& element, Element::MultiplierCallback onEnd)
{
    Game::ScreenView* view = Game::ScreenView::Find(_assetKey);
    if (view == nullptr)
    {
        Framework::Log::Error(kLogClass, "No view of '{0}': the bonus is paid without a multiplier", _assetKey);
        // The element is waiting for an answer, so it gets 1 right away and its bonus is paid
        // unmultiplied.
        onEnd(1.0f);
        return;
    }
    Platform::Ref<Element> target(&element);
    // The setup function holds the element by reference and checks that it still exists before
    // using it. It is mutable because it moves the callback on into the screen, so it can hand the
    // callback over just once.
    view->Show<DynamicInteractiveElementRewardScreen>(
        [target, onEnd = std::move(onEnd)](DynamicInteractiveElementRewardScreen& screen) mutable {
            if (Element* live = target.Get())
            {
                screen.Setup(*live, std::move(onEnd));
            }
        });
}

void DynamicInteractiveElementRewardView::OnDestroy()
{
    _adReward.Reset();
}

void DynamicInteractiveElementRewardView::Deserialize(const Platform::FieldReader& fields)
{
    fields.Read("_assetKey", _assetKey);
}

} // namespace Screens::Rewards
