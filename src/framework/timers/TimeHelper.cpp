/*
 * Reads the engine's wall clock, real time and game time, and converts between stored timestamps
 * and real time. Conversions carry the distance from now across from one clock to the other, so a
 * result holds only while both clocks advance together. The clock readers check for a current
 * engine first and have a fallback without one.
 */
#include "framework/timers/TimeHelper.h"

#include "framework/log/Log.h"
#include "platform/app/Engine.h"
#include "platform/time/Clock.h"

#include <cmath>

namespace Framework {

namespace {
constexpr std::string_view kLogClass = "TimeHelper";

double MachineTimestamp()
{
    return Platform::SystemWallClock().UtcNowUnixSeconds() + TimeHelper::kUnixEpochOffset;
}
} // namespace

double TimeHelper::GetTimestamp()
{
    if (!Platform::Engine::HasCurrent())
    {
        return MachineTimestamp();
    }
    return Platform::SaneUnixSeconds(Platform::Engine::Current().WallClock().UtcNowUnixSeconds()) + kUnixEpochOffset;
}

namespace {
/// The engine's wall clock as it reads, before it is brought into the sane range.
double RawTimestamp()
{
    if (!Platform::Engine::HasCurrent())
    {
        return MachineTimestamp();
    }
    return Platform::Engine::Current().WallClock().UtcNowUnixSeconds() + TimeHelper::kUnixEpochOffset;
}
} // namespace

double TimeHelper::GetLocalTimestamp()
{
    return GetTimestamp();
}

double TimeHelper::GetTimestamp(const DateTime& dateTime)
{
    return dateTime.Timestamp();
}

DateTime TimeHelper::GetDateTime(double timestamp)
{
    DateTime dateTime = DateTime::FromTimestamp(timestamp);
    // Tests the original value, because dateTime has already been clamped and would pass every
    // time.
    if (!DateTime::IsRepresentable(timestamp))
    {
        Log::Warn(kLogClass, "The timestamp {0} lies outside the calendar; using {1}", timestamp, dateTime.ToString());
    }
    return dateTime;
}

DateTime TimeHelper::GetDateTime()
{
    // The raw reading is examined because GetTimestamp would already have brought a wildly wrong
    // clock into range and hidden it.
    const double timestamp = RawTimestamp();
    if (std::isnan(timestamp) || std::isinf(timestamp))
    {
        Log::Warn(kLogClass, "Could not get NTP time: {0}", "the clock reads " + std::to_string(timestamp));
        return DateTime::FromTimestamp(MachineTimestamp());
    }
    if (timestamp <= 0.0)
    {
        Log::Warn(kLogClass, "NTP time returns an invalid value: {0}", timestamp);
        return DateTime::FromTimestamp(MachineTimestamp());
    }
    // The clock passed the checks, so the answer comes from the range-limited reading rather than
    // the raw one.
    return GetDateTime(GetTimestamp());
}

double TimeHelper::TimestampToRealTime(double timestamp)
{
    return RealtimeSinceStartup() + (timestamp - GetTimestamp());
}

double TimeHelper::RealTimeToTimestamp(double time)
{
    return GetTimestamp() + (time - RealtimeSinceStartup());
}

int TimeHelper::DaysFromToday(double timestamp)
{
    // Compares dates, not elapsed time: a moment at 23:59 yesterday is 1 day away even at 00:01
    // today.
    const int64_t today = GetDateTime().DayNumber();
    const int64_t then = GetDateTime(timestamp).DayNumber();
    // Both days lie within the calendar, so the difference fits.
    return static_cast<int>(today - then);
}

bool TimeHelper::IsToday(double timestamp)
{
    return DaysFromToday(timestamp) == 0;
}

double TimeHelper::RealtimeSinceStartup()
{
    return Platform::Engine::HasCurrent() ? Platform::Engine::Current().GetTime().RealtimeSinceStartup() : 0.0;
}

double TimeHelper::GameTime()
{
    return Platform::Engine::HasCurrent() ? Platform::Engine::Current().GetTime().GameTime() : 0.0;
}

} // namespace Framework
