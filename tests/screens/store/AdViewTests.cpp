/*
 * Puts the advert coordinator of the screens list through whole adverts. In the fixture tests a
 * scripted provider records each request, and the test itself raises the show, close or fail
 * notice and moves the clock on. What is checked is the caller's callback, the overlay, the pause
 * and the stored BANNER marker. The coordinator keeps state for the length of a process, so the
 * fixture resets it around each test, and a test that plays several processes resets it again in
 * between. Two tests at the end boot the whole game instead and leave the provider as the game
 * sets it up.
 */
#include "framework/modules/ModulesManager.h"
#include "framework/update/UpdateManager.h"
#include "game/scene/screens/CameraLock.h"
#include "game/scene/screens/ViewManager.h"
#include "game/state/FtueStateController.h"
#include "game/state/GameStateManager.h"
#include "game/state/GameStateModule.h"
#include "platform/app/Engine.h"
#include "platform/io/Preferences.h"
#include "platform/services/PlatformServices.h"
#include "platform/ui/LocalizedText.h"
#include "platform/ui/UiTestHooks.h"
#include "screens/store/AdView.h"
#include "screens/store/RequestAdScreen.h"
#include "services/adverts/IAdsProvider.h"
#include "support/HeadlessGame.h"
#include "support/ScreenFixture.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace {

using Screens::Store::AdView;
using Services::Adverts::IAdsProvider;
using BannerType = Screens::Store::AdView::BannerType;

/// An advert service whose answers the test gives: it records what it was asked and raises the
/// service's notices only when told to.
class ScriptedAds final : public IAdsProvider
{
public:
    bool InterstitialAdsActive() const override { return interstitialsActive; }

    bool RewardedAdsActive() const override { return true; }

    bool IsRewardedAdReady() const override { return true; }

    bool IsInterstitialAdReady() const override { return interstitialReady; }

    void Setup(Services::Adverts::AdsModule& /*context*/) override { }

    void Initialize() override { }

    void Dispose() override { }

    // Records the request and raises nothing, so the advert stays pending until the test raises a
    // notice itself.
    void ShowInterstitialAd(const std::string& adKey) override { interstitials.push_back(adKey); }

    void ShowRewardedAd(const std::string& adKey, bool /*giveRewardInstantly*/) override { rewarded.push_back(adKey); }

    void CancelRewardedAd() override { cancels++; }

    // No test here turns these flags off, so a skipped interstitial is the view's own decision and
    // not an answer of the service.
    bool interstitialsActive = true;
    bool interstitialReady = true;
    std::vector<std::string> interstitials;
    std::vector<std::string> rewarded;
    // Counts requests the view gave up: the timeout test expects one, and an advert that shows in
    // time must leave it at zero.
    int cancels = 0;
};

/// The shipped screens list with its advert coordinator on the scripted service.
class AdViewFixture : public ::testing::Test
{
protected:
    // The members are built before this body runs, so the screens exist when the coordinator is
    // looked up.
    AdViewFixture()
    {
        // Without this the last test's state would carry over; a remembered advert, for example,
        // would make the first interstitial here come too early.
        AdView::ResetProcessState();
        Game::GameStateManager::ResetProcessState();
        // A returning player who has finished the first-time flow.
        Game::FtueStateController::SetStepForTests(Game::FtueStateController::LastStep());
        view = dynamic_cast<AdView*>(Game::IAdView::Current());
        // A constructor cannot use the fatal ASSERT macros, so a missing view is passed over here
        // and caught by the first assertion of the tests that use it.
        if (view != nullptr)
        {
            view->SetProvider(&ads);
        }
        Platform::PlatformServices::Current().Switches().network = true;
    }

    ~AdViewFixture() override
    {
        // The switch belongs to the process-wide services, so a test that cuts the network must
        // not leave it off for the next one.
        Platform::PlatformServices::Current().Switches().network = true;
        AdView::ResetProcessState();
        Game::GameStateManager::ResetProcessState();
        Game::FtueStateController::ResetProcessState();
    }

