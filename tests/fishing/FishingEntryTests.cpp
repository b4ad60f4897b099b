/*
 * Plays the way into the fishing event in a headless game: the side panel link opens a popup, and
 * entering there begins the event and leads to the fishing scene. SetUp shortens the cooldown
 * through a remote config file and steps the host until the event is active. Each later wait also
 * steps the host a limited number of times, so a missing popup or scene fails the test instead of
 * hanging it.
 */
#include "engagement/timedevents/TimerEvent.h"
#include "engagement/timedevents/TimerEventsController.h"
#include "engagement/timedevents/TimerEventsModule.h"
#include "fishing/FishingGameEnter.h"
#include "framework/modules/ModulesManager.h"
#include "framework/scenes/Scene.h"
#include "framework/scenes/ScenesManager.h"
#include "game/scene/screens/ScreenView.h"
#include "platform/scene/GameObject.h"
#include "support/HeadlessGame.h"

#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using Engagement::TimedEvents::TimerEventsController;

/// The tower once the fishing event's short cooldown has run out: the event begins by itself and its link
/// shows in the side panel.
class FishingEntryTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // A cooldown of a second instead of four hours.
        std::ofstream(game.DataDir() / "remote-config.json")
            << R"({"FishingEventsSettings": "{\"cooldownTimerConfig\": {\"type\": )"
            << R"(\"com.Orvanta.VantrelFramework.CountdownTimerConfig\", \"data\": )"
            << R"({\"useRealTime\": true, \"countdownDuration\": 1}}}"})";
        // The temporary stream above closes at the end of its statement, so the file is complete
        // before Boot. Its value is JSON inside a JSON string, hence the escaped quotes.
        host = game.Boot();
        ASSERT_TRUE(host);
        events = host->GetEngine().GetResources().Load<Engagement::TimedEvents::TimerEventsModule>("FishingEvents");
        ASSERT_NE(events, nullptr);
        for (int i = 0; i < 300 && Controller().State() != TimerEventsController::EEventState::Active; i++)
        {
            host->Step();
        }
        ASSERT_EQ(Controller().State(), TimerEventsController::EEventState::Active);
    }

    TimerEventsController& Controller() { return *events->Controller(); }

    // Declared before host, so the host booted from it is destroyed first.
    Testing::HeadlessGame game;
    std::unique_ptr<App::GameHost> host;
    Engagement::TimedEvents::TimerEventsModule* events = nullptr;
};

TEST_F(FishingEntryTest, TheLinkOpensThePopupWhoseEnterBeginsTheEventOnceAndGoesFishing)
{
    auto* link = host->GetEngine().FindObjectOfType<Fishing::FishingGameSidePanelLink>();
    ASSERT_NE(link, nullptr);
    host->Step();
    EXPECT_TRUE(link->IsUnlocked());
    std::vector<std::string> started;
    auto start = Engagement::TimedEvents::TimerEvent::OnStartEvent().Subscribe(
        [&](const std::string& name) { started.push_back(name); });
    // The event has begun by itself already, so the check below counts from this value and not
    // from zero.
    const int sessions = Controller().CurrentEventSessions();

    link->ShowFishingGameEnter();
    Game::ScreenView* view = Game::ScreenView::Find("FishingGameEnter");
    ASSERT_NE(view, nullptr);
    Fishing::FishingGameEnterScreen* popup = nullptr;
    for (int i = 0; i < 60 && popup == nullptr; i++)
    {
        popup = view->ScreenAs<Fishing::FishingGameEnterScreen>();
        host->Step();
    }
    ASSERT_NE(popup, nullptr);
    popup->EnterFishingGame();
    // The second call stands for a double press: it must add neither a session nor a start signal.
    popup->EnterFishingGame();
    EXPECT_EQ(Controller().CurrentEventSessions(), sessions + 1) << "entered once";
    EXPECT_EQ(started, (std::vector<std::string>{"Fishing"}));
    bool fishing = false;
    for (int i = 0; i < 600 && !fishing; i++)
    {
        host->Step();
        auto* manager = host->GetEngine().GetResources().Load<Framework::ModulesManager>("FishingModules");
        // Both conditions are needed, since the modules can be loaded before the scene is active.
        fishing = manager != nullptr && manager->IsLoaded() && Framework::ScenesManager::IsActive();
    }
    EXPECT_TRUE(fishing) << "entering goes to the fishing scene";
}

} // namespace
