/*
 * Boots a headless game with special-event timers taken from a written remote-config.json and
 * checks the islands which the map builds for the events. One test follows the islands through an
 * availability, its end and the next availability, with the edge button that stands for an island
 * out of view and the entry popup that an island opens. The other renders the map in software and
 * compares it with a stored picture. Both write the configuration before booting and open the Map
 * tab before they look at an island.
 */
#include "engagement/timedevents/TimerEventsController.h"
#include "framework/assets/AssetsHelper.h"
#include "game/scene/screens/ScreenView.h"
#include "platform/app/Engine.h"
#include "platform/render/RenderPipeline.h"
#include "platform/render/sdl/SdlRenderDevice.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "screens/menu/MenuView.h"
#include "screens/specialevent/SpecialEventCommon.h"
#include "screens/specialevent/SpecialEventIslands.h"
#include "screens/specialevent/SpecialEventTestSupport.h"
#include "support/HeadlessGame.h"
#include "support/PictureCheck.h"

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

namespace {

using Testing::SpecialEvents::Timer;

using Screens::SpecialEvent::EEventState;
using Screens::SpecialEvent::SpecialEventIslandPanel;

// Events open for three seconds at a time, one after the other.
TEST(SpecialEventIslands, OneIslandPerEventWhileAvailableRemovedAtTheEndAndBuiltAgainForTheNext)
{
    Testing::HeadlessGame game;
    // The settings are JSON inside a JSON string, hence the escaped quotes around the spliced
    // timers. The stream is a temporary, so the file is flushed and closed before the boot reads
    // it.
    std::ofstream(game.DataDir() / "remote-config.json")
        << R"({"SpecialEventsSettings": "{\"repeat\": true, \"useAvailableTimer\": true, \"cooldownTimerConfig\": )"
        << Timer(0) << R"(, \"availableTimerConfig\": )" << Timer(3) << R"(}"})";
    auto host = game.Boot();
    host->RunFor(0.3);
    auto* controller = Screens::SpecialEvent::EventsController("SpecialEvents");
    ASSERT_NE(controller, nullptr);
    ASSERT_EQ(controller->State(), EEventState::Available);
    ASSERT_NE(Screens::Menu::MenuView::Current(), nullptr);
    Screens::Menu::MenuView::Current()->ShowTab("Map");
    host->RunFor(1.0);
    auto* islands = host->GetEngine().FindObjectOfType<Screens::SpecialEvent::SpecialEventIslands>();
    ASSERT_NE(islands, nullptr);
    auto built = islands->Islands();
    ASSERT_EQ(built.size(), 2u) << "one per event of the settings";
    ASSERT_TRUE(built[0] != nullptr && built[1] != nullptr);
    const auto* second = built[1]->GetTransform().AsRect();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->AnchoredPosition().x, 1500.0f);
    EXPECT_EQ(second->AnchoredPosition().y, -40.0f);
    ASSERT_TRUE(built[0]->LinkedButton() != nullptr && built[1]->LinkedButton() != nullptr);
    EXPECT_TRUE(built[0]->Showing()) << "the first island is in view: no edge button";
    EXPECT_FALSE(built[0]->LinkedButton()->ActiveInHierarchy());
    EXPECT_FALSE(built[1]->Showing()) << "the second is out of view: its edge button stands for it";
    EXPECT_TRUE(built[1]->LinkedButton()->ActiveInHierarchy());

    built[1]->ShowSpecialEventEnter();
    host->RunFor(0.6);
    Game::ScreenView* enter = Game::ScreenView::Find("SpecialEventEnter");
    ASSERT_TRUE(enter != nullptr && enter->IsVisible()) << "an island opens the entry popup";
    enter->Hide();
    host->RunFor(0.4);

    // One island has gone already: the end of the availability still removes the other and the
    // next availability still builds them again.
    Platform::GameObject* lost = &built[0]->GetGameObject();
    // Both objects are taken from the list now, since the list's pointers go stale once the
    // islands are removed.
    Platform::GameObject* kept = &built[1]->GetGameObject();
    Framework::AssetsHelper::ReleaseInstance(*lost);
    host->Step();
    // A Ref reads null once its object is destroyed, which a raw pointer could not show.
    Platform::Ref<Platform::GameObject> keptRef(kept);
    // About 0.3 + 1.0 + 0.6 + 0.4 = 2.3 s have run, so two more pass the 3 s end. With no cooldown
    // the next event is open at once: the state reads Available before and after, and only the
    // vanished island proves the change.
    host->RunFor(2.0);
    ASSERT_EQ(controller->State(), EEventState::Available) << "a new event is open again";
    EXPECT_EQ(keptRef.Get(), nullptr) << "the island of the last availability went";
    built = islands->Islands();
    ASSERT_EQ(built.size(), 2u);
    EXPECT_TRUE(built[0] != nullptr && built[1] != nullptr);
    Testing::HeadlessGame::Quit(*host);
}

TEST(SpecialEventIslands, TheMapWithAnIsland)
{
    Testing::HeadlessGame game;
    game.RasteriseSprites();
    // Chances of 1 and 0 settle which event is drawn, and an hour of availability keeps it open
    // throughout, so the picture shows the same island on each run.
    std::ofstream(game.DataDir() / "remote-config.json")
        << R"({"SpecialEventsSettings": "{\"useAvailableTimer\": true, \"cooldownTimerConfig\": )" << Timer(0)
        << R"(, \"availableTimerConfig\": )" << Timer(3600)
        << R"(, \"eventChancesConfig\": [{\"eventKey\": \"CoralReefEvent\", \"chances\": 1}, {\"eventKey\": \"SunkenShipEvent\", \"chances\": 0}]}"})";
    auto host = game.Boot();
    host->RunFor(0.3);
    Screens::Menu::MenuView::Current()->ShowTab("Map");
    host->RunFor(1.5);
    auto device = Platform::Render::SdlRenderDevice::CreateSoftware(1080, 1920);
    host->Step();
    host->GetEngine().GetRenderPipeline().Render(*device);
    // The tower behind the map keeps swimming: on a busy machine its floors may start a frame
    // apart, which moves a fish by a few pixels. The map and its island are far larger than that.
    Testing::PictureTolerance tolerance;
    tolerance.share = 0.01;
    EXPECT_TRUE(Testing::MatchesStoredPicture(
        device->ReadPixels(),
        std::filesystem::path(TIDEMOOR_TESTDATA_DIR) / "pictures",
        "SpecialEventMapIsland",
        tolerance));
    Testing::HeadlessGame::Quit(*host);
}

} // namespace
