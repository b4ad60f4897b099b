/*
 * Runs interstitial and rewarded adverts through the platform's mediation SDK and translates its
 * signals into the static callbacks of IAdsProvider. Initialize starts the SDK, its ready signal
 * starts the consent check, and the first consent answer creates the active controllers and their
 * first loads. The controllers filter the SDK's shared signals by format and pass load results to
 * `_onLoadAd`, on which a show request waits when nothing is loaded. A closed advert triggers the
 * next load for the same unit.
 */
#include "services/adverts/MediationAdsProvider.h"

#include "framework/log/Log.h"
#include "platform/app/Engine.h"
#include "platform/core/LogSink.h"
#include "platform/io/FieldReader.h"
#include "platform/services/AdMediationSdk.h"
#include "platform/services/PlatformServices.h"
#include "services/adverts/AdsConsent.h"

namespace Services::Adverts::Mediation {

namespace {
constexpr std::string_view kLogClass = "MediationAdsProvider";
using Platform::EAdFormat;

void Debug(const std::string& line)
{
    Platform::WriteLogLine(Platform::ELogSeverity::Info, line);
}
} // namespace

InterstitialAdsController::InterstitialAdsController(Platform::AdMediationSdk& sdk)
    : _sdk(sdk)
{
    // The SDK signals all formats through one event, hence the format test in each handler.
    _loaded = sdk.OnLoaded().Subscribe([this](EAdFormat format, const std::string&) {
        if (format == EAdFormat::Interstitial)
        {
            _onLoadAd.Raise(true);
        }
    });
    _loadFailed = sdk.OnLoadFailed().Subscribe([this](EAdFormat format, const std::string&) {
        if (format == EAdFormat::Interstitial)
        {
            _onLoadAd.Raise(false);
        }
    });
    _displayed = sdk.OnDisplayed().Subscribe([this](EAdFormat format, const std::string&) {
        if (format == EAdFormat::Interstitial)
        {
            _isPlaying = true;
        }
    });
    _displayFailed = sdk.OnDisplayFailed().Subscribe([this](EAdFormat format, const std::string& unit) {
        if (format != EAdFormat::Interstitial)
        {
            return;
        }
        // State is updated before the callback, so a listener no longer finds the advert playing;
        // the reload comes last and prepares the next request.
        _isPlaying = false;
        IAdsProvider::RaiseInterstitialAdFail();
        LoadAd(unit);
    });
    _hidden = sdk.OnHidden().Subscribe([this](EAdFormat format, const std::string& unit) {
        if (format != EAdFormat::Interstitial)
        {
            return;
        }
        _isPlaying = false;
        IAdsProvider::RaiseInterstitialAdClose();
        LoadAd(unit);
    });
}

bool InterstitialAdsController::IsLoaded(const std::string& unit) const
{
    return _sdk.IsReady(EAdFormat::Interstitial, unit);
}

void InterstitialAdsController::LoadAd(const std::string& unit)
{
    // An advert that is already loaded is announced at once; otherwise a request waiting on
    // `_onLoadAd` would get no answer, as no load starts.
    if (IsLoaded(unit))
    {
        _onLoadAd.Raise(true);
        return;
    }
    _sdk.Load(EAdFormat::Interstitial, unit);
}

void InterstitialAdsController::ShowAd(const std::string& unit, const std::string& placement)
{
    if (IsLoaded(unit))
    {
        _sdk.Show(EAdFormat::Interstitial, unit, placement);
        return;
    }
    // Subscribed before LoadAd, which can answer within the call. The handler drops its own
    // subscription first, so it serves one load result and later preloads do not show anything.
    _pendingShow = _onLoadAd.Subscribe([this, unit, placement](bool loaded) {
        _pendingShow.Reset();
        if (loaded)
        {
            _sdk.Show(EAdFormat::Interstitial, unit, placement);
            return;
        }
        // The asker waits for a close or a failure: tell it none is coming.
        IAdsProvider::RaiseInterstitialAdFail();
    });
    LoadAd(unit);
}

RewardedAdsController::RewardedAdsController(Platform::AdMediationSdk& sdk)
    : _sdk(sdk)
{
    _loaded = sdk.OnLoaded().Subscribe([this](EAdFormat format, const std::string&) {
        if (format == EAdFormat::Rewarded)
        {
            _onLoadAd.Raise(true);
        }
    });
    // One handler serves failed loads and failed displays; either answers a waiting show request
    // with false.
    const auto failed = [this](EAdFormat format, const std::string&) {
        if (format == EAdFormat::Rewarded)
        {
            _onLoadAd.Raise(false);
        }
    };
    _loadFailed = sdk.OnLoadFailed().Subscribe(failed);
    _displayFailed = sdk.OnDisplayFailed().Subscribe(failed);
    _displayed = sdk.OnDisplayed().Subscribe([this](EAdFormat format, const std::string&) {
        if (format == EAdFormat::Rewarded)
        {
            _isPlaying = true;
            IAdsProvider::RaiseRewardedAdShow();
        }
    });
    // Only remembered here; the close callback delivers it.
    _reward = sdk.OnReceivedReward().Subscribe([this](const std::string&) { _rewarded = true; });
    _hidden = sdk.OnHidden().Subscribe([this](EAdFormat format, const std::string& unit) {
        if (format != EAdFormat::Rewarded)
        {
            return;
        }
        // The token expires with the controller, letting the delayed call detect that `this` is
        // gone before touching it.
        std::weak_ptr<const bool> alive = _alive;
        Platform::Engine::Current().GetScheduler().Delay(
            kCloseDelay,
            [this, alive, unit]() {
                if (alive.expired())
                {
                    return;
                }
                _isPlaying = false;
                // `_rewarded` is read when the delay ends, not when the advert hides, so a reward
                // signalled in between still counts.
                IAdsProvider::RaiseRewardedAdClose(_rewarded);
                // Checked again because a listener of the close may have disposed the provider,
                // and this controller with it.
                if (!alive.expired())
                {
                    LoadAd(unit);
                }
            },
            nullptr,
            Platform::ETimeKind::Real);
    });
}

bool RewardedAdsController::IsLoaded(const std::string& unit) const
{
    return _sdk.IsReady(EAdFormat::Rewarded, unit);
}

void RewardedAdsController::LoadAd(const std::string& unit)
{
    if (IsLoaded(unit))
    {
        _onLoadAd.Raise(true);
        return;
    }
    _sdk.Load(EAdFormat::Rewarded, unit);
}

void RewardedAdsController::Show(const std::string& unit, const std::string& placement)
{
    // Reset per show, so a reward from the previous advert cannot leak into this one's close.
    _rewarded = false;
    _sdk.Show(EAdFormat::Rewarded, unit, placement);
}

void RewardedAdsController::ShowAd(const std::string& unit, const std::string& placement)
{
    _showAdOnReady = true;
    if (IsLoaded(unit))
    {
        Show(unit, placement);
        return;
    }
    // The flag is tested when the load answers, not when the request is made: if it was cleared
    // meanwhile, the advert stays loaded and unshown. A failed load just ends the request.
    _pendingShow = _onLoadAd.Subscribe([this, unit, placement](bool loaded) {
        _pendingShow.Reset();
        if (loaded && _showAdOnReady)
        {
            Show(unit, placement);
        }
    });
    LoadAd(unit);
}

ImpressionController::ImpressionController(Platform::AdMediationSdk& sdk)
{
    // The format is ignored, so paid revenue of both advert kinds becomes an impression, with the
    // currency fixed to USD.
    _revenue = sdk.OnRevenuePaid().Subscribe([](EAdFormat, const std::string&, const Platform::AdInfo& info) {
        IAdsProvider::RaiseImpression(ImpressionData(
            std::string(kAdPlatform), info.networkName, info.adUnitIdentifier, info.adFormat, "USD", info.revenue));
    });
}

MediationAdsProvider::MediationAdsProvider() = default;

MediationAdsProvider::~MediationAdsProvider() = default;

void MediationAdsProvider::Deserialize(const Platform::FieldReader& fields)
{
    DataAsset::Deserialize(fields);
    fields.Read("_impressionActive", _impressionActive);
    fields.Read("_interstitialAdsActive", _interstitialAdsActive);
    fields.Read("_rewardedAdsActive", _rewardedAdsActive);
    fields.Read("_androidAppKey", _androidAppKey);
    fields.Read("_userIdInterstitialAndroid", _userIdInterstitialAndroid);
    fields.Read("_userIdRewardedAndroid", _userIdRewardedAndroid);
    fields.Read("_adLoadRetryTime", _adLoadRetryTime);
}

// Sets up a provider without asset data. Call it before the consent answer, which is when the
// active flags are read.
void MediationAdsProvider::Configure(
    bool impressions, bool interstitials, bool rewarded, std::string interstitialUnit, std::string rewardedUnit)
{
    _impressionActive = impressions;
    _interstitialAdsActive = interstitials;
    _rewardedAdsActive = rewarded;
    _userIdInterstitialAndroid = std::move(interstitialUnit);
    _userIdRewardedAndroid = std::move(rewardedUnit);
}

bool MediationAdsProvider::IsRewardedAdReady() const
{
    // False until the consent answer has created the controller; after that the SDK is asked on
    // each call.
    return _rewardedAdsController && _rewardedAdsController->IsLoaded(_userIdRewardedAndroid);
}

bool MediationAdsProvider::IsInterstitialAdReady() const
{
    return _interstitialAdsController && _interstitialAdsController->IsLoaded(_userIdInterstitialAndroid);
}

void MediationAdsProvider::Initialize()
{
    auto& sdk = Platform::PlatformServices::Current().Ads();
    // Subscribed before the SDK starts so that its signal is not missed. Resetting the
    // subscription makes the consent check start only once.
    _sdkInitialized = sdk.OnSdkInitialized().Subscribe([this]() {
        _sdkInitialized.Reset();
        _consent = std::make_unique<AdsConsent>();
        _consentGathered =
            _consent->OnConsentInfoGathered().Subscribe([this](bool consent) { InitAfterConsent(consent); });
        _consent->CheckConsent();
    });
    sdk.SetSdkKey(_androidAppKey);
    // No device identifier goes to the service until the viewer has consented.
    sdk.SetUserId(std::string());
    sdk.Initialize();
}

// Runs on each consent answer. Consent and user id are passed on every time, so a withdrawal
// clears the id, while the controllers are created on the first answer only.
void MediationAdsProvider::InitAfterConsent(bool consent)
{
    auto& services = Platform::PlatformServices::Current();
    auto& sdk = services.Ads();
    sdk.SetHasUserConsent(consent);
    sdk.SetUserId(consent ? services.DeviceId() : std::string());
    if (_initialized)
    {
        return;
    }
    Debug(std::string("GDPR consent: ") + (consent ? "True" : "False"));
    if (_impressionActive)
    {
        _impressionController = std::make_unique<ImpressionController>(sdk);
    }
    if (_interstitialAdsActive)
    {
        Debug("");
        _interstitialAdsController = std::make_unique<InterstitialAdsController>(sdk);
        _interstitialAdsController->LoadAd(_userIdInterstitialAndroid);
    }
    if (_rewardedAdsActive)
    {
        Debug("Rewarded");
        _rewardedAdsController = std::make_unique<RewardedAdsController>(sdk);
        _rewardedAdsController->LoadAd(_userIdRewardedAndroid);
    }
    _initialized = true;
}

// `_initialized` stays set, so a later consent answer updates the SDK but does not bring the
// controllers back. Impressions are still forwarded.
void MediationAdsProvider::Dispose()
{
    _interstitialAdsController.reset();
    _rewardedAdsController.reset();
}

void MediationAdsProvider::ShowInterstitialAd(const std::string& placement)
{
    _placement = placement;
    if (_interstitialAdsController)
    {
        _interstitialAdsController->ShowAd(_userIdInterstitialAndroid, placement);
        return;
    }
    // With no controller nothing will close, so the failure tells the asker to stop waiting.
    IAdsProvider::RaiseInterstitialAdFail();
}

// The instant reward is ignored here: a reward has to come from the SDK. Without a controller the
// request ends silently.
void MediationAdsProvider::ShowRewardedAd(const std::string& placement, bool /*giveRewardInstantly*/)
{
    _placement = placement;
    if (_rewardedAdsController)
    {
        _rewardedAdsController->ShowAd(_userIdRewardedAndroid, placement);
    }
}

void MediationAdsProvider::CancelRewardedAd()
{
    Framework::Log::Event(kLogClass, "Cancel Rewarded Ad");
    if (_rewardedAdsController)
    {
        // Concerns a request still waiting for its load; Show has already handed any other to the
        // SDK.
        _rewardedAdsController->CancelAd();
    }
}

} // namespace Services::Adverts::Mediation
