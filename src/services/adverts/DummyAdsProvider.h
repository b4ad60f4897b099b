#pragma once

#include "platform/core/Event.h"
#include "platform/scene/Component.h"
#include "platform/scene/DataAsset.h"
#include "platform/time/Scheduler.h"
#include "services/adverts/IAdsProvider.h"

#include <memory>
#include <optional>
#include <random>
#include <string>

namespace Services::Adverts {

class AdsConsent;

namespace DummyAds {

class DummyAdsProvider;

/// Reports the simulated adverts' fake impressions.
class ImpressionController final
{
public:
    void ReportImpression() const;
};

/// A simulated interstitial: loads after a random delay, may fail by chance, opens a panel that
/// the tester closes.
class InterstitialAdsController final : public std::enable_shared_from_this<InterstitialAdsController>
{
public:
    InterstitialAdsController(DummyAdsProvider& provider, ImpressionController* impressions);
    ~InterstitialAdsController();

    bool IsAdReady() const { return _isAdReady; }

    const std::optional<std::string>& CurrentAdKey() const { return _currentAdKey; }

    void LoadAd();
    void ShowAd(const std::string& adKey);

    void CancelAd() { _showAdOnReady = false; }

    /// The panel's close: the close callback, a fake impression, no key.
    void CloseAd();

    bool IsLoading() const { return _adIsLoading; }

private:
    void LoadFinished(bool success);
    void OpenPanel();

    DummyAdsProvider& _provider;
    ImpressionController* _impressionController;
    bool _isAdReady = false;
    bool _adIsLoading = false;
    bool _showAdOnReady = false;
    std::optional<std::string> _currentAdKey;
    Platform::ScheduleHandle _load;
};

/// A simulated rewarded advert: loads after a random delay, may fail by chance, opens a panel
/// with a countdown that earns the reward when it reaches zero.
class RewardedAdsController final : public std::enable_shared_from_this<RewardedAdsController>
{
public:
    RewardedAdsController(DummyAdsProvider& provider, ImpressionController* impressions);
    ~RewardedAdsController();

    bool IsAdReady() const { return _isAdReady; }

    /// Writes the event line "Ad ready change: True/False" on a change.
    void SetAdReady(bool ready);

    const std::optional<std::string>& CurrentAdKey() const { return _currentAdKey; }

    void LoadAd();
    void ShowAd(const std::string& adKey, bool giveRewardInstantly);

    void CancelAd() { _showAdOnReady = false; }

    /// The countdown reached zero: the reward is earned.
    void CompleteAd();
    /// The panel's close, also before the countdown ends.
    void CloseAd();

    bool IsLoading() const { return _adIsLoading; }

    bool Rewarded() const { return _rewarded; }

private:
    void LoadFinished(bool success);
    void OpenPanel();

    DummyAdsProvider& _provider;
    ImpressionController* _impressionController;
    bool _isAdReady = false;
    bool _adIsLoading = false;
    bool _showAdOnReady = false;
    bool _rewarded = false;
    std::optional<std::string> _currentAdKey;
    Platform::ScheduleHandle _load;
};

/// The simulated interstitial on screen; `Close` is its close button.
class InterstitialAdPanel final : public Platform::Component
{
public:
    void Initialize(std::weak_ptr<InterstitialAdsController> controller) { _controller = std::move(controller); }

    void Close();

private:
    std::weak_ptr<InterstitialAdsController> _controller;
};

/// An advert provider that simulates adverts without any service, for testing the advert flows.
/// Only in builds made with the test providers. Asset fields: "_impressionActive",
/// "_interstitialAdsActive", "_rewardedAdsActive" (bools, true), "_interstitialLoadMode",
/// "_rewardedLoadMode" (0, 1 or 2; 0), "_preloadInterstitialAdKey", "_preloadRewardedAdKey",
/// "_adLoadRetryTime" (5), "_rewardedAdMinDuration" (15), "_rewardedAdMaxDuration" (60),
/// "_minAdLoadDelay" (1), "_maxAdLoadDelay" (2), "_adLoadFailChance" (0 to 1; 0). Main thread only.
class DummyAdsProvider final : public Platform::DataAsset, public IAdsProvider
{
public:
    DummyAdsProvider();
    ~DummyAdsProvider() override;

    void Deserialize(const Platform::FieldReader& fields) override;

    bool InterstitialAdsActive() const override { return _interstitialAdsActive; }