    // Null when there is no view, no request view or no screen in it. The tests read null as an
    // overlay that has been released.
    Screens::Store::RequestAdScreen* Overlay() const
    {
        return view != nullptr && view->RequestAdView() != nullptr
            ? view->RequestAdView()->ScreenAs<Screens::Store::RequestAdScreen>()
            : nullptr;
    }

    // Needs a live overlay. Countdown checks for one first; callers of FailTerm assert it
    // beforehand.
    std::string OverlayPath(const std::string& node) const
    {
        return Platform::UI::UiTestHooks::PathOf(Overlay()->GetGameObject()) + "/" + node;
    }

    /// The countdown label's text when it shows, else nothing.
    std::optional<std::string> Countdown() const
    {
        if (Overlay() == nullptr)
        {
            return std::nullopt;
        }
        const auto node = Platform::UI::UiTestHooks::Read(OverlayPath("RequestingPanel/TimeoutText"));
        // A label that exists but is inactive counts as no countdown, the same as a missing
        // overlay.
        if (!node.has_value() || !node->active)
        {
            return std::nullopt;
        }
        return node->text;
    }

    // Reads the localisation term and not the displayed text, so the check does not depend on the
    // language. A missing label gives an empty string, which matches none of the expected terms.
    std::string FailTerm() const
    {
        auto* object = Platform::UI::UiTestHooks::Find(OverlayPath("FailPanel/FailContent/FailMessage"));
        auto* text = object != nullptr ? object->GetComponent<Platform::UI::LocalizedText>() : nullptr;
        return text != nullptr ? text->Term() : std::string();
    }

    static Platform::Preferences& Preferences() { return Platform::Engine::Current().GetPreferences(); }

    Testing::ScreenFixture screens;
    ScriptedAds ads;
    AdView* view = nullptr;
    // One entry for each call of the callback, so comparing the whole vector checks the answer and
    // also that it came exactly once.
    std::vector<bool> results;

    std::function<void(bool)> Record()
    {
        return [this](bool rewarded) {
            results.push_back(rewarded);
        };
    }
};

// One setting of the reward-on-timeout switch with the message term the failure panel must then
// carry.
struct TimeoutCase
{
    const char* name;
    bool rewardOnTimeout;
    const char* term;
};

// GoogleTest finds this by argument-dependent lookup and prints the name for a failing case, where
// it would otherwise dump the bytes of the struct.
void PrintTo(const TimeoutCase& c, std::ostream* os)
{
    *os << c.name;
}

class AdViewTimeout : public AdViewFixture, public ::testing::WithParamInterface<TimeoutCase>
{ };

