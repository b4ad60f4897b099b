/*
 * Boots the game without a display and checks how the adverts module starts under normal, empty
 * and damaged service settings. A test may first write services.json into the game's data folder,
 * then boots the host and steps frames until the module reports itself initialised. Log lines are
 * captured from before the boot, so start-up messages can be checked too.
 */
#include "framework/modules/ModulesManager.h"
#include "services/adverts/AdsModule.h"
#include "support/HeadlessGame.h"
#include "support/TestEngine.h"

#include <fstream>
#include <vector>

#include <gtest/gtest.h>

using Services::Adverts::AdsModule;
using Services::Adverts::IAdsProvider;

namespace {

AdsModule& Ads()
{
    auto* module = dynamic_cast<AdsModule*>(Framework::ModulesManager::Get("Ads"));
    EXPECT_NE(module, nullptr);
    return *module;
}

/// Runs frames until the adverts have started, which they finish after the game has loaded;
/// answers the game time it took.
double RunUntilAdvertsStarted(App::GameHost& host)
{
    // The limit of 3000 frames ends the loop when the adverts never start, so callers check
    // IsInitialized() afterwards.
    for (int i = 0; i < 3000 && !Ads().IsInitialized(); i++)
    {
        host.Step();
    }
    return host.GetEngine().GetTime().RealtimeSinceStartup();
}

TEST(AdvertsHeadless, ARewardedAdvertInTheGamePlaysItsTimeAndPaysTheReward)
{
    Testing::CapturingLogSink log;
    Testing::HeadlessGame game;
    auto host = game.Boot();
    RunUntilAdvertsStarted(*host);
    ASSERT_TRUE(Ads().IsInitialized());
    auto& provider = Ads().Controller();
    ASSERT_TRUE(provider.IsRewardedAdReady());
    ASSERT_TRUE(provider.IsInterstitialAdReady());
    std::vector<bool> closes;
    auto subscription =
        IAdsProvider::OnRewardedAdClose().Subscribe([&closes](bool rewarded) { closes.push_back(rewarded); });
    provider.ShowRewardedAd("shop", false);
    host->RunFor(5.5);
    EXPECT_EQ(closes, std::vector{true});
}

TEST(AdvertsHeadless, WithNoAdvertToFillTheGameLoadsAtOnceAndTheAdvertsStartAfterThirtySeconds)
{
    Testing::CapturingLogSink log;
    Testing::HeadlessGame game;
    // The temporary stream closes at the end of the statement, so the file is complete on disk
    // before Boot().
    std::ofstream(game.DataDir() / "services.json") << R"({"adFill": false})";
    auto host = game.Boot();
    EXPECT_LT(host->GetEngine().GetTime().RealtimeSinceStartup(), 2.0) << "the loading screen waits for no advert";
    EXPECT_FALSE(Ads().IsInitialized());
    const double startedAt = RunUntilAdvertsStarted(*host);
    // The lower bound shows that the start waited out the full limit; the upper one leaves 2 s for
    // the frames around it.
    EXPECT_GE(startedAt, AdsModule::kMaxInitWait);
    EXPECT_LE(startedAt, AdsModule::kMaxInitWait + 2.0);
    EXPECT_TRUE(Ads().IsInitialized());
    EXPECT_FALSE(Ads().Controller().IsRewardedAdReady());
    EXPECT_TRUE(log.Contains("No REWARDED advert to fill"));
}

TEST(AdvertsHeadless, AMalformedServicesFileIsAWarningAndTheServicesWork)
{
    Testing::CapturingLogSink log;
    Testing::HeadlessGame game;
    // The JSON breaks off inside a value. Adverts still fill afterwards, so the broken switch has
    // not turned them off.
    std::ofstream(game.DataDir() / "services.json") << "{\"adFill\": fa";
    auto host = game.Boot();
    RunUntilAdvertsStarted(*host);
    EXPECT_TRUE(log.Contains("[WARN][ServicesSwitches]"));
    EXPECT_TRUE(Ads().Controller().IsRewardedAdReady());
    EXPECT_TRUE(log.Contains("[NOTICE][GamesServiceConnection] Connected"));
}

} // namespace
