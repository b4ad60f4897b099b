/*
 * Tests the boost popup and its HUD link in a booted game, after a few plain checks of the gauge
 * and time helpers. The fixture boots the game and fetches the boost controller and the video
 * module. The tests open the popup by clicking the HUD link, change the boost through videos or
 * directly on the controller, and run frames. They then read the nodes by path to see that popup
 * and HUD show the controller's state.
 */
#include "app/GameHost.h"
#include "economy/boost/TemporaryBoostController.h"
#include "economy/boost/TemporaryBoostModule.h"
#include "engagement/rewardedactions/TimerActionRewardedController.h"
#include "engagement/rewardedactions/TimerActionRewardedModule.h"
#include "framework/modules/ModulesManager.h"
#include "game/scene/screens/ScreenView.h"
#include "game/scene/screens/ViewManager.h"
#include "platform/ui/UiTestHooks.h"
#include "screens/offers/TemporaryBoostScreens.h"
#include "screens/store/WatchVideoButton.h"
#include "support/HeadlessGame.h"

#include <memory>
#include <string>

#include <gtest/gtest.h>

namespace {

using Platform::UI::EClickResult;
using Platform::UI::UiTestHooks;

constexpr const char* kLink = "HUD/BoostLink/BoostLinkPanel";
constexpr const char* kPanel = "Screens/TemporaryBoostView/TemporaryBoost/Panel";

std::string Node(const std::string& child)
{
    return std::string(kPanel) + "/" + child;
}

// A node that does not exist counts as not shown, just like an inactive one.
bool Shown(const std::string& path)
{
    const auto node = UiTestHooks::Read(path);
    return node.has_value() && node->active;
}

std::string Text(const std::string& path)
{
    const auto node = UiTestHooks::Read(path);
    // The placeholder makes a wrong path stand out in a failure message from a label that is
    // merely empty.
    return node.has_value() ? node->text : std::string("<missing>");
}

TEST(TemporaryBoostGauge, OneMarkBetweenEachTwoRewards)
{
    // The marks are the whole rewards that fit into the maximum, less one: 8 h / 2 h = 4 rewards
    // need 3 marks between them.
    EXPECT_EQ(Screens::Offers::BoostGaugeSeparators(8 * 3600.0f, 2 * 3600.0f), 3);
    EXPECT_EQ(Screens::Offers::BoostGaugeSeparators(4 * 3600.0f, 3600.0f), 3);
    EXPECT_EQ(Screens::Offers::BoostGaugeSeparators(3600.0f, 3600.0f), 0);
    // Half a reward would give a negative count, and a reward of zero length would divide by zero.
    // Both end at 0 marks.
    EXPECT_EQ(Screens::Offers::BoostGaugeSeparators(1800.0f, 3600.0f), 0) << "a maximum below one reward";
    EXPECT_EQ(Screens::Offers::BoostGaugeSeparators(3600.0f, 0.0f), 0) << "a reward of no length";
    EXPECT_EQ(Screens::Offers::BoostTimeText(0.0), "0s.");
    // A remaining time below zero reads the same as none left.
    EXPECT_EQ(Screens::Offers::BoostTimeText(-3.0), "0s.");
    // 3900 s is one hour and five minutes, with the minutes padded to two digits.
    EXPECT_EQ(Screens::Offers::BoostTimeText(3900.0), "1h 05m");
}

class TemporaryBoost : public testing::Test
{
protected:
    void SetUp() override
    {
        // The game must be booted before the modules below can be looked up. A failed ASSERT_ in
        // SetUp keeps the test body from running.
        _host = _game.Boot();
        ASSERT_TRUE(_host);
        _host->RunFor(1.0);
        auto* module =
            dynamic_cast<Economy::Boost::TemporaryBoostModule*>(Framework::ModulesManager::Get("TemporaryBoost"));
        ASSERT_NE(module, nullptr);
        _boost = module->Controller();
        _videos = dynamic_cast<Engagement::RewardedActions::TimerActionRewardedModule*>(
            Framework::ModulesManager::Get("BoostVideo"));
        ASSERT_NE(_videos, nullptr);
    }

    // Gives the popup 0.6 s to open after the click, and checks it is up so that later reads do
    // not look at a closed popup.
    void OpenFromTheHud()
    {
        ASSERT_EQ(UiTestHooks::Click(kLink), EClickResult::Clicked);
        _host->RunFor(0.6);
        ASSERT_TRUE(Shown(kPanel));
    }

    // The button has to exist, be active together with its parents, and be enabled. Checking one
    // of these alone would not show that a player can press it.
    bool CanWatch() const
    {
        auto* object = UiTestHooks::Find(Node("Watch"));
        auto* button = object != nullptr ? object->GetComponent<Screens::Store::WatchVideoButton>() : nullptr;
        return button != nullptr && object->ActiveInHierarchy() && button->Enabled();
    }

