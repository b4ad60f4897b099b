/*
 * Checks the notices that slide in on the HUD for missions, prestige, boosts and the piggy bank. A
 * test changes something through a module's controller, runs the game for a measured time and
 * reads the notice's nodes, or the counter and queue of the piggy bank panel. Whether a notice
 * comes in or waits depends on one switch shared by the panels, NoticePanel::EnableNotices, which
 * popups also change. The run times are chosen to fall before or after a notice's own times, so
 * altering one can change what a check proves.
 */
#include "app/GameHost.h"
#include "economy/boost/TemporaryBoostController.h"
#include "economy/boost/TemporaryBoostModule.h"
#include "economy/generators/Generator.h"
#include "economy/generators/GeneratorsController.h"
#include "economy/generators/GeneratorsModule.h"
#include "economy/prestige/PrestigeController.h"
#include "economy/prestige/PrestigeModule.h"
#include "engagement/missions/Mission.h"
#include "engagement/missions/MissionsController.h"
#include "engagement/missions/MissionsModule.h"
#include "engagement/piggybank/PiggyBankController.h"
#include "engagement/piggybank/PiggyBankModule.h"
#include "framework/modules/ModulesManager.h"
#include "game/scene/screens/ScreenView.h"
#include "game/state/FtueStateController.h"
#include "game/state/GameStateModule.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/UiTestHooks.h"
#include "screens/progress/MapView.h"
#include "screens/rewards/NoticePanel.h"
#include "support/HeadlessGame.h"
#include "support/PictureCheck.h"
#include "support/ScreenFixture.h"

#include <memory>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