// Follows one request through its limit of 20 s: nothing for the first 5 s, then the countdown,
// then the failure panel, and the callback after the player confirms. Both cases take the same
// path and differ in the term shown and in the answer the caller gets.
TEST_P(AdViewTimeout, ARequestThatNeverShowsCountsDownThenTellsThePlayer)
{
    ASSERT_NE(view, nullptr) << "the screens list has no advert coordinator";
    view->SetRewardOnTimeout(GetParam().rewardOnTimeout);
    std::vector<std::string> failed;
    auto failSubscription =
        AdView::OnRewardedAdFail().Subscribe([&](const std::string& key) { failed.push_back(key); });
    // The game's update managers exist before any advert (the freeze would make them).
    Framework::UpdateManager::Instance();
    Framework::LateUpdateManager::Instance();
    screens.Advance(0.1);
    // The baseline for the leak check at the end, taken before the overlay is first requested.
    const size_t idle = screens.LiveObjects();

    view->ShowRewardedAd("spinWheel", Record());
    screens.Advance(0.5);
    ASSERT_NE(Overlay(), nullptr);
    EXPECT_TRUE(Overlay()->IsLoadingVisible());
    EXPECT_EQ(ads.rewarded, std::vector<std::string>{"spinWheel"});
    EXPECT_TRUE(view->IsGamePaused());
    // The marker tells a later process which advert was open: 2 for a rewarded one, 1 for an
    // interstitial, 0 for none. CheckLostAd reads it together with the key.
    EXPECT_EQ(Preferences().GetInt("BANNER"), 2);
    EXPECT_EQ(Preferences().GetString("BANNER_KEY"), "spinWheel");
    EXPECT_EQ(Countdown(), std::nullopt) << "no countdown in the first 5 s";

    // 0.5 + 4.6 = 5.1 s since the request, so 14.9 s are left and the label reads 15s. Five
    // seconds later 9.9 s are left and it reads 10s.
    screens.Advance(4.6);
    EXPECT_EQ(Countdown(), std::optional<std::string>("15s"));
    screens.Advance(5.0);
    EXPECT_EQ(Countdown(), std::optional<std::string>("10s"));

    // Brings the total to 20.2 s, just past the limit.
    screens.Advance(10.1);
    EXPECT_EQ(ads.cancels, 1) << "an advert still loading must not show later";
    EXPECT_FALSE(view->IsGamePaused()) << "the game runs again behind the failure panel";
    EXPECT_EQ(Preferences().GetInt("BANNER"), 0);
    ASSERT_NE(Overlay(), nullptr);
    EXPECT_TRUE(Overlay()->IsFailVisible());
    EXPECT_EQ(FailTerm(), GetParam().term);
    EXPECT_EQ(Countdown(), std::nullopt);
    EXPECT_TRUE(results.empty()) << "the caller hears once the player has confirmed";

    screens.Advance(0.6);
    EXPECT_EQ(
        Platform::UI::UiTestHooks::Click(OverlayPath("FailPanel/FailContent/Confirm")),
        Platform::UI::EClickResult::Clicked);
    screens.Advance(0.5);
    EXPECT_EQ(results, std::vector<bool>{GetParam().rewardOnTimeout});
    EXPECT_EQ(failed, std::vector<std::string>{"spinWheel"});
    EXPECT_EQ(Overlay(), nullptr) << "released once hidden";
    screens.Advance(0.1);
    EXPECT_EQ(screens.LiveObjects(), idle) << "the closed overlay leaves nothing behind";
    EXPECT_TRUE(Game::ViewManager::CurrentScreens().empty());
    EXPECT_FALSE(Game::CameraLock::IsLocked());

    // The advert that finally arrives changes nothing more.
    IAdsProvider::RaiseRewardedAdShow();
    // The late close even says the advert was rewarded. A second entry in the results would give
    // the caller two answers for one request.
    IAdsProvider::RaiseRewardedAdClose(true);
    screens.Advance(0.2);
    EXPECT_EQ(results.size(), 1u);
    EXPECT_FALSE(view->IsGamePaused());
}

INSTANTIATE_TEST_SUITE_P(
    AdView, AdViewTimeout,
    ::testing::Values(
        TimeoutCase{"RewardedAnyway", true, "AdRequest_TimeoutRewarded"},
        TimeoutCase{"NotRewarded", false, "AdRequest_Timeout"}));

