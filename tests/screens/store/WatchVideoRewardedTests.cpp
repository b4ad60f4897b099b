/*
 * Tests how watching reward videos leads to a payout, from the HUD's link through the popup to the
 * pearl balance, with the whole game booted headless or drawn to a picture. The tests share one
 * allowance controller, fetched from the modules by name, and act on the interface by node path.
 * Frames run only when a test steps the host, so each wait after a tap gives the game time to
 * react. Subscriptions to the reward events count how often a video is rewarded and how often the
 * allowance pays.
 */
#include "app/GameHost.h"
#include "economy/currencies/CurrencyController.h"
#include "economy/currencies/CurrencyReward.h"
#include "economy/currencies/EconomyModule.h"
#include "engagement/rewardedactions/TimerActionRewardedController.h"
#include "engagement/rewardedactions/TimerActionRewardedModule.h"
#include "framework/modules/ModulesManager.h"
#include "game/scene/hud/CurrencyView.h"
#include "game/scene/screens/ViewManager.h"
#include "game/state/GameStateManager.h"
#include "platform/io/Preferences.h"
#include "platform/scene/Scenes.h"
#include "platform/services/PlatformServices.h"
#include "platform/ui/UiTestHooks.h"
#include "screens/store/WatchVideoButton.h"
#include "screens/store/WatchVideoRewardedScreen.h"
#include "services/adverts/IAdsProvider.h"
#include "support/HeadlessGame.h"
#include "support/PictureCheck.h"
#include "support/PictureGame.h"
#include "support/TestEngine.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using Platform::UI::EClickResult;
using Platform::UI::UiTestHooks;

// Both paths are also used as prefixes: the tests append child names such as "/Take" or
// "/WatchVideosLinkText" to reach the parts.
constexpr const char* kLink = "HUD/SidePanel/WatchVideosLink";
constexpr const char* kPopup = "Screens/WatchVideoRewardedView/WatchVideoRewarded/Panel";

// A missing node gives a readable marker instead of an empty optional being dereferenced, so a
// wrong path fails the text comparison and shows why.
std::string Text(const std::string& path)
{
    const auto node = UiTestHooks::Read(path);
    return node.has_value() ? node->text : std::string("<missing>");
}

// A missing node counts as not shown, so a false result does not prove that the node exists.
bool Shown(const std::string& path)
{
    const auto node = UiTestHooks::Read(path);
    return node.has_value() && node->active;
}

/// The popup's watch button is armed.
bool CanWatch()
{
    // Asks the WatchVideoButton component itself whether it is enabled, where Usable reads the
    // state of the node. A missing object or component gives false.
    auto* object = UiTestHooks::Find(std::string(kPopup) + "/Watch");
    auto* button = object != nullptr ? object->GetComponent<Screens::Store::WatchVideoButton>() : nullptr;
    return button != nullptr && object->ActiveInHierarchy() && button->Enabled();
}

// Stricter than Shown: the node must also be enabled, so a visible but greyed button is not
// usable.
bool Usable(const std::string& path)
{
    const auto node = UiTestHooks::Read(path);
    return node.has_value() && node->active && node->enabled;
}

/// The allowance of the watch-videos popup, or null.
Engagement::RewardedActions::TimerActionRewardedController* WatchVideosAllowance()
{
    // A module of another type casts to null, so callers assert on the result before using it.
    auto* module = dynamic_cast<Engagement::RewardedActions::TimerActionRewardedModule*>(
        Framework::ModulesManager::Get("WatchVideosReward"));
    return module != nullptr ? module->Controller() : nullptr;
}

/// Runs frames until the adverts have started: videos are counted from then on, which comes
/// after loading.
void WaitForAdverts(App::GameHost& host)
{
    // An assertion in a helper only returns from the helper, which is why callers wrap this in
    // ASSERT_NO_FATAL_FAILURE to stop the test as well.
    auto* ads = Framework::ModulesManager::Get("Ads");
    ASSERT_NE(ads, nullptr);
    // The cap of 600 steps keeps the loop from hanging if the adverts do not start.
    for (int i = 0; i < 600 && !ads->IsInitialized(); i++)
    {
        host.Step();
    }
}

