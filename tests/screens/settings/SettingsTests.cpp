/*
 * Exercises the settings popup and its sub-panels through clicks and node reads by scene path. The
 * SettingsHeadless tests boot the whole game, some of them several times over one data directory,
 * to see what is stored and reloaded. The others open the popup in a ScreenFixture, where a fake
 * sign-in service or a replaced URL opener stands at the edge. The sub-panel tests also compare
 * the count of live objects before opening and after closing, so a panel that is hidden but not
 * released makes them fail.
 */
#include "engagement/notifications/NotificationsController.h"
#include "engagement/notifications/NotificationsModule.h"
#include "framework/modules/ModuleInterfaces.h"
#include "framework/modules/ModulesManager.h"
#include "game/scene/screens/ScreenView.h"
#include "game/scene/screens/ViewManager.h"
#include "platform/io/Preferences.h"
#include "platform/ui/UiTestHooks.h"
#include "screens/settings/SettingsScreen.h"
#include "services/audio/GameAudioController.h"
#include "support/HeadlessGame.h"
#include "support/ScreenFixture.h"

#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using Game::ViewManager;
using Platform::UI::EClickResult;
using Platform::UI::UiTestHooks;

constexpr const char* kPanel = "Screens/SettingsView/Settings/Panel/";

// A missing node and an inactive one both give false, so an expected false does not prove that the
// path exists.
bool Shown(const std::string& path)
{
    const auto state = UiTestHooks::Read(path);
    return state.has_value() && state->active;
}

// As with Shown, a node that is not found counts as not enabled.
bool Enabled(const std::string& path)
{
    const auto state = UiTestHooks::Read(path);
    return state.has_value() && state->enabled;
}

/// A tap on the window where no panel is: on the dark surround of whatever is on top.
void TapOutside(Testing::ScreenFixture& screens)
{
    auto& input = screens.Engine().GetInput();
    input.InjectPointerDown(0, {540.0f, 40.0f});
    // One frame at 60 Hz passes between press and release, so the two do not reach the input in
    // the same step.
    screens.Advance(1.0 / 60.0);
    input.InjectPointerUp(0, {540.0f, 40.0f});
    // Half a second more lets whatever the tap closes finish closing before the caller looks.
    screens.Advance(0.5);
}

/// A games-service sign-in the test answers by hand.
class FakeConnection final : public Framework::IServiceConnection
{
public:
    Platform::Sink<Framework::EConnectState> OnConnectStateChange() override
    {
        // Listeners subscribe through the sink, while within this class the event is raised from
        // Answer alone, so the test decides when a change is reported.
        return Platform::Sink<Framework::EConnectState>(_onChange);
    }

    bool IsConnected() const override { return state == Framework::EConnectState::Connected; }

    // Setup completes at once, so a caller that waits for it goes on within the same call.
    void Setup(Framework::Callback callback) override { callback(); }

    // Counts the request and drops the callback. The state stays as it was until the test calls
    // Answer, which leaves room to check the popup while a request is pending.
    void Connect(Framework::Callback /*callback*/) override { ++connects; }

    // Just counted: neither the state changes nor is an event raised.
    void Disconnect() override { ++disconnects; }

    void Answer(Framework::EConnectState answer)
    {
        // The state is set before the event is raised, so a listener that asks IsConnected from
        // its handler already sees the new answer.
        state = answer;
        _onChange.Raise(answer);
    }

    Framework::EConnectState state = Framework::EConnectState::Disconnected;
    int connects = 0;
    int disconnects = 0;

private:
    Platform::Event<Framework::EConnectState> _onChange;
};

