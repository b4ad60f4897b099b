/*
 * Checks the provider that shows adverts through the mediation SDK, using the platform's simulated
 * services. The usual path is Configure(), Initialize(), a wait for the first load, a show
 * request, and callbacks once the advert has played or been closed. Load delay, fill, failed shows
 * and the viewer's consent come from ServicesSwitches, which a test installs before creating the
 * provider that should meet them. The tests move time with engine.Advance(), so their waits are
 * derived from the same delays.
 */
#include "platform/services/AdMediationSdk.h"
#include "services/adverts/AdsConsent.h"
#include "services/adverts/AdvertsFixture.h"
#include "services/adverts/MediationAdsProvider.h"

using Services::Adverts::Mediation::MediationAdsProvider;

namespace {

class MediationAds : public Testing::AdvertsFixture
{
protected:
    /// A started provider with its first adverts loaded.
    MediationAdsProvider& Started(bool interstitials = true, bool rewarded = true)
    {
        // Each call makes another provider, so a test can install new switches and start afresh.
        // The wait uses the default load delay plus half a second for initialisation.
        auto& provider = Make<MediationAdsProvider>("Mediation");
        provider.Configure(true, interstitials, rewarded, "inter-unit", "rewarded-unit");
        provider.Initialize();
        engine.Advance(Platform::ServicesSwitches{}.adLoadDelay + 0.5);
        return provider;
    }

    // Asked for on each use rather than stored, so after Install() a test reads the services in
    // force at that moment.
    Platform::AdMediationSdk& Sdk() { return Services().Ads(); }

