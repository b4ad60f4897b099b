#include "services/adverts/AdvertsFixture.h"
#include "services/adverts/DummyAdsProvider.h"

using Services::Adverts::EAdLoadMode;
using Services::Adverts::RewardedAdPanel;
using Services::Adverts::DummyAds::DummyAdsProvider;

namespace {

class DummyAds : public Testing::AdvertsFixture
{
protected:
    // Searches the engine on each call and gives null when no panel exists, which is how the tests
    // tell that no advert is on screen.
    RewardedAdPanel* Panel() { return engine.Engine().FindObjectOfType<RewardedAdPanel>(); }

    DummyAdsProvider& provider = Make<DummyAdsProvider>("DummyAds");
};

TEST_F(DummyAds, ByDefaultARewardedRequestLoadsThenCountsDownAndEarnsTheReward)
{
    provider.Initialize();
    EXPECT_TRUE(log.Contains("Dummy GDPR consent: False"));
    // Rewarded adverts are not loaded ahead by default, so the load begins only with the request
    // below.
    EXPECT_FALSE(provider.IsRewardedAdReady());
    EXPECT_EQ(provider.CurrentRewardedAdKey(), std::nullopt);
    provider.ShowRewardedAd("shop", false);
    // 0.9 s is shorter than the shortest load of 1 s, so no draw can have brought the panel up
    // yet.
    engine.Advance(0.9);
    EXPECT_EQ(Panel(), nullptr);
    // The load takes 1 to 2 s (drawn at random); a little margin for the frame that shows the panel.
    engine.Advance(1.3);
    ASSERT_NE(Panel(), nullptr);
    EXPECT_EQ(rewardedShows, 1);
    EXPECT_EQ(provider.CurrentRewardedAdKey(), "shop");
    // The advert lasts 15 to 60 s (drawn at random) from the moment it showed, up to 1.3 s ago.
    const float duration = Panel()->AdTimeLeft();
    EXPECT_GE(duration, 15.0f - 1.3f);
    EXPECT_LE(duration, 60.0f);
    engine.Advance(5.0, 0.1);
    EXPECT_NE(Panel()->TimerText().find(" s."), std::string::npos);

    // The duration was read before the 5 s advance, so this overshoots by about 5 s. With 15 s
    // left then, the clock ends 20.2 s after the reading.
    engine.Advance(duration + 0.2, 0.1);
    EXPECT_EQ(Panel()->TimerText(), "Completed!");
    // The impression comes with the end of the countdown, before the panel is closed.
    ASSERT_EQ(impressions.size(), 1u);
    EXPECT_EQ(impressions[0].AdPlatform, "dummy");
    EXPECT_EQ(impressions[0].Revenue, 0.0);
    Panel()->Close();
    EXPECT_EQ(rewardedCloses, std::vector{true});
    // The panel is looked for only after one more frame, in which its removal takes effect.
    engine.Step();
    EXPECT_EQ(Panel(), nullptr);
}

TEST_F(DummyAds, ClosingBeforeTheCountdownEndsEarnsNothing)
{
    // The pairs are the shortest and longest load and advert times. Equal values take out the
    // chance: no load delay and exactly 15 s of advert, so 2 s in, the countdown is still running.
    provider.SetTimes(0.0f, 0.0f, 15.0f, 15.0f);
    provider.Initialize();
    provider.ShowRewardedAd("shop", false);
    engine.Advance(2.0);
    ASSERT_NE(Panel(), nullptr);
    Panel()->Close();
    EXPECT_EQ(rewardedCloses, std::vector{false});
    EXPECT_TRUE(impressions.empty());
}

TEST_F(DummyAds, AnInstantRewardClosesWithTheRewardAndOneImpressionWithoutAPanel)
{
    provider.Initialize();
    provider.ShowRewardedAd("shop", true);
    // The reward arrives inside the ShowRewardedAd() call, before the engine has run a frame.
    EXPECT_EQ(rewardedCloses, std::vector{true});
    EXPECT_EQ(impressions.size(), 1u);
    engine.Step();
    EXPECT_EQ(Panel(), nullptr);
    EXPECT_EQ(rewardedShows, 0);
}

TEST_F(DummyAds, WithCertainFailureEveryLoadFailsAndPreloadAllRetriesEveryRetryTime)
{
    provider.SetAdLoadFailChance(1.0f);
    provider.SetLoadModes(EAdLoadMode::PreloadAll, EAdLoadMode::PreloadAll);
    provider.SetTimes(1.0f, 1.0f, 15.0f, 15.0f);
    provider.Initialize();
    provider.ShowRewardedAd("shop", false);
    engine.Advance(1.1);
    // The request was dropped with the failure.
    engine.Advance(20.0);
    EXPECT_FALSE(provider.IsRewardedAdReady());
    EXPECT_EQ(rewardedShows, 0);
    // One load of 1 s, then a retry every 5 s (plus its 1 s load): 4 loads in 21 s.
    EXPECT_EQ(log.Count("[EVENT][RewardedAdsController] Ad loaded"), 4u);
    // The key now belongs to the provider's own preload, which has taken the place of the dropped
    // "shop" request.
    EXPECT_EQ(provider.CurrentRewardedAdKey(), "preloadRewardedAd");
}

TEST_F(DummyAds, TwoRequestsDuringOneLoadStartOneLoad)
{
    provider.SetActive(true, false, true);
    provider.Initialize();
    provider.ShowRewardedAd("a", false);
    provider.ShowRewardedAd("b", false);
    // 3 s is longer than the longest load of 2 s, so the one shared load has finished and been
    // shown.
    engine.Advance(3.0);
    EXPECT_EQ(log.Count("[EVENT][RewardedAdsController] Ad loaded"), 1u);
    EXPECT_EQ(rewardedShows, 1);
    EXPECT_TRUE(log.Contains("[EVENT][RewardedAdsController] Ad ready change: True"));
    EXPECT_TRUE(log.Contains("[EVENT][RewardedAdsController] Ad ready change: False"));
}

TEST_F(DummyAds, AnInterstitialIsLoadedAtStartAndItsCloseReportsAnImpression)
{
    provider.Initialize();
    // Unlike rewarded adverts, interstitials load from the start by default. 2.1 s just passes the
    // longest load.
    engine.Advance(2.1);
    ASSERT_TRUE(provider.IsInterstitialAdReady());
    provider.ShowInterstitialAd("level");
    auto* panel = engine.Engine().FindObjectOfType<Services::Adverts::DummyAds::InterstitialAdPanel>();
    ASSERT_NE(panel, nullptr);
    // Showing uses up the loaded advert at once, before its panel is closed.
    EXPECT_FALSE(provider.IsInterstitialAdReady());
    panel->Close();
    EXPECT_EQ(interstitialCloses, 1);
    EXPECT_EQ(impressions.size(), 1u);
    EXPECT_EQ(provider.CurrentInterstitialAdKey(), std::nullopt);
}

} // namespace
