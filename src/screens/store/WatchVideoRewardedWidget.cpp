/*
 * Drives a sliding panel from a TimerActionRewardedController. Start or a host calls Init, which
 * binds the module and either shows the widget or switches its object off; Show slides it in and
 * calls CheckStatus, which subscribes to progress and claims and draws the count. A claim comes
 * back through the controller's OnTakeReward event, which leads to a new CheckStatus or, with
 * nothing left, to Hide. _isVisible guards Show and Hide against repeated calls and turns false as
 * soon as the slide out begins.
 */
#include "screens/store/WatchVideoRewardedWidget.h"

#include "economy/currencies/CurrencyController.h"
#include "economy/currencies/CurrencyModel.h"
#include "economy/currencies/CurrencyReward.h"
#include "engagement/rewardedactions/TimerActionRewardedController.h"
#include "engagement/rewardedactions/TimerActionRewardedModule.h"
#include "framework/formatting/BigNumbersHelper.h"
#include "framework/modules/ModulesManager.h"
#include "game/scene/hud/CurrencyView.h"
#include "platform/app/Engine.h"
#include "platform/io/FieldReader.h"
#include "platform/tween/TweenTargets.h"
#include "screens/store/UiPoint.h"
#include "screens/store/WatchVideoRewardedScreen.h"

#include <cmath>

