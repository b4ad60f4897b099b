/*
 * Checks how the service connections move between disconnected, connecting and connected, when
 * they run the caller's callback, and what they remember for a later start. A test sets the
 * switches it needs, makes a connection, calls Setup() or Connect(), then advances engine time so
 * that the simulated service can answer. The recorded states give the order of announcements, the
 * preferences give the remembered flag, and the log tells how many sign-ins were really tried.
 */
#include "platform/services/GamesService.h"
#include "services/ServicesFixture.h"
#include "services/connections/AppServicesConnection.h"
#include "services/connections/GamesServiceConnection.h"

#include <vector>

using Framework::EConnectState;
using Services::Connections::AppServicesConnection;
using Services::Connections::EConnectMode;
using Services::Connections::GamesServiceConnection;
using Services::Connections::IosGamesServiceConnection;
using Services::Connections::ServiceConnection;

namespace {

class ServiceConnections : public Testing::ServicesFixture
{
protected:
    /// Records every announced state of a connection.
    struct Recorder
    {
        // Declared before the subscription, so it exists before the first state can arrive and
        // outlives the callback that writes to it.
        std::vector<EConnectState> states;
        Platform::Subscription subscription;

        // The callback captures this object's address, so a recorder must not be copied or moved.
        // It sees only the changes announced after its creation.
        explicit Recorder(ServiceConnection& connection)
            : subscription(
                connection.OnConnectStateChange().Subscribe([this](EConnectState state) { states.push_back(state); }))
        { }
    };

