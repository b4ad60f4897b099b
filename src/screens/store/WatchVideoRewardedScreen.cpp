/*
 * Keeps the popup in step with a TimerActionRewardedController looked up by module key. The first
 * OnOpen places the gauge marks and subscribes to the controller; its events and each opening then
 * lead to Refresh, which redraws the texts, gauge and buttons from the controller's present
 * values. TakeReward claims from the same controller, starts the coin flight, redraws and then
 * tells outside listeners. The controller is fetched anew on each use, so a missing module is
 * handled at every step.
 */
#include "screens/store/WatchVideoRewardedScreen.h"

#include "economy/currencies/CurrencyController.h"
#include "economy/currencies/CurrencyModel.h"
#include "economy/currencies/CurrencyReward.h"
#include "engagement/rewardedactions/TimerActionRewardedController.h"
#include "engagement/rewardedactions/TimerActionRewardedModule.h"
#include "framework/formatting/BigNumbersHelper.h"
#include "framework/log/Log.h"
#include "framework/modules/ModulesManager.h"
#include "game/scene/hud/CurrencyView.h"
#include "platform/app/Engine.h"
#include "platform/io/FieldReader.h"
#include "platform/scene/Scenes.h"
#include "screens/store/UiPoint.h"
#include "screens/store/WatchVideoButton.h"

#include <cmath>