// The whole game on the advert stand-in: the HUD's link opens the popup, each video is watched
// on the stand-in, and the reward of the allowance is paid once.
TEST(WatchVideoRewarded, TheAllowancesVideosAreWatchedFromThePopupAndItsRewardPaidOnce)
{
    // Declared before the host, so the host is destroyed first and the game's setup outlives it.
    Testing::HeadlessGame game;
    auto host = game.Boot();
    ASSERT_NO_FATAL_FAILURE(WaitForAdverts(*host));
    auto* controller = WatchVideosAllowance();
    ASSERT_NE(controller, nullptr);
    const int needed = static_cast<int>(controller->ActionCompleteValue());
    // With fewer than two videos there would be no separator to count and no progress text between
    // the first video and the claim.
    ASSERT_GE(needed, 2);
    auto* economy = dynamic_cast<Economy::EconomyModule*>(Framework::ModulesManager::Get("Economy"));
    ASSERT_NE(economy, nullptr);
    Economy::CurrencyController* pearls = economy->GetCurrency("Pearls");
    const double pearlsBefore = pearls->Value();

    // The counters are declared before the subscriptions whose lambdas capture them by reference,
    // so they outlive those subscriptions.
    int rewardedVideos = 0;
    auto rewardSubscription = Screens::Store::WatchVideoButton::OnReward().Subscribe([&]() { rewardedVideos++; });
    std::vector<double> paid;
    auto paidSubscription = Screens::Store::WatchVideoRewardedScreen::OnWatchVideoRewarded().Subscribe(
        [&](Economy::CurrencyRewardController& reward) { paid.push_back(reward.CurrencyValue()); });

    host->RunFor(0.5);
    ASSERT_TRUE(Shown(kLink));
    EXPECT_EQ(Text(std::string(kLink) + "/WatchVideosLinkText"), "0/" + std::to_string(needed));
    EXPECT_FALSE(Shown(std::string(kLink) + "/WatchVideosLinkBadge"));

    EXPECT_EQ(UiTestHooks::Click(kLink), EClickResult::Clicked);
    host->RunFor(0.6);
    ASSERT_TRUE(Shown(kPopup));
    EXPECT_EQ(Game::ViewManager::CurrentScreen(), Game::ViewManager::EScreen::WatchVideoRewarded);
    int separators = 0;
    // Counts only the children named "Separator", since the gauge holds other parts too, such as
    // GaugeFull. Three videos need two marks.
    for (Platform::Transform* child : UiTestHooks::Find(std::string(kPopup) + "/Gauge")->GetTransform().Children())
    {
        separators += child->GetGameObject().Name() == "Separator" ? 1 : 0;
    }
    EXPECT_EQ(separators, needed - 1) << "one mark between each two videos";
    EXPECT_FALSE(Usable(std::string(kPopup) + "/Take")) << "nothing to take yet";

    // Each round arms, taps and waits. Half a second in, the advert is running and the button must
    // be off; 15 seconds later the video must have been counted. After the last one the link no
    // longer shows a count, so that text is skipped: with three videos it reads "1/3", "2/3", then
    // "Claim".
    for (int video = 1; video <= needed; ++video)
    {
        ASSERT_TRUE(CanWatch()) << "video " << video;
        // Only NotFound is ruled out, because a button that disables itself as it is tapped may
        // report something other than Clicked.
        EXPECT_NE(UiTestHooks::Click(std::string(kPopup) + "/Watch"), EClickResult::NotFound);
        host->RunFor(0.5);
        EXPECT_FALSE(CanWatch()) << "one advert at a time";
        host->RunFor(15.0);
        EXPECT_EQ(controller->ActionProgress(), video);
        if (video < needed)
        {
            EXPECT_EQ(
                Text(std::string(kLink) + "/WatchVideosLinkText"),
                std::to_string(video) + "/" + std::to_string(needed));
        }
    }
    EXPECT_EQ(rewardedVideos, needed);
    EXPECT_TRUE(controller->CanTakeReward());
    EXPECT_EQ(Text(std::string(kLink) + "/WatchVideosLinkText"), "Claim");
    EXPECT_TRUE(Shown(std::string(kLink) + "/WatchVideosLinkBadge"));
    EXPECT_TRUE(Shown(std::string(kPopup) + "/Gauge/GaugeFull"));
    ASSERT_TRUE(Usable(std::string(kPopup) + "/Take"));
    EXPECT_FALSE(CanWatch());

    Game::CurrencyView* counter = Game::CurrencyView::Of(pearls);
    ASSERT_NE(counter, nullptr);
    // Read before the tap, as the baseline for the two counter checks below.
    const double shownBefore = counter->FrameCurrencyValue();
    // The tap disables the button as it pays, so the hooks see it disabled afterwards.
    UiTestHooks::Click(std::string(kPopup) + "/Take");
    // No frame has run since the tap, so this also requires the payout to happen within the click
    // itself.
    ASSERT_EQ(paid.size(), 1u);
    EXPECT_EQ(UiTestHooks::Click(std::string(kPopup) + "/Take"), EClickResult::Disabled);
    EXPECT_EQ(paid.size(), 1u) << "paid once";
    host->Step();
    const double reward = paid.front();
    EXPECT_GT(reward, 0.0);
    // The balance has the whole reward after one step, while the shown counter still has the old
    // value until the coins arrive. The two are compared separately for that reason.
    EXPECT_EQ(pearls->Value(), pearlsBefore + reward);
    EXPECT_EQ(counter->FrameCurrencyValue(), shownBefore) << "the counter waits for the coins";
    host->RunFor(2.0);
    EXPECT_EQ(counter->FrameCurrencyValue(), shownBefore + reward) << "the coins have flown in";

    const auto info = UiTestHooks::Read(std::string(kPopup) + "/Info");
    ASSERT_TRUE(info.has_value());
    EXPECT_EQ(info->term, "WatchVideoRewarded_Info_Full");
    EXPECT_FALSE(Usable(std::string(kPopup) + "/Take"));
    EXPECT_FALSE(Shown(kLink)) << "no reward left until the allowance refreshes";

    EXPECT_EQ(UiTestHooks::Click(std::string(kPopup) + "/Close"), EClickResult::Clicked);
    host->RunFor(0.5);
    EXPECT_TRUE(Game::ViewManager::CurrentScreens().empty());
    Testing::HeadlessGame::Quit(*host);
}

} // namespace

