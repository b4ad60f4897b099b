/*
 * Runs the idle-frame bench as a separate process to fill a temporary folder with saves, then
 * boots a host in this process on that same folder and checks the player state that was loaded.
 */
#include "app/GameHost.h"
#include "engagement/missions/MissionsController.h"
#include "engagement/missions/MissionsModule.h"
#include "framework/modules/ModulesManager.h"
#include "game/state/FtueStateController.h"
#include "screens/tutorial/TutorialView.h"
#include "support/HeadlessGame.h"
#include "support/TestEngine.h"

#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

// `IdleFrameBench --write-tower DIR` leaves the ten-floor tower that the idle-frame measure and
// play tests start from: a returning player past the first-time flow, with missions to play and
// no tutorial waiting.
TEST(WrittenTower, IsAReturningPlayerPastTheFirstTimeFlow)
{
    Testing::TempDir data;
    const std::string command =
        std::string(TIDEMOOR_IDLE_FRAME_BENCH) + " --write-tower '" + data.Path().string() + "' > /dev/null 2>&1";
    // A bench that fails stops the test here, before the host can boot on an empty or half-written
    // folder and start a new player.
    ASSERT_EQ(std::system(command.c_str()), 0);

    App::HostOptions options;
    options.assetsDir = TIDEMOOR_ASSETS_DIR;
    options.dataDir = data.Path();
    options.inlineWorker = true;
    options.listenForDeepLinks = false;
    App::GameHost host(options);
    ASSERT_TRUE(host.Boot());
    ASSERT_TRUE(Testing::HeadlessGame::WaitUntilLoaded(host));
    host.RunFor(3.0);
    EXPECT_TRUE(Game::FtueStateController::IsLastStep());
    // The cast gives null both for a missing module and for one of another type, so one assert
    // covers both.
    auto* missions = dynamic_cast<Engagement::Missions::MissionsModule*>(Framework::ModulesManager::Get("Missions"));
    ASSERT_NE(missions, nullptr);
    ASSERT_NE(missions->Controller(), nullptr);
    EXPECT_FALSE(missions->Controller()->CurrentMissions().empty());
    // No current view at all also counts as no tutorial, hence the null test before asking for
    // visibility.
    const Screens::Tutorial::TutorialView* tutorial = Screens::Tutorial::TutorialView::Current();
    EXPECT_TRUE(tutorial == nullptr || !tutorial->IsVisible()) << "no tutorial runs";
    Testing::HeadlessGame::Quit(host);
}
