#pragma once

#include "platform/core/Event.h"

#include <memory>
#include <string>

namespace Services::Analytics {

/// The named values of one analytics event.
class IParametersWrapper
{
public:
    virtual ~IParametersWrapper() = default;
    /// Each adds one named value; a name already there is refused (false) and nothing changes.
    [[nodiscard]] virtual bool Add(const std::string& name, const std::string& value) = 0;
    [[nodiscard]] virtual bool Add(const std::string& name, bool value) = 0;
    [[nodiscard]] virtual bool Add(const std::string& name, int value) = 0;
    [[nodiscard]] virtual bool Add(const std::string& name, double value) = 0;

    /// Keeps a literal text from picking the bool overload.
    [[nodiscard]] bool Add(const std::string& name, const char* value) { return Add(name, std::string(value)); }

    virtual std::string ToString() const = 0;
};

/// The bridge from the game's analytics to an analytics service. Main thread only.
class IAnalyticsProvider
{
public:
    virtual ~IAnalyticsProvider() = default;
    /// Raised with whether the provider is ready, after `Setup`.
    virtual Platform::Sink<bool> OnSetup() = 0;
    virtual void Setup() = 0;
    /// Sends the event now or as soon as the service can take it; the wrapper is kept until then.
    virtual void SendEvent(const std::string& eventName, std::shared_ptr<IParametersWrapper> parameters) = 0;
    /// A new, empty wrapper for one event.
    virtual std::shared_ptr<IParametersWrapper> GetParametersWrapper() = 0;
};

} // namespace Services::Analytics