// The freeze starts with the request, not with the advert's appearance, and ends inside the close
// notice. The callback follows a little later, once the overlay has gone.
TEST_F(AdViewFixture, AnAdvertThatShowsInTimeFreezesTheGameUntilItCloses)
{
    ASSERT_NE(view, nullptr);
    std::vector<std::pair<std::string, bool>> completed;
    auto completeSubscription = AdView::OnRewardedAdComplete().Subscribe(
        [&](const std::string& key, bool rewarded) { completed.emplace_back(key, rewarded); });
    // Made by the test so that it has a manager on which to watch the hold being set and released.
    auto& updates = screens.Engine().CreateGameObject("Updates").AddComponent<Framework::UpdateManager>();
    int routineRuns = 0;
    auto& scheduler = screens.Engine().GetScheduler();
    Platform::ScheduleHandle routine = scheduler.Every(0.1, [&]() { routineRuns++; });
    screens.Advance(0.1);

    view->ShowRewardedAd("offlineReward", Record());
    // Sampled after the request on purpose: from here on the routine must not run again, although
    // the 9 s that follow would hold about 90 of its turns.
    const int runsBefore = routineRuns;
    screens.Advance(3.0);
    IAdsProvider::RaiseRewardedAdShow();
    // Now 9 s after the request, well past the 5 s at which the countdown would have appeared had
    // the advert not shown.
    screens.Advance(6.0);
    EXPECT_EQ(Countdown(), std::nullopt) << "no countdown once the advert shows";
    EXPECT_TRUE(view->IsGamePaused());
    EXPECT_TRUE(updates.IsHeld()) << "production and counters stand still";
    EXPECT_EQ(routineRuns, runsBefore) << "and so do the routines that ran before the advert";
    EXPECT_EQ(ads.cancels, 0);

    IAdsProvider::RaiseRewardedAdClose(true);
    // No step lies between the notice and this check, so the thaw has to happen within the notice
    // itself.
    EXPECT_FALSE(view->IsGamePaused());
    EXPECT_TRUE(results.empty()) << "the overlay fades out first";
    screens.Advance(0.1);
    EXPECT_EQ(results, std::vector<bool>{true});
    EXPECT_EQ(completed, (std::vector<std::pair<std::string, bool>>{{"offlineReward", true}}));
    EXPECT_EQ(Preferences().GetInt("BANNER"), 0);
    EXPECT_EQ(Preferences().GetString("BANNER_KEY"), "offlineReward") << "the last placement is kept";
    EXPECT_FALSE(updates.IsHeld());
    EXPECT_EQ(Overlay(), nullptr);
    screens.Advance(1.0);
    // One second at 0.1 s a turn allows about ten runs; asking for more than five leaves room for
    // frame timing.
    EXPECT_GT(routineRuns, runsBefore + 5) << "which go on afterwards";
    // The routine writes to a local of this test while the scheduler belongs to the fixture, so it
    // has to stop before the local goes out of scope.
    scheduler.Cancel(routine);

    // Impressions reported later carry the last placement.
    std::vector<std::string> impressions;
    auto impressionSubscription = AdView::OnImpression().Subscribe(
        [&](const std::string& key, const Services::Adverts::ImpressionData&) { impressions.push_back(key); });
    // None of the values raised here is a placement key, so the one reported must come from the
    // view's memory of its last request.
    IAdsProvider::RaiseImpression({"p", "s", "u", "REWARDED", "USD", 0.0});
    EXPECT_EQ(impressions, std::vector<std::string>{"offlineReward"});
}

// A request without a network goes straight to the failure panel: the provider is not asked, the
// game is not paused and no marker is written. Confirm is the way out, and the caller then gets
// false.
TEST_F(AdViewFixture, WithoutAConnectionThePlayerIsToldAndTheGameRunsOn)
{
    ASSERT_NE(view, nullptr);
    Platform::PlatformServices::Current().Switches().network = false;
    Preferences().SetInt("BANNER", 0);
    view->ShowRewardedAd("x2DailyReward", Record());
    screens.Advance(0.6);
    ASSERT_NE(Overlay(), nullptr);
    EXPECT_TRUE(Overlay()->IsFailVisible());
    EXPECT_EQ(FailTerm(), "AdRequest_ConnectionFail");
    EXPECT_FALSE(view->IsGamePaused());
    EXPECT_TRUE(ads.rewarded.empty());
    // A key stored here would belong to an advert that was never requested from the provider.
    EXPECT_FALSE(Preferences().HasKey("BANNER_KEY"));

    screens.PressBack();
    screens.Advance(0.5);
    EXPECT_TRUE(Overlay() != nullptr && Overlay()->IsFailVisible()) << "the back key does not close it";

    EXPECT_EQ(
        Platform::UI::UiTestHooks::Click(OverlayPath("FailPanel/FailContent/Confirm")),
        Platform::UI::EClickResult::Clicked);
    screens.Advance(0.5);
    EXPECT_EQ(results, std::vector<bool>{false});
    EXPECT_EQ(Overlay(), nullptr);
}

