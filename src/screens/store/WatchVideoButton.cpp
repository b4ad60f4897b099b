/*
 * Runs one rewarded-video offer at a time. Setup leaves the button disabled, OfferRewardedAd
 * stores the key and callback and enables it, and a press passes from WatchVideo to
 * ShowRewardedAd, at once or after _showAdDelay. The outcome returns through RewardedAdCallback,
 * which settles the button and shared events before it calls the stored callback. The enabled flag
 * of the StyledButton is the state that decides whether a press counts.
 */
#include "screens/store/WatchVideoButton.h"

#include "game/missions/GameMissionConditions.h"
#include "game/state/GameStateManager.h"
#include "platform/app/Engine.h"
#include "platform/io/FieldReader.h"
#include "platform/scene/Scenes.h"
#include "platform/ui/UiFields.h"
#include "services/audio/GameAudioController.h"

namespace Screens::Store {

namespace {
/// The HUD's toast, for buttons whose template names none.
Game::Warning* SceneWarning()
{
    for (Platform::LoadedScene* scene : Platform::Engine::Current().AllScenes())
    {
        for (const auto& object : scene->Objects())
        {
            // A dead object counts as having no toast, so the search moves on to the next one.
            if (auto* warning = object->IsAlive() ? object->GetComponent<Game::Warning>() : nullptr)
            {
                return warning;
            }
        }
    }
    return nullptr;
}
} // namespace

void WatchVideoButton::Setup(Game::IAdView* adView)
{
    _adView = adView;
    // Dropped first so that a repeated Setup starts without the previous subscription.
    _noAdsChange.Reset();
    if (Game::GameStateManager::NoAds())
    {
        ShowNoAdsBadge(true);
    }
    else
    {
        ShowNoAdsBadge(false);
        // Ownership can change while the button is on screen; once it does, the badge stays on and
        // there is nothing left to listen for.
        _noAdsChange = Game::GameStateManager::OnNoAdsChange().Subscribe([this]() {
            if (Game::GameStateManager::NoAds())
            {
                ShowNoAdsBadge(true);
                _noAdsChange.Reset();
            }
        });
    }
    SetEnabled(false);
}

void WatchVideoButton::OfferRewardedAd(const std::string& adKey, std::function<void(bool rewarded)> rewardedAdCallback)
{
    _adKey = adKey;
    _rewardedAdCallback = std::move(rewardedAdCallback);
    SetEnabled(true);
}

void WatchVideoButton::WatchVideo()
{
    if (!Enabled())
    {
        return;
    }
    // Disabled before the delay and the advert, so a second press fails the check above.
    SetEnabled(false);
    if (auto* audio = Services::Audio::GameAudioController::Instance())
    {
        audio->PlayGenericButtonSound();
    }
    _onPress.Raise();
    if (_showAdDelay > 0.0f)
    {
        // Runs on real time rather than game time. The handle is kept so that OnDestroy can cancel
        // a show still waiting.
        _delayedShow = Platform::Engine::Current().GetScheduler().Delay(
            _showAdDelay, [this]() { ShowRewardedAd(); }, this, Platform::ETimeKind::Real);
        return;
    }
    ShowRewardedAd();
}

void WatchVideoButton::ShowRewardedAd()
{
    // Checked here and not at the press, so no-ads gained during the delay still skips the advert.
    if (Game::GameStateManager::NoAds())
    {
        RewardedAdCallback(true);
        return;
    }
    Game::IAdView* adView = _adView != nullptr ? _adView : Game::IAdView::Current();
    if (adView == nullptr)
    {
        RewardedAdCallback(false);
        return;
    }
    // The advert may end after this button is gone, so the callback goes through the reference and
    // does nothing when it yields null.
    Platform::Ref<WatchVideoButton> self(this);
    adView->ShowRewardedAd(_adKey, [self](bool rewarded) {
        if (WatchVideoButton* button = self.Get())
        {
            button->RewardedAdCallback(rewarded);
        }
    });
}

void WatchVideoButton::RewardedAdCallback(bool reward)
{
    if (reward)
    {
        s_onReward.Raise();
        Game::GameMissionEvents::RaiseWatchVideoReward();
    }
    else
    {
        // The key and callback are kept, so after a failed advert another press retries the same
        // offer. A rewarded one stays disabled until it is armed again.
        SetEnabled(true);
    }
    if (_rewardedAdCallback)
    {
        _rewardedAdCallback(reward);
    }
}

void WatchVideoButton::VideoNotAvailable()
{
    if (auto* audio = Services::Audio::GameAudioController::Instance())
    {
        audio->PlayWarningSound();
    }
    Game::Warning* warning = _videoNotAvailableWarning.Get();
    if (warning == nullptr)
    {
        warning = SceneWarning();
    }
    if (warning != nullptr)
    {
        warning->Show(Platform::Engine::Current().GetLocalisation().Translate("WatchVideo_NotAvailable"));
    }
}

// A missing StyledButton reads as disabled, which makes WatchVideo do nothing.
bool WatchVideoButton::Enabled() const
{
    const Toolkit::StyledButton* button = _watchVideoButton.Get();
    return button != nullptr && button->ButtonEnabled();
}

void WatchVideoButton::SetEnabled(bool enabled)
{
    if (Toolkit::StyledButton* button = _watchVideoButton.Get())
    {
        button->SetButtonEnabled(enabled);
    }
}

void WatchVideoButton::ShowNoAdsBadge(bool show)
{
    if (Platform::Transform* icon = _noAdsIcon.Get())
    {
        icon->GetGameObject().SetActive(show);
    }
}

void WatchVideoButton::OnDestroy()
{
    _noAdsChange.Reset();
    // The component can be destroyed when no engine is current, and then there is no scheduler to
    // ask.
    if (Platform::Engine::HasCurrent())
    {
        Platform::Engine::Current().GetScheduler().Cancel(_delayedShow);
    }
}

void WatchVideoButton::Deserialize(const Platform::FieldReader& fields)
{
    Component::Deserialize(fields);
    _watchVideoButton.Read(fields, "_watchVideoButton");
    _videoNotAvailableWarning.Read(fields, "_videoNotAvailableWarning");
    _noAdsIcon.Read(fields, "_noAdsIcon");
    Platform::UI::ReadClamped(fields, "_showAdDelay", _showAdDelay, 0.0f, 10.0f);
}

} // namespace Screens::Store