namespace {

using Platform::UI::UiTestHooks;
using Screens::Rewards::MissionNoticePanel;
using Screens::Rewards::NoticePanel;

constexpr const char* kNotice = "HUD/Notices/NoticesColumn/MissionNotice";

// Read gives nothing for an unknown path, which counts here as not shown.
bool Shown(const std::string& path)
{
    const auto node = UiTestHooks::Read(path);
    return node.has_value() && node->active;
}

// Inputs for the choice of term: the completed flag, progress and goal, with the term expected
// from them.
struct TermCase
{
    const char* name;
    bool completed;
    double progress;
    double goal;
    const char* term;
};

// Names the row in GoogleTest's output in place of a dump of its bytes.
void PrintTo(const TermCase& row, std::ostream* out)
{
    *out << row.name;
}

class MissionNoticeTerm : public testing::TestWithParam<TermCase>
{ };

// TermFor is called without a panel or a running game. EXPECT_STREQ compares the characters, where
// EXPECT_EQ would compare the two pointers.
TEST_P(MissionNoticeTerm, FollowsTheShareDone)
{
    const TermCase& row = GetParam();
    EXPECT_STREQ(MissionNoticePanel::TermFor(row.completed, row.progress, row.goal), row.term);
}

// Limits count as reached: 75 / 100 is exactly 0.75 and 5 / 10 exactly 0.5, while 4.999 / 10 falls
// just short and gets the lowest term. A goal of 0 also gets the lowest term, although the
// progress is 3. The completed flag outranks the share, here only 0.1.
INSTANTIATE_TEST_SUITE_P(
    Shares, MissionNoticeTerm,
    testing::Values(
        TermCase{"three quarters", false, 75.0, 100.0, "Mission_Notice_Progress75"},
        TermCase{"one half", false, 5.0, 10.0, "Mission_Notice_Progress50"},
        TermCase{"just below a half", false, 4.999, 10.0, "Mission_Notice_Progress01"},
        TermCase{"nothing yet", false, 0.0, 10.0, "Mission_Notice_Progress01"},
        TermCase{"no goal", false, 3.0, 0.0, "Mission_Notice_Progress01"},
        TermCase{"completed at a low share", true, 1.0, 10.0, "Mission_Notice_Completed"}));

// A mission's progress waits until the screen stack has first changed, then shows once, for
// its time, with the strip behind it.
TEST(MissionNotice, ShowsAMissionsProgressOnceNoticesAreAllowed)
{
    // Booted by hand and not through the HudNotices fixture, which turns the switch on itself;
    // this test needs it still off.
    Testing::HeadlessGame game;
    auto host = game.Boot();
    ASSERT_TRUE(host);
    host->RunFor(1.0);
    auto* gameState = dynamic_cast<Game::GameStateModule*>(Framework::ModulesManager::Get("GameState"));
    ASSERT_NE(gameState, nullptr);
    using EStep = Game::FtueStateController::EFirstTimeFlowStep;
    // Registers the steps after the current one up to the end of the upgrade tutorial, so that
    // there are missions to report on.
    for (int step = static_cast<int>(Game::FtueStateController::CurrentFirstTimeFlowStep()) + 1;
         step <= static_cast<int>(EStep::UpgradeTutorialEnds_Press);
         step++)
    {
        gameState->FtueState()->RegisterFirstTimeFlowStep(static_cast<EStep>(step), true);
    }
    host->RunFor(1.0);
    auto* missions = dynamic_cast<Engagement::Missions::MissionsModule*>(Framework::ModulesManager::Get("Missions"));
    ASSERT_NE(missions, nullptr);
    ASSERT_FALSE(missions->Controller()->CurrentMissions().empty());
    auto* generators =
        dynamic_cast<Economy::Generators::GeneratorsModule*>(Framework::ModulesManager::Get("Generators"));
    ASSERT_NE(generators, nullptr);
    // Confirms that neither the boot nor the tutorial steps have turned the switch on, or the wait
    // checked below would prove nothing.
    ASSERT_FALSE(NoticePanel::EnableNotices()) << "held back until the screen stack first changes";

    // The first mission: open the second floor.
    generators->Controller()->GetGenerator(1)->SetLevel(1);
    // A full second would be enough for the notice to come in, so its absence is due to the
    // switch.
    host->RunFor(1.0);
    EXPECT_FALSE(Shown(kNotice)) << "waiting for the switch";

    Game::ScreenView* daily = Game::ScreenView::Find("DailyRewardPopup");
    ASSERT_NE(daily, nullptr);
    // Showing and hiding any popup changes the screen stack, which is what allows notices.
    daily->Show();
    host->RunFor(1.0);
    daily->Hide();
    // Short enough to catch the notice while it is up; by the end of the 3 s run further down it
    // has folded, and the strip with it.
    host->RunFor(0.5);
    ASSERT_TRUE(NoticePanel::EnableNotices());
    EXPECT_TRUE(Shown(kNotice));
    // Opening the floor finished the mission, so the waiting notice tells of completion and not of
    // a share.
    EXPECT_EQ(UiTestHooks::Read(std::string(kNotice) + "/MissionNoticeText")->term, "Mission_Notice_Completed");
    EXPECT_TRUE(Shown("HUD/Notices/NoticeStrip"));
    host->RunFor(3.0);
    EXPECT_FALSE(Shown(kNotice)) << "gone after its time";
    EXPECT_FALSE(Shown("HUD/Notices/NoticeStrip"));
}

// Gives null when the module is of another type, as dynamic_cast does, so callers assert on the
// result before using it.
template <typename T>
T* ModuleOf(const char* key)
{
    return dynamic_cast<T*>(Framework::ModulesManager::Get(key));
}

/// The game booted with notices allowed, as after the player's first popup.
class HudNotices : public testing::Test
{
protected:
    void SetUp() override
    {
        host = game.Boot();
        ASSERT_TRUE(host);
        host->RunFor(1.0);
        // Set after the boot and its first second, so that each test starts with notices allowed
        // whatever the boot left; tests that need them held back turn the switch off again.
        NoticePanel::SetEnableNotices(true);
    }

    // GoogleTest runs this even when SetUp has failed, so the host may be null here.
    void TearDown() override
    {
        if (host)
        {
            Testing::HeadlessGame::Quit(*host);
        }
    }