// Walks one view along a single timeline. The callback must come exactly once for each request,
// whether the advert closes, fails or is skipped, because the caller waits for it before going on.
TEST_F(AdViewFixture, InterstitialsKeepMoreThanTwoMinutesFromTheLastAdvert)
{
    ASSERT_NE(view, nullptr);
    int ends = 0;
    // Shared by every request below, so the expected count goes up by one with each and never
    // starts over.
    const auto end = [&]() {
        ends++;
    };

    view->TryShowInterstitial("int_UpgradeTank", end);
    EXPECT_EQ(ads.interstitials.size(), 1u) << "the first of a process is allowed at once";
    EXPECT_EQ(ends, 0);
    // No show notice has been raised: for an interstitial too the request alone pauses the game.
    EXPECT_TRUE(view->IsGamePaused());
    EXPECT_EQ(Preferences().GetInt("BANNER"), 1);
    IAdsProvider::RaiseInterstitialAdClose();
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(view->IsGamePaused());
    EXPECT_EQ(Preferences().GetInt("BANNER"), 0);

    screens.Advance(119.5);
    view->TryShowInterstitial("int_UpgradeTank", end);
    EXPECT_EQ(ads.interstitials.size(), 1u) << "too early: skipped";
    EXPECT_EQ(ends, 2) << "a skipped interstitial calls back at once";
    // 119.5 + 1.0 = 120.5 s since the first advert closed. This also shows that the skipped try in
    // between did not restart the wait.
    screens.Advance(1.0);
    view->TryShowInterstitial("int_TasksReward", end);
    EXPECT_EQ(ads.interstitials.size(), 2u);

    // One that cannot be shown lets the game go on and still calls back.
    IAdsProvider::RaiseInterstitialAdFail();
    EXPECT_EQ(ends, 3);
    EXPECT_FALSE(view->IsGamePaused());

    // A rewarded advert counts for the spacing too.
    screens.Advance(200.0);
    view->ShowRewardedAd("spinWheel", Record());
    IAdsProvider::RaiseRewardedAdShow();
    IAdsProvider::RaiseRewardedAdClose(false);
    // Long after the last interstitial but 0.2 s after the rewarded advert closed, so the skip
    // that follows can come from the rewarded one alone.
    screens.Advance(0.2);
    view->TryShowInterstitial("int_UpgradeTank", end);
    EXPECT_EQ(ads.interstitials.size(), 2u);
    EXPECT_EQ(ends, 4);

    // No-ads owners never see one.
    screens.Advance(200.0);
    // The 200 s just passed rule out the spacing as the reason for the skip, which leaves the
    // no-ads flag.
    Game::GameStateManager::SetNoAds(true);
    view->TryShowInterstitial("int_UpgradeTank", end);
    EXPECT_EQ(ads.interstitials.size(), 2u);
    EXPECT_EQ(ends, 5);
}

// A player who comes back while still being taught (the guided challenges, or any tutorial on
// screen) is not shown an interstitial; one past the guided challenges is.
TEST_F(AdViewFixture, InterstitialsWaitUntilTheGuidedChallengesAreThroughAndNoTutorialRuns)
{
    ASSERT_NE(view, nullptr);
    using EStep = Game::FtueStateController::EFirstTimeFlowStep;

    // A point in the first-time flow, whether a tutorial is on screen, and whether an interstitial
    // may then show.
    struct Row
    {
        const char* name;
        EStep step;
        bool tutorialActive;
        bool shown;
    };

    for (const Row& row : {
             Row{"before the guided challenges", EStep::UpgradeTutorialEnds_Press, false, false},
             Row{"in the guided challenges", EStep::GuidedChallenge_3_Completed, false, false},
             Row{"the last challenge claimed", EStep::GuidedChallenge_6_Claimed, false, true},
             Row{"in the improvements tutorial", EStep::IntroduceImproves_Press, true, false},
             Row{"between the later tutorials", EStep::PurchaseImprove_Press, false, true},
         })
    {
        SCOPED_TRACE(row.name);
        // Forgets the last advert. Without it the one shown in the third row would block the fifth
        // through the two-minute spacing.
        AdView::ResetProcessState();
        ads.interstitials.clear();
        Game::FtueStateController::SetStepForTests(row.step);
        Game::GameStateManager::SetIsTutorialActive(row.tutorialActive);
        int ends = 0;
        view->TryShowInterstitial("int_TasksReward", [&]() { ends++; });
        EXPECT_EQ(ads.interstitials.size(), row.shown ? 1u : 0u);
        EXPECT_EQ(ends, row.shown ? 0 : 1) << "a skipped interstitial calls back at once";
        // Closing a shown advert delivers its callback and ends the pause before the next row, so
        // every row finishes with exactly one callback.
        if (!ads.interstitials.empty())
        {
            IAdsProvider::RaiseInterstitialAdClose();
        }
        EXPECT_EQ(ends, 1);
    }
}