namespace Screens::Store {

using Engagement::RewardedActions::TimerActionRewardedController;
using Engagement::RewardedActions::TimerActionRewardedModule;

TimerActionRewardedController* WatchVideoRewardedWidget::Controller() const
{
    return _module != nullptr ? _module->Controller() : nullptr;
}

void WatchVideoRewardedWidget::Start()
{
    // A host may have called Init with its own module already; the lookup by key is only for a
    // widget that nobody has bound.
    if (_module == nullptr)
    {
        Init(dynamic_cast<TimerActionRewardedModule*>(Framework::ModulesManager::Get(_moduleKey)));
    }
}

void WatchVideoRewardedWidget::Init(TimerActionRewardedModule* module)
{
    _module = module;
    TimerActionRewardedController* controller = Controller();
    if (controller == nullptr)
    {
        GetGameObject().SetActive(false);
        return;
    }
    // Subscribed before the check for rewards left, so a widget that starts with none and is
    // switched off can still appear when the timer refreshes.
    _timerRefresh = controller->OnTimerRefresh().Subscribe([this]() {
        if (!_isVisible)
        {
            Show();
            return;
        }
        CheckStatus();
    });
    if (controller->RewardsLeft() <= 0)
    {
        GetGameObject().SetActive(false);
        return;
    }
    if (Platform::UI::Slider* slider = _progressSlider.Get())
    {
        // ShowCount reads this maximum back to draw a full gauge.
        slider->SetMaxValue(static_cast<float>(std::trunc(controller->ActionCompleteValue())));
    }
    if (_showOnInit)
    {
        Show();
        return;
    }
    // Kept for a later Show: out of sight until then.
    GetGameObject().SetActive(false);
}

void WatchVideoRewardedWidget::Show()
{
    TimerActionRewardedController* controller = Controller();
    if (_isVisible || controller == nullptr)
    {
        return;
    }
    _isVisible = true;
    // The object may have been switched off by Init or by an earlier Hide, so it is activated
    // before the panel moves.
    GetGameObject().SetActive(true);
    if (Platform::RectTransform* panel = _widgetPanel.Get())
    {
        // Starts 600 units to the side and slides to 0 in 0.3 seconds, with the height unchanged.
        // OutBack overshoots slightly before settling.
        panel->SetAnchoredPosition({kHiddenX, panel->AnchoredPosition().y});
        // A slide left over from Hide would pull the panel back out and switch the object off when
        // it ended.
        _slide.Kill();
        _slide = Platform::Tween::DoAnchorPosX(*panel, 0.0f, kSlideDuration).SetEase(Platform::Tween::EEase::OutBack);
    }
    if (Platform::UI::LocalizedText* text = _rewardLocalizationParams.Get())
    {
        const auto* reward = dynamic_cast<const Economy::CurrencyReward*>(_module->Settings().Reward());
        const Economy::CurrencyController* currency = reward != nullptr ? reward->Currency() : nullptr;
        // Without a currency model the text keeps the parameter it had.
        if (currency != nullptr && currency->Model() != nullptr)
        {
            text->SetParameter(
                "CURRENCY_VALUE",
                currency->Model()->FormatCurrencyWithColor(reward->CurrencyValue(), std::string_view()));
        }
    }
    CheckStatus();
    if (_autoHide)
    {
        auto& scheduler = Platform::Engine::Current().GetScheduler();
        // Cancelled first so that at most one hide is pending; the new one fires 3 seconds after
        // this Show.
        scheduler.Cancel(_hideRoutine);
        _hideRoutine = scheduler.Delay(
            kAutoHideDelay, [this]() { Hide(); }, this);
    }
}

void WatchVideoRewardedWidget::ShowCount()
{
    TimerActionRewardedController* controller = Controller();
    if (controller == nullptr)
    {
        return;
    }
    // This one flag drives the gauge, the full panel and the claim button, so the three agree. The
    // text is apart from it and prints the controller's own numbers, such as "3/5" with the gauge
    // at 3 of 5.
    const bool complete = controller->CanTakeReward();
    if (Platform::UI::Slider* slider = _progressSlider.Get())
    {
        slider->SetValueWithoutNotify(complete ? slider->MaxValue() : static_cast<float>(controller->ActionProgress()));
    }
    if (Platform::UI::Label* text = _progressText.Get())
    {
        text->SetText(
            Framework::BigNumbersHelper::FormatNumber(controller->ActionProgress(), "F0") + "/"
            + Framework::BigNumbersHelper::FormatNumber(controller->ActionCompleteValue(), "F0"));
    }
    if (Platform::Transform* full = _fullProgressSliderPanel.Get())
    {
        full->GetGameObject().SetActive(complete);
    }
    if (Platform::UI::Button* take = _takeRewardButton.Get())
    {
        take->SetInteractable(complete);
    }
}

// Can be called repeatedly: each event has one handle, and a new subscription takes the place of
// the one stored there. It ends with ShowCount, so the display matches the controller from the
// start and not only after the next event.
void WatchVideoRewardedWidget::CheckStatus()
{
    TimerActionRewardedController* controller = Controller();
    if (controller == nullptr)
    {
        return;
    }
    _actionProgress = controller->OnActionProgress().Subscribe([this]() {
        // A short pulse of the panel with each video watched.
        if (Platform::RectTransform* panel = _widgetPanel.Get())
        {
            // Videos can follow each other faster than the pulse. Stopping the old one and
            // restoring full scale keeps the panel from starting, and later resting, at a
            // half-squeezed size.
            _progressTween.Kill();
            panel->SetLocalScale({1.0f, 1.0f, 1.0f});
            _progressTween = Platform::Engine::Current().GetTweens().CreateSequence(&GetGameObject());
            // Two yoyo loops go to the squeezed shape and back, 0.3 seconds each way, so the panel
            // ends at its normal scale.
            _progressTween.Append(Platform::Tween::DoScale(*panel, {0.8f, 1.2f, 1.0f}, 0.3)
                                      .SetEase(Platform::Tween::EEase::InBack)
                                      .SetLoops(2, Platform::Tween::ELoopType::Yoyo));
        }
        ShowCount();
    });
    // A reward already due is drawn by the ShowCount below, so there is no need to wait for the
    // event.
    if (controller->CanTakeReward())
    {
        _canTakeReward.Reset();
    }
    else
    {
        _canTakeReward = controller->OnCanTakeReward().Subscribe([this]() { ShowCount(); });
    }
    // Runs for a claim made anywhere on this controller, for example in the popup, so the widget
    // follows claims it did not make itself.
    _takeReward = controller->OnTakeReward().Subscribe([this](Framework::IRewardController&) {
        TimerActionRewardedController* current = Controller();
        if (current != nullptr && current->RewardsLeft() <= 0)
        {
            Hide();
            return;
        }
        CheckStatus();
    });
    ShowCount();
}

// Pays out and starts the coins but does not redraw; that is left to the OnTakeReward subscription
// made in CheckStatus.
void WatchVideoRewardedWidget::TakeReward()
{
    TimerActionRewardedController* controller = Controller();
    Platform::UI::Button* take = _takeRewardButton.Get();
    if (take != nullptr)
    {
        take->SetInteractable(false);
    }
    if (controller == nullptr || !controller->CanTakeReward())
    {
        return;
    }
    // Owned here until the method returns, so listeners of the event raised below get a reference
    // that is valid only during the call.
    std::unique_ptr<Framework::IRewardController> taken = controller->TakeReward(false, 1.0f);
    auto* currency = dynamic_cast<Economy::CurrencyRewardController*>(taken.get());
    if (currency == nullptr)
    {
        return;
    }
    if (Game::CurrencyView* counter = Game::CurrencyView::Of(currency->Currency()))
    {
        counter->CurrencyExplossion(
            currency->Reward().CurrencyValue(),
            UiWorldPosition(take != nullptr ? take->GetGameObject() : GetGameObject()));
    }
    // Uses the popup's static event, so one subscription there hears claims from both places.
    WatchVideoRewardedScreen::RaiseWatchVideoRewarded(*currency);
}

void WatchVideoRewardedWidget::Hide()
{
    if (!_isVisible)
    {
        return;
    }
    _isVisible = false;
    // An automatic hide still pending from this Show would otherwise close the widget early after
    // a later one.
    Platform::Engine::Current().GetScheduler().Cancel(_hideRoutine);
    if (Platform::UI::Button* take = _takeRewardButton.Get())
    {
        // The panel stays on screen while it slides out, so the claim button is disabled at once.
        take->SetInteractable(false);
    }
    Unsubscribe();
    Platform::RectTransform* panel = _widgetPanel.Get();
    // With no panel to slide, the object is switched off immediately.
    if (panel == nullptr)
    {
        GetGameObject().SetActive(false);
        return;
    }
    _slide.Kill();
    _slide = Platform::Tween::DoAnchorPosX(*panel, kHiddenX, kSlideDuration).SetEase(Platform::Tween::EEase::InBack);
    // Switched off only when the slide ends, since an inactive object would vanish before moving
    // out.
    _slide.OnComplete([this]() { GetGameObject().SetActive(false); });
}

// Used by both Hide and OnDestroy. The callbacks capture this, so none may remain once the widget
// is destroyed.
void WatchVideoRewardedWidget::Unsubscribe()
{
    _timerRefresh.Reset();
    _actionProgress.Reset();
    _canTakeReward.Reset();
    _takeReward.Reset();
}

void WatchVideoRewardedWidget::OnDestroy()
{
    Unsubscribe();
    if (Platform::Engine::HasCurrent())
    {
        Platform::Engine::Current().GetScheduler().Cancel(_hideRoutine);
    }
}

// Has to come before Start, which looks the module up by the key read here.
void WatchVideoRewardedWidget::Deserialize(const Platform::FieldReader& fields)
{
    Component::Deserialize(fields);
    _widgetPanel.Read(fields, "_widgetPanel");
    _progressSlider.Read(fields, "_progressSlider");
    _progressText.Read(fields, "_progressText");
    _fullProgressSliderPanel.Read(fields, "_fullProgressSliderPanel");
    _takeRewardButton.Read(fields, "_takeRewardButton");
    _rewardLocalizationParams.Read(fields, "_rewardLocalizationParams");
    fields.Read("_showOnInit", _showOnInit);
    fields.Read("_autoHide", _autoHide);
    fields.Read("_watchVideoRewardedModule", _moduleKey);
}

} // namespace Screens::Store
