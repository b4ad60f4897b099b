/*
 * Simulates interstitial and rewarded adverts with timers, random draws and panels, and reports
 * them through the static callbacks of IAdsProvider. Control starts in Initialize, which waits for
 * a consent answer; the first answer creates the active controllers. A controller then moves
 * through a small cycle: LoadAd waits a random delay, LoadFinished takes success or failure,
 * ShowAd opens a panel or marks the request as pending, and the panel's Close leads to the close
 * callback. Scheduled work and panels hold the controllers by weak pointer, while the controllers
 * hold the provider by reference, so the provider must outlive them.
 */
#include "services/adverts/DummyAdsProvider.h"

#include "framework/log/Log.h"
#include "platform/app/Engine.h"
#include "platform/core/LogSink.h"
#include "platform/io/FieldReader.h"
#include "services/adverts/AdsConsent.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace Services::Adverts {

namespace DummyAds {

namespace {
constexpr std::string_view kRewardedLogClass = "RewardedAdsController";

void ReadMode(const Platform::FieldReader& fields, std::string_view key, EAdLoadMode& mode)
{
    // Starts from the current mode, so an absent field leaves `mode` as it was.
    int value = static_cast<int>(mode);
    if (fields.Read(key, value))
    {
        if (value < 0 || value > 2)
        {
            fields.Child(key).Error("a load mode is 0, 1 or 2; loading on request");
            value = 0;
        }
        mode = static_cast<EAdLoadMode>(value);
    }
}

/// Seconds from the data: a finite number from 0 to an hour, else the default (logged).
void ReadSeconds(const Platform::FieldReader& fields, std::string_view key, float& out)
{
    float value = out;
    if (fields.Read(key, value))
    {
        // Written as a negated range test so that NaN, which fails both comparisons, is rejected
        // too.
        if (!(value >= 0.0f && value <= 3600.0f))
        {
            fields.Child(key).Error("should be from 0 to 3600 seconds; the default is kept");
            return;
        }
        out = value;
    }
}
} // namespace

void ImpressionController::ReportImpression() const
{
    // The revenue is present but 0.0, so a listener that sums revenue adds nothing for a simulated
    // advert.
    IAdsProvider::RaiseImpression(ImpressionData("dummy", "dummySource", "dummyUnitName", "dummyCurrency", "USD", 0.0));
}

InterstitialAdsController::InterstitialAdsController(DummyAdsProvider& provider, ImpressionController* impressions)
    : _provider(provider)
    , _impressionController(impressions)
    , _currentAdKey(provider.PreloadInterstitialAdKey())
{ }

InterstitialAdsController::~InterstitialAdsController()
{
    // The engine may already be gone at shutdown; then there is no scheduler to cancel on. `_load`
    // holds the latest scheduled step, be it a load or a retry.
    if (Platform::Engine::HasCurrent())
    {
        Platform::Engine::Current().GetScheduler().Cancel(_load);
    }
}

// At most one load runs at a time; a call during a load does nothing. A key set by ShowAd is kept,
// and the preload key fills in only when there is none.
void InterstitialAdsController::LoadAd()
{
    if (_adIsLoading)
    {
        return;
    }
    _adIsLoading = true;
    if (!_currentAdKey || _currentAdKey->empty())
    {
        _currentAdKey = _provider.PreloadInterstitialAdKey();
    }
    const float delay = _provider.Draw(_provider.MinAdLoadDelay(), _provider.MaxAdLoadDelay());
    // Needs a controller owned by a shared_ptr. The weak capture turns the timer into a no-op once
    // the controller is destroyed.
    std::weak_ptr<InterstitialAdsController> self = weak_from_this();
    _load = Platform::Engine::Current().GetScheduler().Delay(delay, [self]() {
        if (auto controller = self.lock())
        {
            // Cleared before LoadFinished, which may call LoadAd again; with the flag still set
            // that call would return at once.
            controller->_adIsLoading = false;
            // The load succeeds when the draw exceeds the fail chance: with 0.25, a draw of 0.6
            // loads and 0.2 fails. A chance of 1 fails every load, since no draw exceeds 1.
            controller->LoadFinished(controller->_provider.Draw(0.0f, 1.0f) > controller->_provider.AdLoadFailChance());
        }
    });
}

void InterstitialAdsController::LoadFinished(bool success)
{
    if (success)
    {
        _isAdReady = true;
        if (_showAdOnReady)
        {
            // A waiting request uses up the advert immediately, and the next load starts whatever
            // the load mode; ShowAd reloads only under PreloadAll.
            _showAdOnReady = false;
            OpenPanel();
            _isAdReady = false;
            LoadAd();
        }
        return;
    }
    if (_provider.InterstitialLoadMode() == EAdLoadMode::PreloadAll)
    {
        // PreloadAll keeps trying after a pause. `_adIsLoading` is false during that pause, so a
        // ShowAd in between can start a load without waiting for the retry.
        _currentAdKey = _provider.PreloadInterstitialAdKey();
        std::weak_ptr<InterstitialAdsController> self = weak_from_this();
        _load = Platform::Engine::Current().GetScheduler().Delay(_provider.AdLoadRetryTime(), [self]() {
            if (auto controller = self.lock())
            {
                controller->LoadAd();
            }
        });
        return;
    }
    _currentAdKey.reset();
}

void InterstitialAdsController::ShowAd(const std::string& adKey)
{
    _currentAdKey = adKey;
    if (_isAdReady)
    {
        OpenPanel();
        _isAdReady = false;
        if (_provider.InterstitialLoadMode() == EAdLoadMode::PreloadAll)
        {
            LoadAd();
        }
        return;
    }
    // If a load is already running, LoadAd returns at once and that load's LoadFinished opens the
    // panel for this request.
    _showAdOnReady = true;
    LoadAd();
}

void InterstitialAdsController::OpenPanel()
{
    auto& object = Platform::Engine::Current().CreateGameObject("InterstitialAdPanel");
    object.AddComponent<InterstitialAdPanel>().Initialize(weak_from_this());
}

void InterstitialAdsController::CloseAd()
{
    IAdsProvider::RaiseInterstitialAdClose();
    if (_impressionController != nullptr)
    {
        _impressionController->ReportImpression();
    }
    // Without a key, the next LoadAd falls back to the preload key.
    _currentAdKey.reset();
}

void InterstitialAdPanel::Close()
{
    if (auto controller = _controller.lock())
    {
        controller->CloseAd();
    }
    // With the link dropped, a repeated Close raises no second close callback.
    _controller.reset();
    Platform::Engine::Current().Destroy(GetGameObject());
}

RewardedAdsController::RewardedAdsController(DummyAdsProvider& provider, ImpressionController* impressions)
    : _provider(provider)
    , _impressionController(impressions)
{
    // Under OnRequest the key stays empty until ShowAd supplies one.
    if (provider.RewardedLoadMode() != EAdLoadMode::OnRequest)
    {
        _currentAdKey = provider.PreloadRewardedAdKey();
    }
}

RewardedAdsController::~RewardedAdsController()
{
    if (Platform::Engine::HasCurrent())
    {
        Platform::Engine::Current().GetScheduler().Cancel(_load);
    }
}

void RewardedAdsController::SetAdReady(bool ready)
{
    if (ready == _isAdReady)
    {
        return;
    }
    _isAdReady = ready;
    Framework::Log::Event(kRewardedLogClass, "Ad ready change: {0}", ready);
}

void RewardedAdsController::LoadAd()
{
    if (_adIsLoading)
    {
        return;
    }
    _adIsLoading = true;
    if (!_currentAdKey || _currentAdKey->empty())
    {
        _currentAdKey = _provider.PreloadRewardedAdKey();
    }
    const float delay = _provider.Draw(_provider.MinAdLoadDelay(), _provider.MaxAdLoadDelay());
    std::weak_ptr<RewardedAdsController> self = weak_from_this();
    _load = Platform::Engine::Current().GetScheduler().Delay(delay, [self]() {
        if (auto controller = self.lock())
        {
            Framework::Log::Event(kRewardedLogClass, "Ad loaded");
            controller->_adIsLoading = false;
            controller->LoadFinished(controller->_provider.Draw(0.0f, 1.0f) > controller->_provider.AdLoadFailChance());
        }
    });
}

// Success with a request waiting marks the advert ready and opens it at once, so the log shows
// ready going true and then false. Failure drops the waiting request: an advert loaded by a later
// retry becomes ready but does not open by itself.
void RewardedAdsController::LoadFinished(bool success)
{
    if (success)
    {
        SetAdReady(true);
        if (_showAdOnReady)
        {
            _showAdOnReady = false;
            OpenPanel();
        }
        return;
    }
    _showAdOnReady = false;
    if (_provider.RewardedLoadMode() == EAdLoadMode::PreloadAll)
    {
        _currentAdKey = _provider.PreloadRewardedAdKey();
        std::weak_ptr<RewardedAdsController> self = weak_from_this();
        _load = Platform::Engine::Current().GetScheduler().Delay(_provider.AdLoadRetryTime(), [self]() {
            if (auto controller = self.lock())
            {
                controller->LoadAd();
            }
        });
        return;
    }
    _currentAdKey.reset();
}

void RewardedAdsController::ShowAd(const std::string& adKey, bool giveRewardInstantly)
{
    _currentAdKey = adKey;
    // The instant path skips loading and the panel: it reports an impression and closes with the
    // reward, raising no show callback and leaving a ready advert unused.
    if (giveRewardInstantly)
    {
        _rewarded = true;
        if (_impressionController != nullptr)
        {
            _impressionController->ReportImpression();
        }
        CloseAd();
        return;
    }
    // Clears the result of the previous advert, so closing this one before its countdown ends
    // reports no reward.
    _rewarded = false;
    if (!_isAdReady)
    {
        _showAdOnReady = true;
        LoadAd();
        return;
    }
    OpenPanel();
}

void RewardedAdsController::OpenPanel()
{
    auto& object = Platform::Engine::Current().CreateGameObject("RewardedAdPanel");
    object.AddComponent<RewardedAdPanel>().Init(
        weak_from_this(), _provider.Draw(_provider.RewardedAdMinDuration(), _provider.RewardedAdMaxDuration()));
    // The advert is used up once its panel exists; a further show request has to wait for a new
    // load.
    SetAdReady(false);
    IAdsProvider::RaiseRewardedAdShow();
}

// Records the reward without announcing it; listeners learn of it from CloseAd. A panel closed
// early therefore yields neither a reward nor an impression.
void RewardedAdsController::CompleteAd()
{
    _rewarded = true;
    if (_impressionController != nullptr)
    {
        _impressionController->ReportImpression();
    }
}

void RewardedAdsController::CloseAd()
{
    // Raised before the reload, so listeners see the close while the key of the closed advert is
    // still current.
    IAdsProvider::RaiseRewardedAdClose(_rewarded);
    if (_provider.RewardedLoadMode() == EAdLoadMode::PreloadAll)
    {
        _currentAdKey = _provider.PreloadRewardedAdKey();
        LoadAd();
    }
}

DummyAdsProvider::DummyAdsProvider() = default;

// Defined here because AdsConsent is only forward declared in the header, and unique_ptr needs the
// complete type to delete it.
DummyAdsProvider::~DummyAdsProvider() = default;

void DummyAdsProvider::Deserialize(const Platform::FieldReader& fields)
{
    DataAsset::Deserialize(fields);
    fields.Read("_impressionActive", _impressionActive);
    fields.Read("_interstitialAdsActive", _interstitialAdsActive);
    fields.Read("_rewardedAdsActive", _rewardedAdsActive);
    ReadMode(fields, "_interstitialLoadMode", _interstitialLoadMode);
    ReadMode(fields, "_rewardedLoadMode", _rewardedLoadMode);
    fields.Read("_preloadInterstitialAdKey", _preloadInterstitialAdKey);
    fields.Read("_preloadRewardedAdKey", _preloadRewardedAdKey);
    // Each time is checked on its own, not against its partner. Draw copes with a reversed pair: a
    // minimum of 20 with a maximum of 10 gives 20 each time.
    ReadSeconds(fields, "_adLoadRetryTime", _adLoadRetryTime);
    ReadSeconds(fields, "_rewardedAdMinDuration", _rewardedAdMinDuration);
    ReadSeconds(fields, "_rewardedAdMaxDuration", _rewardedAdMaxDuration);
    ReadSeconds(fields, "_minAdLoadDelay", _minAdLoadDelay);
    ReadSeconds(fields, "_maxAdLoadDelay", _maxAdLoadDelay);
    // Read into a local so that the value passes through the clamping setter.
    float chance = _adLoadFailChance;
    if (fields.Read("_adLoadFailChance", chance))
    {
        SetAdLoadFailChance(chance);
    }
}

void DummyAdsProvider::SetLoadModes(EAdLoadMode interstitial, EAdLoadMode rewarded)
{
    _interstitialLoadMode = interstitial;
    _rewardedLoadMode = rewarded;
}

// Stores the values as given, without the range check of ReadSeconds. They are read at each draw,
// so a change applies from the next load or panel on.
void DummyAdsProvider::SetTimes(float minLoadDelay, float maxLoadDelay, float minDuration, float maxDuration)
{
    _minAdLoadDelay = minLoadDelay;
    _maxAdLoadDelay = maxLoadDelay;
    _rewardedAdMinDuration = minDuration;
    _rewardedAdMaxDuration = maxDuration;
}

void DummyAdsProvider::SetAdLoadFailChance(float chance)
{
    // 1.5 becomes 1 and -0.2 becomes 0. NaN and infinities become 0, as clamping would let NaN
    // through.
    _adLoadFailChance = std::isfinite(chance) ? std::clamp(chance, 0.0f, 1.0f) : 0.0f;
}

// Call before the consent answer: the flags decide which controllers get created, and changing
// them later neither adds nor removes an existing one.
void DummyAdsProvider::SetActive(bool impressions, bool interstitials, bool rewarded)
{
    _impressionActive = impressions;
    _interstitialAdsActive = interstitials;
    _rewardedAdsActive = rewarded;
}

float DummyAdsProvider::Draw(float low, float high)
{
    // Equal or reversed bounds give `low`, and so does a NaN bound; the distribution requires
    // ordered bounds.
    if (!(high > low))
    {
        return low;
    }
    return std::uniform_real_distribution<float>(low, high)(_random);
}

void DummyAdsProvider::Initialize()
{
    _consent = std::make_unique<AdsConsent>();
    // Subscribed before CheckConsent, so an answer given during that call is not missed.
    _consentGathered =
        _consent->OnConsentInfoGathered().Subscribe([this](bool consent) { InitializeAfterConsent(consent); });
    _consent->CheckConsent();
}

// The answer itself is only logged; simulated adverts run with or without consent.
void DummyAdsProvider::InitializeAfterConsent(bool consent)
{
    Platform::WriteLogLine(
        Platform::ELogSeverity::Info, std::string("Dummy GDPR consent: ") + (consent ? "True" : "False"));
    // A later answer of the viewer changes no simulated advert.
    if (_interstitialAdsController || _rewardedAdsController || _impressionController)
    {
        return;
    }
    // Created first because both advert controllers take its raw pointer, which is null when
    // impressions are off. Being declared before them in the class, it is also destroyed after
    // them.
    if (_impressionActive)
    {
        _impressionController = std::make_unique<ImpressionController>();
    }
    if (_interstitialAdsActive)
    {
        _interstitialAdsController = std::make_shared<InterstitialAdsController>(*this, _impressionController.get());
        // Interstitials load at once in every mode, whereas rewarded adverts wait for ShowAd under
        // OnRequest.
        _interstitialAdsController->LoadAd();
    }
    if (_rewardedAdsActive)
    {
        _rewardedAdsController = std::make_shared<RewardedAdsController>(*this, _impressionController.get());
        if (_rewardedLoadMode != EAdLoadMode::OnRequest)
        {
            _rewardedAdsController->LoadAd();
        }
    }
}

void DummyAdsProvider::ShowInterstitialAd(const std::string& adKey)
{
    if (_interstitialAdsController)
    {
        _interstitialAdsController->ShowAd(adKey);
    }
}

void DummyAdsProvider::ShowRewardedAd(const std::string& adKey, bool giveRewardInstantly)
{
    if (_rewardedAdsController)
    {
        _rewardedAdsController->ShowAd(adKey, giveRewardInstantly);
    }
}

void DummyAdsProvider::CancelRewardedAd()
{
    if (_rewardedAdsController)
    {
        _rewardedAdsController->CancelAd();
    }
}

void DummyAdsProvider::CancelInterstitialAd()
{
    if (_interstitialAdsController)
    {
        _interstitialAdsController->CancelAd();
    }
}

// Answers the callback only; no process-wide close is raised, unlike in the rewarded counterpart.
void DummyAdsProvider::SimulateCloseInterstitial(const std::function<void(bool)>& callback) const
{
    if (callback)
    {
        callback(true);
    }
}

void DummyAdsProvider::SimulateCloseRewardedAd(const std::function<void(bool)>& callback) const
{
    IAdsProvider::RaiseRewardedAdClose(true);
    if (callback)
    {
        callback(true);
    }
}

std::optional<std::string> DummyAdsProvider::CurrentInterstitialAdKey() const
{
    // No controller exists before the consent answer or when the kind is inactive; both cases give
    // no key.
    return _interstitialAdsController ? _interstitialAdsController->CurrentAdKey() : std::nullopt;
}

std::optional<std::string> DummyAdsProvider::CurrentRewardedAdKey() const
{
    return _rewardedAdsController ? _rewardedAdsController->CurrentAdKey() : std::nullopt;
}

} // namespace DummyAds

