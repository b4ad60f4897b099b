#pragma once

#include "platform/core/Event.h"
#include "platform/scene/Component.h"

#include <string>
#include <string_view>

namespace Screens::Store {

/// Reports what became of every advert ("ad_view": its kind, placement and end, "1" watched, "0"
/// failed, "-1" cut short) and every impression, as analytics event lines. When it starts it
/// listens first and only then asks for the advert lost with the last process, so an advert that
/// was on screen when the game was killed is reported once, as cut short. Main thread only.
class AdsAnalyticsController final : public Platform::Component
{
public:
    static constexpr std::string_view kAdView = "ad_view";
    static constexpr std::string_view kAdImpression = "ad_impression";
    static constexpr std::string_view kAdStateFail = "0";
    static constexpr std::string_view kAdStateCancel = "-1";
    static constexpr std::string_view kAdStateComplete = "1";
    static constexpr std::string_view kAdTypeRewarded = "REWARDED";
    static constexpr std::string_view kAdTypeInterstitial = "INTERSTITIAL";

    /// One "ad_view" line.
    static void SendAdView(std::string_view adType, const std::string& adKey, std::string_view adState);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    Platform::Subscription _rewardedComplete;
    Platform::Subscription _rewardedFail;
    Platform::Subscription _interstitialComplete;
    Platform::Subscription _interstitialFailed;
    Platform::Subscription _impression;
};

} // namespace Screens::Store
