/*
 * Holds the viewer's answer in memory and in the preferences, and tells listeners about it. The
 * constructor restores a stored answer; `CheckConsent` raises what is known and asks only when
 * nothing is, and the reply goes through `Answer`, which stores it before raising it.
 */
#include "services/adverts/AdsConsent.h"

#include "framework/log/Log.h"
#include "platform/app/Engine.h"
#include "platform/services/AdMediationSdk.h"
#include "platform/services/PlatformServices.h"

namespace Services::Adverts {

namespace {
constexpr std::string_view kLogClass = "AdsConsent";
}

AdsConsent::AdsConsent()
{
    // -1 stands for no answer; any other value besides 0 and 1 also leaves the question open.
    const int stored = Platform::Engine::Current().GetPreferences().GetInt(kPreferenceKey, -1);
    if (stored == 0 || stored == 1)
    {
        _isChecked = true;
        _isConsent = stored == 1;
    }
}

AdsConsent::~AdsConsent() = default;

void AdsConsent::CheckConsent()
{
    // Listeners hear false before the question is asked, and hear again once it is answered.
    _onConsentInfoGathered.Raise(_isChecked && _isConsent);
    if (_isChecked)
    {
        return;
    }
    Framework::Log::Notice(kLogClass, "Asking the viewer about personalised adverts; none until they answer");
    // The reply may come after this object is destroyed; the weak pointer has then expired and
    // `this` is not touched.
    std::weak_ptr<const bool> alive = _alive;
    Platform::PlatformServices::Current().Ads().AskForConsent([this, alive](bool consent) {
        if (!alive.expired())
        {
            Answer(consent);
        }
    });
}

void AdsConsent::Answer(bool consent)
{
    _isChecked = true;
    _isConsent = consent;
    auto& preferences = Platform::Engine::Current().GetPreferences();
    preferences.SetInt(kPreferenceKey, consent ? 1 : 0);
    preferences.Save();
    _onConsentInfoGathered.Raise(consent);
}

} // namespace Services::Adverts
