/*
 * Plays the dependency check of the app services: after a fixed delay it picks a status from the
 * switches, creates the application object if that status is available, and hands the status to
 * the caller. The delay runs on real time through the host's scheduler, so a current service host
 * is needed.
 */
#include "platform/services/AppServicesPlatform.h"

#include "platform/core/LogSink.h"
#include "platform/services/IServiceHost.h"
#include "platform/time/Clock.h"
#include "platform/time/Scheduler.h"
#include "platform/time/Time.h"

namespace Platform {

namespace {
constexpr std::string_view kLogClass = "AppServicesPlatform";
}

AppServicesPlatform::AppServicesPlatform(const ServicesSwitches& switches)
    : _switches(switches)
{ }

void AppServicesPlatform::CheckAndFixDependencies(std::function<void(int status)> answer, const Object* owner)
{
    LogLine(ELogLevel::Notice, kLogClass, "Checking the app services' dependencies");
    ServiceHost().GetScheduler().Delay(
        kCheckDelay,
        [this, answer = std::move(answer)]() {
            // The switch is read when the delay ends, not when the check is asked for.
            const int status = _switches.appServicesAvailable ? Available : Missing;
            // Made once and before `answer` runs, so the callback can already use `DefaultApp()`,
            // and later checks leave pointers to it valid.
            if (status == Available && !_app)
            {
                _app = std::make_unique<AppServicesApp>(AppServicesApp{"tidemoor"});
            }
            LogLine(ELogLevel::Notice, kLogClass, "App services' dependencies: " + std::string(StatusName(status)));
            if (answer)
            {
                answer(status);
            }
        },
        owner,
        ETimeKind::Real);
}

std::string_view AppServicesPlatform::StatusName(int status)
{
    // Takes a plain int, so a value outside the enumeration gets a name too.
    switch (status)
    {
        case Available:
            return "Available";
        case Missing:
            return "Missing";
        case Disabled:
            return "Disabled";
        case Outdated:
            return "Outdated";
        default:
            return "Unknown";
    }
}

} // namespace Platform
