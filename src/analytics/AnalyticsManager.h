#pragma once

#include "platform/core/Object.h"
#include "platform/scene/Component.h"
#include "services/analytics/IAnalyticsProvider.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Economy {
class CurrencyController;
}

namespace Economy::Prestige {
class PrestigeModule;
}

namespace Services::Connections {
class AppServicesConnection;
}

namespace Analytics {

/// The one sender of the game's analytics events: every event gets the five common parameters
/// (the pearls and tickets held, whether an event scene or a tutorial runs, the aquarium level) after
/// its own, and goes to the analytics provider, which holds it until the service is connected.
/// Fields: "_appServices" (the connection asset), "_prestigeModule", "_hardCurrency",
/// "_ticketCurrency" (assets, each optional: a missing one drops its parameter). Main thread only.
class AnalyticsManager final : public Platform::Component
{
public:
    static constexpr const char* HARD_CURRENCY_BALANCE = "hard_currency_balance";
    static constexpr const char* TICKET_CURRENCY_BALANCE = "ticket_currency_balance";
    static constexpr const char* IS_SPECIAL_EVENT = "is_special_event";
    static constexpr const char* IS_TUTORIAL = "is_tutorial";
    static constexpr const char* AQUARIUM_LEVEL = "aquarium_level";

    AnalyticsManager();
    ~AnalyticsManager() override;

    /// A new, empty set of parameters.
    std::shared_ptr<Services::Analytics::IParametersWrapper> GetParametersWrapper();
    /// Sends `name` with its parameters (none: only the common ones).
    void SendEvent(const std::string& name, std::shared_ptr<Services::Analytics::IParametersWrapper> parameters);
    /// Adds the common parameters, making the set when there is none.
    void SetCommonParams(std::shared_ptr<Services::Analytics::IParametersWrapper>& parameters) const;

    /// Replaces the provider (tests).
    void SetProvider(std::unique_ptr<Services::Analytics::IAnalyticsProvider> provider);

    /// An amount as the events carry it: truncated toward zero and kept in the 32-bit range (not
    /// a number is 0), so that a huge amount is never an undefined conversion.
    static int32_t ClampedAmount(double amount);

    void Deserialize(const Platform::FieldReader& fields) override;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    Platform::Ref<Services::Connections::AppServicesConnection> _appServices;
    Platform::Ref<Economy::Prestige::PrestigeModule> _prestigeModule;
    Platform::Ref<Economy::CurrencyController> _hardCurrency;
    Platform::Ref<Economy::CurrencyController> _ticketCurrency;
    std::unique_ptr<Services::Analytics::IAnalyticsProvider> _provider;
    Platform::Subscription _setup;
};

} // namespace Analytics
