/*
 * Checks when the adverts module reports itself initialised and what it asks of its provider. A
 * scripted provider stands behind the settings: the tests flip its active and ready flags, advance
 * the engine's clock and count the module's callbacks and provider calls. Initialisation ends at
 * once when there is nothing to wait for, otherwise when the active kinds are ready or the time
 * limit passes.
 */
#include "services/adverts/AdsModule.h"
#include "services/adverts/AdvertsFixture.h"

using Services::Adverts::AdsModule;
using Services::Adverts::AdsSettings;

namespace {

/// A provider whose readiness the test sets.
class ScriptedProvider final : public Services::Adverts::IAdsProvider
{
public:
    // Active means that this kind of advert is in use at all; ready means that one can be shown
    // now. The module waits for readiness only of active kinds.
    bool InterstitialAdsActive() const override { return interstitials; }

    bool RewardedAdsActive() const override { return rewarded; }

    bool IsRewardedAdReady() const override { return rewardedReady; }

    bool IsInterstitialAdReady() const override { return interstitialReady; }

    void Setup(AdsModule& /*context*/) override { setups++; }

    void Initialize() override { initializes++; }

    void Dispose() override { disposes++; }

    void ShowInterstitialAd(const std::string&) override { }

    void ShowRewardedAd(const std::string&, bool) override { }

    void CancelRewardedAd() override { }

    bool interstitials = true;
    bool rewarded = true;
    bool rewardedReady = false;
    bool interstitialReady = false;
    int setups = 0;
    int initializes = 0;
    int disposes = 0;
};

class AdsModuleInit : public Testing::AdvertsFixture
{
protected:
    AdsModuleInit()
    {
        settings.SetProvider(&provider);
        module.SetSettings(&settings);
    }

    /// Sets the module up and starts its initialisation; answers the callback count.
    int Begin()
    {
        // Setup comes first and gets no callback, so the count covers Init alone. A result of 1
        // means that Init finished inside the call, without an engine step.
        module.Setup(manager, nullptr);
        module.Init([this]() { initCalls++; });
        return initCalls;
    }

    ScriptedProvider provider;
    AdsSettings& settings = Make<AdsSettings>("AdsSettings");
    AdsModule& module = Make<AdsModule>("Ads");
    Framework::ModulesManager& manager = Make<Framework::ModulesManager>("Modules");
    int initCalls = 0;
};

TEST_F(AdsModuleInit, WithBothKindsOffItInitialisesInTheSameStep)
{
    provider.interstitials = false;
    provider.rewarded = false;
    EXPECT_EQ(Begin(), 1);
    EXPECT_TRUE(module.IsInitialized());
    EXPECT_EQ(provider.setups, 1);
    EXPECT_EQ(provider.initializes, 1);
}

TEST_F(AdsModuleInit, HoldsTheLoadChainUntilBothKindsAreReady)
{
    EXPECT_EQ(Begin(), 0);
    provider.rewardedReady = true;
    // One kind is ready and a whole second passes, yet the module still waits for the other.
    engine.Advance(1.0);
    EXPECT_EQ(initCalls, 0);
    provider.interstitialReady = true;
    engine.Step();
    EXPECT_EQ(initCalls, 1);
    engine.Advance(1.0);
    EXPECT_EQ(initCalls, 1);
}

TEST_F(AdsModuleInit, WithNoAdvertEverReadyItInitialisesAfterThirtySeconds)
{
    provider.interstitials = false;
    Begin();
    // The steps add up to 29.9 s and then 30.1 s, so the two checks stand on either side of the
    // limit.
    engine.Advance(29.9, 0.1);
    EXPECT_EQ(initCalls, 0);
    EXPECT_FALSE(module.IsInitialized());
    engine.Advance(0.2, 0.1);
    EXPECT_EQ(initCalls, 1);
    EXPECT_TRUE(module.IsInitialized());
}

TEST_F(AdsModuleInit, ASceneChangeKeepsItInitialisedAndItsProviderRunning)
{
    provider.interstitials = false;
    provider.rewarded = false;
    Begin();
    module.Unload(true);
    module.Unload(false);
    EXPECT_TRUE(module.IsInitialized());
    int calls = 0;
    // Both callbacks run inside their calls, with no engine step between, and the provider is not
    // initialised a second time.
    module.Setup(manager, [&calls]() { calls++; });
    module.Init([&calls]() { calls++; });
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(provider.initializes, 1);
    EXPECT_EQ(provider.disposes, 0);
}

TEST_F(AdsModuleInit, SettingsWithoutAProviderAreLoggedAndShowNothing)
{
    // This replaces the provider set by the constructor and must come before Begin, which sets the
    // module up from its settings.
    settings.SetProvider(nullptr);
    EXPECT_EQ(Begin(), 1);
    EXPECT_TRUE(log.Contains("has no advert provider"));
    EXPECT_FALSE(module.Controller().RewardedAdsActive());
    // Nothing is asserted after this call; the test passes if asking for an advert without a
    // provider simply returns.
    module.Controller().ShowRewardedAd("shop", false);
}

} // namespace
