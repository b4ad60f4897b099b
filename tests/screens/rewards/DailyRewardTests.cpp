/*
 * Works the daily reward calendar through its HUD link, its claim buttons and its closing. SetUp
 * boots the game and raises the second generator, which brings out the link, and keeps the reward
 * ladder and the pearls at hand. The tests click nodes by path and compare what the calendar shows
 * with the ladder's state and the pearls held. Claims made in the calendar end in a reward popup,
 * which TakeTheRewardPopup closes along with the calendar, while PassADay moves the ladder on
 * without any screen.
 */
#include "app/GameHost.h"
#include "economy/currencies/CurrencyController.h"
#include "economy/currencies/EconomyModule.h"
#include "economy/generators/Generator.h"
#include "economy/generators/GeneratorsController.h"
#include "economy/generators/GeneratorsModule.h"
#include "engagement/dailyrewards/TimerActionProgresiveRewardController.h"
#include "engagement/dailyrewards/TimerActionProgresiveRewardModule.h"
#include "framework/modules/ModulesManager.h"
#include "framework/timers/TimeHelper.h"
#include "framework/timers/Timer.h"
#include "game/scene/hud/CurrencyView.h"
#include "game/scene/screens/ViewManager.h"
#include "platform/ui/UiTestHooks.h"
#include "support/HeadlessGame.h"
#include "toolkit/effects/Twinkle.h"

#include <memory>
#include <string>

#include <gtest/gtest.h>

namespace {

using Platform::UI::EClickResult;
using Platform::UI::UiTestHooks;

constexpr const char* kLink = "HUD/LinksSidePanel/DailyRewardLink";
constexpr const char* kPanel = "Screens/DailyRewardView/DailyReward/Panel";
constexpr const char* kRewardPopup = "Screens/RewardView/Reward";

std::string Node(const std::string& child)
{
    return std::string(kPanel) + "/" + child;
}

// Days count from 1 here, so Day(1, "Tick") ends in Panel/Day1/Tick. The ladder's index counts
// from 0 and is therefore one behind the day to claim.
std::string Day(int day, const std::string& child)
{
    return Node("Day" + std::to_string(day) + "/" + child);
}

bool Shown(const std::string& path)
{
    const auto node = UiTestHooks::Read(path);
    return node.has_value() && node->active;
}

// The marker keeps a missing node apart from one whose text is empty, and shows up readably in a
// failed comparison.
std::string Text(const std::string& path)
{
    const auto node = UiTestHooks::Read(path);
    return node.has_value() ? node->text : std::string("<missing>");
}

class DailyReward : public testing::Test
{
protected:
    void SetUp() override
    {
        _host = _game.Boot();
        ASSERT_TRUE(_host);
        _host->RunFor(1.0);
        auto* module = dynamic_cast<Engagement::DailyRewards::TimerActionProgresiveRewardModule*>(
            Framework::ModulesManager::Get("DailyRewards"));
        ASSERT_NE(module, nullptr);
        _ladder = module->Controller();
        ASSERT_NE(_ladder, nullptr);
        auto* economy = dynamic_cast<Economy::EconomyModule*>(Framework::ModulesManager::Get("Economy"));
        ASSERT_NE(economy, nullptr);
        _pearls = economy->GetCurrency("Pearls");
        ASSERT_NE(_pearls, nullptr);
        auto* generators =
            dynamic_cast<Economy::Generators::GeneratorsModule*>(Framework::ModulesManager::Get("Generators"));
        ASSERT_NE(generators, nullptr);
        EXPECT_FALSE(Shown(kLink)) << "hidden before the second floor";
        // The generators count from 0, so this is the second floor. The 0.1 seconds that follow
        // let the link notice it.
        generators->Controller()->GetGenerator(1)->SetLevel(1);
        _host->RunFor(0.1);
        ASSERT_TRUE(_ladder->CanTakeReward());
        ASSERT_TRUE(Shown(kLink));
    }

    // Asks for the effect to be present, enabled and playing, so an image that has no effect at
    // all also counts as not sparkling.
    static bool Shine(int day, const std::string& image)
    {
        Platform::GameObject* object = UiTestHooks::Find(Day(day, image));
        auto* shine = object != nullptr ? object->GetComponent<Toolkit::ShineEffect>() : nullptr;
        return shine != nullptr && shine->Enabled() && shine->IsPlaying();
    }

