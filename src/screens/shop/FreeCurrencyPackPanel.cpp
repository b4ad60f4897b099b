/*
 * Runs the shop's free currency pack, switching its button between a free state and a countdown to
 * the next refill. Setup picks the first state; TakeReward grants the pack and starts the
 * countdown, and the controller's refresh event brings the free state back. The repeating call
 * only redraws the waiting state and never ends it by itself. The controller is reached through
 * the shop screen on each use, so Setup has to run first.
 */
#include "screens/shop/FreeCurrencyPackPanel.h"

#include "economy/currencies/CurrencyController.h"
#include "economy/currencies/CurrencyReward.h"
#include "engagement/rewardedactions/TimerActionRewardedController.h"
#include "engagement/rewardedactions/TimerActionRewardedModule.h"
#include "engagement/rewardedactions/TimerActionRewardedSettings.h"
#include "framework/formatting/BigNumbersHelper.h"
#include "framework/timers/Timer.h"
#include "game/scene/hud/CurrencyView.h"
#include "platform/app/Engine.h"
#include "platform/io/FieldReader.h"
#include "platform/localisation/Localisation.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "screens/shop/ShopScreen.h"
#include "services/audio/GameAudioController.h"
#include "toolkit/effects/Twinkle.h"

#include <algorithm>

