/*
 * Brings up the app services by having the platform check its dependencies, and moves the
 * connection from disconnected through connecting to connected, or back on failure. Setup decides
 * from the mode and the remembered flag whether to call Connect; Connect starts the check, whose
 * answer sets the state and then runs the callback. App() is filled only by a successful check.
 */
#include "services/connections/AppServicesConnection.h"

#include "framework/log/Log.h"
#include "platform/io/FieldReader.h"
#include "platform/services/AppServicesPlatform.h"
#include "platform/services/PlatformServices.h"

namespace Services::Connections {

namespace {
constexpr std::string_view kLogClass = "AppServicesConnection";
}

void AppServicesConnection::Deserialize(const Platform::FieldReader& fields)
{
    ServiceConnection::Deserialize(fields);
    fields.Read("_callbackWaitForConnect", _callbackWaitForConnect);
}

void AppServicesConnection::Setup(Framework::Callback callback)
{
    bool connect = false;
    switch (ConnectMode())
    {
        case EConnectMode::AlwaysOnInit:
            connect = true;
            break;
        case EConnectMode::OnInitIfConnectedBefore:
            connect = Remembered(0) == 1;
            break;
        case EConnectMode::Manual:
            break;
    }
    // Connect takes over the callback here, so the return keeps it from being called again below.
    if (connect && _callbackWaitForConnect)
    {
        Connect(std::move(callback));
        return;
    }
    if (connect)
    {
        Connect(nullptr);
    }
    if (callback)
    {
        callback();
    }
}

void AppServicesConnection::Connect(Framework::Callback callback)
{
    if (ConnectState() != Framework::EConnectState::Disconnected)
    {
        if (callback)
        {
            callback();
        }
        return;
    }
    // Set before the request, so that a second Connect meanwhile finds a state other than
    // disconnected and starts no second check.
    SetConnectState(Framework::EConnectState::Connecting);
    Platform::PlatformServices::Current().AppServices().CheckAndFixDependencies(
        [this, callback = std::move(callback)](int status) {
            if (status == Platform::AppServicesPlatform::Available)
            {
                // Stored before the state changes: the connected event is raised at once, and its
                // subscribers may already ask for App().
                _app = Platform::PlatformServices::Current().AppServices().DefaultApp();
                SetRemembered(1);
                SetConnectState(Framework::EConnectState::Connected);
            }
            else
            {
                SetConnectState(Framework::EConnectState::Disconnected);
                Framework::Log::Error(
                    kLogClass,
                    "Could not resolve all of the app services' dependencies: {0}",
                    Platform::AppServicesPlatform::StatusName(status));
            }
            if (callback)
            {
                callback();
            }
        },
        this);
}

} // namespace Services::Connections
