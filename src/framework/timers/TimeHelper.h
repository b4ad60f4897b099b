#pragma once

#include "framework/timers/DateTime.h"

namespace Framework {

/// The game's two clocks and the bridge between them. Stored times are wall-clock timestamps:
/// seconds since 1900-01-01 00:00 UTC, read from the engine's UTC wall clock. Running timers
/// count in the engine's real time since start-up. Main thread only.
class TimeHelper final
{
public:
    /// Seconds from 1900-01-01 to 1970-01-01, the wall clock's own epoch.
    static constexpr double kUnixEpochOffset = 2208988800.0;

    /// Now, as a timestamp, never before 2000 nor after 2200 whatever the clock reads. Without a
    /// running engine, the machine's clock.
    static double GetTimestamp();
    /// The same reading, kept as a second entry point for callers that ask for local time.
    static double GetLocalTimestamp();
    /// The date-time as a timestamp.
    static double GetTimestamp(const DateTime& dateTime);
    /// The date-time of a timestamp; a stored value outside the calendar (or NaN) is logged and
    /// clamped to it.
    static DateTime GetDateTime(double timestamp);
    /// Now, as a date-time. A wall clock that reads at or before 1900, or not a number, is
    /// logged and the machine's own UTC clock answers instead.
    static DateTime GetDateTime();

    /// Real time since start-up of a timestamp: now + (timestamp - GetTimestamp()).
    static double TimestampToRealTime(double timestamp);
    /// Timestamp of a real time since start-up: GetTimestamp() + (time - now).
    static double RealTimeToTimestamp(double time);

    /// Whole days from the UTC date of `timestamp` to today's UTC date (positive for the past).
    static int DaysFromToday(double timestamp);
    static bool IsToday(double timestamp);

    /// The engine's real time since start-up (0 without a running engine).
    static double RealtimeSinceStartup();
    /// The engine's game time (0 without a running engine).
    static double GameTime();
};

} // namespace Framework
