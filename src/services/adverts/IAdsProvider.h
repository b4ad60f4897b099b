#pragma once

#include "platform/core/Event.h"

#include <optional>
#include <string>

namespace Services::Adverts {

class AdsModule;

/// When a provider loads adverts. (The first mode's name is spelled as it is stored.)
enum class EAdLoadMode : int
{
    OnRequest = 0,
    PreoadFirst = 1,
    PreloadAll = 2,
};

/// A paid advert impression, as providers hand it to analytics.
struct ImpressionData
{
    ImpressionData(
        std::string adPlatform, std::string adSource, std::string adUnitName, std::string adFormat,
        std::string currency, std::optional<double> revenue)
        : AdPlatform(std::move(adPlatform))
        , AdSource(std::move(adSource))
        , AdUnitName(std::move(adUnitName))
        , AdFormat(std::move(adFormat))
        , Currency(std::move(currency))
        , Revenue(revenue)
    { }

    std::string AdPlatform;
    std::string AdSource;
    std::string AdUnitName;
    std::string AdFormat;
    std::string Currency;
    std::optional<double> Revenue;
};

/// An advert service behind the adverts module. Besides its own members every provider raises
/// the five process-wide callbacks below, on the main thread; every interstitial asked for ends
/// in a close or a failure. Main thread only.
class IAdsProvider
{
public:
    virtual ~IAdsProvider() = default;

    virtual bool InterstitialAdsActive() const = 0;
    virtual bool RewardedAdsActive() const = 0;
    virtual bool IsRewardedAdReady() const = 0;
    virtual bool IsInterstitialAdReady() const = 0;
    /// Called once when the module sets up.
    virtual void Setup(AdsModule& context) = 0;
    /// Starts the advert service and the first loads.
    virtual void Initialize() = 0;
    /// Drops the provider's runtime objects.
    virtual void Dispose() = 0;
    virtual void ShowInterstitialAd(const std::string& adKey) = 0;
    /// `giveRewardInstantly` asks for a rewarded close without an advert (only the test provider
    /// honours it; the game passes false).
    virtual void ShowRewardedAd(const std::string& adKey, bool giveRewardInstantly) = 0;
    /// Withdraws a pending rewarded request; an advert already on screen is not affected.
    virtual void CancelRewardedAd() = 0;

    /// An impression was paid.
    static Platform::Sink<const ImpressionData&> OnImpression()
    {
        return Platform::Sink<const ImpressionData&>(Impression());
    }

    static Platform::Sink<> OnInterstitialAdClose() { return Platform::Sink<>(InterstitialAdClose()); }

    /// An interstitial that was asked for cannot be shown (none loads, or its display failed).
    static Platform::Sink<> OnInterstitialAdFail() { return Platform::Sink<>(InterstitialAdFail()); }

    static Platform::Sink<> OnRewardedAdShow() { return Platform::Sink<>(RewardedAdShow()); }

    /// A rewarded advert closed; true when the viewer earned the reward.
    static Platform::Sink<bool> OnRewardedAdClose() { return Platform::Sink<bool>(RewardedAdClose()); }

    /// Raised by providers and their advert controllers only.
    static void RaiseImpression(const ImpressionData& data) { Impression().Raise(data); }

    static void RaiseInterstitialAdClose() { InterstitialAdClose().Raise(); }

    static void RaiseInterstitialAdFail() { InterstitialAdFail().Raise(); }

    static void RaiseRewardedAdShow() { RewardedAdShow().Raise(); }

    static void RaiseRewardedAdClose(bool rewarded) { RewardedAdClose().Raise(rewarded); }

private:
    static Platform::Event<const ImpressionData&>& Impression();
    static Platform::Event<>& InterstitialAdClose();
    static Platform::Event<>& InterstitialAdFail();
    static Platform::Event<>& RewardedAdShow();
    static Platform::Event<bool>& RewardedAdClose();
};

/// The provider of a module whose settings name none: nothing is active, nothing shows.
class NullAdsProvider final : public IAdsProvider
{
public:
    bool InterstitialAdsActive() const override { return false; }

    bool RewardedAdsActive() const override { return false; }

    bool IsRewardedAdReady() const override { return false; }

    bool IsInterstitialAdReady() const override { return false; }

    void Setup(AdsModule& /*context*/) override { }

    void Initialize() override { }

    void Dispose() override { }

    void ShowInterstitialAd(const std::string& /*adKey*/) override { }

    void ShowRewardedAd(const std::string& /*adKey*/, bool /*giveRewardInstantly*/) override { }

    void CancelRewardedAd() override { }
};

} // namespace Services::Adverts
