/*
 * Follows the map's special-event link through a whole cycle: hidden while the event cools down,
 * shown with icon, countdown and wave while it is open, opening the entry popup on a tap, hidden
 * at the end and back for the next event. The runs of the host add up to one timeline over the 2 s
 * and 5 s timers, so changing one of them shifts the states and countdown texts expected after it.
 */
#include "engagement/timedevents/TimerEventsController.h"
#include "game/scene/screens/ScreenView.h"
#include "platform/app/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/UiTestHooks.h"
#include "screens/specialevent/SpecialEventCommon.h"
#include "screens/specialevent/SpecialEventMapIcon.h"
#include "screens/specialevent/SpecialEventTestSupport.h"
#include "screens/specialevent/Wave.h"
#include "support/HeadlessGame.h"

#include <fstream>
#include <string>

#include <gtest/gtest.h>

namespace {

using Testing::SpecialEvents::Timer;

using Platform::UI::UiTestHooks;
using Screens::SpecialEvent::EEventState;

// A link that is missing and one that is switched off both count as not shown.
bool LinkShown()
{
    const auto link = UiTestHooks::Read("SpecialEventLink");
    return link.has_value() && link->active;
}

std::string LinkTime()
{
    const auto time = UiTestHooks::Read("SpecialEventLinkTime");
    return time.has_value() ? time->text : std::string();
}

// Each event cools down for 2 s, then stays open for 5 s; the next one follows.
TEST(SpecialEventMapIcon, ShowsWhileAnEventIsOpenWithItsCountdownOpensTheEntryPopupAndComesBackForTheNext)
{
    Testing::HeadlessGame game;
    std::ofstream(game.DataDir() / "remote-config.json")
        << R"({"SpecialEventsSettings": "{\"repeat\": true, \"useAvailableTimer\": true, \"cooldownTimerConfig\": )"
        << Timer(2) << R"(, \"availableTimerConfig\": )" << Timer(5) << R"(}"})";
    auto host = game.Boot();
    host->RunFor(0.5);
    auto* controller = Screens::SpecialEvent::EventsController("SpecialEvents");
    ASSERT_NE(controller, nullptr);
    ASSERT_EQ(controller->State(), EEventState::Cooldown);
    auto* icon = host->GetEngine().FindObjectOfType<Screens::SpecialEvent::SpecialEventMapIcon>();
    ASSERT_NE(icon, nullptr);
    EXPECT_FALSE(icon->ShowsEventIcon());
    EXPECT_FALSE(LinkShown()) << "no link while the event cools down";

    host->RunFor(2.0);
    ASSERT_EQ(controller->State(), EEventState::Available);
    ASSERT_TRUE(LinkShown());
    const auto picture = UiTestHooks::Read("SpecialEventLinkIcon");
    ASSERT_TRUE(picture.has_value());
    EXPECT_EQ(picture->sprite, "CoralReefEventMapIcon") << "the first listed event's icon";
    // Kept before the run and compared after it: one second must take the text from 4.6s to 3.6s.
    const std::string first = LinkTime();
    host->RunFor(1.0);
    EXPECT_EQ(first, "4.6s");
    EXPECT_EQ(LinkTime(), "3.6s");
    auto* wave = host->GetEngine().FindObjectOfType<Screens::SpecialEvent::Wave>();
    ASSERT_NE(wave, nullptr);
    host->RunFor(3.0 - 1.0); // the wave starts within 3 s of the link's coming on
    EXPECT_TRUE(wave->IsMoving());

    EXPECT_TRUE(Testing::HeadlessGame::Tap(*host, UiTestHooks::PathOf(icon->GetGameObject()) + "/SpecialEventLink"));
    host->RunFor(0.5);
    Game::ScreenView* enter = Game::ScreenView::Find("SpecialEventEnter");
    ASSERT_NE(enter, nullptr);
    EXPECT_TRUE(enter->IsVisible()) << "a tap opens the entry popup, as the map's islands do";
    enter->Hide();
    host->RunFor(0.5);

    // The runs now add up to about 7.5 s, past the availability that lasts from second 2 to second
    // 7.
    host->RunFor(1.0);
    ASSERT_NE(controller->State(), EEventState::Available);
    EXPECT_FALSE(LinkShown()) << "the availability ended";
    EXPECT_FALSE(icon->ShowsEventIcon());
    EXPECT_FALSE(wave->IsMoving()) << "the wave stops with its link";

    // This outlasts what is left of the 2 s cooldown and goes about a second into the next event's
    // five.
    host->RunFor(2.5);
    ASSERT_EQ(controller->State(), EEventState::Available);
    EXPECT_TRUE(LinkShown()) << "the next event brings it back";
    EXPECT_EQ(LinkTime(), "4.2s");
    Testing::HeadlessGame::Quit(*host);
}

} // namespace