    // The fallback of -1 tells a key that was never written from a stored 0 or 1.
    int Remembered(std::string_view key, int fallback = -1)
    {
        return engine.Engine().GetPreferences().GetInt(key, fallback);
    }
};

TEST_F(ServiceConnections, NeverConnectedBeforeCallsBackAtOnceAndStaysDisconnected)
{
    std::vector<ServiceConnection*> connections = {
        &Make<AppServicesConnection>("App"),
        &Make<GamesServiceConnection>("Games"),
        &Make<IosGamesServiceConnection>("Ios")};
    for (ServiceConnection* connection : connections)
    {
        connection->SetConnectMode(EConnectMode::OnInitIfConnectedBefore);
        int calls = 0;
        connection->Setup([&calls]() { calls++; });
        EXPECT_EQ(calls, 1) << connection->Key();
        // Two seconds are enough for a sign-in to finish, so a late second callback or an unwanted
        // attempt would show.
        engine.Advance(2.0);
        EXPECT_EQ(calls, 1) << connection->Key();
        EXPECT_EQ(connection->ConnectState(), EConnectState::Disconnected) << connection->Key();
    }
}

TEST_F(ServiceConnections, AppServicesConnectAnswersAfterTheDependencyCheckAndIsRemembered)
{
    auto& connection = Make<AppServicesConnection>("App");
    Recorder recorder(connection);
    int calls = 0;
    connection.Setup([&calls]() { calls++; });
    // Without a mode set, set-up connects by itself, and this connection holds the callback until
    // the check has answered.
    EXPECT_EQ(connection.ConnectState(), EConnectState::Connecting);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(connection.App(), nullptr);
    engine.Advance(1.0);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(connection.IsConnected());
    EXPECT_NE(connection.App(), nullptr);
    EXPECT_EQ(recorder.states, (std::vector{EConnectState::Connecting, EConnectState::Connected}));
    EXPECT_EQ(Remembered(AppServicesConnection::kRememberedKey), 1);

    // A later run in mode "if connected before" signs in by itself.
    auto& next = Make<AppServicesConnection>("Next");
    next.SetConnectMode(EConnectMode::OnInitIfConnectedBefore);
    next.Setup(nullptr);
    EXPECT_EQ(next.ConnectState(), EConnectState::Connecting);
}

TEST_F(ServiceConnections, AppServicesNotWaitingCallsBackAtOnceAndConnectsWhenTheCheckAnswers)
{
    auto& connection = Make<AppServicesConnection>("App");
    connection.SetCallbackWaitForConnect(false);
    Recorder recorder(connection);
    int calls = 0;
    connection.Setup([&calls]() { calls++; });
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(connection.ConnectState(), EConnectState::Connecting);
    engine.Advance(1.0);
    // The callback already ran during set-up, and the answer must not run it again.
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(connection.IsConnected());
    EXPECT_NE(connection.App(), nullptr);
    EXPECT_EQ(recorder.states, (std::vector{EConnectState::Connecting, EConnectState::Connected}));
}

TEST_F(ServiceConnections, AppServicesMissingDependenciesLeaveItDisconnectedWithAnError)
{
    Platform::ServicesSwitches switches;
    switches.appServicesAvailable = false;
    Install(switches);
    auto& connection = Make<AppServicesConnection>("App");
    int calls = 0;
    connection.Connect([&calls]() { calls++; });
    engine.Advance(1.0);
    // The callback runs on failure as well, so whoever waits on it is not left hanging. It means
    // that the attempt is over, and the caller has to look at the state.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(connection.ConnectState(), EConnectState::Disconnected);
    EXPECT_TRUE(log.Contains("Could not resolve all of the app services' dependencies: Missing"));
    // A failed check writes nothing, so the key still reads as never set.
    EXPECT_EQ(Remembered(AppServicesConnection::kRememberedKey), -1);
}

TEST_F(ServiceConnections, ConnectWhileConnectingOrConnectedCallsBackAtOnceAndChangesNothing)
{
    auto& app = Make<AppServicesConnection>("App");
    auto& games = Make<GamesServiceConnection>("Games");
    auto& ios = Make<IosGamesServiceConnection>("Ios");
    for (ServiceConnection* connection : std::vector<ServiceConnection*>{&app, &games, &ios})
    {
        connection->Connect(nullptr);
        // Created after the first request, so it misses the Connecting state and must end up with
        // Connected alone.
        Recorder recorder(*connection);
        int calls = 0;
        // The callback of a second request does not wait for the sign-in under way: it runs while
        // the connection is still connecting.
        connection->Connect([&calls]() { calls++; });
        EXPECT_EQ(calls, 1) << connection->Key() << " while connecting";
        engine.Advance(1.0);
        ASSERT_TRUE(connection->IsConnected()) << connection->Key();
        connection->Connect([&calls]() { calls++; });
        EXPECT_EQ(calls, 2) << connection->Key() << " while connected";
        engine.Advance(1.0);
        // One sign-in only: the second request added no state change of its own.
        EXPECT_EQ(recorder.states, std::vector{EConnectState::Connected}) << connection->Key();
    }
    // Each of the two games connections signed in once, which makes two, and the app connection
    // ran its check once, although each got three requests.
    EXPECT_EQ(log.Count("Signing in the local player"), 2u);
    EXPECT_EQ(log.Count("Checking the app services' dependencies"), 1u);
}

TEST_F(ServiceConnections, GamesServiceAnnouncesConnectingAtOnceAndTheRestATenthOfASecondLater)
{
    auto& games = Make<GamesServiceConnection>("Games");
    Recorder recorder(games);
    int calls = 0;
    games.Setup([&calls]() { calls++; });
    // Not waiting for the answer: the load chain goes on at once.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(recorder.states, std::vector{EConnectState::Connecting});
    EXPECT_TRUE(Services().Games().IsDebugLogEnabled());

    // Stops 0.02 seconds after the sign-in answer. The state has changed by then, but its
    // announcement is due 0.1 seconds after the answer, so the recorder still holds one entry. The
    // next 0.12 seconds bring it to 0.14 and past that point.
    engine.Advance(Platform::ServicesSwitches{}.signInDelay + 0.02, 0.01);
    EXPECT_TRUE(games.IsConnected());
    EXPECT_EQ(recorder.states.size(), 1u);
    engine.Advance(0.12, 0.01);
    EXPECT_EQ(recorder.states, (std::vector{EConnectState::Connecting, EConnectState::Connected}));
    EXPECT_TRUE(log.Contains("[NOTICE][GamesServiceConnection] Connected"));

    // A second set-up only calls back.
    games.Setup([&calls]() { calls++; });
    // The callback runs again while the sign-in count stays at one, so repeating the set-up is
    // harmless once connected.
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(log.Count("Signing in the local player"), 1u);
}

TEST_F(ServiceConnections, GamesServiceWaitingForTheAnswerHoldsTheCallbackUntilItComes)
{
    auto& games = Make<GamesServiceConnection>("Games");
    games.SetCallbackWaitForConnect(true);
    int calls = 0;
    games.Setup([&calls, &games]() {
        calls++;
        // The state has to be final before the callback runs, because callers read it there.
        EXPECT_TRUE(games.IsConnected());
    });
    EXPECT_EQ(calls, 0);
    engine.Advance(1.0);
    EXPECT_EQ(calls, 1);
}

TEST_F(ServiceConnections, GamesServiceRefusedSignInWarnsAndKeepsTheRememberedFlag)
{
    Platform::ServicesSwitches switches;
    switches.signIn = Platform::ESignInAnswer::Refuse;
    Install(switches);
    // Stands for a successful sign-in in an earlier run, so the test can tell whether a refusal
    // clears the flag.
    engine.Engine().GetPreferences().SetInt(GamesServiceConnection::kRememberedKey, 1);
    auto& games = Make<GamesServiceConnection>("Games");
    Recorder recorder(games);
    games.SetCallbackWaitForConnect(true);
    int calls = 0;
    games.Connect([&calls]() { calls++; });
    engine.Advance(1.0);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(games.ConnectState(), EConnectState::Disconnected);
    EXPECT_EQ(recorder.states, (std::vector{EConnectState::Connecting, EConnectState::Disconnected}));
    EXPECT_TRUE(log.Contains("Sign-in to the games service failed: Canceled"));
    // A player's refusal leaves the earlier success remembered. The iOS connection differs: after
    // its failed sign-in the flag is 0.
    EXPECT_EQ(Remembered(GamesServiceConnection::kRememberedKey), 1);

    games.Disconnect();
    EXPECT_TRUE(log.Contains("the games service cannot be disconnected"));
}

TEST_F(ServiceConnections, ManualModeNeverConnectsAtSetUpButConnectWorksLater)
{
    auto& games = Make<GamesServiceConnection>("Games");
    games.SetConnectMode(EConnectMode::Manual);
    int calls = 0;
    games.Setup([&calls]() { calls++; });
    engine.Advance(1.0);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(games.ConnectState(), EConnectState::Disconnected);
    // The mode governs set-up only; an explicit request connects whatever the mode.
    games.Connect(nullptr);
    engine.Advance(1.0);
    EXPECT_TRUE(games.IsConnected());
}

TEST_F(ServiceConnections, IosWithoutNetworkMakesNoAttemptAndAFailedSignInStopsSigningInAtStart)
{
    Platform::ServicesSwitches switches;
    switches.network = false;
    Install(switches);
    auto& ios = Make<IosGamesServiceConnection>("Ios");
    int calls = 0;
    ios.Setup([&calls]() { calls++; });
    // The load chain goes on even though no attempt was made.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(ios.ConnectState(), EConnectState::Disconnected);
    EXPECT_EQ(log.Count("Signing in the local player"), 0u);

    switches.network = true;
    switches.signIn = Platform::ESignInAnswer::Error;
    Install(switches);
    // The same object can be set up again: an offline set-up does not count as done, so this one
    // signs in now that the network is back.
    ios.Setup([&calls]() { calls++; });
    engine.Advance(1.0);
    EXPECT_EQ(calls, 2);
    // A stored 0 differs from a key never written: above, an unset key let set-up sign in, while
    // the 0 keeps the next object from trying.
    EXPECT_EQ(Remembered(IosGamesServiceConnection::kRememberedKey), 0);

    // The failure is remembered: the next start does not sign in by itself.
    auto& next = Make<IosGamesServiceConnection>("Next");
    next.Setup([&calls]() { calls++; });
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(next.ConnectState(), EConnectState::Disconnected);
}

} // namespace