// The whole game: the HUD's gear opens the popup, and the music and sound switches are what the
// next start plays with.
TEST(SettingsHeadless, TheHudOpensItAndTheSwitchesAreKeptAfterARestart)
{
    // The same game object, and with it the data directory, serves all three boots. The first two
    // hosts sit in their own blocks so that each is gone before the next starts.
    Testing::HeadlessGame game;
    {
        auto host = game.Boot();
        ASSERT_EQ(UiTestHooks::Click("SettingsButton/SettingsLink"), EClickResult::Clicked);
        host->RunFor(0.6);
        ASSERT_EQ(ViewManager::CurrentScreen(), ViewManager::EScreen::Settings);
        EXPECT_TRUE(Shown(std::string(kPanel) + "MusicOn"));
        EXPECT_FALSE(Shown(std::string(kPanel) + "MusicOff"));
        // The "On" node is what shows while the music plays, and tapping it turns the music off,
        // after which "MusicOff" takes its place.
        EXPECT_EQ(UiTestHooks::Click(std::string(kPanel) + "MusicOn"), EClickResult::Clicked);
        EXPECT_EQ(UiTestHooks::Click(std::string(kPanel) + "SoundOn"), EClickResult::Clicked);
        EXPECT_TRUE(Shown(std::string(kPanel) + "MusicOff"));
        EXPECT_FALSE(Services::Audio::GameAudioController::Instance()->IsMusicOn());
        // Kept on disk at once: a killed game remembers the choice too.
        std::ifstream preferences(game.DataDir() / "preferences.json");
        // The file is read before Quit, so a choice that was saved only on a normal exit would
        // fail here.
        const std::string text((std::istreambuf_iterator<char>(preferences)), std::istreambuf_iterator<char>());
        // The stored value is the mute, the reverse of IsMusicOn: 1 means the music is off.
        EXPECT_NE(text.find("\"MusicMute\": 1"), std::string::npos) << text;
        Testing::HeadlessGame::Quit(*host);
    }
    {
        auto host = game.Boot();
        auto* audio = Services::Audio::GameAudioController::Instance();
        EXPECT_FALSE(audio->IsMusicOn());
        EXPECT_FALSE(audio->IsSoundOn());
        ASSERT_EQ(UiTestHooks::Click("SettingsButton/SettingsLink"), EClickResult::Clicked);
        host->RunFor(0.6);
        EXPECT_TRUE(Shown(std::string(kPanel) + "MusicOff"));
        EXPECT_TRUE(Shown(std::string(kPanel) + "SoundOff"));
        // Only the music is turned back on. The third start must then find music on and sound off,
        // which shows that the two are stored apart.
        EXPECT_EQ(UiTestHooks::Click(std::string(kPanel) + "MusicOff"), EClickResult::Clicked);
        EXPECT_TRUE(audio->IsMusicOn());
        Testing::HeadlessGame::Quit(*host);
    }
    auto host = game.Boot();
    EXPECT_TRUE(Services::Audio::GameAudioController::Instance()->IsMusicOn());
    EXPECT_FALSE(Services::Audio::GameAudioController::Instance()->IsSoundOn());
}

TEST(SettingsHeadless, TheNotificationsPanelShowsTheControllersSwitchesAndStoresThePlayersChoice)
{
    Testing::HeadlessGame game;
    auto host = game.Boot();
    auto* module =
        dynamic_cast<Engagement::Notifications::NotificationsModule*>(Framework::ModulesManager::Get("Notifications"));
    // The null check comes first, so Controller() is not called when the cast has failed.
    ASSERT_TRUE(module != nullptr && module->Controller() != nullptr);
    auto& notifications = *module->Controller();
    // Changed before the panel opens, so that "OfflineOff" below can come only from the
    // controller's state, while the other three switches are still on.
    notifications.SetOfflineNotificationsEnabled(false);

    ASSERT_EQ(UiTestHooks::Click("SettingsButton/SettingsLink"), EClickResult::Clicked);
    host->RunFor(0.6);
    ASSERT_EQ(UiTestHooks::Click(std::string(kPanel) + "Notifications"), EClickResult::Clicked);
    host->RunFor(0.6);
    const std::string panel = "Screens/SettingsNotificationsView/SettingsNotifications/Panel/";
    EXPECT_TRUE(Shown(panel + "OfflineOff"));
    EXPECT_FALSE(Shown(panel + "OfflineOn"));
    for (const char* key : {"DailyRewardsOn", "DealsOn", "SpinWheelOn"})
    {
        EXPECT_TRUE(Shown(panel + key)) << key;
    }

    EXPECT_EQ(UiTestHooks::Click(panel + "DealsOn"), EClickResult::Clicked);
    EXPECT_FALSE(notifications.DealsNotificationsEnabled());
    // The fallback is 1, so a key that was never written would read as 1 and fail; 0 proves that
    // the tap stored the choice.
    EXPECT_EQ(host->GetEngine().GetPreferences().GetInt("DealsNotifications", 1), 0);
    EXPECT_TRUE(Shown(panel + "DealsOff"));

    // Changed elsewhere while the panel stays open: showing it again shows the controller's.
    notifications.SetDealsNotificationsEnabled(true);
    // The panel is already open here; this second Show is what makes it read the controller again,
    // and one step runs before the node is checked.
    Game::ScreenView::Find("SettingsNotifications")->Show();
    host->Step();
    EXPECT_TRUE(Shown(panel + "DealsOn"));
}

