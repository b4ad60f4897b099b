/*
 * Runs two promotion popups: one gives a temporary boost for watching a video, the other sells a
 * time jump for currency. In both, Setup fills the texts and stores the multiplier that later
 * scales what is given, so it has to come before the popup is used. OnOpen then locks the close
 * trigger and starts a timer that releases it. A reward or purchase that goes through ends in
 * Hide. With an offer, the improved amount appears in a second, pulsing text beside the plain one.
 */
#include "screens/offers/PromotionScreens.h"

#include "economy/boost/TemporaryBoostReward.h"
#include "economy/currencies/CurrencyController.h"
#include "economy/currencies/CurrencyModel.h"
#include "economy/currencies/CurrencyPrice.h"
#include "economy/generators/GeneratorsController.h"
#include "economy/generators/GeneratorsModule.h"
#include "economy/generators/GeneratorsSettings.h"
#include "engagement/rewardedactions/TimerActionRewardedController.h"
#include "engagement/rewardedactions/TimerActionRewardedModule.h"
#include "framework/formatting/BigNumbersHelper.h"
#include "framework/log/Log.h"
#include "game/scene/hud/CurrencyView.h"
#include "game/state/ShopController.h"
#include "game/state/ShopModule.h"
#include "game/state/TimeJump.h"
#include "platform/app/Engine.h"
#include "platform/io/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/TweenEngine.h"
#include "platform/tween/TweenTargets.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/LocalizedText.h"
#include "screens/offers/OutOfCurrency.h"
#include "screens/store/UiPoint.h"
#include "screens/store/WatchVideoButton.h"
#include "services/audio/GameAudioController.h"

#include <cmath>

