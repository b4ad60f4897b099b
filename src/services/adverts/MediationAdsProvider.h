#pragma once

#include "platform/core/Event.h"
#include "platform/scene/DataAsset.h"
#include "services/adverts/IAdsProvider.h"

#include <functional>
#include <memory>
#include <string>

namespace Platform {
class AdMediationSdk;
}

namespace Services::Adverts {

class AdsConsent;

namespace Mediation {

class MediationAdsProvider;

/// Keeps an interstitial of one unit loaded and shows it; a request while none is loaded shows
/// the next one that loads.
class InterstitialAdsController final
{
public:
    explicit InterstitialAdsController(Platform::AdMediationSdk& sdk);

    bool IsLoaded(const std::string& unit) const;
    void LoadAd(const std::string& unit);
    void ShowAd(const std::string& unit, const std::string& placement);

    bool IsPlaying() const { return _isPlaying; }

private:
    Platform::AdMediationSdk& _sdk;
    bool _isPlaying = false;
    Platform::Event<bool> _onLoadAd;
    Platform::Subscription _pendingShow;
    Platform::Subscription _loaded;
    Platform::Subscription _loadFailed;
    Platform::Subscription _displayed;
    Platform::Subscription _displayFailed;
    Platform::Subscription _hidden;
};

/// Keeps a rewarded advert of one unit loaded and shows it; the close comes 200 ms after the
/// advert is hidden, with whether the viewer earned the reward.
class RewardedAdsController final
{
public:
    static constexpr double kCloseDelay = 0.2;

    explicit RewardedAdsController(Platform::AdMediationSdk& sdk);

    bool IsLoaded(const std::string& unit) const;
    void LoadAd(const std::string& unit);
    void ShowAd(const std::string& unit, const std::string& placement);

    void CancelAd() { _showAdOnReady = false; }

    bool IsPlaying() const { return _isPlaying; }

private:
    void Show(const std::string& unit, const std::string& placement);

    Platform::AdMediationSdk& _sdk;
    bool _rewarded = false;
    bool _showAdOnReady = false;
    bool _isPlaying = false;
    Platform::Event<bool> _onLoadAd;
    Platform::Subscription _pendingShow;
    Platform::Subscription _loaded;
    Platform::Subscription _loadFailed;
    Platform::Subscription _displayed;
    Platform::Subscription _displayFailed;
    Platform::Subscription _reward;
    Platform::Subscription _hidden;
    std::shared_ptr<const bool> _alive = std::make_shared<const bool>(true);
};

/// Turns the advert service's revenue notices into impressions.
class ImpressionController final
{
public:
    static constexpr std::string_view kAdPlatform = "Tidemoor Mediation";

    explicit ImpressionController(Platform::AdMediationSdk& sdk);

private:
    Platform::Subscription _revenue;
};

/// The provider that shows adverts through the advert mediation service. Initialisation starts
/// the service, settles the viewer's consent (none until the viewer answers: then no device
/// identifier goes with the requests), keeps one advert of each active kind loaded and loads the
/// next after every close. Asset fields: "_impressionActive", "_interstitialAdsActive",
/// "_rewardedAdsActive" (bools, true), "_androidAppKey", "_userIdInterstitialAndroid",
/// "_userIdRewardedAndroid" (texts), "_adLoadRetryTime" (seconds, 5). Main thread only.
class MediationAdsProvider final : public Platform::DataAsset, public IAdsProvider
{
public:
    MediationAdsProvider();
    ~MediationAdsProvider() override;

    void Deserialize(const Platform::FieldReader& fields) override;

    bool InterstitialAdsActive() const override { return _interstitialAdsActive; }

    bool RewardedAdsActive() const override { return _rewardedAdsActive; }

    bool IsRewardedAdReady() const override;
    bool IsInterstitialAdReady() const override;

    void Setup(AdsModule& /*context*/) override { }

    void Initialize() override;
    /// Drops the controllers; the service itself runs on.
    void Dispose() override;
    void ShowInterstitialAd(const std::string& placement) override;
    void ShowRewardedAd(const std::string& placement, bool giveRewardInstantly) override;
    void CancelRewardedAd() override;

    EAdLoadMode InterstitialLoadMode() const { return EAdLoadMode::PreloadAll; }

    EAdLoadMode RewardedLoadMode() const { return EAdLoadMode::PreloadAll; }

    const std::string& CurrentInterstitialAdKey() const { return _placement; }

    const std::string& CurrentRewardedAdKey() const { return _placement; }

    float AdLoadRetryTime() const { return _adLoadRetryTime; }

    bool IsInitialized() const { return _initialized; }

    /// For providers made in code (tests).
    void Configure(
        bool impressions, bool interstitials, bool rewarded, std::string interstitialUnit, std::string rewardedUnit);

    /// The viewer's consent is known (again): the first time the controllers are made.
    void InitAfterConsent(bool consent);

private:
    bool _impressionActive = true;
    bool _interstitialAdsActive = true;
    bool _rewardedAdsActive = true;
    std::string _androidAppKey;
    std::string _userIdInterstitialAndroid = "tidemoor-interstitial";
    std::string _userIdRewardedAndroid = "tidemoor-rewarded";
    float _adLoadRetryTime = 5.0f;
    std::unique_ptr<InterstitialAdsController> _interstitialAdsController;
    std::unique_ptr<RewardedAdsController> _rewardedAdsController;
    std::unique_ptr<ImpressionController> _impressionController;
    std::unique_ptr<AdsConsent> _consent;
    bool _initialized = false;
    std::string _placement;
    Platform::Subscription _sdkInitialized;
    Platform::Subscription _consentGathered;
};

} // namespace Mediation

} // namespace Services::Adverts