    Testing::HeadlessGame game;
    // Declared after game so that it is destroyed before it.
    std::unique_ptr<App::GameHost> host;
};

constexpr const char* kPrestigeNotice = "HUD/Notices/NoticesColumn/PrestigeNotice";
constexpr const char* kBoostNotice = "HUD/Notices/NoticesColumn/TemporaryBoostNotice";
// Unlike the two above, this notice sits directly under Notices and not in the column.
constexpr const char* kPiggyNotice = "HUD/Notices/PiggyBankNotice";
constexpr const char* kPiggyText = "HUD/Notices/PiggyBankNotice/PiggyBankNoticeMessage/PiggyBankNoticeText";

// The first time a move becomes available the notice tells it; a move that comes again in the
// same scene is not told twice. A tap while the map is held back only folds the notice.
TEST_F(HudNotices, PrestigeIsToldOnceAndATapOpensTheMapOnlyWhileItMayOpen)
{
    auto* prestige = ModuleOf<Economy::Prestige::PrestigeModule>("Prestige");
    ASSERT_NE(prestige, nullptr);
    Economy::Prestige::PrestigeController& controller = *prestige->Controller();
    // The move has to be unavailable at first, so that setting it to true is a real change.
    ASSERT_FALSE(controller.PrestigeAvailable());
    Screens::Progress::MapView* map = Screens::Progress::MapView::Current();
    ASSERT_NE(map, nullptr);

    controller.SetPrestigeAvailable(true);
    host->RunFor(0.5);
    ASSERT_TRUE(Shown(kPrestigeNotice));
    EXPECT_EQ(UiTestHooks::Read(std::string(kPrestigeNotice) + "/PrestigeNoticeText")->term, "Prestige_Notice");
    // The tap must still count as a click and fold the notice, but the map has to stay hidden.
    map->SetEnabled(false);
    EXPECT_EQ(UiTestHooks::Click(kPrestigeNotice), Platform::UI::EClickResult::Clicked);
    host->RunFor(0.5);
    EXPECT_FALSE(Shown(kPrestigeNotice));
    EXPECT_FALSE(map->View()->IsVisible()) << "the map is held back";

    // Going to false and back makes the move newly available a second time; setting true again
    // alone would be no change and would test nothing.
    controller.SetPrestigeAvailable(false);
    controller.SetPrestigeAvailable(true);
    host->RunFor(0.5);
    EXPECT_FALSE(Shown(kPrestigeNotice)) << "told once in the scene's life";
}

// The counterpart with the map left enabled: the same tap opens the map as well as folding the
// notice.
TEST_F(HudNotices, ATapOnThePrestigeNoticeOpensTheMap)
{
    auto* prestige = ModuleOf<Economy::Prestige::PrestigeModule>("Prestige");
    ASSERT_NE(prestige, nullptr);
    prestige->Controller()->SetPrestigeAvailable(true);
    host->RunFor(0.5);
    ASSERT_TRUE(Shown(kPrestigeNotice));
    EXPECT_EQ(UiTestHooks::Click(kPrestigeNotice), Platform::UI::EClickResult::Clicked);
    host->RunFor(1.0);
    EXPECT_TRUE(Screens::Progress::MapView::Current()->View()->IsVisible());
    EXPECT_FALSE(Shown(kPrestigeNotice));
}

// A boost added while notices are held back shows once they are allowed, for its time.
TEST_F(HudNotices, ABoostIsToldOnceNoticesAreAllowed)
{
    auto* boost = ModuleOf<Economy::Boost::TemporaryBoostModule>("TemporaryBoost");
    ASSERT_NE(boost, nullptr);
    // Turned off before the boost is added, so that the boost is reported while notices are held
    // back.
    NoticePanel::SetEnableNotices(false);
    boost->Controller()->AddActiveBoost(3600.0f);
    host->RunFor(0.5);
    EXPECT_FALSE(Shown(kBoostNotice));
    NoticePanel::SetEnableNotices(true);
    host->RunFor(0.5);
    ASSERT_TRUE(Shown(kBoostNotice));
    EXPECT_EQ(
        UiTestHooks::Read(std::string(kBoostNotice) + "/TemporaryBoostNoticeText")->term, "TemporaryBoost_Notice");
    // Brings the time since the switch came on to 3 s, by which the notice has gone.
    host->RunFor(2.5);
    EXPECT_FALSE(Shown(kBoostNotice));
}

// Amounts dropped into the bank are counted up one by one from the content before the first,
// at least 0.15 s apart, and the counter folds 2 s after the last amount has floated off.
TEST_F(HudNotices, ThePiggyBankCounterCountsEachAmountUpThenFolds)
{
    auto* module = ModuleOf<Engagement::PiggyBank::PiggyBankModule>("PiggyBank");
    ASSERT_NE(module, nullptr);
    auto* notice = UiTestHooks::Find("HUD/Notices")->GetComponent<Screens::Rewards::PiggyBankNoticePanel>();
    ASSERT_NE(notice, nullptr);
    Engagement::PiggyBank::PiggyBankController& bank = *module->Controller();
    // Read before anything is added, because the bank's own value is already higher once the
    // amounts are in.
    const double before = bank.CurrencyValue();
    bank.AddCurrency(5.0);
    bank.AddCurrency(10.0);
    bank.AddCurrency(15.0);
    // No time has passed yet: the counter is already visible with all three amounts queued, but it
    // still shows the old content.
    EXPECT_TRUE(notice->IsVisible());
    EXPECT_DOUBLE_EQ(notice->ShownAmount(), before);
    EXPECT_EQ(notice->QueuedAmounts(), 3U);
    // The counter slides in first, then takes the first amount: the queue goes from 3 to 2 and the
    // shown value rises by 5.
    host->RunFor(0.25);
    EXPECT_EQ(notice->QueuedAmounts(), 2U) << "the first amount once the counter is in";
    EXPECT_DOUBLE_EQ(notice->ShownAmount(), before + 5.0);
    // Only 0.1 s since the last check, which is less than the gap between amounts, so the second
    // one must still be waiting.
    host->RunFor(0.1);
    EXPECT_EQ(notice->QueuedAmounts(), 2U) << "0.15 s between amounts";
    // At 0.65 s in all, the remaining 10 and 15 have been counted, which makes 5 + 10 + 15 = 30
    // above the start.
    host->RunFor(0.3);
    EXPECT_EQ(notice->QueuedAmounts(), 0U);
    EXPECT_DOUBLE_EQ(notice->ShownAmount(), before + 30.0);
    const std::string shown = UiTestHooks::Read(kPiggyText)->text;
    EXPECT_NE(shown.find(std::to_string(static_cast<int>(before + 30.0))), std::string::npos) << shown;
    // About 2.65 s after the first amount the counter is still up; the next run takes it to 4.15
    // s, past its folding.
    host->RunFor(2.0);
    EXPECT_TRUE(notice->IsVisible()) << "the last amount still floats or lingers";
    host->RunFor(1.5);
    EXPECT_FALSE(notice->IsVisible());
    EXPECT_FALSE(Shown(kPiggyNotice));
}

// Opening the piggy bank's popup folds the counter at once and drops what was queued; the next
// amount starts again from the bank's real content. While held back, amounts wait.
TEST_F(HudNotices, ThePiggyBankCounterFoldsUnderItsPopupAndStartsAgainFromTheContent)
{
    auto* module = ModuleOf<Engagement::PiggyBank::PiggyBankModule>("PiggyBank");
    ASSERT_NE(module, nullptr);
    auto* notice = UiTestHooks::Find("HUD/Notices")->GetComponent<Screens::Rewards::PiggyBankNoticePanel>();
    ASSERT_NE(notice, nullptr);
    Engagement::PiggyBank::PiggyBankController& bank = *module->Controller();
    // Both amounts are added with no time between them, so they are still queued when the popup
    // opens.
    bank.AddCurrency(5.0);
    bank.AddCurrency(5.0);
    ASSERT_TRUE(notice->IsVisible());
    Game::ScreenView* popup = Game::ScreenView::Find("PiggyBankPopup");
    ASSERT_NE(popup, nullptr);
    popup->Show();
    host->RunFor(0.1);
    // Opening this popup turns the shared switch off without the test touching it.
    EXPECT_FALSE(NoticePanel::EnableNotices());
    EXPECT_FALSE(notice->IsVisible());
    EXPECT_EQ(notice->QueuedAmounts(), 0U);

    // Arrives while the popup is open, so it has to wait and not bring the counter in.
    bank.AddCurrency(10.0);
    host->RunFor(0.5);
    EXPECT_FALSE(notice->IsVisible()) << "held back while the popup is current";
    popup->Hide();
    host->RunFor(0.1);
    ASSERT_TRUE(notice->IsVisible());
    host->RunFor(0.3);
    // If the bank first held 0, the dropped 5 + 5 are in its content as 10, and the counter goes
    // from 10 to 20. Had it resumed from its old figure, it would end short of the bank.
    EXPECT_DOUBLE_EQ(notice->ShownAmount(), bank.CurrencyValue());
    host->RunFor(3.0);
    EXPECT_FALSE(notice->IsVisible());
}

// A crack while amounts wait for the switch empties the bank: nothing is left to count up, and
// no counter comes in that would have nothing to fold it away.
TEST_F(HudNotices, ACrackWhileAmountsWaitDropsThemAndThePendingCounter)
{
    auto* module = ModuleOf<Engagement::PiggyBank::PiggyBankModule>("PiggyBank");
    ASSERT_NE(module, nullptr);
    auto* notice = UiTestHooks::Find("HUD/Notices")->GetComponent<Screens::Rewards::PiggyBankNoticePanel>();
    ASSERT_NE(notice, nullptr);
    // With notices held back the amount stays queued, which leaves it there for the crack to drop.
    NoticePanel::SetEnableNotices(false);
    module->Controller()->AddCurrency(5.0);
    EXPECT_EQ(notice->QueuedAmounts(), 1U);
    module->Controller()->Crack();
    // Allowed only after the crack, since this is the moment when a counter left pending would
    // come in.
    NoticePanel::SetEnableNotices(true);
    host->RunFor(0.5);
    EXPECT_FALSE(notice->IsVisible());
    EXPECT_EQ(notice->QueuedAmounts(), 0U);
}

// A move told while notices are held back is dropped when the player opens the map meanwhile.
TEST_F(HudNotices, OpeningTheMapDropsAWaitingPrestigeNotice)
{
    auto* prestige = ModuleOf<Economy::Prestige::PrestigeModule>("Prestige");
    ASSERT_NE(prestige, nullptr);
    // The notice must still be waiting when the map opens, so the switch goes off before the move
    // becomes available.
    NoticePanel::SetEnableNotices(false);
    prestige->Controller()->SetPrestigeAvailable(true);
    Screens::Progress::MapView::Current()->Show();
    host->RunFor(1.0);
    EXPECT_FALSE(Shown(kPrestigeNotice));
}

// A notice as it slides in under the counters.
TEST(NoticePicture, LooksAsStored)
{
    // A plain local is enough here, as the notice is not handed any object that the test owns.
    Testing::ScreenFixture screens;
    Platform::GameObject* notices = UiTestHooks::Find("HUD/Notices");
    ASSERT_NE(notices, nullptr);
    auto* notice = notices->GetComponent<MissionNoticePanel>();
    ASSERT_NE(notice, nullptr);
    NoticePanel::SetEnableNotices(true);
    // Called directly, so the picture does not depend on a mission making progress.
    notice->Show();
    // The stored picture shows the notice at this moment, so another time here would need another
    // picture.
    screens.Advance(0.5);
    EXPECT_TRUE(Testing::MatchesStoredPicture(screens.Draw(), Testing::ScreenFixture::StoredPictures(), "Notice"));
    const auto problems = screens.Problems();
    EXPECT_TRUE(problems.empty()) << problems.front();
}

} // namespace