namespace Screens::Shop {

namespace {
// Null when there is no module or when its reward is not a currency; callers then leave out the
// amount and the counter effect.
const Economy::CurrencyReward* PackReward(const Engagement::RewardedActions::TimerActionRewardedModule* module)
{
    return module != nullptr ? dynamic_cast<const Economy::CurrencyReward*>(module->Settings().Reward()) : nullptr;
}
} // namespace

// Null before Setup, after the screen is gone, or when the screen has no free pack module.
Engagement::RewardedActions::TimerActionRewardedController* FreeCurrencyPackPanel::Controller() const
{
    const ShopScreen* screen = _screen.Get();
    auto* module = screen != nullptr ? screen->FreePackModule() : nullptr;
    return module != nullptr ? module->Controller() : nullptr;
}

void FreeCurrencyPackPanel::Setup(ShopScreen& screen)
{
    _screen = &screen;
    const Economy::CurrencyReward* reward = PackReward(screen.FreePackModule());
    if (Platform::UI::Label* info = _infoText.Get();
        info != nullptr && reward != nullptr && reward->Currency() != nullptr)
    {
        info->SetText(Game::CurrencyView::FormatCurrencyWithTint(*reward->Currency(), reward->CurrencyValue(), false));
    }
    Engagement::RewardedActions::TimerActionRewardedController* controller = Controller();
    // Without a controller the pack can be neither taken nor timed, so the whole panel is hidden
    // and nothing is subscribed.
    if (controller == nullptr)
    {
        GetGameObject().SetActive(false);
        return;
    }
    // The event alone is not trusted to mean the pack is ready: availability is asked again from
    // the live controller. Assigning also replaces the subscription of an earlier Setup.
    _refresh = controller->OnTimerRefresh().Subscribe([this]() {
        const auto* live = Controller();
        if (live != nullptr && live->CanTakeReward())
        {
            ShowFree();
        }
    });
    if (controller->CanTakeReward())
    {
        ShowFree();
    }
    else
    {
        StartWaiting(kWaitingFontSize);
    }
}

void FreeCurrencyPackPanel::ShowFree()
{
    // The countdown must stop first, since its next tick would disable the button and overwrite
    // the free label.
    Platform::Engine::Current().GetScheduler().Cancel(_timerRoutine);
    if (Platform::UI::Button* button = _takeRewardButton.Get())
    {
        button->SetInteractable(true);
    }
    if (Platform::Transform* badge = _notifyIcon.Get())
    {
        badge->GetGameObject().SetActive(true);
    }
    if (Toolkit::ShineEffect* shine = _shine.Get())
    {
        shine->SetEnabled(true);
    }
    if (Platform::UI::Label* text = _takeRewardButtonText.Get())
    {
        text->SetFontSize(kFreeFontSize);
        text->SetText(Platform::Engine::Current().GetLocalisation().Translate("Store_Free"));
    }
}

void FreeCurrencyPackPanel::StartWaiting(float fontSize)
{
    if (Platform::UI::Label* text = _takeRewardButtonText.Get())
    {
        text->SetFontSize(fontSize);
    }
    // Draws the waiting state at once instead of leaving the free look up until a tick.
    CheckTimeLeft();
    auto& scheduler = Platform::Engine::Current().GetScheduler();
    // Keeps a single repeat alive when waiting starts again while an earlier countdown is still
    // running.
    scheduler.Cancel(_timerRoutine);
    _timerRoutine = scheduler.Every(
        0.1, [this]() { CheckTimeLeft(); }, this);
}

// Applies the whole waiting look on each tick, not just the text. At zero it stays in this state
// until the refresh event calls ShowFree.
void FreeCurrencyPackPanel::CheckTimeLeft()
{
    if (Platform::UI::Button* button = _takeRewardButton.Get())
    {
        button->SetInteractable(false);
    }
    if (Platform::Transform* badge = _notifyIcon.Get())
    {
        badge->GetGameObject().SetActive(false);
    }
    if (Toolkit::ShineEffect* shine = _shine.Get(); shine != nullptr && shine->Enabled())
    {
        shine->SetEnabled(false);
    }
    const Engagement::RewardedActions::TimerActionRewardedController* controller = Controller();
    Platform::UI::Label* text = _takeRewardButtonText.Get();
    if (controller == nullptr || text == nullptr)
    {
        return;
    }
    const Framework::Timer* timer = controller->RefreshTimer();
    // A missing timer counts as 0, and a reading just past the end, such as -0.05, is also shown
    // as 0 instead of a negative time.
    const double left = timer != nullptr ? std::max(0.0, timer->TimeLeft()) : 0.0;
    std::string label = Platform::Engine::Current().GetLocalisation().Translate("Store_TimeLeft");
    const std::string time = Framework::BigNumbersHelper::FormatAsTime(left, true);
    // Only the first "{0}" is replaced, 3 being its length in characters. A translation without it
    // is shown as it stands.
    if (const size_t at = label.find("{0}"); at != std::string::npos)
    {
        label.replace(at, 3, time);
    }
    text->SetText(label);
}

void FreeCurrencyPackPanel::TakeReward()
{
    ShopScreen* screen = _screen.Get();
    Engagement::RewardedActions::TimerActionRewardedController* controller = Controller();
    // Checked again on the press itself: the shop must allow buying and the pack must still be
    // available, otherwise nothing is granted and no sound plays.
    if (screen == nullptr || !screen->CanBuy() || controller == nullptr || !controller->CanTakeReward())
    {
        return;
    }
    if (auto* audio = Services::Audio::GameAudioController::Instance())
    {
        audio->PlayGenericButtonSound();
    }
    if (Platform::UI::Button* button = _takeRewardButton.Get())
    {
        button->SetInteractable(false);
    }
    (void)controller->TakeReward(false, 1.0f);
    // Read after the grant and used only for the effect that starts at this panel's position;
    // without a matching counter the pack is still granted.
    const Economy::CurrencyReward* reward = PackReward(screen->FreePackModule());
    if (Game::CurrencyView* counter = Game::CurrencyView::Of(reward != nullptr ? reward->Currency() : nullptr))
    {
        counter->CurrencyExplossion(reward->CurrencyValue(), GetGameObject().GetTransform().Position());
    }
    ShopScreen::CurrencyPackPurchase(nullptr);
    // Comes after the grant, so the countdown reads the timer as the controller has left it.
    StartWaiting(kFreeFontSize);
}

void FreeCurrencyPackPanel::OnDestroy()
{
    // The subscription and the repeating call both capture this panel, so neither may outlive it.
    _refresh.Reset();
    if (Platform::Engine::HasCurrent())
    {
        Platform::Engine::Current().GetScheduler().Cancel(_timerRoutine);
    }
}

void FreeCurrencyPackPanel::Deserialize(const Platform::FieldReader& fields)
{
    Component::Deserialize(fields);
    _takeRewardButton.Read(fields, "_takeRewardButton");
    _takeRewardButtonText.Read(fields, "_takeRewardButtonText");
    _infoText.Read(fields, "_infoText");
    _notifyIcon.Read(fields, "_notifyIcon");
    _shine.Read(fields, "_shine");
}

} // namespace Screens::Shop