    bool RewardedAdsActive() const override { return _rewardedAdsActive; }

    bool IsRewardedAdReady() const override { return _rewardedAdsController && _rewardedAdsController->IsAdReady(); }

    bool IsInterstitialAdReady() const override
    {
        return _interstitialAdsController && _interstitialAdsController->IsAdReady();
    }

    void Setup(AdsModule& /*context*/) override { }

    void Initialize() override;

    void Dispose() override { }

    void ShowInterstitialAd(const std::string& adKey) override;
    void ShowRewardedAd(const std::string& adKey, bool giveRewardInstantly) override;
    void CancelRewardedAd() override;

    void CancelInterstitialAd();
    void SimulateCloseInterstitial(const std::function<void(bool)>& callback) const;
    void SimulateCloseRewardedAd(const std::function<void(bool)>& callback) const;

    EAdLoadMode InterstitialLoadMode() const { return _interstitialLoadMode; }

    EAdLoadMode RewardedLoadMode() const { return _rewardedLoadMode; }

    std::optional<std::string> CurrentInterstitialAdKey() const;
    std::optional<std::string> CurrentRewardedAdKey() const;

    const std::string& PreloadInterstitialAdKey() const { return _preloadInterstitialAdKey; }

    const std::string& PreloadRewardedAdKey() const { return _preloadRewardedAdKey; }

    float AdLoadRetryTime() const { return _adLoadRetryTime; }

    float RewardedAdMinDuration() const { return _rewardedAdMinDuration; }

    float RewardedAdMaxDuration() const { return _rewardedAdMaxDuration; }

    float MinAdLoadDelay() const { return _minAdLoadDelay; }

    float MaxAdLoadDelay() const { return _maxAdLoadDelay; }

    float AdLoadFailChance() const { return _adLoadFailChance; }

    /// For providers made in code (tests).
    void SetLoadModes(EAdLoadMode interstitial, EAdLoadMode rewarded);
    void SetTimes(float minLoadDelay, float maxLoadDelay, float minDuration, float maxDuration);
    void SetAdLoadFailChance(float chance);
    void SetActive(bool impressions, bool interstitials, bool rewarded);

    /// A uniform draw from [low, high].
    float Draw(float low, float high);

    RewardedAdsController* Rewarded() const { return _rewardedAdsController.get(); }

    InterstitialAdsController* Interstitial() const { return _interstitialAdsController.get(); }

private:
    void InitializeAfterConsent(bool consent);

    bool _impressionActive = true;
    bool _interstitialAdsActive = true;
    bool _rewardedAdsActive = true;
    EAdLoadMode _interstitialLoadMode = EAdLoadMode::OnRequest;
    EAdLoadMode _rewardedLoadMode = EAdLoadMode::OnRequest;
    std::string _preloadInterstitialAdKey = "preloadInterstitialAd";
    std::string _preloadRewardedAdKey = "preloadRewardedAd";
    float _adLoadRetryTime = 5.0f;
    float _rewardedAdMinDuration = 15.0f;
    float _rewardedAdMaxDuration = 60.0f;
    float _minAdLoadDelay = 1.0f;
    float _maxAdLoadDelay = 2.0f;
    float _adLoadFailChance = 0.0f;
    std::unique_ptr<ImpressionController> _impressionController;
    std::shared_ptr<InterstitialAdsController> _interstitialAdsController;
    std::shared_ptr<RewardedAdsController> _rewardedAdsController;
    std::unique_ptr<AdsConsent> _consent;
    Platform::Subscription _consentGathered;
    std::mt19937 _random{std::random_device{}()};
};

} // namespace DummyAds

/// The simulated rewarded advert on screen: counts down and earns the reward at zero; `Close` is
/// its close button.
class RewardedAdPanel final : public Platform::Component
{
public:
    RewardedAdPanel();

    void Init(std::weak_ptr<DummyAds::RewardedAdsController> controller, float adDuration);
    void Close();

    /// The label: the time left as "12.3 s." and "Completed!" at the end.
    const std::string& TimerText() const { return _timer; }

    float AdTimeLeft() const { return _adTimeLeft; }

protected:
    void Update() override;

private:
    std::string _timer;
    std::weak_ptr<DummyAds::RewardedAdsController> _controller;
    float _adTimeLeft = 0.0f;
};

} // namespace Services::Adverts
