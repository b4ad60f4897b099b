/*
 * Waits for the app-services connection, then subscribes to the platform's push service and logs
 * what arrives. `Start` calls `Init` at once when the connection is up, or else on its first
 * change to `Connected`. The subscriptions are members, and `OnDestroy` drops them.
 */
#include "services/push/AppServicesMessaging.h"

#include "framework/log/Log.h"
#include "platform/io/FieldReader.h"
#include "platform/services/PlatformServices.h"
#include "platform/services/PushMessagingService.h"
#include "services/ServicesText.h"
#include "services/connections/AppServicesConnection.h"

namespace Services::Push {

namespace {
constexpr std::string_view kLogClass = "AppServicesMessaging";
}

void AppServicesMessaging::Deserialize(const Platform::FieldReader& fields)
{
    Component::Deserialize(fields);
    Connections::AppServicesConnection* connection = nullptr;
    // When the field cannot be read, the current reference stays, and `Start` reports an error if
    // there is none.
    if (fields.ReadAsset("_appServices", connection))
    {
        _appServices = connection;
    }
}

void AppServicesMessaging::SetAppServices(Connections::AppServicesConnection* connection)
{
    _appServices = connection;
}

void AppServicesMessaging::Start()
{
    auto* connection = _appServices.Get();
    if (connection == nullptr)
    {
        Framework::Log::Error(kLogClass, "No app-services connection is set; push messages are not received");
        return;
    }
    if (connection->IsConnected())
    {
        Init();
        return;
    }
    _stateSubscription = connection->OnConnectStateChange().Subscribe([this](Framework::EConnectState state) {
        // Any other state keeps the wait going, so a connection that succeeds later still leads to
        // `Init`.
        if (state != Framework::EConnectState::Connected)
        {
            return;
        }
        // Dropped so that a later reconnect does not run `Init` again.
        _stateSubscription.Reset();
        Init();
    });
}

void AppServicesMessaging::Init()
{
    auto& push = Platform::PlatformServices::Current().Push();
    _tokenSubscription = push.OnTokenReceived().Subscribe(
        [](const std::string& /*token*/) { Framework::Log::Notice(kLogClass, "Received a push-messaging token"); });
    _messageSubscription = push.OnMessageReceived().Subscribe([](const Platform::PushMessage& message) {
        Framework::Log::Notice(kLogClass, "Received a message from: {0}", PrintableText(message.from));
    });
}

void AppServicesMessaging::OnDestroy()
{
    _tokenSubscription.Reset();
    _messageSubscription.Reset();
    // Matters when the component goes before the connection is up, because the waiting callback
    // holds `this`.
    _stateSubscription.Reset();
}

} // namespace Services::Push