    // Expects the link to be showing. The second it runs covers the calendar's entrance, so a test
    // that needs the first frames clicks the link itself.
    void Open()
    {
        ASSERT_EQ(UiTestHooks::Click(kLink), EClickResult::Clicked);
        _host->RunFor(1.0);
        ASSERT_TRUE(Shown(kPanel));
        ASSERT_EQ(Game::ViewManager::CurrentScreen(), Game::ViewManager::EScreen::DailyReward);
    }

    /// Takes today's reward from the ladder and lets the next day come.
    void PassADay()
    {
        ASSERT_NE(_ladder->TakeReward(1), nullptr);
        ASSERT_NE(_ladder->RefreshTimer(), nullptr);
        // The timer takes an end time on the real-time clock, not a length. Ending it 0.05 seconds
        // from now lets the 0.2 seconds run below carry it past the end, so the next reward is
        // ready without waiting a day.
        _ladder->RefreshTimer()->Start(Framework::TimeHelper::RealtimeSinceStartup() + 0.05);
        _host->RunFor(0.2);
        ASSERT_TRUE(_ladder->CanTakeReward());
    }

    /// Closes the reward popup the claim opened, which closes the calendar too.
    void TakeTheRewardPopup()
    {
        // Leaves time for the popup to arrive after a claim; the 3 seconds after its own claim
        // cover both it and the calendar closing.
        _host->RunFor(2.0);
        ASSERT_TRUE(Shown(kRewardPopup));
        UiTestHooks::Click(std::string(kRewardPopup) + "/Claim");
        _host->RunFor(3.0);
        EXPECT_FALSE(Shown(kRewardPopup));
        EXPECT_FALSE(Shown(kPanel)) << "the calendar closes with the reward popup";
        EXPECT_TRUE(Game::ViewManager::CurrentScreens().empty());
    }

