/*
 * Gives callers the provider named in the settings, or a shared do-nothing one, so that a
 * reference can always be returned. Set-up hands the module to the provider and calls back at
 * once. Initialisation starts the provider, then checks every frame until the adverts are ready or
 * the time is up. Stopping disposes the provider.
 */
#include "services/adverts/AdsModule.h"

#include "framework/log/Log.h"
#include "platform/app/Engine.h"
#include "platform/io/FieldReader.h"

#include <memory>

namespace Services::Adverts {

namespace {
constexpr std::string_view kLogClass = "AdsModule";

NullAdsProvider& NoProvider()
{
    static NullAdsProvider s_provider;
    return s_provider;
}
} // namespace

void AdsSettings::Deserialize(const Platform::FieldReader& fields)
{
    DataAsset::Deserialize(fields);
    Platform::DataAsset* asset = nullptr;
    if (fields.ReadAsset("_provider", asset))
    {
        // An asset of another type leaves the provider null, so the module falls back to the
        // do-nothing one.
        _provider = dynamic_cast<IAdsProvider*>(asset);
        if (_provider == nullptr)
        {
            fields.Child("_provider").Error("the asset is not an advert provider");
        }
    }
}

void AdsModule::Deserialize(const Platform::FieldReader& fields)
{
    Module::Deserialize(fields);
    fields.ReadAsset("_settings", _settings);
}

IAdsProvider& AdsModule::Controller() const
{
    IAdsProvider* provider = _settings != nullptr ? _settings->Provider() : nullptr;
    return provider != nullptr ? *provider : NoProvider();
}

void AdsModule::RunSetup(Framework::Callback callback)
{
    if (_settings == nullptr || _settings->Provider() == nullptr)
    {
        Framework::Log::Error(
            kLogClass, "The adverts module '{0}' has no advert provider; no adverts are shown", Key());
    }
    Controller().Setup(*this);
    if (callback)
    {
        callback();
    }
}

bool AdsModule::Ready() const
{
    // A kind that is not active counts as ready. With interstitials off only a rewarded advert is
    // waited for; with both off the answer is true at once.
    const IAdsProvider& provider = Controller();
    return (!provider.InterstitialAdsActive() || provider.IsInterstitialAdReady())
        && (!provider.RewardedAdsActive() || provider.IsRewardedAdReady());
}

void AdsModule::RunInit(Framework::Callback callback)
{
    auto& engine = Platform::Engine::Current();
    Controller().Initialize();
    const double start = engine.GetTime().RealtimeSinceStartup();
    // The time limit ends the wait even with no advert: started at 12 s, it is over at 42 s.
    auto done = [this, start]() {
        return Platform::Engine::Current().GetTime().RealtimeSinceStartup() - start >= kMaxInitWait || Ready();
    };
    if (done())
    {
        if (callback)
        {
            callback();
        }
        return;
    }
    auto& scheduler = engine.GetScheduler();
    // A repeated initialisation replaces the wait still running instead of adding a second one.
    scheduler.Cancel(_initWait);
    // Returning true keeps the check going and false ends it, so the callback runs once.
    _initWait = scheduler.EveryFrame(
        [done, callback = std::move(callback)]() {
            if (!done())
            {
                return true;
            }
            if (callback)
            {
                callback();
            }
            return false;
        },
        this);
}

void AdsModule::Stop()
{
    Module::Stop();
    Controller().Dispose();
}

} // namespace Services::Adverts
