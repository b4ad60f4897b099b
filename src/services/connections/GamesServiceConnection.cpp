/*
 * Signs the player in to the games service, in two variants built on the same base. In both, Setup
 * decides from the mode and the remembered flag whether to call Connect, Connect asks for
 * authentication, and OnConnect turns the answer into a state. They differ in what a failure does
 * to the flag and in timing: GamesServiceConnection announces its settled states late, while
 * IosGamesServiceConnection uses the base's immediate announcement.
 */
#include "services/connections/GamesServiceConnection.h"

#include "framework/log/Log.h"
#include "platform/app/Engine.h"
#include "platform/io/FieldReader.h"
#include "platform/services/GamesService.h"
#include "platform/services/PlatformServices.h"

namespace Services::Connections {

namespace {
constexpr std::string_view kLogClass = "GamesServiceConnection";
constexpr std::string_view kIosLogClass = "IosGamesServiceConnection";
} // namespace

void GamesServiceConnection::Deserialize(const Platform::FieldReader& fields)
{
    ServiceConnection::Deserialize(fields);
    fields.Read("_callbackWaitForConnect", _callbackWaitForConnect);
}

// The state itself changes at once and only the announcement waits. After a successful sign-in
// IsConnected() is therefore true when Connect's waiting callback runs, before subscribers hear of
// it.
void GamesServiceConnection::SetConnectState(Framework::EConnectState state)
{
    if (state == ConnectState())
    {
        return;
    }
    StoreState(state);
    Framework::Log::Notice(kLogClass, ConnectStateName(state));
    if (state == Framework::EConnectState::Connecting)
    {
        Announce(state);
        return;
    }
    // The state is read when the delay ends, not when it starts. If a sign-in fails at 0 s and
    // Connect is called again at 0.05 s, Connecting is announced at 0.05 s and, with no answer
    // yet, again at 0.1 s.
    Platform::Engine::Current().GetScheduler().Delay(
        kAnnounceDelay, [this]() { Announce(ConnectState()); }, this, Platform::ETimeKind::Real);
}

void GamesServiceConnection::Setup(Framework::Callback callback)
{
    if (!_isSetup)
    {
        // Set before connecting, so a second Setup neither starts another sign-in nor waits for
        // the first: it calls back even while connecting.
        _isSetup = true;
        Platform::PlatformServices::Current().Games().EnableDebugLog();
        const bool connect = ConnectMode() == EConnectMode::AlwaysOnInit
            || (ConnectMode() == EConnectMode::OnInitIfConnectedBefore && Remembered(0) == 1);
        if (connect)
        {
            Connect(std::move(callback));
            return;
        }
    }
    if (callback)
    {
        callback();
    }
}

void GamesServiceConnection::Connect(Framework::Callback callback)
{
    if (ConnectState() != Framework::EConnectState::Disconnected)
    {
        if (callback)
        {
            callback();
        }
        return;
    }
    SetConnectState(Framework::EConnectState::Connecting);
    auto& games = Platform::PlatformServices::Current().Games();
    if (_callbackWaitForConnect)
    {
        games.Authenticate(
            [this, callback = std::move(callback)](Platform::ESignInStatus status) {
                OnConnect(status);
                if (callback)
                {
                    callback();
                }
            },
            this);
        return;
    }
    games.Authenticate([this](Platform::ESignInStatus status) { OnConnect(status); }, this);
    if (callback)
    {
        callback();
    }
}

// A failure keeps the remembered flag, so after one successful sign-in the connected-before mode
// still tries at the next start.
void GamesServiceConnection::OnConnect(Platform::ESignInStatus status)
{
    if (status == Platform::ESignInStatus::Success)
    {
        SetRemembered(1);
        SetConnectState(Framework::EConnectState::Connected);
        return;
    }
    Framework::Log::Warn(
        kLogClass, "Sign-in to the games service failed: {0}", Platform::GamesService::StatusName(status));
    SetConnectState(Framework::EConnectState::Disconnected);
}

void GamesServiceConnection::Disconnect()
{
    Framework::Log::Exception("GamesServiceConnection: the games service cannot be disconnected");
}

void IosGamesServiceConnection::Setup(Framework::Callback callback)
{
    if (Platform::PlatformServices::Current().Games().IsAuthenticated())
    {
        SetConnectState(Framework::EConnectState::Connected);
        if (callback)
        {
            callback();
        }
        return;
    }
    // The fallbacks decide the first run, when no flag is written: 0 keeps the connected-before
    // mode from signing in, 1 lets the always mode try. After a failed attempt the flag is 0 and
    // neither mode connects by itself.
    const bool connect = (ConnectMode() == EConnectMode::OnInitIfConnectedBefore && Remembered(0) == 1)
        || (ConnectMode() == EConnectMode::AlwaysOnInit && Remembered(1) == 1);
    if (connect)
    {
        Connect(std::move(callback));
        return;
    }
    if (callback)
    {
        callback();
    }
}

void IosGamesServiceConnection::Connect(Framework::Callback callback)
{
    auto& games = Platform::PlatformServices::Current().Games();
    // Without network neither the state nor the remembered flag changes, so being offline does not
    // count as a failed attempt.
    if (ConnectState() != Framework::EConnectState::Disconnected || !games.IsNetworkReachable())
    {
        if (!games.IsNetworkReachable())
        {
            Framework::Log::Notice(kIosLogClass, "No network: no sign-in");
        }
        if (callback)
        {
            callback();
        }
        return;
    }
    SetConnectState(Framework::EConnectState::Connecting);
    games.Authenticate(
        [this, callback = std::move(callback)](Platform::ESignInStatus status) {
            OnConnect(status == Platform::ESignInStatus::Success);
            if (callback)
            {
                callback();
            }
        },
        this);
}

void IosGamesServiceConnection::OnConnect(bool success)
{
    SetRemembered(success ? 1 : 0);
    SetConnectState(success ? Framework::EConnectState::Connected : Framework::EConnectState::Disconnected);
}

} // namespace Services::Connections
