/*
 * Reads the machine's steady and wall clocks as seconds in a double, keeping wall-clock readings
 * within the sane range.
 */
#include "platform/time/Clock.h"

#include <algorithm>
#include <cmath>
#include <ctime>

namespace Platform {

SteadyTimeSource::SteadyTimeSource()
    : _start(std::chrono::steady_clock::now())
{ }

double SteadyTimeSource::Now() const
{
    // Counts from this object's construction, so readings of two sources are not comparable.
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - _start).count();
}

double SaneUnixSeconds(double unixSeconds)
{
    if (std::isnan(unixSeconds))
    {
        return unixSeconds;
    }
    return std::clamp(unixSeconds, kMinSaneUnixSeconds, kMaxSaneUnixSeconds);
}

double SystemWallClock::UtcNowUnixSeconds() const
{
    // Not the chrono clock: its nanoseconds overflow after 2262 and read as a date before 1970.
    timespec now{};
    if (::clock_gettime(CLOCK_REALTIME, &now) != 0)
    {
        // A failed read looks the same to callers as a clock set too early.
        return kMinSaneUnixSeconds;
    }
    return SaneUnixSeconds(static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9);
}

} // namespace Platform