RewardedAdPanel::RewardedAdPanel()
{
    WantUpdates(Platform::kUpdateEveryFrame);
}

void RewardedAdPanel::Init(std::weak_ptr<DummyAds::RewardedAdsController> controller, float adDuration)
{
    _controller = std::move(controller);
    _adTimeLeft = adDuration;
}

void RewardedAdPanel::Update()
{
    // Stops the countdown once it has ended, so CompleteAd runs only once per panel.
    if (_adTimeLeft <= 0.0f)
    {
        return;
    }
    // Unscaled time keeps the countdown running when the game's time is slowed or paused. With
    // 0.05 s left, a 0.1 s frame gives -0.05 and completes the advert.
    _adTimeLeft -= static_cast<float>(Platform::Engine::Current().GetTime().UnscaledDeltaTime());
    if (_adTimeLeft <= 0.0f)
    {
        _timer = "Completed!";
        if (auto controller = _controller.lock())
        {
            controller->CompleteAd();
        }
        return;
    }
    char text[32];
    std::snprintf(text, sizeof(text), "%.1f s.", static_cast<double>(_adTimeLeft));
    _timer = text;
}

// Does not look at the time left: CloseAd reports the reward only if CompleteAd ran before.
void RewardedAdPanel::Close()
{
    if (auto controller = _controller.lock())
    {
        controller->CloseAd();
    }
    _controller.reset();
    Platform::Engine::Current().Destroy(GetGameObject());
}

} // namespace Services::Adverts
