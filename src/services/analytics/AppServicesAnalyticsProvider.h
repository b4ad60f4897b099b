#pragma once

#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/services/AnalyticsService.h"
#include "services/analytics/IAnalyticsProvider.h"

#include <cstdint>
#include <list>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace Services::Connections {
class AppServicesConnection;
}

namespace Services::Analytics {

/// The values of one event in the order they were added: texts, 32-bit whole numbers (a bool is
/// 1 or 0) and numbers.
class AppServicesParametersWrapper final : public IParametersWrapper
{
public:
    using Value = std::variant<std::string, int32_t, double>;

    bool Add(const std::string& name, const std::string& value) override;
    bool Add(const std::string& name, bool value) override;
    bool Add(const std::string& name, int value) override;
    bool Add(const std::string& name, double value) override;
    using IParametersWrapper::Add;

    /// The service's parameters, in order.
    std::vector<Platform::AnalyticsParameter> GetParameters() const;
    /// "[name, value]" entries joined by single spaces.
    std::string ToString() const override;

    const std::vector<std::pair<std::string, Value>>& Entries() const { return _parameters; }

private:
    bool Insert(const std::string& name, Value value);

    std::vector<std::pair<std::string, Value>> _parameters;
};

/// Sends the game's events to the app-services analytics once the app-services connection is up;
/// events sent before are held, in order, and go out when it connects. Every event is also logged.
/// Main thread only.
class AppServicesAnalyticsProvider final : public IAnalyticsProvider
{
public:
    explicit AppServicesAnalyticsProvider(Connections::AppServicesConnection* appServices);

    Platform::Sink<bool> OnSetup() override { return Platform::Sink<bool>(_onSetup); }

    /// Ready at once when connected; otherwise OnSetup follows the connection's next state.
    void Setup() override;
    void SendEvent(const std::string& eventName, std::shared_ptr<IParametersWrapper> parameters) override;
    std::shared_ptr<IParametersWrapper> GetParametersWrapper() override;

    bool IsSetup() const;

    size_t HeldEvents() const { return _held.size(); }

private:
    Platform::Ref<Connections::AppServicesConnection> _appServices;
    Platform::Event<bool> _onSetup;
    Platform::Subscription _setupSubscription;
    // One waiting listener per held event, so that they go out in the order they were held.
    std::list<Platform::Subscription> _held;
};

} // namespace Services::Analytics