namespace Screens::Store {

using Engagement::RewardedActions::TimerActionRewardedController;
using Engagement::RewardedActions::TimerActionRewardedModule;

// Gives null when the key finds no module or one of another type; Controller and Reward pass that
// null on to their callers.
TimerActionRewardedModule* WatchVideoRewardedScreen::Module() const
{
    return dynamic_cast<TimerActionRewardedModule*>(Framework::ModulesManager::Get(_moduleKey));
}

TimerActionRewardedController* WatchVideoRewardedScreen::Controller() const
{
    TimerActionRewardedModule* module = Module();
    return module != nullptr ? module->Controller() : nullptr;
}

// Only a currency reward can be shown here. For any other kind the cast gives null and Refresh
// leaves the popup as it is.
const Economy::CurrencyReward* WatchVideoRewardedScreen::Reward() const
{
    TimerActionRewardedModule* module = Module();
    return module != nullptr ? dynamic_cast<const Economy::CurrencyReward*>(module->Settings().Reward()) : nullptr;
}

void WatchVideoRewardedScreen::OnOpen()
{
    // Setup runs for the first opening only, since a second run would add another set of marks to
    // the gauge. The flag is set beforehand, so a Setup that finds no controller is not tried
    // again either.
    if (!_setUp)
    {
        _setUp = true;
        Setup();
    }
    Refresh();
}

void WatchVideoRewardedScreen::Setup()
{
    TimerActionRewardedController* controller = Controller();
    if (controller == nullptr)
    {
        Framework::Log::Error("WatchVideoRewardedScreen", "No allowance \"{0}\" to show", _moduleKey);
        return;
    }
    const int needed = static_cast<int>(std::trunc(controller->ActionCompleteValue()));
    auto& engine = Platform::Engine::Current();
    // The marks are optional: with no template key, or a layout that fails to load, the loop below
    // is skipped and the gauge works without them.
    const auto* mark = _sliderSeparatorTemplate.empty()
        ? nullptr
        : engine.GetResources().Load<Platform::SceneLayout>(_sliderSeparatorTemplate);
    Platform::UI::Slider* slider = _videosWatchedSlider.Get();
    if (mark != nullptr && slider != nullptr && GetGameObject().Scene() != nullptr)
    {
        // Marks stand between videos, not at the ends. With 5 videos needed, i runs from 1 to 4
        // and the marks fall at 0.2, 0.4, 0.6 and 0.8 of the width; with 1 needed there are none.
        for (int i = 1; i < needed; ++i)
        {
            for (Platform::GameObject* object :
                 engine.GetScenes().Instantiate(*mark, *GetGameObject().Scene(), &slider->GetTransform()))
            {
                if (auto* rect = dynamic_cast<Platform::RectTransform*>(&object->GetTransform()))
                {
                    const float x = static_cast<float>(i) / static_cast<float>(needed);
                    // Both horizontal anchors get the same fraction, so a mark keeps its relative
                    // place when the gauge is resized. The vertical anchors stay as the template
                    // has them.
                    rect->SetAnchors({x, rect->AnchorMin().y}, {x, rect->AnchorMax().y});
                }
            }
        }
    }
    // Each watched video shows on the gauge while the popup is open.
    _progress = controller->OnActionProgress().Subscribe([this]() { Refresh(); });
    _canTake = controller->OnCanTakeReward().Subscribe([this]() { Refresh(); });
    // A timer refresh opens a new round, so the remembered "all taken" state is cleared before
    // redrawing.
    _refresh = controller->OnTimerRefresh().Subscribe([this]() {
        _full = false;
        Refresh();
    });
    if (WatchVideoButton* watch = _watchVideoButton.Get())
    {
        // With no coordinator given, the button asks IAdView::Current() when the advert is about
        // to show.
        watch->Setup(nullptr);
    }
}

void WatchVideoRewardedScreen::Refresh()
{
    if (const Economy::CurrencyReward* reward = Reward())
    {
        SetVideosWatchValues(*reward);
    }
}

void WatchVideoRewardedScreen::SetVideosWatchValues(const Economy::CurrencyReward& reward)
{
    TimerActionRewardedController* controller = Controller();
    if (controller == nullptr)
    {
        return;
    }
    const double needed = controller->ActionCompleteValue();
    if (Platform::UI::LocalizedText* info = _infoTextLocalize.Get())
    {
        if (_full || controller->RewardsLeft() <= 0)
        {
            info->SetTerm(kInfoFullTerm);
        }
        info->SetParameter("VIDEOS", std::to_string(static_cast<int>(std::trunc(needed))));
    }
    if (Platform::UI::Label* text = _rewardText.Get())
    {
        const Economy::CurrencyController* currency = reward.Currency();
        const Economy::CurrencyModel* model = currency != nullptr ? currency->Model() : nullptr;
        // The currency's model does the formatting when there is one; otherwise the plain number
        // is shown without decimals.
        text->SetText(
            "+"
            + (model != nullptr ? model->FormatCurrencyWithColor(reward.CurrencyValue(), std::string_view())
                                : Framework::BigNumbersHelper::FormatNumber(reward.CurrencyValue(), "F0")));
    }
    const bool canTake = controller->CanTakeReward();
    if (Platform::UI::Slider* slider = _videosWatchedSlider.Get())
    {
        slider->SetMaxValue(static_cast<float>(needed));
        // A due reward always draws a full gauge, whatever ActionProgress reports at that moment.
        // With 5 needed and 3 watched the value is 3; once the reward can be taken it is 5. The
        // value is set without notifying, so redrawing does not act as a change by the player.
        slider->SetValueWithoutNotify(static_cast<float>(canTake ? needed : controller->ActionProgress()));
    }
    if (Platform::Transform* full = _fullSliderImage.Get())
    {
        full->GetGameObject().SetActive(canTake);
    }
    if (Platform::UI::Button* take = _takeRewardButton.Get())
    {
        take->SetInteractable(canTake);
    }
    if (WatchVideoButton* watch = _watchVideoButton.Get())
    {
        // Another video is of use only while no reward waits to be taken and the allowance still
        // has some left. With a reward due, the player has to take it before the next offer.
        const bool worthWatching = !canTake && controller->RewardsLeft() > 0;
        if (!worthWatching)
        {
            watch->SetEnabled(false);
        }
        else if (!watch->Enabled())
        {
            // A fresh offer for the next video once the last one has ended.
            watch->OfferRewardedAd(_adKey, [](bool /*rewarded*/) {});
        }
    }
}

void WatchVideoRewardedScreen::TakeReward()
{
    TimerActionRewardedController* controller = Controller();
    Platform::UI::Button* take = _takeRewardButton.Get();
    if (take != nullptr)
    {
        // Switched off before the claim so a second tap finds it unusable; the Refresh further
        // down sets it again from CanTakeReward.
        take->SetInteractable(false);
    }
    // The button is only usable while a reward is due; a tap that races it pays nothing.
    if (controller == nullptr || !controller->CanTakeReward())
    {
        return;
    }
    // This method owns the returned controller until it ends. The cast pointer and the reference
    // given to listeners below are valid only for that long.
    std::unique_ptr<Framework::IRewardController> taken = controller->TakeReward(false, 1.0f);
    auto* currencyReward = dynamic_cast<Economy::CurrencyRewardController*>(taken.get());
    if (currencyReward != nullptr)
    {
        if (Game::CurrencyView* counter = Game::CurrencyView::Of(currencyReward->Currency()))
        {
            // The coins start at the take button, or at the popup itself when no button is bound.
            const Platform::GameObject& from = take != nullptr ? take->GetGameObject() : GetGameObject();
            counter->CurrencyExplossion(currencyReward->Reward().CurrencyValue(), UiWorldPosition(from));
        }
    }
    _full = controller->RewardsLeft() <= 0;
    Refresh();
    // Raised after Refresh, so listeners run when the popup already shows the state after the
    // claim. A reward that is not a currency raises nothing.
    if (currencyReward != nullptr)
    {
        s_onWatchVideoRewarded.Raise(*currencyReward);
    }
}

void WatchVideoRewardedScreen::OnDestroy()
{
    // The three callbacks capture this, so they must be gone before the popup is.
    _progress.Reset();
    _canTake.Reset();
    _refresh.Reset();
    Popup::OnDestroy();
}

void WatchVideoRewardedScreen::Deserialize(const Platform::FieldReader& fields)
{
    Popup::Deserialize(fields);
    fields.Read("_watchVideoRewardedModule", _moduleKey);
    fields.Read("_adKey", _adKey);
    fields.Read("_sliderSeparatorTemplate", _sliderSeparatorTemplate);
    _videosWatchedSlider.Read(fields, "_videosWatchedSlider");
    _fullSliderImage.Read(fields, "_fullSliderImage");
    _infoTextLocalize.Read(fields, "_infoTextLocalize");
    _rewardText.Read(fields, "_rewardText");
    _takeRewardButton.Read(fields, "_takeRewardButton");
    _watchVideoButton.Read(fields, "_watchVideoButton");
}

} // namespace Screens::Store