// Plays a start after a process that ended with the given marker: 2 gives a rewarded report, 1 an
// interstitial one, and 0 or an unknown value such as 7 gives none. Both kinds are reported as not
// completed.
TEST_F(AdViewFixture, AnAdvertLostWithTheLastProcessIsReportedOnce)
{
    struct Row
    {
        int stored;
        int rewardedReports;
        int interstitialReports;
    };

    for (const Row row : {Row{2, 1, 0}, Row{1, 0, 1}, Row{0, 0, 0}, Row{7, 0, 0}})
    {
        // Makes each row a new process; otherwise the check done for the first row would silence
        // the later ones.
        AdView::ResetProcessState();
        Preferences().SetInt("BANNER", row.stored);
        Preferences().SetString("BANNER_KEY", "temporaryBoost");
        int rewardedReports = 0;
        int interstitialReports = 0;
        auto a = AdView::OnRewardedAdComplete().Subscribe([&](const std::string& key, bool rewarded) {
            EXPECT_EQ(key, "temporaryBoost");
            EXPECT_FALSE(rewarded);
            rewardedReports++;
        });
        auto b = AdView::OnInterstitialAdComplete().Subscribe([&](const std::string&, bool shown) {
            EXPECT_FALSE(shown);
            interstitialReports++;
        });
        AdView::CheckLostAd();
        // Puts the marker back, so a cleared marker cannot be what keeps the second check quiet.
        // The view has to remember that it has already checked in this process.
        Preferences().SetInt("BANNER", row.stored);
        AdView::CheckLostAd();
        EXPECT_EQ(rewardedReports, row.rewardedReports) << "stored " << row.stored;
        EXPECT_EQ(interstitialReports, row.interstitialReports) << "stored " << row.stored;
    }
}

// The view is destroyed with an advert open and no close notice will come, so its own teardown has
// to release the hold on the update manager.
TEST_F(AdViewFixture, LeavingTheSceneDuringAnAdvertLeavesNothingFrozen)
{
    ASSERT_NE(view, nullptr);
    auto& updates = screens.Engine().CreateGameObject("Updates").AddComponent<Framework::UpdateManager>();
    screens.Advance(0.1);
    view->ShowRewardedAd("spinWheel", Record());
    screens.Advance(0.5);
    EXPECT_TRUE(updates.IsHeld());
    screens.Engine().Destroy(view->GetGameObject());
    screens.Advance(0.1);
    EXPECT_FALSE(updates.IsHeld());
}

} // namespace

namespace {

TEST_F(AdViewFixture, TheRequestOverlayLooksAsStored)
{
    ASSERT_NE(view, nullptr);
    view->ShowRewardedAd("spinWheel", Record());
    // Six seconds bring up the countdown with about 14 s left, so the picture covers the label as
    // well as the panel.
    screens.Advance(6.0);
    ASSERT_TRUE(Countdown().has_value());
    EXPECT_TRUE(Testing::MatchesStoredPicture(screens.Draw(), Testing::ScreenFixture::StoredPictures(), "RequestAd"));
}

} // namespace

