#include "platform/time/Clock.h"

namespace Platform {

SteadyTimeSource::SteadyTimeSource()
    : _start(std::chrono::steady_clock::now())
{ }

double SteadyTimeSource::Now() const
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - _start).count();
}

double SystemWallClock::UtcNowUnixSeconds() const
{
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

} // namespace Platform
