#pragma once

#include "services/connections/ServiceConnections.h"

namespace Platform {
enum class ESignInStatus : int;
}

namespace Services::Connections {

/// The connection to the games service (player sign-in, saved games, leaderboards). Its states
/// other than connecting reach subscribers 0.1 s late, carrying the state of that moment. Asset
/// fields: "_connectMode", "_callbackWaitForConnect" (bool: set-up waits for the sign-in's answer).
/// Main thread only.
class GamesServiceConnection final : public ServiceConnection
{
public:
    static constexpr std::string_view kRememberedKey = "GamesServiceConnection_ConnectedBefore";
    static constexpr double kAnnounceDelay = 0.1;

    void Deserialize(const Platform::FieldReader& fields) override;

    std::string_view RememberedKey() const override { return kRememberedKey; }

    bool CallbackWaitForConnect() const { return _callbackWaitForConnect; }

    void SetCallbackWaitForConnect(bool wait) { _callbackWaitForConnect = wait; }

    /// The first call switches the service's debug log on; connects by the mode. Later calls only
    /// call back. Calls back exactly once.
    void Setup(Framework::Callback callback) override;
    /// Signs in when disconnected; calls back at once otherwise. Without waiting for the answer the
    /// callback comes right after the request.
    void Connect(Framework::Callback callback) override;
    /// The answer of a sign-in.
    void OnConnect(Platform::ESignInStatus status);
    /// Not supported: logged as an error, nothing changes.
    void Disconnect() override;

protected:
    void SetConnectState(Framework::EConnectState state) override;

private:
    bool _callbackWaitForConnect = false;
    bool _isSetup = false;
};

/// The connection to the iOS games service; on this desktop it signs in through the same games
/// service stand-in. Asset field: "_connectMode". Main thread only.
class IosGamesServiceConnection final : public ServiceConnection
{
public:
    static constexpr std::string_view kRememberedKey = "IosGamesServiceConnection_ConnectedBefore";

    std::string_view RememberedKey() const override { return kRememberedKey; }

    /// Connected at once when the local player is signed in already; otherwise connects by the
    /// mode (at "always", unless the last attempt failed). Calls back exactly once.
    void Setup(Framework::Callback callback) override;
    /// Signs in when disconnected and the network can be reached; otherwise calls back at once.
    void Connect(Framework::Callback callback) override;

    void Connect() { Connect(nullptr); }

    /// The answer of a sign-in: the remembered flag becomes 1 or 0.
    void OnConnect(bool success);

    void Disconnect() override { }
};

/// A leaderboards provider of the iOS games service, which this platform does not have. It
/// cannot be made.
class IosGamesServiceLeaderboardsProvider final
{
public:
    IosGamesServiceLeaderboardsProvider() = delete;
};

} // namespace Services::Connections