namespace {

// The whole game on the advert stand-in: no interstitial in the first run of the game (its
// first-time flow is not over), nor in a later one before the guided challenges are through; then
// one, with the game frozen until it has closed.
TEST(AdViewInGame, InterstitialsWaitForALaterRunPastTheGuidedChallengesAndThawWhenTheyClose)
{
    Testing::HeadlessGame game;
    int ends = 0;
    {
        // The inner block ends the first run, host included, before the second one boots on the
        // same saves.
        auto host = game.Boot();
        ASSERT_TRUE(Game::GameStateManager::FirstTime());
        auto* view = dynamic_cast<AdView*>(Game::IAdView::Current());
        ASSERT_NE(view, nullptr);
        host->RunFor(3.0);
        view->TryShowInterstitial("int_UpgradeTank", [&]() { ends++; });
        EXPECT_EQ(ends, 1) << "skipped in the first run, called back at once";
        EXPECT_FALSE(view->IsGamePaused());
        Testing::HeadlessGame::Quit(*host);
    }
    // A new process on the same saves.
    Game::GameStateManager::ResetProcessState();
    AdView::ResetProcessState();
    auto host = game.Boot();
    ASSERT_FALSE(Game::GameStateManager::FirstTime());
    auto* view = dynamic_cast<AdView*>(Game::IAdView::Current());
    ASSERT_NE(view, nullptr);
    host->RunFor(3.0);
    view->TryShowInterstitial("int_UpgradeTank", [&]() { ends++; });
    EXPECT_EQ(ends, 2) << "a player still before the guided challenges is skipped";
    EXPECT_FALSE(view->IsGamePaused());

    auto* gameState = dynamic_cast<Game::GameStateModule*>(Framework::ModulesManager::Get("GameState"));
    ASSERT_TRUE(gameState != nullptr && gameState->FtueState() != nullptr);
    using EStep = Game::FtueStateController::EFirstTimeFlowStep;
    // Registers the steps one at a time and in order, from the one after the current step up to
    // and including the last challenge claimed. If the player were already past it, the loop would
    // do nothing.
    for (auto step = static_cast<int>(Game::FtueStateController::CurrentFirstTimeFlowStep()) + 1;
         step <= static_cast<int>(EStep::GuidedChallenge_6_Claimed);
         step++)
    {
        gameState->FtueState()->RegisterFirstTimeFlowStep(static_cast<EStep>(step), true);
    }
    view->TryShowInterstitial("int_UpgradeTank", [&]() { ends++; });
    EXPECT_EQ(ends, 2) << "shown once the guided challenges are through: the caller waits for its end";
    EXPECT_TRUE(view->IsGamePaused());
    EXPECT_EQ(host->GetEngine().GetPreferences().GetInt("BANNER"), 1);
    host->RunFor(10.0);
    EXPECT_EQ(ends, 3);
    EXPECT_FALSE(view->IsGamePaused());
    EXPECT_EQ(host->GetEngine().GetPreferences().GetInt("BANNER"), 0);
    Testing::HeadlessGame::Quit(*host);
}

// A process killed while a rewarded advert was on screen: the next start reports it once, as not
// rewarded, clears the marker, and nothing of the game stands still.
TEST(AdViewInGame, AnAdvertCutShortByAKillIsReportedOnceAtTheNextStart)
{
    Testing::HeadlessGame game;
    Testing::HeadlessGame::AcceptTermsOfUse(game.DataDir());
    {
        // Writes the preferences as a killed process would leave them. The block closes before the
        // boot, so this writer is gone when the game opens the same file.
        Platform::Preferences stored(game.DataDir() / std::string(Platform::Preferences::kFileName));
        stored.SetInt("BANNER", 2);
        stored.SetString("BANNER_KEY", "spinWheel");
        ASSERT_TRUE(stored.Save());
    }
    Game::GameStateManager::ResetProcessState();
    AdView::ResetProcessState();
    std::vector<std::pair<std::string, bool>> reports;
    // Subscribed before the boot because the report is raised while the game starts; a later
    // listener would miss it.
    auto listening = AdView::OnRewardedAdComplete().Subscribe(
        [&](const std::string& key, bool rewarded) { reports.emplace_back(key, rewarded); });
    auto host = game.Boot();
    host->RunFor(1.0);
    EXPECT_EQ(reports, (std::vector<std::pair<std::string, bool>>{{"spinWheel", false}}));
    EXPECT_EQ(host->GetEngine().GetPreferences().GetInt("BANNER"), 0);
    auto* view = dynamic_cast<AdView*>(Game::IAdView::Current());
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(view->IsGamePaused());
    AdView::CheckLostAd();
    EXPECT_EQ(reports.size(), 1u) << "once per process";
    Testing::HeadlessGame::Quit(*host);
    // The check for a lost advert is now spent for this process, so it is reset for whatever test
    // runs next.
    AdView::ResetProcessState();
}

} // namespace
