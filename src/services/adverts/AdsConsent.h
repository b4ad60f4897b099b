#pragma once

#include "platform/core/Event.h"
#include "platform/core/Object.h"

#include <memory>
#include <string_view>

namespace Services::Adverts {

/// Whether the viewer lets adverts be personalised. Until the viewer has answered there is no
/// consent; the answer is kept in the preferences ("Ads_PersonalisationConsent": 1 yes, 0 no), so
/// that it is asked once. Main thread only.
class AdsConsent final
{
public:
    static constexpr std::string_view kPreferenceKey = "Ads_PersonalisationConsent";

    AdsConsent();
    ~AdsConsent();
    AdsConsent(const AdsConsent&) = delete;
    AdsConsent& operator=(const AdsConsent&) = delete;

    /// Raised with the consent now known: at once from `CheckConsent`, and again when the viewer
    /// answers a question still open.
    Platform::Sink<bool> OnConsentInfoGathered() { return Platform::Sink<bool>(_onConsentInfoGathered); }

    /// The viewer has answered.
    bool IsChecked() const { return _isChecked; }

    bool IsConsent() const { return _isConsent; }

    /// Tells the consent known now (none while unanswered) and asks the viewer when unanswered.
    void CheckConsent();
    /// The viewer's answer (also from the settings screen): kept and told.
    void Answer(bool consent);

private:
    bool _isChecked = false;
    bool _isConsent = false;
    Platform::Event<bool> _onConsentInfoGathered;
    std::shared_ptr<const bool> _alive = std::make_shared<const bool>(true);
};

} // namespace Services::Adverts
