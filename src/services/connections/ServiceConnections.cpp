/*
 * Holds the state, connect mode and remembered sign-in flag that the connections build on. The
 * flag lives in the preferences under each class's own RememberedKey(), while the state belongs to
 * the object and starts as disconnected.
 */
#include "services/connections/ServiceConnections.h"

#include "framework/log/Log.h"
#include "platform/app/Engine.h"
#include "platform/io/FieldReader.h"

#include <string>

namespace Services::Connections {

std::string_view ConnectStateName(Framework::EConnectState state)
{
    switch (state)
    {
        case Framework::EConnectState::Disconnected:
            return "Disconnected";
        case Framework::EConnectState::Connected:
            return "Connected";
        case Framework::EConnectState::Connecting:
            return "Connecting";
    }
    return "Unknown";
}

void ServiceConnection::Deserialize(const Platform::FieldReader& fields)
{
    DataAsset::Deserialize(fields);
    int mode = static_cast<int>(_connectMode);
    if (fields.Read("_connectMode", mode))
    {
        // Checked before the cast, so that no number outside the enum is stored: 3 is reported and
        // becomes 0, AlwaysOnInit.
        if (mode < 0 || mode > 2)
        {
            fields.Child("_connectMode").Error("a connect mode is 0, 1 or 2; signing in at start");
            mode = 0;
        }
        _connectMode = static_cast<EConnectMode>(mode);
    }
}

int ServiceConnection::Remembered(int fallback) const
{
    return Platform::Engine::Current().GetPreferences().GetInt(RememberedKey(), fallback);
}

void ServiceConnection::SetRemembered(int value)
{
    auto& preferences = Platform::Engine::Current().GetPreferences();
    preferences.SetInt(RememberedKey(), value);
    preferences.Save();
}

void ServiceConnection::SetConnectState(Framework::EConnectState state)
{
    if (state == _connectState)
    {
        return;
    }
    // Stored before raising, so subscribers that ask IsConnected() or set a state in turn meet the
    // new one.
    _connectState = state;
    _onConnectStateChange.Raise(state);
}

} // namespace Services::Connections
