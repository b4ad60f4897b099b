#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>

namespace Framework {

/// A UTC date and time, held as seconds (with fractions) since 1900-01-01 00:00:00 UTC, the
/// epoch of the game's stored timestamps. Always a valid calendar moment between the years 1
/// and 9999: construction clamps anything outside (and reads NaN as the epoch).
class DateTime final
{
public:
    /// The earliest moment (0001-01-01 00:00:00) and the latest (a millisecond before
    /// 10000-01-01, so that rounding never spills into the year 10000), as timestamps.
    static constexpr double kMinTimestamp = -59926608000.0;
    static constexpr double kMaxTimestamp = 255611289600.0 - 0.001;

    /// 1900-01-01 00:00:00 UTC.
    DateTime() = default;
    /// The moment `timestamp` seconds after the epoch, clamped to the calendar.
    static DateTime FromTimestamp(double timestamp);
    /// A calendar moment; nothing when the date or time of day does not exist.
    static std::optional<DateTime>
    FromParts(int year, int month, int day, int hour = 0, int minute = 0, double second = 0.0);
    /// Whether `timestamp` lies within the calendar (not NaN, not clamped).
    static bool IsRepresentable(double timestamp);

    double Timestamp() const { return _timestamp; }

    int Year() const;
    /// 1 to 12.
    int Month() const;
    /// 1 to 31.
    int Day() const;
    int Hour() const;
    int Minute() const;
    int Second() const;
    /// 0 = Sunday ... 6 = Saturday.
    int DayOfWeek() const;
    /// Seconds elapsed since the start of this moment's date.
    double SecondsOfDay() const;
    /// Whole days since the epoch's date (negative before it).
    int64_t DayNumber() const;
    /// 00:00:00 of this moment's date.
    DateTime Date() const;
    DateTime AddSeconds(double seconds) const;
    DateTime AddDays(int64_t days) const;
    /// "yyyy-MM-dd HH:mm:ss".
    std::string ToString() const;

    auto operator<=>(const DateTime&) const = default;

private:
    explicit DateTime(double timestamp)
        : _timestamp(timestamp)
    { }

    struct Civil
    {
        int year;
        int month;
        int day;
    };

    Civil ToCivil() const;

    double _timestamp = 0.0;
};

} // namespace Framework
