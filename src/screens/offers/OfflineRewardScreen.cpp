/*
 * Runs the popup that shows what was earned while away, counts it up and offers to multiply it for
 * a video or a price. Both Setup calls come before opening: the view leads to the generators
 * module and its currency, the other call brings the time and the reward. OnOpen locks the
 * controls and plays the count, and EndIntro unlocks them. A watched video or a purchase then goes
 * through PayMultiplier and Close, a refusal through Hide. `_closing` lets one way out run per
 * opening.
 */
#include "screens/offers/OfflineRewardScreen.h"

#include "economy/currencies/CurrencyController.h"
#include "economy/generators/GeneratorsModule.h"
#include "economy/generators/GeneratorsSettings.h"
#include "economy/generators/OfflineGeneratorsController.h"
#include "framework/formatting/BigNumbersHelper.h"
#include "framework/log/Log.h"
#include "game/scene/hud/CurrencyView.h"
#include "platform/app/Engine.h"
#include "platform/io/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/TweenEngine.h"
#include "platform/tween/TweenTargets.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/LocalizedText.h"
#include "platform/ui/Slider.h"
#include "screens/offers/OfflineRewardView.h"
#include "screens/offers/OutOfCurrency.h"
#include "screens/store/UiPoint.h"
#include "screens/store/WatchVideoButton.h"

#include <algorithm>
#include <cmath>

