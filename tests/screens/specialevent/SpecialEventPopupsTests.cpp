/*
 * Tests when the special event's notice, entry popup and end popup open, and what pressing their
 * buttons does to the event. Each test boots the same headless game more than once: the data
 * directory carries preferences, event state and fishes from one start to the next, and helpers
 * write configuration and saves into it to set the scene. Timers and stored preferences must be
 * written before the boot that should see them. The tests then run the host for set times and
 * check which popup is open and which state the event controller is in.
 */
#include "engagement/timedevents/TimerEventsController.h"
#include "framework/modules/ModulesManager.h"
#include "game/fishes/SpecialFishModel.h"
#include "game/fishes/SpecialFishesModule.h"
#include "game/fishes/SpecialFishesPersistenceManager.h"
#include "game/fishes/SpecialFishesSaveData.h"
#include "game/fishes/SpecialFishesSettings.h"
#include "game/scene/screens/ScreenView.h"
#include "game/scene/screens/ViewManager.h"
#include "game/state/GameStateManager.h"
#include "platform/io/Preferences.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiTestHooks.h"
#include "screens/specialevent/SpecialEventCommon.h"
#include "screens/specialevent/SpecialEventMissionsPreview.h"
#include "screens/specialevent/SpecialEventPopups.h"
#include "screens/specialevent/SpecialEventTestSupport.h"
#include "screens/store/RewardScreen.h"
#include "support/HeadlessGame.h"

#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using Testing::SpecialEvents::Timer;

using EEventState = Screens::SpecialEvent::EEventState;
using ELook = Screens::SpecialEvent::SpecialEventMissionPanel::ELook;
using Platform::UI::UiTestHooks;

constexpr const char* kNotice = "SpecialEventNotice";
constexpr const char* kEnter = "SpecialEventEnter";
constexpr const char* kEnd = "SpecialEventEnd";
constexpr const char* kLink = "tidemoor-idle://special-event";

/// Remote configuration that makes the special events' timers short.
void ShortEvents(const std::filesystem::path& dataDir, double cooldown, double available, double active, bool autoBegin)
{
    // The settings are a JSON string within JSON, so the inner quotes stay escaped around the
    // spliced timers. The active time goes into the end timer: with 3 the event runs for three
    // seconds and then waits in its End state. Without autoBegin it stays available until somebody
    // enters.
    std::ofstream(dataDir / "remote-config.json")
        << R"({"SpecialEventsSettings": "{\"useAvailableTimer\": true, \"useEndTimer\": true, \"autoBeginEventOnAvailable\": )"
        << (autoBegin ? "true" : "false") << R"(, \"cooldownTimerConfig\": )" << Timer(cooldown)
        << R"(, \"availableTimerConfig\": )" << Timer(available) << R"(, \"endTimerConfig\": )" << Timer(active)
        << R"(}"})";
}

/// A new player's first run, which the event's popups leave to the tower.
void PlayTheFirstRun(Testing::HeadlessGame& game)
{
    auto host = game.Boot();
    host->RunFor(1.0);
    EXPECT_TRUE(Game::ViewManager::CurrentScreens().empty());
    Testing::HeadlessGame::Quit(*host);
    // The host goes before the process-wide state is reset, so no running game has that state
    // changed under it.
    host.reset();
    // The next start is another process: its game state was saved before.
    Game::GameStateManager::ResetProcessState();
}

// Looked up at each call, so that a test which boots again gets the controller of the new start.
Engagement::TimedEvents::TimerEventsController& Events()
{
    auto* controller = Screens::SpecialEvent::EventsController("SpecialEvents");
    EXPECT_NE(controller, nullptr);
    return *controller;
}

bool IsOpen(const char* assetKey)
{
    Game::ScreenView* view = Game::ScreenView::Find(assetKey);
    return view != nullptr && view->IsVisible();
}

// Gives null when there is no view for the key, so callers that may run too early check the
// result.
template <typename T>
T* Screen(const char* assetKey)
{
    Game::ScreenView* view = Game::ScreenView::Find(assetKey);
    return view != nullptr ? view->ScreenAs<T>() : nullptr;
}

// Meant for the time between a quit and the next boot, when no host is using the preferences.
void WritePreference(const std::filesystem::path& dataDir, const std::string& key, const std::string& value)
{
    Platform::Preferences preferences(dataDir / std::string(Platform::Preferences::kFileName));
    preferences.SetString(key, value);
    ASSERT_TRUE(preferences.Save());
}