namespace {

// The popup drawn alone (the tower and the HUD behind it switched off, so that their changes
// leave this picture alone), two of three videos watched.
TEST(WatchVideoRewardedPicture, LooksAsStored)
{
    Testing::PictureGame game;
    // Called before Boot, so the game comes up past its first start.
    game.SkipFirstStart();
    ASSERT_TRUE(game.Boot());
    App::GameHost* host = &game.Host();
    auto* controller = WatchVideosAllowance();
    ASSERT_NE(controller, nullptr);
    // Progress is set directly instead of playing adverts, and before the popup opens, so the
    // popup is built with two videos already counted.
    controller->SetActionProgress(2.0);
    host->RunFor(0.5);
    ASSERT_EQ(UiTestHooks::Click(kLink), EClickResult::Clicked);
    host->RunFor(1.0);
    ASSERT_TRUE(Shown(kPopup));
    // Done after the popup is open, because the link that opens it belongs to the HUD being hidden
    // here.
    Testing::PictureGame::HideTheWorldBehindPopups();
    EXPECT_TRUE(Testing::MatchesStoredPicture(
        game.Draw(), std::filesystem::path(TIDEMOOR_TESTDATA_DIR) / "pictures", "WatchVideoRewarded"));
}

} // namespace

namespace {

// The widget other popups embed follows the same allowance: "2/3", then complete, then one claim.
TEST(WatchVideoRewardedWidget, FollowsTheAllowanceAndPaysItsRewardOnce)
{
    Testing::HeadlessGame game;
    auto host = game.Boot();
    ASSERT_NO_FATAL_FAILURE(WaitForAdverts(*host));
    auto* controller = WatchVideosAllowance();
    ASSERT_NE(controller, nullptr);
    const int needed = static_cast<int>(controller->ActionCompleteValue());
    auto& engine = host->GetEngine();
    const auto* layout = engine.GetResources().Load<Platform::SceneLayout>("WatchVideoRewardedWidget");
    ASSERT_NE(layout, nullptr);
    Platform::GameObject* hud = UiTestHooks::Find("HUD");
    ASSERT_NE(hud, nullptr);
    // The HUD's transform is passed as the parent, which is what makes the widget reachable under
    // the "HUD/" path used below.
    engine.GetScenes().Instantiate(*layout, *hud->Scene(), &hud->GetTransform());
    host->RunFor(0.5);
    const std::string widget = "HUD/WatchVideoRewardedWidget/WidgetPanel";
    ASSERT_TRUE(Shown(widget));
    EXPECT_EQ(Text(widget + "/WidgetBar/WidgetText"), "0/" + std::to_string(needed));
    EXPECT_FALSE(Usable(widget + "/WidgetTake"));

    std::vector<double> paid;
    auto paidSubscription = Screens::Store::WatchVideoRewardedScreen::OnWatchVideoRewarded().Subscribe(
        [&](Economy::CurrencyRewardController& reward) { paid.push_back(reward.CurrencyValue()); });
    for (int video = 1; video <= needed; ++video)
    {
        // Raises the advert's closing event directly with true, so no advert is played and a tenth
        // of a second is enough for the widget to follow.
        Services::Adverts::IAdsProvider::RaiseRewardedAdClose(true);
        host->RunFor(0.1);
        if (video < needed)
        {
            EXPECT_EQ(Text(widget + "/WidgetBar/WidgetText"), std::to_string(video) + "/" + std::to_string(needed));
            EXPECT_FALSE(Usable(widget + "/WidgetTake"));
        }
    }
    EXPECT_TRUE(Shown(widget + "/WidgetBar/WidgetBarFull"));
    ASSERT_TRUE(Usable(widget + "/WidgetTake"));
    UiTestHooks::Click(widget + "/WidgetTake");
    // The second tap comes with no frame in between, and the payout must still be counted once.
    UiTestHooks::Click(widget + "/WidgetTake");
    EXPECT_EQ(paid.size(), 1u);
    host->RunFor(1.0);
    EXPECT_FALSE(Shown(widget)) << "no reward left: it slides away";
    EXPECT_FALSE(Shown(kLink)) << "and the HUD's link follows the same allowance";
    Testing::HeadlessGame::Quit(*host);
}

} // namespace

