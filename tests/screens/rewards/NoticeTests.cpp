#include "app/GameHost.h"
#include "economy/generators/Generator.h"
#include "economy/generators/GeneratorsController.h"
#include "economy/generators/GeneratorsModule.h"
#include "engagement/missions/Mission.h"
#include "engagement/missions/MissionsController.h"
#include "engagement/missions/MissionsModule.h"
#include "framework/modules/ModulesManager.h"
#include "game/scene/screens/ScreenView.h"
#include "game/state/FtueStateController.h"
#include "game/state/GameStateModule.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/UiTestHooks.h"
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

bool Shown(const std::string& path)
{
    const auto node = UiTestHooks::Read(path);
    return node.has_value() && node->active;
}

struct TermCase
{
    const char* name;
    bool completed;
    double progress;
    double goal;
    const char* term;
};

void PrintTo(const TermCase& row, std::ostream* out)
{
    *out << row.name;
}

class MissionNoticeTerm : public testing::TestWithParam<TermCase>
{ };

TEST_P(MissionNoticeTerm, FollowsTheShareDone)
{
    const TermCase& row = GetParam();
    EXPECT_STREQ(MissionNoticePanel::TermFor(row.completed, row.progress, row.goal), row.term);
}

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
    Testing::HeadlessGame game;
    auto host = game.Boot();
    ASSERT_TRUE(host);
    host->RunFor(1.0);
    auto* gameState = dynamic_cast<Game::GameStateModule*>(Framework::ModulesManager::Get("GameState"));
    ASSERT_NE(gameState, nullptr);
    using EStep = Game::FtueStateController::EFirstTimeFlowStep;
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
    ASSERT_FALSE(NoticePanel::EnableNotices()) << "held back until the screen stack first changes";

    // The first mission: open the second floor.
    generators->Controller()->GetGenerator(1)->SetLevel(1);
    host->RunFor(1.0);
    EXPECT_FALSE(Shown(kNotice)) << "waiting for the switch";

    Game::ScreenView* daily = Game::ScreenView::Find("DailyRewardPopup");
    ASSERT_NE(daily, nullptr);
    daily->Show();
    host->RunFor(1.0);
    daily->Hide();
    host->RunFor(0.5);
    ASSERT_TRUE(NoticePanel::EnableNotices());
    EXPECT_TRUE(Shown(kNotice));
    EXPECT_EQ(UiTestHooks::Read(std::string(kNotice) + "/MissionNoticeText")->term, "Mission_Notice_Completed");
    EXPECT_TRUE(Shown("HUD/Notices/NoticeStrip"));
    host->RunFor(3.0);
    EXPECT_FALSE(Shown(kNotice)) << "gone after its time";
    EXPECT_FALSE(Shown("HUD/Notices/NoticeStrip"));
}

// A notice as it slides in under the counters.
TEST(NoticePicture, LooksAsStored)
{
    Testing::ScreenFixture screens;
    Platform::GameObject* notices = UiTestHooks::Find("HUD/Notices");
    ASSERT_NE(notices, nullptr);
    auto* notice = notices->GetComponent<MissionNoticePanel>();
    ASSERT_NE(notice, nullptr);
    NoticePanel::SetEnableNotices(true);
    notice->Show();
    screens.Advance(0.5);
    EXPECT_TRUE(Testing::MatchesStoredPicture(screens.Draw(), Testing::ScreenFixture::StoredPictures(), "Notice"));
    const auto problems = screens.Problems();
    EXPECT_TRUE(problems.empty()) << problems.front();
}

} // namespace