namespace Screens::Offers {

namespace {
constexpr std::string_view kLogClass = "OfflineRewardScreen";

std::string TimeText(double seconds)
{
    return Framework::BigNumbersHelper::FormatAsTime(seconds, true, "s", "m", "h", "d");
}
} // namespace

void OfflineRewardScreen::Setup(OfflineRewardView& view)
{
    _context = Platform::Ref<OfflineRewardView>(&view);
    if (Store::WatchVideoButton* watch = _watchVideoButton.Get())
    {
        watch->Setup(nullptr);
        // The handler captures this, which is why OnDestroy resets the subscription.
        _watchPress = watch->OnPress().Subscribe([this]() { OnWatchPressed(); });
    }
}

// Takes the time away in seconds and the reward for it. Call it after the Setup that takes the
// view: the cap text needs the module reached through `_context`, and without it the cap is
// written as 0.
void OfflineRewardScreen::Setup(double offlineTime, double offlineReward)
{
    // NaN, infinite and negative input becomes 0, so the count-up starts from finite amounts that
    // are not below zero.
    _offlineTime = std::isfinite(offlineTime) ? std::max(offlineTime, 0.0) : 0.0;
    _offlineReward = std::isfinite(offlineReward) ? std::max(offlineReward, 0.0) : 0.0;
    if (Platform::UI::LocalizedText* cap = _offlineMaxTimeLocalizeText.Get())
    {
        auto& texts = Platform::Engine::Current().GetLocalisation();
        cap->SetParameter(
            "MAX_OFFLINE_TIME",
            Framework::BigNumbersHelper::FormatAsTime(
                MaxOfflineTime(),
                false,
                texts.Translate("TimeSuffix_Seconds_Large"),
                texts.Translate("TimeSuffix_Minutes_Large"),
                texts.Translate("TimeSuffix_Hours_Large"),
                texts.Translate("TimeSuffix_Days_Large")));
    }
}

Economy::Generators::GeneratorsModule* OfflineRewardScreen::Generators() const
{
    const OfflineRewardView* view = _context.Get();
    return view != nullptr ? view->Generators() : nullptr;
}

Economy::CurrencyController* OfflineRewardScreen::CollectCurrency() const
{
    Economy::Generators::GeneratorsModule* module = Generators();
    return module != nullptr ? module->Settings().CollectCurrency() : nullptr;
}

// The offline controller's cap comes first, the settings' one stands in when there is no
// controller. Without a module the result is 0, which OnOpen and EndIntro treat as a cap already
// reached.
float OfflineRewardScreen::MaxOfflineTime() const
{
    Economy::Generators::GeneratorsModule* module = Generators();
    if (module == nullptr)
    {
        return 0.0f;
    }
    return module->Offline() != nullptr ? module->Offline()->MaxOfflineTime() : module->Settings().MaxOfflineTime();
}

void OfflineRewardScreen::OnOpen()
{
    _closing = false;
    CancelAllowClose();
    // A refusal still waiting from the last closing would otherwise hide the popup that is now
    // opening.
    _declineRoutine.Kill();
    SetCloseAllowed(false);
    SetOffersEnabled(false);
    if (Store::WatchVideoButton* watch = _watchVideoButton.Get())
    {
        watch->SetEnabled(false);
    }
    Economy::Generators::GeneratorsModule* module = Generators();
    if (module != nullptr)
    {
        const auto& settings = module->Settings();
        const std::string video =
            Framework::BigNumbersHelper::FormatNumber(settings.OfflineRewardVideoMultiplier(), "F0");
        const std::string bought =
            Framework::BigNumbersHelper::FormatNumber(settings.OfflineRewardPurchaseMultiplier(), "F0");
        if (Platform::UI::LocalizedText* label = _watchVideoButtonLocalizeText.Get())
        {
            label->SetParameter("MULTIPLIER", video);
        }
        if (Platform::UI::LocalizedText* label = _purchaseButtonLocalizeText.Get())
        {
            label->SetParameter("MULTIPLIER", bought);
        }
        if (Platform::UI::Label* cost = _purchaseButtonCostText.Get())
        {
            cost->SetText(
                Framework::BigNumbersHelper::FormatNumber(settings.OfflineRewardMultiplierPurchaseCost(), "F0"));
        }
    }
    if (Platform::Transform* full = _offlineTimeMaxFull.Get())
    {
        full->GetGameObject().SetActive(false);
    }
    Platform::UI::Slider* slider = _offlineTimeSlider.Get();
    if (slider != nullptr)
    {
        slider->GetGameObject().SetActive(true);
        slider->SetMinValue(0.0f);
        slider->SetMaxValue(1.0f);
        slider->SetValueWithoutNotify(0.0f);
    }
    ShowTime(0.0f);

    // The earnings count up with the time away, after the popup has opened.
    const float cap = MaxOfflineTime();
    // The bar runs from 0 to 1 over the cap: 3600 s away under a cap of 14400 s fills it to 0.25,
    // and 20000 s stops at 1. A cap of 0 gives a full bar instead of a division by zero.
    const double ratio = cap > 0.0f ? std::clamp(_offlineTime / static_cast<double>(cap), 0.0, 1.0) : 1.0;
    _intro.Kill();
    auto& tweens = Platform::Engine::Current().GetTweens();
    _intro = tweens.CreateSequence(&GetGameObject());
    _intro.AppendInterval(OpenDuration());
    if (slider != nullptr)
    {
        // The tween callbacks look the slider up through this reference at each step and skip it
        // when it is gone.
        Platform::Ref<Platform::UI::Slider> gauge(slider);
        _intro.Append(Platform::Tween::DoFloat(
                          slider,
                          [gauge]() { return gauge.Get() != nullptr ? gauge.Get()->Value() : 0.0f; },
                          [this, gauge](float value) {
                              if (Platform::UI::Slider* live = gauge.Get())
                              {
                                  live->SetValueWithoutNotify(value);
                              }
                              // The bar's value is turned back into seconds, so bar, time and
                              // reward move together: 0.25 of 14400 s shows 3600 s.
                              ShowTime(value * MaxOfflineTime());
                          },
                          static_cast<float>(ratio),
                          kCountUpDuration)
                          .SetEase(Platform::Tween::EEase::Linear));
    }
    else
    {
        // With no bar to drive, the same time still passes before EndIntro writes the reward and
        // enables the offers.
        _intro.AppendInterval(kCountUpDuration);
    }
    _intro.AppendCallback([this]() { EndIntro(); });
}

void OfflineRewardScreen::ShowTime(float shownTime)
{
    if (Platform::UI::Label* time = _offlineTimeText.Get())
    {
        time->SetText(TimeText(shownTime));
    }
    if (Platform::UI::LocalizedText* reward = _rewardText.Get())
    {
        // The reward grows in proportion to the time shown: with 3600 s away and a reward of 200,
        // 900 s shows 50. No time away shows 0.
        const double counted =
            _offlineTime > 0.0 ? static_cast<double>(shownTime) / _offlineTime * _offlineReward : 0.0;
        // The shown time is a float and may round to slightly more than the time away; the minimum
        // keeps the text from passing the real reward.
        reward->SetParameter(
            "OFFLINE_REWARD", Framework::BigNumbersHelper::FormatWithSuffix(std::min(counted, _offlineReward)));
    }
}

void OfflineRewardScreen::EndIntro()
{
    // A popup that is already on its way out must not get its buttons back.
    if (!IsVisible() || _closing)
    {
        return;
    }
    const float cap = MaxOfflineTime();
    const Platform::UI::Slider* slider = _offlineTimeSlider.Get();
    // Read from the bar, so the text agrees with where the count stopped: 20000 s away under a cap
    // of 14400 s reads as 14400 s.
    const double shown = (slider != nullptr ? static_cast<double>(slider->Value()) : 1.0) * static_cast<double>(cap);
    if (_offlineTime >= static_cast<double>(cap))
    {
        if (Platform::UI::Slider* gauge = _offlineTimeSlider.Get())
        {
            gauge->GetGameObject().SetActive(false);
        }
        if (Platform::Transform* full = _offlineTimeMaxFull.Get())
        {
            full->GetGameObject().SetActive(true);
        }
        if (Platform::UI::Label* text = _offlineTimeFullText.Get())
        {
            text->SetText(TimeText(shown));
        }
    }
    else if (Platform::UI::Label* text = _offlineTimeText.Get())
    {
        text->SetText(TimeText(shown));
    }
    if (Platform::UI::LocalizedText* reward = _rewardText.Get())
    {
        const Economy::CurrencyController* collect = CollectCurrency();
        // The exact reward replaces the last counted step, and is tinted for its currency when
        // there is one.
        reward->SetParameter(
            "OFFLINE_REWARD",
            collect != nullptr ? Game::CurrencyView::FormatCurrencyWithTint(*collect, _offlineReward, false)
                               : Framework::BigNumbersHelper::FormatWithSuffix(_offlineReward));
    }
    if (Store::WatchVideoButton* watch = _watchVideoButton.Get())
    {
        // The video may end after the popup is gone, so its answer goes through a checked
        // reference and not through this.
        Platform::Ref<OfflineRewardScreen> self(this);
        watch->OfferRewardedAd(_adKey, [self](bool rewarded) {
            if (OfflineRewardScreen* screen = self.Get())
            {
                screen->AdEndCallback(rewarded);
            }
        });
    }
    // The offers open at once, the way out only after kAllowCloseDelay.
    SetOffersEnabled(true);
    CancelAllowClose();
    _allowCloseRoutine = Platform::Engine::Current().GetTweens().CreateSequence(&GetGameObject());
    _allowCloseRoutine.AppendInterval(kAllowCloseDelay).AppendCallback([this]() { AllowClose(); });
}

void OfflineRewardScreen::AllowClose()
{
    if (IsVisible() && !_closing)
    {
        SetCloseAllowed(true);
    }
}

// Locks the popup while the video runs. The pending AllowClose has to be cancelled as well, or it
// would open the way out in the middle of the video. AdEndCallback ends the lock.
void OfflineRewardScreen::OnWatchPressed()
{
    CancelAllowClose();
    SetCloseAllowed(false);
    SetOffersEnabled(false);
}

void OfflineRewardScreen::AdEndCallback(bool rewarded)
{
    if (!IsVisible() || _closing)
    {
        return;
    }
    if (rewarded)
    {
        Economy::Generators::GeneratorsModule* module = Generators();
        // Without a module the multiplier is 1, for which PayMultiplier does nothing. The payment
        // comes before Close because Close shows `_offlineReward`, which PayMultiplier raises.
        PayMultiplier(module != nullptr ? module->Settings().OfflineRewardVideoMultiplier() : 1.0);
        Close(true);
        return;
    }
    // No video: the offers and the way out come back.
    SetOffersEnabled(true);
    CancelAllowClose();
    _allowCloseRoutine = Platform::Engine::Current().GetTweens().CreateSequence(&GetGameObject());
    _allowCloseRoutine.AppendInterval(kAllowCloseDelay).AppendCallback([this]() { AllowClose(); });
}

void OfflineRewardScreen::PayMultiplier(double multiplier)
{
    Economy::CurrencyController* collect = CollectCurrency();
    // A multiplier of 1 or less adds nothing to the single reward, so it is left unpaid.
    if (collect == nullptr || !std::isfinite(multiplier) || multiplier <= 1.0)
    {
        return;
    }
    // Only the part above the single reward is added to the currency. With a reward of 200 and a
    // multiplier of 3, 400 is added and `_offlineReward` becomes 600, the amount shown on closing.
    const double extra = _offlineReward * (multiplier - 1.0);
    if (!std::isfinite(extra))
    {
        Framework::Log::Warn(kLogClass, "An offline multiplier of {0} on {1} is not paid", multiplier, _offlineReward);
        return;
    }
    collect->Add(extra);
    _offlineReward *= multiplier;
    // A price paid in pearls lives in the same economy record as the coins: one save holds both.
    collect->RequestSave(Economy::ESaveTiming::Async);
}

void OfflineRewardScreen::PayHardCurrency()
{
    Economy::Generators::GeneratorsModule* module = Generators();
    const Platform::UI::Button* purchase = _purchaseMultiplierButton.Get();
    // The template can call this operation whatever the button's state, so the button is checked
    // here too. After a sale `_closing` is set, which stops a second tap from paying twice.
    if (!IsVisible() || _closing || module == nullptr || (purchase != nullptr && !purchase->Interactable()))
    {
        return;
    }
    const auto& settings = module->Settings();
    Economy::CurrencyController* currency = settings.OfflineRewardMultiplierPurchaseCurrency();
    const double price = settings.OfflineRewardMultiplierPurchaseCost();
    // A price of 0 is valid and goes through as a free purchase.
    if (currency == nullptr || !std::isfinite(price) || price < 0.0)
    {
        Framework::Log::Error(kLogClass, "The offline multiplier has no usable price; nothing is sold");
        return;
    }
    Game::CurrencyView* counter = Game::CurrencyView::Of(currency);
    // The counter on screen decides when there is one; otherwise the currency's own balance does.
    const bool affordable = counter != nullptr ? counter->CanSpend(price) : currency->CanAfford(price);
    if (!affordable)
    {
        // The shortfall is passed on: a price of 50 with 30 in hand asks for 20.
        OfferOutOfCurrency(*currency, price - currency->Value());
        return;
    }
    currency->Substract(price);
    if (counter != nullptr)
    {
        counter->Substract(price);
    }
    PayMultiplier(settings.OfflineRewardPurchaseMultiplier());
    // Raised before Close, so listeners run while the popup is still open and the reward already
    // holds the multiplier.
    s_onPurchaseMultiplier.Raise();
    Close(true);
}

// The way out without a multiplier. It pays nothing, plays the currency burst from the popup
// itself and leaves the popup up for kDeclineDelay. `_closing` is set first, so a second press or
// a late video answer during that wait is ignored.
void OfflineRewardScreen::Hide()
{
    if (!IsVisible() || _closing)
    {
        return;
    }
    _closing = true;
    CancelAllowClose();
    SetCloseAllowed(false);
    SetOffersEnabled(false);
    if (Store::WatchVideoButton* watch = _watchVideoButton.Get())
    {
        watch->SetEnabled(false);
    }
    if (Game::CurrencyView* counter = Game::CurrencyView::Of(CollectCurrency()))
    {
        counter->CurrencyExplossion(_offlineReward, Store::UiWorldPosition(GetGameObject()));
    }
    _declineRoutine.Kill();
    _declineRoutine = Platform::Engine::Current().GetTweens().CreateSequence(&GetGameObject());
    // The base method is named on purpose: a plain Hide would come back to this override and
    // return at the `_closing` check, leaving the popup open.
    _declineRoutine.AppendInterval(kDeclineDelay).AppendCallback([this]() { Game::Popup::Hide(); });
}

void OfflineRewardScreen::Back()
{
    // Hide does not look at `_closeAllowed` itself, so the lock is applied here.
    if (_closeAllowed)
    {
        Hide();
    }
}

// The way out after a payment. Unlike Hide it does not wait, and its burst starts at the reward
// text, or at the popup when there is no such text. With `rewarded` false there is no burst.
void OfflineRewardScreen::Close(bool rewarded)
{
    if (!IsVisible() || _closing)
    {
        return;
    }
    _closing = true;
    CancelAllowClose();
    SetCloseAllowed(false);
    SetOffersEnabled(false);
    if (Game::CurrencyView* counter = rewarded ? Game::CurrencyView::Of(CollectCurrency()) : nullptr)
    {
        const Platform::UI::LocalizedText* reward = _rewardText.Get();
        counter->CurrencyExplossion(
            _offlineReward, Store::UiWorldPosition(reward != nullptr ? reward->GetGameObject() : GetGameObject()));
    }
    Game::Popup::Hide();
}

// The flag guards Back and the trigger guards taps, so both change together.
void OfflineRewardScreen::SetCloseAllowed(bool allowed)
{
    _closeAllowed = allowed;
    if (Platform::UI::Button* trigger = _hideTrigger.Get())
    {
        trigger->SetInteractable(allowed);
    }
}

// The watch button is not in this list: it is switched off through its own SetEnabled and brought
// back by OfferRewardedAd in EndIntro.
void OfflineRewardScreen::SetOffersEnabled(bool enabled)
{
    for (Platform::UI::Button* button : {_purchaseMultiplierButton.Get(), _claimButton.Get()})
    {
        if (button != nullptr)
        {
            button->SetInteractable(enabled);
        }
    }
}

void OfflineRewardScreen::CancelAllowClose()
{
    _allowCloseRoutine.Kill();
}

// The sequences and the press handler capture this, so they are ended before the base class is
// torn down.
void OfflineRewardScreen::OnDestroy()
{
    _intro.Kill();
    _allowCloseRoutine.Kill();
    _declineRoutine.Kill();
    _watchPress.Reset();
    Game::Popup::OnDestroy();
}

// Links are checked for null where they are used, so one that finds no object skips its part of
// the display. `_context` is not among the fields; it comes from Setup alone.
void OfflineRewardScreen::Deserialize(const Platform::FieldReader& fields)
{
    Game::Popup::Deserialize(fields);
    _offlineTimeSlider.Read(fields, "_offlineTimeSlider");
    _offlineTimeMaxFull.Read(fields, "_offlineTimeMaxFull");
    _offlineTimeText.Read(fields, "_offlineTimeText");
    _offlineTimeFullText.Read(fields, "_offlineTimeFullText");
    _offlineMaxTimeLocalizeText.Read(fields, "_offlineMaxTimeLocalizeText");
    _rewardText.Read(fields, "_rewardText");
    _watchVideoButton.Read(fields, "_watchVideoButton");
    _watchVideoButtonLocalizeText.Read(fields, "_watchVideoButtonLocalizeText");
    _purchaseMultiplierButton.Read(fields, "_purchaseMultiplierButton");
    _purchaseButtonCostText.Read(fields, "_purchaseButtonCostText");
    _purchaseButtonLocalizeText.Read(fields, "_purchaseButtonLocalizeText");
    _claimButton.Read(fields, "_claimButton");
    _hideTrigger.Read(fields, "_hideTrigger");
    fields.Read("_adKey", _adKey);
}

} // namespace Screens::Offers
