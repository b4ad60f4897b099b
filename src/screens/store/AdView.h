#pragma once

#include "framework/update/GameFreeze.h"
#include "game/scene/ComponentLink.h"
#include "game/scene/screens/IAdView.h"
#include "game/scene/screens/ScreenView.h"
#include "platform/core/Event.h"
#include "platform/time/Scheduler.h"
#include "services/adverts/IAdsProvider.h"

#include <functional>
#include <optional>
#include <string>

namespace Screens::Store {

/// The scene's one advert coordinator. Around each advert of the advert service it freezes the
/// game (routines, tweens and the update managers that run when the advert starts), covers the
/// screen with the request overlay while a rewarded advert is fetched, gives up after a time-out,
/// tells the player when the request failed, spaces interstitials at least 120 s apart, keeps
/// the kind and placement of the advert on screen in the preferences ("BANNER", "BANNER_KEY") so
/// that one lost to a killed process is still reported, and republishes the results as static
/// events. Fields: "_adsModule" (module key, "Ads"), "_requestAdView" (object of the overlay's
/// `ScreenView`), "_timeoutDuration" (seconds, 20), "_rewardOnTimeout" (true). Main thread only.
class AdView final : public Game::IAdView
{
public:
    /// The kind of advert on screen, as stored under "BANNER".
    enum class BannerType : int
    {
        NONE = 0,
        INTERSTITIAL = 1,
        REWARDED = 2,
    };

    static constexpr const char* kBannerKey = "BANNER";
    static constexpr const char* kBannerPlacementKey = "BANNER_KEY";
    static constexpr double kInterstitialSpacing = 120.0;
    static constexpr double kDefaultTimeout = 20.0;

    AdView();
    ~AdView() override;
    AdView(const AdView&) = delete;
    AdView& operator=(const AdView&) = delete;

    void ShowRewardedAd(const std::string& adKey, std::function<void(bool rewarded)> adEndCallback) override;
    void TryShowInterstitial(const std::string& adKey, std::function<void()> adEndCallback) override;
    /// Whether the player's place in the first-time flow lets an interstitial in: in the first run
    /// only once the flow has ended, in a later run once the guided challenges are through, and
    /// never while a tutorial runs.
    static bool FirstTimeFlowAllowsInterstitials();

    /// Reports an advert that was on screen when the process ended (not rewarded, not shown) and
    /// clears the marker; acts once per process.
    static void CheckLostAd();

    static BannerType GetWatching();
    static std::string GetWatchingKey();
    /// Writes "BANNER", and "BANNER_KEY" when a key is given.
    static void SetWatching(BannerType type, const std::optional<std::string>& key);

    /// Freezes what runs now; nothing happens when the game is frozen already.
    void PauseGame();
    /// Marks no advert on screen and lets the frozen game go on (when it is frozen).
    void ResumeGame();

    bool IsGamePaused() const;

    bool RewardOnTimeout() const { return _rewardOnTimeout; }

    void SetRewardOnTimeout(bool reward) { _rewardOnTimeout = reward; }

    double TimeoutDuration() const { return _timeoutDuration; }

    /// Seconds until the rewarded request in progress times out.
    double TimeLeft() const;

    /// The advert service (the adverts module's provider unless one is set).
    Services::Adverts::IAdsProvider& Provider() const;

    /// Uses `provider` in place of the adverts module's (tests).
    void SetProvider(Services::Adverts::IAdsProvider* provider) { _provider = provider; }

    void SetRequestAdView(Game::ScreenView* view) { _requestAdView = view; }

    Game::ScreenView* RequestAdView() const { return _requestAdView.Get(); }

    static Platform::Sink<const std::string&, bool> OnRewardedAdComplete()
    {
        return Platform::Sink<const std::string&, bool>(s_onRewardedAdComplete);
    }

    static Platform::Sink<const std::string&> OnRewardedAdFail()
    {
        return Platform::Sink<const std::string&>(s_onRewardedAdFail);
    }

    static Platform::Sink<const std::string&, bool> OnInterstitialAdComplete()
    {
        return Platform::Sink<const std::string&, bool>(s_onInterstitialAdComplete);
    }

    static Platform::Sink<const std::string&> OnInterstitialAdFailed()
    {
        return Platform::Sink<const std::string&>(s_onInterstitialAdFailed);
    }

    static Platform::Sink<const std::string&, const Services::Adverts::ImpressionData&> OnImpression()
    {
        return Platform::Sink<const std::string&, const Services::Adverts::ImpressionData&>(s_onImpression);
    }

    /// The spacing and the lost-advert check as a new process starts them; the subscribers of the
    /// static events stay. Each host of the game starts so.
    static void ResetValues();
    /// For tests: ResetValues, and the static events emptied.
    static void ResetProcessState();

    void Deserialize(const Platform::FieldReader& fields) override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void FreeMemory();
    void WhenOverlayExists(std::function<void(class RequestAdScreen&)> call);
    void RewardedAdShown();
    void RewardedAdCompleted(bool rewarded);
    void RewardedAdTimeout();
    void RewardedAdFail(bool rewarded, const std::string& message);
    /// Raises the failure, then hands `rewarded` to the caller.
    void EndRewardedWithFailure(bool rewarded);
    /// Raises the completion, then hands `rewarded` to the caller.
    void CompleteRewarded(bool rewarded);
    /// The overlay's screen exists or is being built.
    bool OverlayAvailable() const;
    void EndRewarded(bool rewarded);
    void InterstitialShown();
    void InterstitialFailed();
    void DoImpression(const Services::Adverts::ImpressionData& data);
    static double Now();

    std::string _adsModule = "Ads";
    Game::ComponentLink<Game::ScreenView> _requestAdView;
    double _timeoutDuration = kDefaultTimeout;
    bool _rewardOnTimeout = true;
    /// Where the rewarded advert in progress stands.
    enum class ERewardedState : int
    {
        None = 0,
        Requesting = 1,
        Showing = 2,
        Closing = 3,
        Failing = 4,
    };

    std::string _currentAdKey;
    ERewardedState _rewardedState = ERewardedState::None;
    Platform::ScheduleHandle _requestTimeout;
    double _timeoutEndTime = 0.0;
    std::function<void(bool)> _rewardedEndCallback;
    std::function<void()> _interstitialEndCallback;
    bool _interstitialShowing = false;
    Services::Adverts::IAdsProvider* _provider = nullptr;
    Framework::GameFreeze _freeze;
    Platform::Subscription _impression;
    Platform::Subscription _interstitialClose;
    Platform::Subscription _interstitialFail;
    Platform::Subscription _rewardedShow;
    Platform::Subscription _rewardedClose;
    bool _overlaySubscribed = false;
    Platform::Subscription _overlayShow;
    Platform::Subscription _overlayHide;
    Platform::Subscription _overlayEnd;

    static inline double s_lastAdTime = -99999.0;
    static inline bool s_checkedLostAd = false;
    static inline Platform::Event<const std::string&, bool> s_onRewardedAdComplete;
    static inline Platform::Event<const std::string&> s_onRewardedAdFail;
    static inline Platform::Event<const std::string&, bool> s_onInterstitialAdComplete;
    static inline Platform::Event<const std::string&> s_onInterstitialAdFailed;
    static inline Platform::Event<const std::string&, const Services::Adverts::ImpressionData&> s_onImpression;
};

} // namespace Screens::Store