    Testing::HeadlessGame _game;
    std::unique_ptr<App::GameHost> _host;
    // Borrowed from the game's modules in SetUp, like the pearls below, and not owned by the
    // fixture.
    Engagement::DailyRewards::TimerActionProgresiveRewardController* _ladder = nullptr;
    Economy::CurrencyController* _pearls = nullptr;
};

// Today's reward is paid once however often the claim is tapped; the day gets its tick and the
// link goes until tomorrow.
TEST_F(DailyReward, AClaimPaysTodaysRewardOnce)
{
    const double pearls = _pearls->Value();
    Open();
    for (int day = 1; day <= 7; ++day)
    {
        EXPECT_EQ(Text(Day(day, "DayBadge/DayText")), std::to_string(day));
    }
    EXPECT_TRUE(Shown(Day(1, "Halo")));
    EXPECT_FALSE(Shown(Day(1, "Tick")));
    EXPECT_EQ(Text(Day(1, "RewardAmount")), "5");
    EXPECT_EQ(UiTestHooks::Read(Day(1, "RewardImage"))->sprite, "PearlsIcon");
    EXPECT_TRUE(Shine(1, "RewardImage")) << "today's reward sparkles";
    EXPECT_FALSE(Shine(2, "RewardImage"));
    EXPECT_FALSE(Shine(1, "FishImage"));

    // Two clicks in the same frame and one 0.1 seconds later cover a fast double tap and a late
    // one. Day 1 is worth 5 pearls, so three payments would give 15.
    UiTestHooks::Click(Node("Claim"));
    UiTestHooks::Click(Node("Claim"));
    _host->RunFor(0.1);
    UiTestHooks::Click(Node("Claim"));
    EXPECT_DOUBLE_EQ(_pearls->Value(), pearls + 5.0);
    // Index 1 is day 2: the ladder has moved on by one step, not by one for each click.
    EXPECT_EQ(_ladder->CurrentRewardIndex(), 1);
    EXPECT_TRUE(Shown(Day(1, "Tick")));
    EXPECT_FALSE(Shown(Day(1, "Halo")));
    EXPECT_FALSE(Shine(1, "RewardImage")) << "claimed, it sparkles no more";
    TakeTheRewardPopup();
    EXPECT_DOUBLE_EQ(_pearls->Value(), pearls + 5.0) << "the reward popup only shows what was paid";
    EXPECT_FALSE(Shown(kLink));
}

TEST_F(DailyReward, TheDoubledClaimPaysExactlyTwiceAfterTheAdvert)
{
    const double pearls = _pearls->Value();
    Open();
    ASSERT_TRUE(Shown(Node("ClaimTwice")));
    EXPECT_NE(UiTestHooks::Click(Node("ClaimTwice")), EClickResult::NotFound);
    // CanTakeReward turns false when the reward is paid, which ends the wait. The limit is 200 *
    // 0.1 = 20 seconds.
    for (int i = 0; i < 200 && _ladder->CanTakeReward(); ++i)
    {
        _host->RunFor(0.1);
    }
    // Day 1's 5 pearls, paid twice.
    EXPECT_DOUBLE_EQ(_pearls->Value(), pearls + 10.0);
    EXPECT_EQ(_ladder->CurrentRewardIndex(), 1);
    UiTestHooks::Click(Node("Claim"));
    EXPECT_DOUBLE_EQ(_pearls->Value(), pearls + 10.0) << "no second claim the same day";
    TakeTheRewardPopup();
    // The HUD counter keeps its own shown value, which has to catch up with the currency by the
    // time the popup has closed.
    const Game::CurrencyView* counter = Game::CurrencyView::Of(_pearls);
    ASSERT_NE(counter, nullptr);
    EXPECT_DOUBLE_EQ(counter->ShownValue(), pearls + 10.0) << "the coins that fly carry the doubled amount";
}

// Claimed days keep their tick and, but for every fifth day, their amount; the day to claim is
// highlighted; the days to come are plain.
TEST_F(DailyReward, TheCalendarShowsClaimedTodaysAndComingDays)
{
    // Five days passed put the ladder at index 5, so days 1 to 5 are claimed, day 6 is today's and
    // day 7 is still to come.
    for (int i = 0; i < 5; ++i)
    {
        PassADay();
    }
    Open();
    for (int day = 1; day <= 5; ++day)
    {
        EXPECT_TRUE(Shown(Day(day, "Tick"))) << day;
        EXPECT_FALSE(Shown(Day(day, "Halo"))) << day;
        // Day 5 is the one claimed day here whose amount is hidden. The day is streamed into the
        // message to tell which turn of the loop failed.
        EXPECT_EQ(Shown(Day(day, "RewardAmount")), day != 5) << day;
    }
    EXPECT_TRUE(Shown(Day(6, "Halo")));
    EXPECT_FALSE(Shown(Day(6, "Tick")));
    EXPECT_FALSE(Shown(Day(7, "Halo")));
    EXPECT_FALSE(Shown(Day(7, "Tick")));
}

// The calendar's character comes up from below the screen as the calendar opens and drops away
// as it closes.
TEST_F(DailyReward, TheCharacterRisesWithTheCalendarAndDropsAsItCloses)
{
    ASSERT_EQ(UiTestHooks::Click(kLink), EClickResult::Clicked);
    const std::string character = "Screens/DailyRewardView/DailyReward/Character";
    Platform::GameObject* object = nullptr;
    // Stepping frame by frame catches the character as soon as it exists, before it has risen;
    // Open would run a full second and miss the start.
    for (int frame = 0; frame < 10 && object == nullptr; frame++)
    {
        _host->Step();
        object = UiTestHooks::Find(character);
    }
    ASSERT_NE(object, nullptr);
    auto* rect = dynamic_cast<Platform::RectTransform*>(&object->GetTransform());
    ASSERT_NE(rect, nullptr);
    // The resting height is -30, and the start must be more than half the character's height below
    // it: for a height of 400, under -230.
    EXPECT_LT(rect->AnchoredPosition().y, -30.0f - rect->SizeDelta().y * 0.5f) << "below the screen at first";
    _host->RunFor(1.0);
    EXPECT_FLOAT_EQ(rect->AnchoredPosition().y, -30.0f);
    UiTestHooks::Click(Node("Close"));
    // Long enough for the drop to have begun, and short enough for the closing calendar to still
    // hold the object that rect points to.
    _host->RunFor(0.15);
    EXPECT_LT(rect->AnchoredPosition().y, -30.0f) << "dropping away";
}

} // namespace