    Testing::HeadlessGame _game;
    // Declared after the game, so the host is destroyed first. The two pointers below do not own
    // what they point to.
    std::unique_ptr<App::GameHost> _host;
    Economy::Boost::TemporaryBoostController* _boost = nullptr;
    Engagement::RewardedActions::TimerActionRewardedModule* _videos = nullptr;
};

// Each video watched on the popup adds one reward of boost time, up to the longest boost, and
// the gauge, the HUD panel and the popup's look follow.
TEST_F(TemporaryBoost, EveryVideoOnThePopupExtendsTheBoostAndTheHudFollows)
{
    ASSERT_FALSE(_boost->IsBoostActive());
    EXPECT_TRUE(Shown("HUD/BoostLink/BoostLinkPanel/BoostLinkInactive"));
    OpenFromTheHud();
    EXPECT_EQ(Game::ViewManager::CurrentScreen(), Game::ViewManager::EScreen::TemporaryBoost);
    int marks = 0;
    // The separators are counted by name because the gauge has other children too or may have
    // them.
    for (Platform::Transform* child : UiTestHooks::Find(Node("Gauge"))->GetTransform().Children())
    {
        marks += child->GetGameObject().Name() == "Separator" ? 1 : 0;
    }
    EXPECT_EQ(marks, 3) << "four hours of one-hour rewards";
    EXPECT_TRUE(Shown(Node("NoBoost")));
    EXPECT_FALSE(Shown(Node("TimeLeft")));
    EXPECT_EQ(UiTestHooks::Read(Node("Picture"))->sprite, "TemporaryBoostVideoRewardedPicture_Inactive");
    // Read before any video is watched, to be compared after both.
    const int allowance = _videos->Controller()->RewardsLeft();

    for (int video = 1; video <= 2; ++video)
    {
        ASSERT_TRUE(CanWatch()) << "video " << video;
        EXPECT_NE(UiTestHooks::Click(Node("Watch")), EClickResult::NotFound);
        _host->RunFor(20.0);
        ASSERT_TRUE(_boost->IsBoostActive());
        // Rewards add up instead of restarting the hour. Each round runs 20 s, so at most 40 s of
        // the 7200 can have elapsed after the second video, well within the tolerance of 60.
        EXPECT_NEAR(_boost->RemainingTime(), video * 3600.0, 60.0) << "less the time the videos took";
    }
    EXPECT_EQ(_videos->Controller()->RewardsLeft(), allowance) << "the popup's videos leave the allowance";
    EXPECT_TRUE(Shown(Node("TimeLeft")));
    EXPECT_FALSE(Shown(Node("NoBoost")));
    EXPECT_EQ(Text(Node("TimeLeft")), Screens::Offers::BoostTimeText(_boost->RemainingTime()));
    EXPECT_EQ(UiTestHooks::Read(Node("Picture"))->sprite, "TemporaryBoostVideoRewardedPicture_Active");
    EXPECT_NEAR(UiTestHooks::Read(Node("Gauge"))->value.value_or(0.0f), _boost->RemainingTime(), 1.0);
    EXPECT_TRUE(Shown("HUD/BoostLink/BoostLinkPanel/BoostLinkActive"));
    EXPECT_EQ(
        Text("HUD/BoostLink/BoostLinkPanel/BoostLinkActive/BoostLinkTime"),
        Screens::Offers::BoostTimeText(_boost->RemainingTime()));

    // Topping up stops at the longest boost, which fills the gauge.
    _boost->AddActiveBoost(10 * 3600.0f);
    _host->RunFor(0.2);
    EXPECT_NEAR(UiTestHooks::Read(Node("Gauge"))->value.value_or(0.0f), 4 * 3600.0f, 1.0f);
}

TEST_F(TemporaryBoost, ABoostThatEndsWhileThePopupIsOpenTurnsItIdle)
{
    // Three seconds outlast the 0.8 s taken to open the popup, so it first shows a running boost.
    // The 4 s that follow then carry it past the end.
    _boost->AddActiveBoost(3.0f);
    _host->RunFor(0.2);
    OpenFromTheHud();
    EXPECT_TRUE(Shown(Node("TimeLeft")));
    _host->RunFor(4.0);
    EXPECT_FALSE(_boost->IsBoostActive());
    EXPECT_TRUE(Shown(Node("NoBoost")));
    EXPECT_FALSE(Shown(Node("TimeLeft")));
    // The fallback of -1 keeps a gauge without a value from passing as an empty one.
    EXPECT_FLOAT_EQ(UiTestHooks::Read(Node("Gauge"))->value.value_or(-1.0f), 0.0f);
    EXPECT_EQ(UiTestHooks::Read(Node("Picture"))->sprite, "TemporaryBoostVideoRewardedPicture_Inactive");
    EXPECT_TRUE(Shown("HUD/BoostLink/BoostLinkPanel/BoostLinkInactive"));

    ASSERT_EQ(UiTestHooks::Click(Node("Close")), EClickResult::Clicked);
    _host->RunFor(0.6);
    EXPECT_TRUE(Game::ViewManager::CurrentScreens().empty());
}

} // namespace