namespace Screens::Offers {

namespace {
constexpr std::string_view kLogClass = "Promotions";
constexpr double kPulseDuration = 0.5;

// Leaves `out` as it was when the key is absent or does not read as a module, so callers have to
// expect an empty reference.
template <typename T>
void ReadModule(const Platform::FieldReader& fields, std::string_view key, Platform::Ref<T>& out)
{
    T* module = nullptr;
    if (fields.Has(key) && fields.ReadAsset(key, module))
    {
        out = module;
    }
}

/// A length of boost with the long unit names ("1 hours 30 minutes" reads "1h 30m" in short).
std::string LongTime(double seconds)
{
    auto& texts = Platform::Engine::Current().GetLocalisation();
    return Framework::BigNumbersHelper::FormatAsTime(
        seconds,
        false,
        texts.Translate("TimeSuffix_Seconds_Large"),
        texts.Translate("TimeSuffix_Minutes_Large"),
        texts.Translate("TimeSuffix_Hours_Large"),
        texts.Translate("TimeSuffix_Days_Large"));
}

// Grows to 1.2 and shrinks back, half a second each way, without end. The caller has to keep the
// returned tween and kill it.
Platform::Tween::Tween Pulse(Platform::Transform& transform)
{
    return Platform::Tween::DoScale(transform, 1.2f, kPulseDuration)
        .SetEase(Platform::Tween::EEase::InOutSine)
        .SetLoops(-1, Platform::Tween::ELoopType::Yoyo);
}
} // namespace

// ---- The boost --------------------------------------------------------------------------------

void PromoteTemporaryBoostScreen::Setup(bool offer, float offerMultiplier)
{
    _offer = offer;
    // Without an offer the multiplier is 1 whatever was passed in; zero, negative, NaN and
    // infinite values also fall back to 1. Later code can therefore multiply by it without
    // checking.
    _offerMultiplier = offer && std::isfinite(offerMultiplier) && offerMultiplier > 0.0f ? offerMultiplier : 1.0f;
    const Engagement::RewardedActions::TimerActionRewardedModule* videos = _temporaryBoostVideoRewardedModule.Get();
    // A reward of another type gives null here, just as a missing module does, and the duration
    // then counts as 0.
    const auto* reward = videos != nullptr
        ? dynamic_cast<const Economy::Boost::TemporaryBoostReward*>(videos->Settings().Reward())
        : nullptr;
    const double duration = reward != nullptr ? static_cast<double>(reward->Duration()) : 0.0;
    auto& texts = Platform::Engine::Current().GetLocalisation();
    if (Platform::UI::Label* text = _rewardText.Get())
    {
        std::string line =
            texts.Translate(_offer ? "PromoteTemporaryBoost_RewardOffer" : "PromoteTemporaryBoost_Reward");
        // Only the first placeholder is replaced, and 3 is the length of "{0}". A translation
        // without one is shown unchanged.
        if (const size_t at = line.find("{0}"); at != std::string::npos)
        {
            line.replace(at, 3, LongTime(duration));
        }
        text->SetText(line);
    }
    if (Platform::UI::Label* offerText = _offerRewardText.Get())
    {
        offerText->GetGameObject().SetActive(_offer);
        // Setup can run more than once. Killing the old pulse first keeps two from driving the
        // same scale, and stops it when the new setup has no offer.
        _pulse.Kill();
        if (_offer)
        {
            // The line above keeps the plain duration, and this text shows the multiplied one:
            // 1800 s with a multiplier of 2 reads as 3600 s.
            offerText->SetText(LongTime(duration * static_cast<double>(_offerMultiplier)));
            _pulse = Pulse(offerText->GetTransform());
        }
    }
}

void PromoteTemporaryBoostScreen::OnOpen()
{
    // The button is wired on the first opening only; otherwise each reopening would repeat its
    // setup and subscription.
    if (!_setUp)
    {
        _setUp = true;
        if (Store::WatchVideoButton* watch = _watchVideoButton.Get())
        {
            watch->Setup(nullptr);
            _watchPress = watch->OnPress().Subscribe([this]() {
                // Once the player chooses the video, the pending timer must not unlock the trigger
                // while it plays. RewardedAdCallback decides what happens next.
                _allowCloseRoutine.Kill();
                SetCloseAllowed(false);
            });
        }
    }
    SetCloseAllowed(false);
    // The delay is counted from the end of the opening motion, so that motion's length is added to
    // it.
    AllowCloseLater(OpenDuration() + kAllowCloseDelay);
    if (Store::WatchVideoButton* watch = _watchVideoButton.Get())
    {
        Platform::Ref<PromoteTemporaryBoostScreen> self(this);
        // The ad key depends on the offer flag, which is why Setup has to run before the popup
        // opens. The callback may arrive after the screen is destroyed, so it goes through a
        // checked reference.
        watch->OfferRewardedAd(_offer ? kOfferAdKey : kAdKey, [self](bool rewarded) {
            if (PromoteTemporaryBoostScreen* screen = self.Get())
            {
                screen->RewardedAdCallback(rewarded);
            }
        });
    }
}

void PromoteTemporaryBoostScreen::AllowCloseLater(double delay)
{
    // The previous timer is replaced, not joined: an older one left running would unlock the
    // trigger too early.
    _allowCloseRoutine.Kill();
    _allowCloseRoutine = Platform::Engine::Current().GetTweens().CreateSequence(&GetGameObject());
    _allowCloseRoutine.AppendInterval(delay).AppendCallback([this]() {
        // The popup may have closed during the delay, in which case the trigger stays locked until
        // the next opening.
        if (IsVisible())
        {
            SetCloseAllowed(true);
        }
    });
}

void PromoteTemporaryBoostScreen::SetCloseAllowed(bool allowed)
{
    if (Platform::UI::Button* trigger = _hideTrigger.Get())
    {
        trigger->SetInteractable(allowed);
    }
}

void PromoteTemporaryBoostScreen::RewardedAdCallback(bool rewarded)
{
    _allowCloseRoutine.Kill();
    if (!rewarded)
    {
        // After a video without a reward the player stays in the popup and has to wait again
        // before closing. The opening motion is over by now, so only the plain delay is used.
        SetCloseAllowed(false);
        AllowCloseLater(kAllowCloseDelay);
        return;
    }
    // A callback that arrives after the popup has closed gives no boost, plays no sound and does
    // not call Hide again.
    if (!IsVisible())
    {
        return;
    }
    Engagement::RewardedActions::TimerActionRewardedModule* videos = _temporaryBoostVideoRewardedModule.Get();
    if (videos != nullptr && videos->Controller() != nullptr)
    {
        // With no offer the multiplier is 1, so the plain and the improved boost share this call.
        if (videos->Controller()->TakeReward(false, _offerMultiplier) == nullptr)
        {
            Framework::Log::Error(kLogClass, "The promoted boost has no reward to give");
        }
    }
    if (auto* audio = Services::Audio::GameAudioController::Instance())
    {
        audio->PlayTemporaryBoostActivateSound();
    }
    Hide();
}

void PromoteTemporaryBoostScreen::OnDestroy()
{
    // The timer's callback captures this object, and the pulse repeats forever, so both have to be
    // stopped before the object goes.
    _allowCloseRoutine.Kill();
    _pulse.Kill();
    _watchPress.Reset();
    Game::Popup::OnDestroy();
}

// The offer flag and the multiplier are not read here; they come from Setup.
void PromoteTemporaryBoostScreen::Deserialize(const Platform::FieldReader& fields)
{
    Game::Popup::Deserialize(fields);
    ReadModule(fields, "_temporaryBoostVideoRewardedModule", _temporaryBoostVideoRewardedModule);
    _rewardText.Read(fields, "_rewardText");
    _offerRewardText.Read(fields, "_offerRewardText");
    _watchVideoButton.Read(fields, "_watchVideoButton");
    _hideTrigger.Read(fields, "_hideTrigger");
}

// ---- The time jump ----------------------------------------------------------------------------

void PromoteTimeJumpScreen::Setup(Game::TimeJump& timeJump, bool offer, float offerMultiplier)
{
    _timeJump = Platform::Ref<Game::TimeJump>(&timeJump);
    _offer = offer;
    _offerMultiplier = offer && std::isfinite(offerMultiplier) && offerMultiplier > 0.0f ? offerMultiplier : 1.0f;
    Economy::Generators::GeneratorsModule* generators = _generatorsModule.Get();
    Economy::Generators::GeneratorsController* tower = generators != nullptr ? generators->Controller() : nullptr;
    const Economy::CurrencyController* collect =
        generators != nullptr ? generators->Settings().CollectCurrency() : nullptr;
    const double plain = tower != nullptr ? tower->GetTimeJumpPower(static_cast<float>(timeJump.Time())) : 0.0;
    // The multiplier is applied to the time, not to the result: a jump of 3600 s with a multiplier
    // of 2 asks the tower for the power of 7200 s. The plain value above is kept separately for
    // the text that shows what the jump is worth without the offer.
    _timeJumpPower =
        tower != nullptr ? tower->GetTimeJumpPower(static_cast<float>(timeJump.Time()) * _offerMultiplier) : 0.0;
    if (Platform::UI::Label* price = _purchasePriceText.Get(); price != nullptr && timeJump.Price() != nullptr)
    {
        const Economy::CurrencyController* currency = timeJump.Price()->Currency();
        price->SetText(
            currency != nullptr
                ? Game::CurrencyView::FormatCurrencyWithTint(*currency, timeJump.Price()->Ammount(), false)
                : Framework::BigNumbersHelper::FormatNumber(timeJump.Price()->Ammount(), "F0"));
    }
    // The colour is kept without its leading "#", which is added where the tag is built. A fixed
    // colour is used when the currency or its model is missing.
    const std::string dark =
        collect != nullptr && collect->Model() != nullptr ? collect->Model()->DarkColorString() : std::string("2B4C6F");
    const std::string worth = collect != nullptr ? Game::CurrencyView::FormatCurrencyWithTint(*collect, plain, false)
                                                 : Framework::BigNumbersHelper::FormatWithSuffix(plain);
    if (Platform::UI::LocalizedText* reward = _rewardTextLocalizeParams.Get())
    {
        // With an offer the plain worth is struck through and faded. The appended "33" is the
        // colour's alpha: 2B4C6F becomes 2B4C6F33, and hexadecimal 33 is 51 of 255, or 20 percent.
        // Without an offer the same text is shown in the full colour.
        reward->SetParameter(
            "VALUE",
            _offer ? "<alpha=#33><s><color=#" + dark + "33>" + worth + "</color></s>"
                   : "<color=#" + dark + ">" + worth + "</color>");
    }
    // Stopped before the label is looked up, so a pulse from an earlier setup ends whether or not
    // this one has an offer.
    _pulse.Kill();
    if (Platform::UI::Label* offerText = _offerRewardText.Get())
    {
        offerText->GetGameObject().SetActive(_offer);
        if (_offer)
        {
            offerText->SetText(
                collect != nullptr ? Game::CurrencyView::FormatCurrency(*collect, _timeJumpPower, false)
                                   : Framework::BigNumbersHelper::FormatWithSuffix(_timeJumpPower));
            _pulse = Pulse(offerText->GetTransform());
        }
    }
    if (Platform::Transform* badge = _offerRewardValuePanel.Get())
    {
        badge->GetGameObject().SetActive(_offer);
    }
    // Set without an offer too, when the multiplier is 1; the badge panel has just been switched
    // off in that case.
    if (Platform::UI::LocalizedText* badgeText = _offerRewardValueTextLocalizeParams.Get())
    {
        badgeText->SetParameter("VALUE", Framework::BigNumbersHelper::FormatNumber(_offerMultiplier, "F0"));
    }
}

void PromoteTimeJumpScreen::OnOpen()
{
    // Closing stays locked only for the opening motion; unlike the boost popup, no further delay
    // is added.
    if (Platform::UI::Button* trigger = _hideTrigger.Get())
    {
        trigger->SetInteractable(false);
    }
    _allowClose.Kill();
    _allowClose = Platform::Engine::Current().GetTweens().CreateSequence(&GetGameObject());
    _allowClose.AppendInterval(OpenDuration()).AppendCallback([this]() {
        // The trigger is looked up again when the timer fires, and a popup that has closed in the
        // meantime is left locked.
        if (Platform::UI::Button* trigger = _hideTrigger.Get(); trigger != nullptr && IsVisible())
        {
            trigger->SetInteractable(true);
        }
    });
}

void PromoteTimeJumpScreen::Purchase()
{
    Game::TimeJump* jump = _timeJump.Get();
    Game::ShopModule* shop = _shopModule.Get();
    // The visibility check turns away a press that arrives after the popup has closed, so it can't
    // buy the jump again. A missing time jump, price or shop controller also ends here, before
    // anything is paid.
    if (!IsVisible() || jump == nullptr || jump->Price() == nullptr || shop == nullptr || shop->Controller() == nullptr)
    {
        return;
    }
    Economy::CurrencyPrice& price = *jump->Price();
    if (!price.CanPay())
    {
        if (const Economy::CurrencyController* currency = price.Currency())
        {
            // With a price of 100 and 60 in hand, the offer is made for the missing 40. This popup
            // stays open, so the player can try again afterwards.
            OfferOutOfCurrency(*currency, static_cast<double>(price.Ammount()) - currency->Value());
        }
        return;
    }
    // Read before the purchase, so the counter drops by the price that CanPay has just checked.
    const double amount = static_cast<double>(price.Ammount());
    // The purchase gets the same multiplier as the amount shown in Setup, and returns what the
    // jump earned. The calls that follow only bring the counters on screen into line: the price
    // leaves one, the earnings fly into the other.
    const double earned = shop->Controller()->PurchaseTimeJump(*jump, _offerMultiplier);
    if (Game::CurrencyView* pearls = Game::CurrencyView::Of(price.Currency()))
    {
        pearls->Substract(amount);
    }
    Economy::Generators::GeneratorsModule* generators = _generatorsModule.Get();
    if (Game::CurrencyView* coins =
            Game::CurrencyView::Of(generators != nullptr ? generators->Settings().CollectCurrency() : nullptr))
    {
        const Platform::UI::Button* button = _purchaseButton.Get();
        // The coins start from the purchase button, or from the popup's own object when no button
        // is linked.
        coins->CurrencyExplossion(
            earned, Store::UiWorldPosition(button != nullptr ? button->GetGameObject() : GetGameObject()));
    }
    Hide();
}

void PromoteTimeJumpScreen::OnDestroy()
{
    // The unlock callback captures this object and the pulse has no end of its own, so neither may
    // outlive it.
    _allowClose.Kill();
    _pulse.Kill();
    Game::Popup::OnDestroy();
}

// Only modules and component links are read here. The time jump, the offer flag and the multiplier
// come from Setup, so Purchase does nothing until that has run.
void PromoteTimeJumpScreen::Deserialize(const Platform::FieldReader& fields)
{
    Game::Popup::Deserialize(fields);
    ReadModule(fields, "_shopModule", _shopModule);
    ReadModule(fields, "_generatorsModule", _generatorsModule);
    _rewardImage.Read(fields, "_rewardImage");
    _rewardTextLocalizeParams.Read(fields, "_rewardTextLocalizeParams");
    _offerRewardText.Read(fields, "_offerRewardText");
    _offerRewardValuePanel.Read(fields, "_offerRewardValuePanel");
    _offerRewardValueTextLocalizeParams.Read(fields, "_offerRewardValueTextLocalizeParams");
    _purchaseButton.Read(fields, "_purchaseButton");
    _purchasePriceText.Read(fields, "_purchasePriceText");
    _hideTrigger.Read(fields, "_hideTrigger");
}

} // namespace Screens::Offers
