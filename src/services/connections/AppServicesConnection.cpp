#include "services/connections/AppServicesConnection.h"

#include "framework/log/Log.h"
#include "platform/services/AppServicesPlatform.h"
#include "platform/services/PlatformServices.h"

namespace Services::Connections {

namespace {
constexpr std::string_view kLogClass = "AppServicesConnection";
}

void AppServicesConnection::Setup(Framework::Callback callback)
{
    switch (ConnectMode())
    {
        case EConnectMode::AlwaysOnInit:
            Connect(std::move(callback));
            return;
        case EConnectMode::OnInitIfConnectedBefore:
            if (Remembered(0) == 1)
            {
                Connect(std::move(callback));
                return;
            }
            break;
        case EConnectMode::Manual:
            break;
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
    SetConnectState(Framework::EConnectState::Connecting);
    Platform::PlatformServices::Current().AppServices().CheckAndFixDependencies(
        [this, callback = std::move(callback)](int status) {
            if (status == Platform::AppServicesPlatform::Available)
            {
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
