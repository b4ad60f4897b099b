#pragma once

#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/scene/Component.h"

namespace Services::Connections {
class AppServicesConnection;
}

namespace Services::Push {

/// Listens to push messages once the app-services connection is up and logs what arrives (a
/// token arrived; a message arrived, with its sender). The token itself is never logged. Field:
/// "_appServices" (the `AppServicesConnection` asset). Main thread only.
class AppServicesMessaging final : public Platform::Component
{
public:
    void Deserialize(const Platform::FieldReader& fields) override;

    void SetAppServices(Connections::AppServicesConnection* connection);

    /// Whether it listens to the messaging service.
    bool IsListening() const { return _tokenSubscription.IsConnected(); }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void Init();

    Platform::Ref<Connections::AppServicesConnection> _appServices;
    Platform::Subscription _stateSubscription;
    Platform::Subscription _tokenSubscription;
    Platform::Subscription _messageSubscription;
};

/// The tracking-permission request of another platform; it does nothing here.
class AppTrackingTransparencyRequest final : public Platform::Component
{ };

} // namespace Services::Push
