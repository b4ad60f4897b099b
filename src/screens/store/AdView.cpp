/*
 * Coordinates rewarded and interstitial adverts between callers, the provider, the request overlay
 * and the frozen game. A rewarded request moves from Requesting to Showing to Closing, or to
 * Failing, and returns to None just before its caller is answered. Provider events drive these
 * steps, with a real-time timer covering a provider that stays silent. The marker in the
 * preferences is written before an advert is requested and cleared when the game resumes, so a
 * marker found by the lost-advert check means the process ended in between.
 */
#include "screens/store/AdView.h"

#include "framework/assets/AssetsHelper.h"
#include "framework/log/Log.h"
#include "framework/modules/ModulesManager.h"
#include "game/state/FtueStateController.h"
#include "game/state/GameStateManager.h"
#include "platform/app/Engine.h"
#include "platform/io/FieldReader.h"
#include "platform/io/Preferences.h"
#include "platform/services/PlatformServices.h"
#include "platform/tween/TweenEngine.h"
#include "platform/ui/UiFields.h"
#include "screens/store/RequestAdScreen.h"
#include "services/adverts/AdsModule.h"
#include "services/audio/GameAudioController.h"

namespace Screens::Store {

namespace {
constexpr std::string_view kLogClass = "AdView";
constexpr const char* kConnectionFail = "AdRequest_ConnectionFail";
constexpr const char* kTimeoutRewarded = "AdRequest_TimeoutRewarded";
constexpr const char* kTimeout = "AdRequest_Timeout";

// Fallback that lets Provider return a reference even when there is no adverts module.
Services::Adverts::NullAdsProvider s_noAdverts;

// Reads a platform switch; no connection is attempted here.
bool IsNetworkReachable()
{
    return Platform::PlatformServices::Current().Switches().network;
}

void Mute(bool mute)
{
    if (auto* audio = Services::Audio::GameAudioController::Instance())
    {
        audio->SetMute(mute);
    }
}
} // namespace

AdView::AdView() = default;

AdView::~AdView() = default;

double AdView::Now()
{
    return Platform::Engine::Current().GetTime().RealtimeSinceStartup();
}

// Looks the provider up anew on every call: first the one set by SetProvider, then the module
// under _adsModule, then the null provider. A missing module and a module of another type both
// fail the cast and end at the null provider.
Services::Adverts::IAdsProvider& AdView::Provider() const
{
    if (_provider != nullptr)
    {
        return *_provider;
    }
    if (auto* module = dynamic_cast<Services::Adverts::AdsModule*>(Framework::ModulesManager::Get(_adsModule)))
    {
        return module->Controller();
    }
    return s_noAdverts;
}

// Not clamped. A request made at 50 s with a 20 s time-out gives 12 at 58 s and a negative number
// after 70 s.
double AdView::TimeLeft() const
{
    return _timeoutEndTime - Now();
}

void AdView::Awake()
{
    IAdView::Awake();
    using Services::Adverts::IAdsProvider;
    // These events are static, so the handlers stay connected whichever provider is in use. They
    // capture this, which is why OnDestroy has to reset the subscriptions.
    _impression = IAdsProvider::OnImpression().Subscribe(
        [this](const Services::Adverts::ImpressionData& data) { DoImpression(data); });
    _interstitialClose = IAdsProvider::OnInterstitialAdClose().Subscribe([this]() { InterstitialShown(); });
    _interstitialFail = IAdsProvider::OnInterstitialAdFail().Subscribe([this]() { InterstitialFailed(); });
    _rewardedShow = IAdsProvider::OnRewardedAdShow().Subscribe([this]() { RewardedAdShown(); });
    _rewardedClose =
        IAdsProvider::OnRewardedAdClose().Subscribe([this](bool rewarded) { RewardedAdCompleted(rewarded); });
}

void AdView::OnDestroy()
{
    _impression.Reset();
    _interstitialClose.Reset();
    _interstitialFail.Reset();
    _rewardedShow.Reset();
    _rewardedClose.Reset();
    _overlayShow.Reset();
    _overlayHide.Reset();
    _overlayEnd.Reset();
    if (Platform::Engine::HasCurrent())
    {
        Platform::Engine::Current().GetScheduler().Cancel(_requestTimeout);
    }
    // Leaving the scene in the middle of an advert must not leave the next one frozen.
    _freeze.Thaw();
    IAdView::OnDestroy();
}

// ---- Preferences ---------------------------------------------------------------------------

AdView::BannerType AdView::GetWatching()
{
    const int stored = Platform::Engine::Current().GetPreferences().GetInt(kBannerKey, 0);
    switch (stored)
    {
        case static_cast<int>(BannerType::INTERSTITIAL):
            return BannerType::INTERSTITIAL;
        case static_cast<int>(BannerType::REWARDED):
            return BannerType::REWARDED;
        // A stored number outside the enum, say 7, counts as no advert instead of being cast to an
        // invalid value.
        default:
            return BannerType::NONE;
    }
}

std::string AdView::GetWatchingKey()
{
    return Platform::Engine::Current().GetPreferences().GetString(kBannerPlacementKey);
}

// Without a key the stored placement stays as it is. Clearing the marker therefore keeps the last
// placement readable through GetWatchingKey, which DoImpression relies on.
void AdView::SetWatching(BannerType type, const std::optional<std::string>& key)
{
    auto& preferences = Platform::Engine::Current().GetPreferences();
    preferences.SetInt(kBannerKey, static_cast<int>(type));
    if (key.has_value())
    {
        preferences.SetString(kBannerPlacementKey, *key);
    }
}

// Subscribers to the static completion events need to be in place before this runs, as the marker
// is cleared and the check is not repeated.
void AdView::CheckLostAd()
{
    if (s_checkedLostAd)
    {
        return;
    }
    s_checkedLostAd = true;
    const BannerType kind = GetWatching();
    const std::string key = GetWatchingKey();
    // Kind and key are read before this clears the marker, and the marker is cleared before the
    // events are raised, so a subscriber that starts a new advert does not get its own marker
    // wiped.
    SetWatching(BannerType::NONE, std::nullopt);
    if (kind == BannerType::REWARDED)
    {
        Framework::Log::Notice(kLogClass, "A rewarded advert was lost with the last process: {0}", key);
        s_onRewardedAdComplete.Raise(key, false);
    }
    else if (kind == BannerType::INTERSTITIAL)
    {
        Framework::Log::Notice(kLogClass, "An interstitial was lost with the last process: {0}", key);
        s_onInterstitialAdComplete.Raise(key, false);
    }
}

void AdView::ResetValues()
{
    // Far enough in the past for the first interstitial to pass the spacing test: at 5 s the
    // difference is 100004, well over 120.
    s_lastAdTime = -99999.0;
    s_checkedLostAd = false;
}

void AdView::ResetProcessState()
{
    ResetValues();
    s_onRewardedAdComplete.Clear();
    s_onRewardedAdFail.Clear();
    s_onInterstitialAdComplete.Clear();
    s_onInterstitialAdFailed.Clear();
    s_onImpression.Clear();
}

// ---- Freeze --------------------------------------------------------------------------------

void AdView::PauseGame()
{
    _freeze.Freeze();
}

// The marker is cleared even when the game was not frozen.
void AdView::ResumeGame()
{
    SetWatching(BannerType::NONE, std::nullopt);
    _freeze.Thaw();
}

bool AdView::IsGamePaused() const
{
    return _freeze.IsFrozen();
}

void AdView::FreeMemory()
{
    const size_t freed = Framework::AssetsHelper::UnloadUnusedAssets();
    if (freed > 0)
    {
        Framework::Log::Notice(kLogClass, "Freed {0} unused assets before the advert", std::to_string(freed));
    }
}

// ---- Rewarded ------------------------------------------------------------------------------

void AdView::WhenOverlayExists(std::function<void(RequestAdScreen&)> call)
{
    Game::ScreenView* view = _requestAdView.Get();
    if (view == nullptr)
    {
        return;
    }
    // The screen may be created later than this call, so the component is checked again through
    // this reference before its members are used.
    Platform::Ref<AdView> self(this);
    view->ExecuteWhenScreenIsCreate([self, view, call = std::move(call)]() {
        if (self.Get() == nullptr)
        {
            return;
        }
        if (auto* screen = view->ScreenAs<RequestAdScreen>())
        {
            call(*screen);
        }
    });
}

// Answers the caller through adEndCallback on every refusal here too, with false. The request
// state and marker are set before the provider is asked, so an event it raises straight away
// already finds the request in progress.
void AdView::ShowRewardedAd(const std::string& adKey, std::function<void(bool rewarded)> adEndCallback)
{
    if (_rewardedState != ERewardedState::None)
    {
        // One rewarded advert at a time: the second asker is refused, the first keeps its advert.
        Framework::Log::Warn(kLogClass, "A rewarded advert is already in progress; {0} is refused", adKey);
        if (adEndCallback)
        {
            adEndCallback(false);
        }
        return;
    }
    _currentAdKey = adKey;
    // An empty function stands in for a missing callback.
    _rewardedEndCallback = adEndCallback ? std::move(adEndCallback) : [](bool) {
    };
    Game::ScreenView* view = _requestAdView.Get();
    if (view == nullptr)
    {
        Framework::Log::Error(kLogClass, "No request overlay is set; the advert {0} cannot be shown", adKey);
        // Ends without raising the failure event; the caller's callback is the one told.
        EndRewarded(false);
        return;
    }
    // The overlay is reused for later adverts, so the flag keeps the mute handlers from being
    // added a second time. They are added before Show so that the first showing mutes as well.
    if (!_overlaySubscribed)
    {
        _overlaySubscribed = true;
        _overlayShow = view->OnShow().Subscribe([]() { Mute(true); });
        _overlayHide = view->OnHide().Subscribe([]() { Mute(false); });
    }

    // With no network the provider is not asked, the game is not frozen and no marker is written.
    // The overlay shows the message, and hiding it ends the request with false.
    if (!IsNetworkReachable())
    {
        _rewardedState = ERewardedState::Failing;
        FreeMemory();
        view->Show();
        WhenOverlayExists([this](RequestAdScreen& screen) {
            _overlayEnd = screen.OnHide().Subscribe([this]() { EndRewardedWithFailure(false); });
            screen.ShowRequestFail(kConnectionFail);
        });
        return;
    }

    _rewardedState = ERewardedState::Requesting;
    SetWatching(BannerType::REWARDED, adKey);
    PauseGame();
    FreeMemory();
    view->Show();
    _timeoutEndTime = Now() + _timeoutDuration;
    auto& scheduler = Platform::Engine::Current().GetScheduler();
    scheduler.Cancel(_requestTimeout);
    // Runs on real time because the game is frozen while the request waits.
    _requestTimeout = scheduler.Delay(
        _timeoutDuration, [this]() { RewardedAdTimeout(); }, this, Platform::ETimeKind::Real);
    WhenOverlayExists([this](RequestAdScreen& screen) {
        screen.SetContext(this);
        screen.StartAdRequest();
    });
    Provider().ShowRewardedAd(adKey, false);
}

// Once the advert is up, its length must not count against the request, so both the timer and the
// overlay's own time-out end here. A show event arriving after the time-out finds another state
// and is ignored.
void AdView::RewardedAdShown()
{
    if (_rewardedState != ERewardedState::Requesting)
    {
        return;
    }
    _rewardedState = ERewardedState::Showing;
    Platform::Engine::Current().GetScheduler().Cancel(_requestTimeout);
    WhenOverlayExists([](RequestAdScreen& screen) { screen.EndTimeout(); });
}

void AdView::RewardedAdCompleted(bool rewarded)
{
    // Rewarded adverts count for the spacing too: an interstitial has to wait more than 120 s
    // after this close.
    s_lastAdTime = Now();
    // Whatever state the request is in, a closed advert never leaves the game frozen.
    ResumeGame();
    if (_rewardedState != ERewardedState::Requesting && _rewardedState != ERewardedState::Showing)
    {
        // A close nobody waits for (its request timed out or failed before it showed).
        return;
    }
    // Closing makes a second close event return at the check above, so the caller is not answered
    // twice while the overlay hides.
    _rewardedState = ERewardedState::Closing;
    Platform::Engine::Current().GetScheduler().Cancel(_requestTimeout);
    // With no screen present or being built there would be no hide event to wait for, so the
    // request completes at once.
    if (!OverlayAvailable())
    {
        CompleteRewarded(rewarded);
        return;
    }
    WhenOverlayExists([this, rewarded](RequestAdScreen& screen) {
        if (!screen.IsLoadingVisible())
        {
            CompleteRewarded(rewarded);
            return;
        }
        // Subscribed before Hide, so the event is caught even if it is raised during that call.
        _overlayEnd = screen.OnHide().Subscribe([this, rewarded]() { CompleteRewarded(rewarded); });
        screen.Hide();
    });
}

// The state check covers a timer that fires after the advert has already shown or closed.
void AdView::RewardedAdTimeout()
{
    if (_rewardedState != ERewardedState::Requesting)
    {
        return;
    }
    Framework::Log::Notice(kLogClass, "The rewarded advert {0} did not show in time", _currentAdKey);
    Provider().CancelRewardedAd();
    // One setting picks both the answer and the message. When it is on, the caller receives true
    // although the failure event is the one raised.
    RewardedAdFail(_rewardOnTimeout, _rewardOnTimeout ? kTimeoutRewarded : kTimeout);
}

void AdView::RewardedAdFail(bool rewarded, const std::string& message)
{
    // Leaving Requesting makes a late show or close event from the provider unable to complete
    // this request.
    _rewardedState = ERewardedState::Failing;
    if (!OverlayAvailable())
    {
        ResumeGame();
        EndRewardedWithFailure(rewarded);
        return;
    }
    WhenOverlayExists([this, rewarded, message](RequestAdScreen& screen) {
        screen.EndTimeout();
        // The game resumes before the message is shown, while the caller is answered when the
        // player has hidden the overlay.
        ResumeGame();
        _overlayEnd = screen.OnHide().Subscribe([this, rewarded]() { EndRewardedWithFailure(rewarded); });
        screen.ShowRequestFail(message);
    });
}

// A screen still being built counts as available, since WhenOverlayExists will reach it once it is
// created.
bool AdView::OverlayAvailable() const
{
    const Game::ScreenView* view = _requestAdView.Get();
    return view != nullptr && (view->ScreenInstance() != nullptr || view->IsSpawning());
}

// The event is raised first because EndRewarded clears the key it carries. The state is still set
// at that point, so a subscriber asking for another rewarded advert is refused, whereas the
// caller's callback may ask.
void AdView::CompleteRewarded(bool rewarded)
{
    _overlayEnd.Reset();
    s_onRewardedAdComplete.Raise(_currentAdKey, rewarded);
    EndRewarded(rewarded);
}

void AdView::EndRewardedWithFailure(bool rewarded)
{
    _overlayEnd.Reset();
    s_onRewardedAdFail.Raise(_currentAdKey);
    EndRewarded(rewarded);
}

void AdView::EndRewarded(bool rewarded)
{
    // The callback is moved out and the state reset before it is called, which lets it start the
    // next rewarded advert without that new request being overwritten here.
    auto callback = std::move(_rewardedEndCallback);
    _rewardedEndCallback = nullptr;
    _rewardedState = ERewardedState::None;
    _currentAdKey.clear();
    if (callback)
    {
        callback(rewarded);
    }
}

// ---- Interstitial --------------------------------------------------------------------------

bool AdView::FirstTimeFlowAllowsInterstitials()
{
    using EStep = Game::FtueStateController::EFirstTimeFlowStep;
    // A new player's first run sees none until the flow has ended; a player who comes back before
    // the guided challenges are through, or while a tutorial is on screen, is still being taught
    // and must not lose the tutorial's thread to an advert.
    if (Game::GameStateManager::FirstTime() && !Game::FtueStateController::IsLastStep())
    {
        return false;
    }
    // Compares steps by their enum order, so inserting or reordering steps changes who passes.
    return Game::FtueStateController::CurrentFirstTimeFlowStep() >= EStep::GuidedChallenge_6_Claimed
        && !Game::GameStateManager::IsTutorialActive();
}

// A refusal calls adEndCallback immediately and raises no event, so the caller can continue its
// flow either way.
void AdView::TryShowInterstitial(const std::string& adKey, std::function<void()> adEndCallback)
{
    Services::Adverts::IAdsProvider& provider = Provider();
    // The spacing is strict: with the last advert closed at 300 s, a request at exactly 420 s is
    // refused and one slightly later passes. A rewarded request in any stage, including its
    // closing overlay, also blocks.
    const bool allowed = provider.InterstitialAdsActive() && provider.IsInterstitialAdReady()
        && FirstTimeFlowAllowsInterstitials() && !Game::GameStateManager::NoAds()
        && Now() - s_lastAdTime > kInterstitialSpacing && !_interstitialShowing
        && _rewardedState == ERewardedState::None;
    if (!allowed)
    {
        if (adEndCallback)
        {
            adEndCallback();
        }
        return;
    }
    _currentAdKey = adKey;
    _interstitialEndCallback = std::move(adEndCallback);
    _interstitialShowing = true;
    SetWatching(BannerType::INTERSTITIAL, adKey);
    PauseGame();
    FreeMemory();
    provider.ShowInterstitialAd(adKey);
}

void AdView::InterstitialShown()
{
    s_lastAdTime = Now();
    // The event goes out while the game is still frozen; the callback below runs after it has
    // resumed.
    s_onInterstitialAdComplete.Raise(_currentAdKey, true);
    ResumeGame();
    // Cleared before the callback so that the callback meets the same conditions as any other
    // caller.
    _interstitialShowing = false;
    if (auto callback = std::move(_interstitialEndCallback))
    {
        _interstitialEndCallback = nullptr;
        callback();
    }
}

// Leaves s_lastAdTime alone, so a failed interstitial does not delay the next attempt by the
// spacing.
void AdView::InterstitialFailed()
{
    if (!_interstitialShowing)
    {
        return;
    }
    s_onInterstitialAdFailed.Raise(_currentAdKey);
    ResumeGame();
    _interstitialShowing = false;
    if (auto callback = std::move(_interstitialEndCallback))
    {
        _interstitialEndCallback = nullptr;
        callback();
    }
}

// The placement comes from the preferences rather than _currentAdKey, which EndRewarded empties,
// so an impression reported after the close still carries the last placement.
void AdView::DoImpression(const Services::Adverts::ImpressionData& data)
{
    s_onImpression.Raise(GetWatchingKey(), data);
}

void AdView::Deserialize(const Platform::FieldReader& fields)
{
    Component::Deserialize(fields);
    fields.Read("_adsModule", _adsModule);
    _requestAdView.Read(fields, "_requestAdView");
    // The field is read as a float while the member is a double, so it passes through a local. The
    // accepted range is 1 to 600 s, and the 20 s default stays when the read reports false.
    float timeout = static_cast<float>(_timeoutDuration);
    if (Platform::UI::ReadClamped(fields, "_timeoutDuration", timeout, 1.0f, 600.0f))
    {
        _timeoutDuration = timeout;
    }
    fields.Read("_rewardOnTimeout", _rewardOnTimeout);
}

} // namespace Screens::Store
