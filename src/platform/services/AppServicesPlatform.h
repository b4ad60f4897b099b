#pragma once

#include "platform/core/Object.h"
#include "platform/services/ServicesSwitches.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace Platform {

/// The app-services platform's application object, there once its dependencies are resolved.
struct AppServicesApp
{
    std::string name;
};

/// The app-services platform (analytics, remote configuration and push messaging ride on it) on
/// a desktop: its dependency check answers after a short delay, "available" unless the switches
/// say otherwise. Main thread only.
class AppServicesPlatform final
{
public:
    /// Seconds the dependency check takes.
    static constexpr double kCheckDelay = 0.2;

    enum EDependencyStatus : int
    {
        Available = 0,
        Missing = 1,
        Disabled = 2,
        Outdated = 3,
    };

    explicit AppServicesPlatform(const ServicesSwitches& switches);

    /// Checks and fixes the dependencies; `answer` gets the status on the main thread, on a later
    /// frame, unless `owner` is destroyed first.
    void CheckAndFixDependencies(std::function<void(int status)> answer, const Object* owner = nullptr);

    /// The default application object; null until a check has answered available.
    AppServicesApp* DefaultApp() { return _app.get(); }

    static std::string_view StatusName(int status);

private:
    const ServicesSwitches& _switches;
    std::unique_ptr<AppServicesApp> _app;
};

} // namespace Platform
