/*
 * Passes AdView's advert signals on as analytics events, with a matching log line for each. Start
 * stores five subscriptions and then calls AdView::CheckLostAd, and OnDestroy resets the five. The
 * four outcome handlers go through SendAdView, while the impression handler builds its own event.
 * No handler captures the controller, so a report depends only on the signal's arguments.
 */
#include "screens/store/AdsAnalyticsController.h"

#include "framework/log/Log.h"
#include "screens/store/AdView.h"
#include "services/analytics/GameAnalytics.h"

namespace Screens::Store {

namespace {
constexpr std::string_view kLogClass = "AdsAnalyticsController";
} // namespace

// Static, so it needs no controller instance. The log line is written first and does not depend on
// analytics being available.
void AdsAnalyticsController::SendAdView(std::string_view adType, const std::string& adKey, std::string_view adState)
{
    Framework::Log::Event(kLogClass, "{0} ad_type={1} ad_name={2} ad_state={3}", kAdView, adType, adKey, adState);
    // Without a parameters object only the analytics event is dropped.
    if (auto parameters = Services::Analytics::GameAnalytics::GetParametersWrapper())
    {
        (void)parameters->Add("ad_type", std::string(adType));
        (void)parameters->Add("ad_name", adKey);
        (void)parameters->Add("ad_state", std::string(adState));
        Services::Analytics::GameAnalytics::SendEvent(std::string(kAdView), std::move(parameters));
    }
}

void AdsAnalyticsController::Start()
{
    // A false flag means the advert ended without its reward: key "double" with rewarded false is
    // sent as REWARDED, "double", "-1".
    _rewardedComplete = AdView::OnRewardedAdComplete().Subscribe([](const std::string& key, bool rewarded) {
        SendAdView(kAdTypeRewarded, key, rewarded ? kAdStateComplete : kAdStateCancel);
    });
    _rewardedFail = AdView::OnRewardedAdFail().Subscribe(
        [](const std::string& key) { SendAdView(kAdTypeRewarded, key, kAdStateFail); });
    _interstitialComplete = AdView::OnInterstitialAdComplete().Subscribe([](const std::string& key, bool viewed) {
        SendAdView(kAdTypeInterstitial, key, viewed ? kAdStateComplete : kAdStateCancel);
    });
    _interstitialFailed = AdView::OnInterstitialAdFailed().Subscribe(
        [](const std::string& key) { SendAdView(kAdTypeInterstitial, key, kAdStateFail); });
    // Impressions carry other fields than SendAdView's three, hence the separate event. A missing
    // revenue is sent and logged as 0.0, so in the reports it looks the same as an impression that
    // earned nothing.
    _impression =
        AdView::OnImpression().Subscribe([](const std::string& key, const Services::Adverts::ImpressionData& data) {
            if (auto parameters = Services::Analytics::GameAnalytics::GetParametersWrapper())
            {
                (void)parameters->Add("ad_platform", data.AdPlatform);
                (void)parameters->Add("ad_source", data.AdSource);
                (void)parameters->Add("ad_unit_name", data.AdUnitName);
                (void)parameters->Add("ad_format", data.AdFormat);
                (void)parameters->Add("currency", data.Currency);
                (void)parameters->Add("value", data.Revenue.value_or(0.0));
                (void)parameters->Add("ad_name", key);
                Services::Analytics::GameAnalytics::SendEvent(std::string(kAdImpression), std::move(parameters));
            }
            Framework::Log::Event(
                kLogClass,
                "{0} ad_platform={1} ad_source={2} ad_unit_name={3} ad_format={4} "
                "currency={5} value={6} ad_name={7}",
                kAdImpression,
                data.AdPlatform,
                data.AdSource,
                data.AdUnitName,
                data.AdFormat,
                data.Currency,
                data.Revenue.value_or(0.0),
                key);
        });
    // Listening first: the lost advert is reported to this controller too.
    AdView::CheckLostAd();
}

void AdsAnalyticsController::OnDestroy()
{
    // Each handle assigned in Start is reset here; a subscription added there needs its own line.
    _rewardedComplete.Reset();
    _rewardedFail.Reset();
    _interstitialComplete.Reset();
    _interstitialFailed.Reset();
    _impression.Reset();
}

} // namespace Screens::Store
