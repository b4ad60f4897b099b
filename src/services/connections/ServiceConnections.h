#pragma once

#include "framework/modules/ModuleInterfaces.h"
#include "platform/core/Event.h"
#include "platform/scene/DataAsset.h"

#include <string_view>

namespace Services::Connections {

/// When a connection signs in by itself.
enum class EConnectMode : int
{
    AlwaysOnInit = 0,
    OnInitIfConnectedBefore = 1,
    Manual = 2,
};

/// "Disconnected", "Connected" or "Connecting".
std::string_view ConnectStateName(Framework::EConnectState state);

/// What the three connections share: the mode, the state and its event, and the remembered
/// sign-in flag in the preferences. Asset field: "_connectMode" (0, 1 or 2). Main thread only.
class ServiceConnection : public Platform::DataAsset, public Framework::IServiceConnection
{
public:
    void Deserialize(const Platform::FieldReader& fields) override;

    Platform::Sink<Framework::EConnectState> OnConnectStateChange() override
    {
        return Platform::Sink<Framework::EConnectState>(_onConnectStateChange);
    }

    bool IsConnected() const override { return _connectState == Framework::EConnectState::Connected; }

    Framework::EConnectState ConnectState() const { return _connectState; }

    EConnectMode ConnectMode() const { return _connectMode; }

    void SetConnectMode(EConnectMode mode) { _connectMode = mode; }

    /// The preference key of the remembered sign-in.
    virtual std::string_view RememberedKey() const = 0;
    /// The remembered sign-in flag, `fallback` when it was never written.
    int Remembered(int fallback) const;
    void SetRemembered(int value);

protected:
    /// Stores a new state and announces it at once; the same state does nothing.
    virtual void SetConnectState(Framework::EConnectState state);

    void StoreState(Framework::EConnectState state) { _connectState = state; }

    void Announce(Framework::EConnectState state) { _onConnectStateChange.Raise(state); }

private:
    EConnectMode _connectMode = EConnectMode::AlwaysOnInit;
    Framework::EConnectState _connectState = Framework::EConnectState::Disconnected;
    Platform::Event<Framework::EConnectState> _onConnectStateChange;
};

} // namespace Services::Connections