namespace {

/// The popup's watch button in the whole game, on the advert stand-in.
class WatchVideoButtonInGame : public ::testing::Test
{
protected:
    // Leaves the popup open with its watch button armed, which each test below starts from. A
    // fatal failure here skips the test body, but TearDown still runs.
    void SetUp() override
    {
        host = game.Boot();
        ASSERT_NE(host, nullptr);
        host->RunFor(0.5);
        ASSERT_EQ(UiTestHooks::Click(kLink), EClickResult::Clicked);
        host->RunFor(0.6);
        ASSERT_TRUE(CanWatch());
        controller = WatchVideosAllowance();
        ASSERT_NE(controller, nullptr);
    }

    // The network switch and the no-ads state are reached through static calls, so they are put
    // back here rather than left changed for a later test. The host may be null when SetUp failed
    // early.
    void TearDown() override
    {
        Platform::PlatformServices::Current().Switches().network = true;
        Game::GameStateManager::SetNoAds(false);
        if (host)
        {
            Testing::HeadlessGame::Quit(*host);
        }
    }

    // Members are destroyed in reverse order: the subscription goes first, then the counter it
    // writes to, then the host, then the game. The controller is only borrowed from its module.
    Testing::HeadlessGame game;
    std::unique_ptr<App::GameHost> host;
    Engagement::RewardedActions::TimerActionRewardedController* controller = nullptr;
    int rewards = 0;
    Platform::Subscription rewardSubscription =
        Screens::Store::WatchVideoButton::OnReward().Subscribe([this]() { rewards++; });
};

TEST_F(WatchVideoButtonInGame, ANoAdsOwnerIsRewardedAtOnceWithoutAnAdvert)
{
    Game::GameStateManager::SetNoAds(true);
    host->Step();
    EXPECT_TRUE(Shown(std::string(kPopup) + "/Watch/NoAds")) << "the badge shows as soon as no-ads is bought";
    // Zeroed first so that the check after the tap does not depend on an earlier value.
    host->GetEngine().GetPreferences().SetInt("BANNER", 0);
    UiTestHooks::Click(std::string(kPopup) + "/Watch");
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(host->GetEngine().GetPreferences().GetInt("BANNER"), 0) << "no advert was started";
    // The popup itself may be the one open screen; a second would be the request overlay.
    EXPECT_FALSE(Game::ViewManager::CurrentScreens().size() > 1u) << "no request overlay";
}

TEST_F(WatchVideoButtonInGame, AnAdvertThatFailsLetsThePlayerTryAgain)
{
    Platform::PlatformServices::Current().Switches().network = false;
    UiTestHooks::Click(std::string(kPopup) + "/Watch");
    host->RunFor(0.8);
    EXPECT_FALSE(CanWatch());
    // The failure panel has to be confirmed before the watch button is armed again.
    const std::string confirm = "Screens/RequestAdView/RequestAd/FailPanel/FailContent/Confirm";
    ASSERT_TRUE(Shown(confirm));
    UiTestHooks::Click(confirm);
    host->RunFor(0.5);
    EXPECT_TRUE(CanWatch()) << "armed again for another try";
    EXPECT_EQ(rewards, 0);
    EXPECT_EQ(controller->ActionProgress(), 0.0);

    // The same popup is used again without reopening it. One reward and a progress of 1 show that
    // the failed try counted for nothing.
    Platform::PlatformServices::Current().Switches().network = true;
    UiTestHooks::Click(std::string(kPopup) + "/Watch");
    host->RunFor(12.0);
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(controller->ActionProgress(), 1.0);
}

} // namespace
