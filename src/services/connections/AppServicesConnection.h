#pragma once

#include "services/connections/ServiceConnections.h"

namespace Platform {
struct AppServicesApp;
}

namespace Services::Connections {

/// The connection to the app-services platform that carries analytics, remote configuration and
/// push messaging: connecting checks the platform's dependencies. Asset fields: "_connectMode",
/// "_callbackWaitForConnect" (bool, default true: set-up waits for the check's answer; false: it
/// calls back once the check is asked for, and the analytics and push messaging wait for the
/// connection themselves, so the loading goes on meanwhile). Main thread only.
class AppServicesConnection final : public ServiceConnection
{
public:
    static constexpr std::string_view kRememberedKey = "AppServicesConnection_ConnectedBefore";

    void Deserialize(const Platform::FieldReader& fields) override;

    std::string_view RememberedKey() const override { return kRememberedKey; }

    bool CallbackWaitForConnect() const { return _callbackWaitForConnect; }

    void SetCallbackWaitForConnect(bool wait) { _callbackWaitForConnect = wait; }

    /// Connects now, by the mode (a remembered sign-in), or not at all; calls back exactly once.
    void Setup(Framework::Callback callback) override;
    /// Checks the dependencies and calls back when they have answered. A connection already
    /// connecting or connected calls back at once and changes nothing.
    void Connect(Framework::Callback callback) override;

    void Connect() { Connect(nullptr); }

    /// Does nothing: the app services stay connected for the run.
    void Disconnect() override { }

    /// The platform's application object; null until connected.
    Platform::AppServicesApp* App() const { return _app; }

private:
    Platform::AppServicesApp* _app = nullptr;
    bool _callbackWaitForConnect = true;
};

} // namespace Services::Connections