    double Duration() const { return Platform::ServicesSwitches{}.adDuration; }
};

TEST_F(MediationAds, ARewardedAdvertWatchedToItsEndClosesWithTheReward200MsAfterItIsHidden)
{
    auto& provider = Started();
    ASSERT_TRUE(provider.IsRewardedAdReady());
    provider.ShowRewardedAd("shop", false);
    EXPECT_EQ(rewardedShows, 1);
    // Showing uses up the loaded advert, so none is ready until the next load has finished.
    EXPECT_FALSE(provider.IsRewardedAdReady());

    // The advert plays its time, is hidden, and the close follows 200 ms later.
    engine.Advance(Duration() + 0.05, 0.01);
    EXPECT_FALSE(Sdk().IsShowing());
    EXPECT_TRUE(rewardedCloses.empty());
    engine.Advance(0.2, 0.01);
    EXPECT_EQ(rewardedCloses, std::vector{true});
    // The paid impression of the stand-in.
    ASSERT_EQ(impressions.size(), 1u);
    EXPECT_EQ(impressions[0].Currency, "USD");
    EXPECT_EQ(impressions[0].AdUnitName, "rewarded-unit");
    ASSERT_TRUE(impressions[0].Revenue.has_value());
    EXPECT_DOUBLE_EQ(*impressions[0].Revenue, 0.0);
    // And the next advert is loaded.
    engine.Advance(Platform::ServicesSwitches{}.adLoadDelay + 0.1);
    EXPECT_TRUE(provider.IsRewardedAdReady());
}

TEST_F(MediationAds, ARewardedAdvertClosedEarlyEarnsNothing)
{
    auto& provider = Started();
    provider.ShowRewardedAd("shop", false);
    engine.Advance(1.0);
    Sdk().CloseShowingAd();
    // Waits longer than the 200 ms between hiding and the close callback, so an empty list would
    // mean a lost callback and not an early check.
    engine.Advance(0.3);
    EXPECT_EQ(rewardedCloses, std::vector{false});
}

TEST_F(MediationAds, ARequestWithNoneLoadedShowsTheNextToLoad)
{
    auto& provider = Make<MediationAdsProvider>("Mediation");
    provider.Configure(true, true, true, "inter-unit", "rewarded-unit");
    provider.Initialize();
    // Long enough for initialisation to get under way but not for the first load to finish. The
    // assertion below guards that premise.
    engine.Advance(0.15);
    ASSERT_FALSE(provider.IsRewardedAdReady());
    provider.ShowRewardedAd("shop", false);
    engine.Advance(2.0);
    EXPECT_EQ(rewardedShows, 1);
    EXPECT_TRUE(Sdk().IsShowing());
    engine.Advance(Duration() + 0.5);
    EXPECT_EQ(rewardedCloses, std::vector{true});
}

TEST_F(MediationAds, ACancelledRequestIsNotShownWhenItsAdvertArrives)
{
    auto& provider = Make<MediationAdsProvider>("Mediation");
    provider.Configure(true, false, true, "inter-unit", "rewarded-unit");
    provider.Initialize();
    engine.Advance(0.15);
    provider.ShowRewardedAd("shop", false);
    // Cancelling drops the request but not the load, so the advert still arrives and stays ready
    // for a later request.
    provider.CancelRewardedAd();
    engine.Advance(2.0);
    EXPECT_TRUE(provider.IsRewardedAdReady());
    EXPECT_EQ(rewardedShows, 0);
    EXPECT_FALSE(Sdk().IsShowing());
    EXPECT_TRUE(log.Contains("[EVENT][MediationAdsProvider] Cancel Rewarded Ad"));
}

TEST_F(MediationAds, AnInterstitialRequestedBeforeItLoadedIsShownOnceLoaded)
{
    auto& provider = Make<MediationAdsProvider>("Mediation");
    provider.Configure(false, true, false, "inter-unit", "rewarded-unit");
    provider.Initialize();
    // The request has to come before the first load ends, so that the provider must remember it
    // and show the advert on arrival.
    engine.Advance(0.15);
    provider.ShowInterstitialAd("level");
    engine.Advance(2.0);
    EXPECT_TRUE(Sdk().IsShowing());
    // The advert was already on screen for part of the previous 2 s, so advancing by its full
    // duration is sure to pass its end.
    engine.Advance(Duration());
    EXPECT_EQ(interstitialCloses, 1);
    EXPECT_TRUE(impressions.empty());
}

TEST_F(MediationAds, NoFillAndFailedShowsRaiseNoRewardedCallback)
{
    Platform::ServicesSwitches switches;
    switches.adFill = false;
    Install(switches);
    auto& provider = Started();
    EXPECT_FALSE(provider.IsRewardedAdReady());
    // With no fill nothing is ever loaded, so the request stays unanswered: no show and no close.
    provider.ShowRewardedAd("shop", false);
    engine.Advance(3.0);
    EXPECT_EQ(rewardedShows, 0);

    switches.adFill = true;
    switches.adShowFails = true;
    Install(switches);
    // Here the advert does load and only showing it fails. The recorded lists span the whole test,
    // so the zero counts below cover both providers.
    auto& second = Started();
    ASSERT_TRUE(second.IsRewardedAdReady());
    second.ShowRewardedAd("shop", false);
    engine.Advance(3.0);
    EXPECT_EQ(rewardedShows, 0);
    EXPECT_TRUE(rewardedCloses.empty());
}

TEST_F(MediationAds, NoDeviceIdentifierGoesOutUntilTheViewerConsents)
{
    Started();
    EXPECT_FALSE(Sdk().HasUserConsent());
    EXPECT_TRUE(Sdk().UserId().empty());
    EXPECT_TRUE(log.Contains("GDPR consent: False"));
    // A refusal is not stored, which is why the second provider below asks again.
    EXPECT_FALSE(engine.Engine().GetPreferences().HasKey(Services::Adverts::AdsConsent::kPreferenceKey));

    // The viewer answers yes: the answer is kept and the identifier passed.
    Platform::ServicesSwitches switches;
    switches.adConsent = true;
    Install(switches);
    Started();
    EXPECT_TRUE(Sdk().HasUserConsent());
    EXPECT_EQ(Sdk().UserId(), Services().DeviceId());
    EXPECT_EQ(engine.Engine().GetPreferences().GetInt(Services::Adverts::AdsConsent::kPreferenceKey), 1);

    // The next run asks no more: the kept answer holds from the start.
    Install({});
    auto& next = Make<MediationAdsProvider>("Next");
    // The default switches answer no, as the first provider showed, so consent here can only come
    // from the stored answer.
    next.Initialize();
    engine.Advance(0.5);
    EXPECT_TRUE(Sdk().HasUserConsent());
    EXPECT_FALSE(Sdk().UserId().empty());
    // The first two providers asked once each. A count of 3 would mean the stored answer was
    // ignored.
    EXPECT_EQ(log.Count("Asking the viewer about personalised adverts"), 2u);
}

} // namespace