TEST(Settings, TheConnectionButtonsFollowTheGamesServiceWhileOpen)
{
    Testing::ScreenFixture screens;
    const auto popup = screens.Open("Settings");
    ASSERT_TRUE(popup.IsOpen());
    auto* settings = dynamic_cast<Screens::Settings::SettingsScreen*>(popup.Screen());
    ASSERT_NE(settings, nullptr);
    FakeConnection connection;
    settings->SetGamesService(&connection);
    const std::string panel = popup.PathOf("Panel/");

    EXPECT_TRUE(Shown(panel + "Disconnected"));
    EXPECT_FALSE(Shown(panel + "Connected"));
    EXPECT_FALSE(Enabled(panel + "Cloud"));
    EXPECT_FALSE(Enabled(panel + "Ranking"));
    EXPECT_EQ(popup.Click("Panel/Disconnected"), EClickResult::Clicked);
    // The tap reached the service exactly once. The buttons change only when an answer arrives,
    // which the next step supplies.
    EXPECT_EQ(connection.connects, 1);

    connection.Answer(Framework::EConnectState::Connected);
    EXPECT_TRUE(Shown(panel + "Connected"));
    EXPECT_FALSE(Shown(panel + "Disconnected"));
    EXPECT_TRUE(Enabled(panel + "Cloud"));
    EXPECT_TRUE(Enabled(panel + "Ranking"));

    // Coming from Connected, this has to undo what that answer enabled: the sign-in button returns
    // and the cloud button is disabled again.
    connection.Answer(Framework::EConnectState::Connecting);
    EXPECT_TRUE(Shown(panel + "Disconnected")) << "signing in is not signed in";
    EXPECT_FALSE(Enabled(panel + "Cloud"));
    EXPECT_EQ(popup.Click("Panel/Cloud"), EClickResult::Disabled);
    EXPECT_EQ(ViewManager::CurrentScreen(), ViewManager::EScreen::Settings) << "the cloud panel stays shut";
}

TEST(SettingsHeadless, WithoutTheNetworkTheSignInCannotBePressed)
{
    Testing::HeadlessGame game;
    // The temporary stream is closed at the end of this statement, so the whole file is on disk
    // before Boot runs.
    std::ofstream(game.DataDir() / "services.json") << R"({"network": false})";
    auto host = game.Boot();
    ASSERT_EQ(UiTestHooks::Click("SettingsButton/SettingsLink"), EClickResult::Clicked);
    host->RunFor(0.6);
    // Both buttons are checked because which of them shows depends on the sign-in state, and
    // neither may be pressed offline.
    for (const char* button : {"Connected", "Disconnected"})
    {
        EXPECT_FALSE(Enabled(std::string(kPanel) + button)) << button;
    }
}