Game::SpecialFishesModule& Fishes(const char* key)
{
    auto* module = dynamic_cast<Game::SpecialFishesModule*>(Framework::ModulesManager::Get(key));
    EXPECT_NE(module, nullptr);
    return *module;
}

/// The event's own special fishes, as the event scene leaves them on disk.
void WinInTheEvent(const std::filesystem::path& dataDir, const std::vector<std::string>& keys)
{
    Game::SpecialFishesSaveData record;
    // The list is optional in the record; it has to exist, even if empty, before a fish can be
    // added through it.
    record.fishes.emplace();
    for (const std::string& key : keys)
    {
        record.fishes->push_back({key, true});
    }
    const std::vector<uint8_t> bytes = Framework::MsgPackEncode(record);
    // Binary mode keeps the encoded bytes from being changed as line ends, and the temporary
    // stream closes the file at the end of the statement.
    std::ofstream(dataDir / "SpecialEventFishes_2.gd", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Asks the tower's own fishes, not the event's; a key unknown to the settings counts as not owned.
bool OwnedInTheTower(const std::string& key)
{
    const Game::SpecialFishModel* fish = Fishes("SpecialFishes").Settings().GetFishByKey(key);
    return fish != nullptr && fish->Owned();
}

// ---- The notice ----------------------------------------------------------------------------

/// A second start after a first one that showed the notice (unless the event runs already).
struct NoticeCase
{
    // Also becomes the end of the test's name, so it must be unique and made of letters, digits or
    // underscores.
    const char* name;
    bool eventRunning;
    // How far the wall clock is moved between the two starts; 0 leaves the second start right
    // behind the first.
    double hoursLater;
    const char* storedTime; // replaces the stored time of the first notice when set
    const char* link;
    bool shown;
};

void PrintTo(const NoticeCase& c, std::ostream* os)
{
    *os << c.name;
}

class SpecialEventNoticeShows : public ::testing::TestWithParam<NoticeCase>
{ };

TEST_P(SpecialEventNoticeShows, AtMostOncePerIntervalUnlessALinkAsksForIt)
{
    const NoticeCase& c = GetParam();
    Testing::HeadlessGame game;
    game.ShowSpecialEventNotices();
    if (c.eventRunning)
    {
        // No cooldown and an automatic beginning make the event run from the start. Its 100000 s
        // exceed the longest wait in the table, 7 h = 25200 s, so it is still running at the
        // second start.
        ShortEvents(game.DataDir(), 0, 1000, 100000, true);
    }
    PlayTheFirstRun(game);
    {
        auto host = game.Boot();
        host->RunFor(0.7);
        // This notice leaves the stored time against which the second start is measured. A running
        // event shows none, so nothing is required of it here.
        ASSERT_TRUE(c.eventRunning || IsOpen(kNotice));
        Testing::HeadlessGame::Quit(*host);
    }
    game.Wall().Advance(c.hoursLater * 3600.0);
    if (c.storedTime != nullptr)
    {
        WritePreference(game.DataDir(), "SpecialEventsSpecialEventNoticeTime", c.storedTime);
    }
    game.SetLaunchUrl(c.link);
    auto host = game.Boot();
    host->RunFor(0.4);
    // The notice is due at half a second: 0.4 s is still too early, and 0.4 + 0.3 = 0.7 s is late
    // enough to tell whether it came.
    EXPECT_FALSE(IsOpen(kNotice)) << "half a second after the start at the earliest";
    host->RunFor(0.3);
    EXPECT_EQ(IsOpen(kNotice), c.shown);
    Testing::HeadlessGame::Quit(*host);
}

// Hidden after six hours and shown after seven: the interval must be exceeded, not just reached.
// An unreadable stored time does not hold the notice back. The event's link overrides both the
// interval and a running event, while a link to something else overrides neither.
INSTANTIATE_TEST_SUITE_P(
    Starts, SpecialEventNoticeShows,
    ::testing::Values(
        NoticeCase{"OneHourLater", false, 1.0, nullptr, "", false},
        NoticeCase{"ExactlyTheIntervalLater", false, 6.0, nullptr, "", false},
        NoticeCase{"SevenHoursLater", false, 7.0, nullptr, "", true},
        NoticeCase{"AStoredTimeThatIsNoNumber", false, 0.0, "yesterday", "", true},
        NoticeCase{"ALinkRightAfterANotice", false, 0.0, nullptr, kLink, true},
        NoticeCase{"AnotherLink", false, 0.0, nullptr, "tidemoor-idle://sales", false},
        NoticeCase{"WhileTheEventRuns", true, 7.0, nullptr, "", false},
        NoticeCase{"ALinkWhileTheEventRuns", true, 0.0, nullptr, kLink, true}),
    [](const ::testing::TestParamInfo<NoticeCase>& row) { return std::string(row.param.name); });

TEST(SpecialEventNotice, CountsDownWhileCoolingDownThenOpensTheEventAndALinkBringsItBack)
{
    Testing::HeadlessGame game;
    game.ShowSpecialEventNotices();
    ShortEvents(game.DataDir(), 90, 1000, 1000, false);
    PlayTheFirstRun(game);
    auto host = game.Boot();
    host->RunFor(0.7);
    ASSERT_TRUE(IsOpen(kNotice));
    EXPECT_FALSE(IsOpen(kEnter)) << "the entry popup waits for an available event";
    const std::string button = "Screens/SpecialEventNoticeView/SpecialEventNotice/Panel/Enter";
    auto text = UiTestHooks::Read(button + "/EnterText");
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(text->text, "Opens in 1m 29s");
    host->RunFor(1.0);
    // One second of running must lower the countdown by exactly one second.
    EXPECT_EQ(UiTestHooks::Read(button + "/EnterText")->text, "Opens in 1m 28s");
    // The button only counts down for now: pressing it must neither register as a click nor begin
    // the event.
    EXPECT_NE(UiTestHooks::Click(button), Platform::UI::EClickResult::Clicked);
    EXPECT_EQ(Events().State(), EEventState::Cooldown);

    // As long as the whole cooldown, so the event is available afterwards however much of it had
    // already passed.
    host->RunFor(90.0);
    ASSERT_EQ(Events().State(), EEventState::Available);
    EXPECT_EQ(UiTestHooks::Read(button + "/EnterText")->text, "Enter");
    EXPECT_FALSE(IsOpen(kEnter)) << "a notice was shown: the entry popup never opens by itself";

    Screen<Game::Popup>(kNotice)->Hide();
    host->RunFor(0.5);
    ASSERT_FALSE(IsOpen(kNotice));
    // Goes to the application while it runs, unlike the launch link of the cases above, which is
    // set before a boot.
    host->GetEngine().GetApplication().NotifyDeepLink(kLink);
    host->RunFor(1.0);
    ASSERT_TRUE(IsOpen(kNotice)) << "a link handed to the running game";
    EXPECT_EQ(UiTestHooks::Click(button), Platform::UI::EClickResult::Clicked);
    // Entering from the notice begins the event directly, without the entry popup, and counts as
    // its first session.
    EXPECT_EQ(Events().State(), EEventState::Active);
    EXPECT_EQ(Events().CurrentEventSessions(), 1);
    // The change to the event's scene takes several steps; the limit of 600 lets a change that
    // never comes end in the check below instead of an endless loop.
    for (int i = 0; i < 600 && !Game::GameStateManager::IsSpecialEvent(); i++)
    {
        host->Step();
    }
    EXPECT_TRUE(Game::GameStateManager::IsSpecialEvent()) << "the event's own scene";
    Testing::HeadlessGame::Quit(*host);
}

// A player who left at the terms of use accepts them at the next start: the tower glides down
// and the first tutorial lifts the first floor. A notice opened during the glide would cover
// that floor while the tutorial's dimmer holds every other tap: it waits for the tutorial.
TEST(SpecialEventNotice, LeavesTheFirstTutorialTheTowerAfterTheTermsOfUse)
{
    // With false the terms of use are still to be accepted, so the first start stops at them.
    Testing::HeadlessGame game(false);
    game.ShowSpecialEventNotices();
    {
        auto host = game.Boot();
        host->RunFor(1.0);
        ASSERT_TRUE(IsOpen("TermsOfUse"));
        Testing::HeadlessGame::Quit(*host);
    }
    Game::GameStateManager::ResetProcessState();
    auto host = game.Boot();
    host->RunFor(1.0);
    ASSERT_EQ(
        UiTestHooks::Click("Screens/TermsOfUseView/TermsOfUse/Panel/Accept"), Platform::UI::EClickResult::Clicked);
    ASSERT_TRUE(Testing::SpecialEvents::StepUntil(*host, [] { return Game::GameStateManager::IsTutorialActive(); }));
    // Ten times the half second after which a notice opens at an ordinary start, so its absence is
    // due to the tutorial.
    host->RunFor(5.0);
    EXPECT_FALSE(IsOpen(kNotice));
    EXPECT_TRUE(Game::GameStateManager::IsTutorialActive());
    Testing::HeadlessGame::Quit(*host);
}

// ---- The entry popup -----------------------------------------------------------------------

TEST(SpecialEventEnter, OpensByItselfOnceEverWithTheMissionsPreviewAndBeginsTheEvent)
{
    Testing::HeadlessGame game;
    game.ShowSpecialEventNotices();
    // No cooldown and no automatic beginning: the event is available at once and waits there for
    // the popup's button.
    ShortEvents(game.DataDir(), 0, 1000, 1000, false);
    PlayTheFirstRun(game);
    // The preview shows where the event was left: the second set current, its first mission done
    // and rewarded, its second one waiting for its reward.
    {
        auto host = game.Boot();
        // Indices count from zero: set 1, mission 1 is the second mission of the second set, the
        // fifth overall with three to a set. The macro stops this test if an assertion fails
        // inside the helper.
        ASSERT_NO_FATAL_FAILURE(Testing::SpecialEvents::SaveMissionWaiting(1, 1, "SpecialEventMission5", 2));
        Game::ScreenView::Find(kNotice)->Hide();
        Game::ScreenView::Find(kEnter)->Hide();
        Testing::HeadlessGame::Quit(*host);
        // Removed after the quit, so that what this start noted about popups already shown does
        // not keep the entry popup from opening by itself at the next one.
        std::filesystem::remove(game.DataDir() / std::string(Platform::Preferences::kFileName));
    }
    auto host = game.Boot();
    ASSERT_EQ(Events().State(), EEventState::Available);
    host->RunFor(0.7);
    ASSERT_TRUE(IsOpen(kEnter));
    EXPECT_EQ(Game::ViewManager::CurrentScreen(), Game::ViewManager::EScreen::SpecialEvent_Enter);

    host->RunFor(0.5);
    auto* enter = Screen<Screens::SpecialEvent::SpecialEventEnter>(kEnter);
    ASSERT_NE(enter, nullptr);
    std::vector<std::vector<ELook>> looks;
    auto* preview = enter->GetGameObject().GetComponentInChildren<Screens::SpecialEvent::SpecialEventMissionsPreview>();
    ASSERT_NE(preview, nullptr);
    // The current set's parent holds all the sets, so its children give the rows, and the panels
    // under each set's missions list give the columns: looks[1][0] is the first mission of the
    // second set.
    Platform::Transform* content = preview->CurrentElement()->GetTransform().Parent();
    for (Platform::Transform* set : content->Children())
    {
        auto& row = looks.emplace_back();
        Platform::Transform* list =
            set->GetGameObject().GetComponent<Screens::SpecialEvent::SpecialEventPreviewSet>()->Missions();
        for (Platform::Transform* mission : list->Children())
        {
            row.push_back(
                mission->GetGameObject().GetComponent<Screens::SpecialEvent::SpecialEventMissionPanel>()->Look());
        }
    }
    const std::vector<std::vector<ELook>> expected{
        {ELook::Completed, ELook::Completed, ELook::Completed},
        {ELook::Completed, ELook::TakeReward, ELook::Locked},
        {ELook::Locked, ELook::Locked, ELook::Locked}};
    EXPECT_EQ(looks, expected);
    // The preview must single out the second set, index 1, the one with the reward waiting.
    EXPECT_EQ(preview->CurrentElement(), &content->Children()[1]->GetGameObject());

    EXPECT_EQ(
        UiTestHooks::Click("Screens/SpecialEventEnterView/SpecialEventEnter/Panel/Enter"),
        Platform::UI::EClickResult::Clicked);
    EXPECT_EQ(Events().State(), EEventState::Active);
    Game::ScreenView::Find(kEnter)->Hide();
    host->RunFor(0.5);
    Testing::HeadlessGame::Quit(*host);
    host.reset();

    auto again = game.Boot();
    // Well past the half second at which the popup opened before; the event has been begun and
    // must not offer its entry again.
    again->RunFor(2.0);
    EXPECT_FALSE(IsOpen(kEnter));
    Testing::HeadlessGame::Quit(*again);
}

// ---- The end popup -------------------------------------------------------------------------

TEST(SpecialEventEnd, RedeemsTheFishesWonOnceThenFinishesTheEvent)
{
    Testing::HeadlessGame game;
    // The event begins by itself and runs for three seconds, after which it waits for its fishes
    // to be redeemed.
    ShortEvents(game.DataDir(), 0, 1000, 3, true);
    auto host = game.Boot();
    host->RunFor(0.2);
    ASSERT_EQ(Events().State(), EEventState::Active);
    // Written while the event runs, since the redeem comes later. The last key belongs to no fish:
    // it must not stop the other two from being paid.
    WinInTheEvent(game.DataDir(), {"MintRay", "CoralAngelfish", "NotAFish"});
    ASSERT_FALSE(OwnedInTheTower("MintRay"));
    const int32_t redeemed = Game::GameStateManager::TotalSpecialEventRedeemed();
    int raised = 0;
    auto onRedeem = Screens::SpecialEvent::SpecialEventEnd::OnRedeem().Subscribe([&]() { raised++; });

    host->RunFor(3.0);
    ASSERT_EQ(Events().State(), EEventState::End);
    // The host has run 0.2 + 3.0 = 3.2 s, so the event ended about 0.2 s ago and the popup is not
    // due yet. Another 0.6 s make it 0.8 s.
    EXPECT_FALSE(IsOpen(kEnd)) << "half a second after the end";
    host->RunFor(0.6);
    ASSERT_TRUE(IsOpen(kEnd));
    host->RunFor(0.5);
    EXPECT_EQ(Game::ViewManager::CurrentScreen(), Game::ViewManager::EScreen::SpecialEvent_Enter);

    const std::string redeem = "Screens/SpecialEventEndView/SpecialEventEnd/Panel/Redeem";
    EXPECT_EQ(UiTestHooks::Click(redeem), Platform::UI::EClickResult::Clicked);
    EXPECT_TRUE(OwnedInTheTower("MintRay"));
    EXPECT_TRUE(OwnedInTheTower("CoralAngelfish"));
    // Read before the next step, because a cooldown of zero seconds soon lets another event
    // follow.
    EXPECT_EQ(Events().State(), EEventState::Cooldown) << "the events repeat";
    EXPECT_EQ(Game::GameStateManager::TotalSpecialEventRedeemed(), redeemed + 1);
    EXPECT_EQ(raised, 1);
    (void)UiTestHooks::Click(redeem);
    EXPECT_EQ(Game::GameStateManager::TotalSpecialEventRedeemed(), redeemed + 1) << "a second press while it closes";
    host->RunFor(0.5);
    auto* reward = Screens::Store::RewardView::Find();
    ASSERT_NE(reward, nullptr);
    EXPECT_TRUE(reward->IsVisible());
    EXPECT_EQ(raised, 1);
    Testing::HeadlessGame::Quit(*host);
    host.reset();

    auto again = game.Boot();
    EXPECT_TRUE(OwnedInTheTower("MintRay")) << "saved";
    // The next event may have begun by itself already, so the check only rules out that the old
    // one still waits for its redeem.
    EXPECT_NE(Events().State(), EEventState::End);
    again->RunFor(2.0);
    EXPECT_FALSE(IsOpen(kEnd));
    Testing::HeadlessGame::Quit(*again);
}

// A kill after the fishes were saved and before the event was finished: the next start finds the
// event waiting for its redeem, and the redeem finishes it without paying the fishes again.
TEST(SpecialEventEnd, ARedeemCutShortByAKillPaysNothingTwice)
{
    Testing::HeadlessGame game;
    ShortEvents(game.DataDir(), 0, 1000, 3, true);
    {
        auto host = game.Boot();
        WinInTheEvent(game.DataDir(), {"MintRay"});
        host->RunFor(3.5);
        ASSERT_EQ(Events().State(), EEventState::End);
        Game::SpecialFishModel* fish = Fishes("SpecialFishes").Settings().GetFishByKey("MintRay");
        ASSERT_NE(fish, nullptr);
        // Does by hand the first half of a redeem, owning the fish and saving it, and leaves the
        // event itself in its End state.
        fish->Own();
        ASSERT_TRUE(Fishes("SpecialFishes").Persistence()->Save());
    } // killed: no quit
    auto host = game.Boot();
    ASSERT_EQ(Events().State(), EEventState::End);
    ASSERT_TRUE(OwnedInTheTower("MintRay"));
    host->RunFor(1.2);
    ASSERT_TRUE(IsOpen(kEnd));
    EXPECT_EQ(
        UiTestHooks::Click("Screens/SpecialEventEndView/SpecialEventEnd/Panel/Redeem"),
        Platform::UI::EClickResult::Clicked);
    // The event is finished although its fish was already owned, so the player is not left with an
    // end popup that comes back at each start.
    EXPECT_EQ(Events().State(), EEventState::Cooldown);
    host->RunFor(0.5);
    auto* reward = Screens::Store::RewardView::Find();
    // The reward view may never have been created in this start, so null is as good as hidden.
    EXPECT_TRUE(reward == nullptr || !reward->IsVisible()) << "no fish left to show";
    Testing::HeadlessGame::Quit(*host);
}

} // namespace