TEST(Settings, SupportOpensTheFeedbackMailAndNothingElse)
{
    Testing::ScreenFixture screens;
    std::vector<std::string> opened;
    // Replaces the opener with one that records the address and reports success, so no mail
    // program is started by the test.
    screens.Engine().GetApplication().SetUrlOpener([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    const auto popup = screens.Open("Settings");
    ASSERT_TRUE(popup.IsOpen());
    EXPECT_EQ(popup.Click("Panel/Support"), EClickResult::Clicked);
    ASSERT_EQ(opened.size(), 1u);
    // A reverse search that starts at position 0 can match only there, so a result of 0 means that
    // the address begins with this text. What follows "body=" is left open.
    EXPECT_EQ(opened[0].rfind("mailto:support@tidemoor.game?subject=%5BTIDEMOOR%5D%20Feedback&body=", 0), 0u)
        << opened[0];
    // The opener refers to the local vector, so it is removed before that vector goes out of
    // scope.
    screens.Engine().GetApplication().SetUrlOpener(nullptr);
}

TEST(Settings, TheVersionLineNamesTheGamesVersionAndTheProcessor)
{
    Testing::ScreenFixture screens;
    const auto popup = screens.Open("Settings");
    ASSERT_TRUE(popup.IsOpen());
    const auto& device = screens.Engine().GetApplication().Device();
    const auto version = popup.Read("Panel/Version");
    ASSERT_TRUE(version.has_value());
    // The expected line is built from the device data instead of fixed text: version "1.2" on
    // processor "arm64" would read "version 1.2 - arm64".
    EXPECT_EQ(version->text, "version " + device.appVersion + " - " + device.processor);
}

/// How a player leaves a sub-panel.
struct PanelCloseCase
{
    // Becomes the last part of the test's name, so it has to be unique among the rows and keep to
    // characters GoogleTest accepts there, which excludes spaces.
    const char* name;
    // The key by which the panel's view is looked up.
    const char* panel;
    // The node under the settings' "Panel/" that opens the panel; its name can differ from the
    // key, as "Language" does from "SettingsLanguage".
    const char* button;
    enum class EWay : int
    {
        Outside = 0,
        CloseButton = 1,
        BackKey = 2,
    } way;
};

// GoogleTest finds this overload by argument lookup and prints the row's name in its messages
// instead of the raw bytes of the struct.
void PrintTo(const PanelCloseCase& c, std::ostream* os)
{
    *os << c.name;
}

class SettingsSubPanel : public ::testing::TestWithParam<PanelCloseCase>
{ };

TEST_P(SettingsSubPanel, ClosingItGivesTheSettingsBackTheirCloseButton)
{
    Testing::ScreenFixture screens;
    // Taken before the popup opens, so the same count at the end means that both the settings and
    // the panel were released.
    const size_t idle = screens.LiveObjects();
    const auto popup = screens.Open("Settings");
    ASSERT_TRUE(popup.IsOpen());
    auto* settings = dynamic_cast<Screens::Settings::SettingsScreen*>(popup.Screen());
    ASSERT_NE(settings, nullptr);
    ASSERT_EQ(popup.Click(std::string("Panel/") + GetParam().button), EClickResult::Clicked);
    screens.Advance(0.6);
    // The view outlasts the screen it shows: after closing, the same pointer is asked for its
    // ScreenInstance, which must then be null.
    Game::ScreenView* view = screens.ViewOf(GetParam().panel);
    ASSERT_TRUE(view != nullptr && view->IsVisible());
    ASSERT_EQ(ViewManager::CurrentScreens().size(), 2u) << "the panel opens above the settings";
    EXPECT_EQ(settings->CurrentPanel(), view->ScreenInstance());
    // The settings hide their own close button while a panel lies above them, and must bring it
    // back once the panel has closed.
    EXPECT_FALSE(Shown(popup.PathOf("Panel/Close")));

    switch (GetParam().way)
    {
        case PanelCloseCase::EWay::Outside:
            TapOutside(screens);
            break;
        case PanelCloseCase::EWay::CloseButton:
            EXPECT_EQ(
                UiTestHooks::Click(UiTestHooks::PathOf(view->ScreenInstance()->GetGameObject()) + "/Panel/Close"),
                EClickResult::Clicked);
            break;
        case PanelCloseCase::EWay::BackKey:
            screens.PressBack();
            break;
    }
    // The closing needs time to run; the screen instance is expected to be gone only after it.
    screens.Advance(0.6);
    EXPECT_EQ(view->ScreenInstance(), nullptr) << "the panel closed and was released";
    EXPECT_TRUE(popup.IsOpen()) << "only the panel closed";
    EXPECT_EQ(settings->CurrentPanel(), nullptr);
    EXPECT_TRUE(Shown(popup.PathOf("Panel/Close")));

    // The same tap that closed the language panel in its row now reaches the settings, since
    // nothing lies above them any more.
    TapOutside(screens);
    EXPECT_FALSE(popup.IsOpen()) << "a tap outside the settings closes them";
    screens.Advance(0.5);
    EXPECT_EQ(screens.LiveObjects(), idle);
}

// Three rows pair each panel with one way of leaving it, not every panel with every way. A new
// sub-panel needs its own row here.
INSTANTIATE_TEST_SUITE_P(
    Settings, SettingsSubPanel,
    ::testing::Values(
        PanelCloseCase{"LanguageByATapOutside", "SettingsLanguage", "Language", PanelCloseCase::EWay::Outside},
        PanelCloseCase{
            "NotificationsByItsClose", "SettingsNotifications", "Notifications", PanelCloseCase::EWay::CloseButton},
        PanelCloseCase{"CreditsByTheBackKey", "SettingsCredits", "Credits", PanelCloseCase::EWay::BackKey}),
    [](const ::testing::TestParamInfo<PanelCloseCase>& caseInfo) { return std::string(caseInfo.param.name); });

TEST(Settings, ClosingTheSettingsClosesTheirOpenPanelFirst)
{
    Testing::ScreenFixture screens;
    const size_t idle = screens.LiveObjects();
    const auto popup = screens.Open("Settings");
    ASSERT_EQ(popup.Click("Panel/Credits"), EClickResult::Clicked);
    screens.Advance(0.6);
    ASSERT_EQ(ViewManager::CurrentScreens().size(), 2u);
    // Hides the lower of the two views directly, without touching the panel above it. The credits
    // must close along with it, leaving no screen open and no object behind.
    screens.ViewOf("Settings")->Hide();
    screens.Advance(0.6);
    EXPECT_TRUE(ViewManager::CurrentScreens().empty());
    EXPECT_EQ(screens.ViewOf("SettingsCredits")->ScreenInstance(), nullptr);
    EXPECT_EQ(screens.LiveObjects(), idle);
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(screens.Problems().empty()) << screens.Problems().front();
}

} // namespace
