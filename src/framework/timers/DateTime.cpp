/*
 * Converts between a count of seconds since 1900 and calendar fields, leaving the calendar rules
 * to std::chrono. Each moment rests on one double: the day number is its floor in days, and the
 * time of day is what remains. Outside input and arithmetic come in through FromTimestamp, which
 * clamps, so the getters can assume a finite value within the calendar.
 */
#include "framework/timers/DateTime.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

namespace Framework {

namespace {
constexpr double kSecondsPerDay = 86400.0;

// Days from 1970-01-01 (the calendar library's epoch) to 1900-01-01.
constexpr int64_t kEpochDays = -25567;

// Subtracting the negative offset moves the count to the 1900 epoch: 1970-01-01 is 0 in the
// calendar library and gives 25567 here.
constexpr int64_t DaysSinceEpoch(std::chrono::year_month_day date)
{
    return std::chrono::sys_days(date).time_since_epoch().count() - kEpochDays;
}
} // namespace

// Ties the literal bounds in the header to the calendar arithmetic, so changing one without the
// other fails to compile.
static_assert(
    DateTime::kMinTimestamp == static_cast<double>(DaysSinceEpoch(std::chrono::year{1} / 1 / 1)) * kSecondsPerDay);
static_assert(
    DateTime::kMaxTimestamp
    == static_cast<double>(DaysSinceEpoch(std::chrono::year{10000} / 1 / 1)) * kSecondsPerDay - 0.001);

DateTime DateTime::FromTimestamp(double timestamp)
{
    // NaN compares false with both bounds below and would pass through unclamped; infinities are
    // caught by those bounds.
    if (std::isnan(timestamp))
    {
        return DateTime();
    }
    if (timestamp < kMinTimestamp)
    {
        return DateTime(kMinTimestamp);
    }
    if (timestamp > kMaxTimestamp)
    {
        return DateTime(kMaxTimestamp);
    }
    return DateTime(timestamp);
}

bool DateTime::IsRepresentable(double timestamp)
{
    return timestamp >= kMinTimestamp && timestamp <= kMaxTimestamp;
}

std::optional<DateTime> DateTime::FromParts(int year, int month, int day, int hour, int minute, double second)
{
    // Checked before the conversion, since the chrono types hold only small ranges and an
    // oversized int would not survive it.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > 31)
    {
        return std::nullopt;
    }
    const std::chrono::year_month_day date{
        std::chrono::year{year},
        std::chrono::month{static_cast<unsigned>(month)},
        std::chrono::day{static_cast<unsigned>(day)}};
    // ok() rejects days the month lacks, such as 30 February. The seconds test is negated so that
    // NaN fails it too.
    if (!date.ok() || hour < 0 || hour > 23 || minute < 0 || minute > 59 || !(second >= 0.0 && second < 60.0))
    {
        return std::nullopt;
    }
    const double timestamp = static_cast<double>(DaysSinceEpoch(date)) * kSecondsPerDay
        + static_cast<double>(hour) * 3600.0 + static_cast<double>(minute) * 60.0 + second;
    return FromTimestamp(timestamp);
}

int64_t DateTime::DayNumber() const
{
    // Floor, not truncation, keeps moments before 1900 on the right day: -1 second gives day -1,
    // with 86399 seconds of that day elapsed.
    return static_cast<int64_t>(std::floor(_timestamp / kSecondsPerDay));
}

double DateTime::SecondsOfDay() const
{
    const double seconds = _timestamp - static_cast<double>(DayNumber()) * kSecondsPerDay;
    // Floating error can land a hair outside the day.
    return std::clamp(seconds, 0.0, std::nextafter(kSecondsPerDay, 0.0));
}

DateTime::Civil DateTime::ToCivil() const
{
    const std::chrono::sys_days days{std::chrono::days{DayNumber() + kEpochDays}};
    const std::chrono::year_month_day date{days};
    return Civil{
        static_cast<int>(date.year()),
        static_cast<int>(static_cast<unsigned>(date.month())),
        static_cast<int>(static_cast<unsigned>(date.day()))};
}

int DateTime::Year() const
{
    return ToCivil().year;
}

int DateTime::Month() const
{
    return ToCivil().month;
}

int DateTime::Day() const
{
    return ToCivil().day;
}

int DateTime::Hour() const
{
    return static_cast<int>(SecondsOfDay() / 3600.0);
}

// At 45296 seconds (12:34:56) the remainder within the hour is 2096, and 2096 / 60 truncates to
// 34.
int DateTime::Minute() const
{
    return static_cast<int>(std::fmod(SecondsOfDay(), 3600.0) / 60.0);
}

int DateTime::Second() const
{
    return static_cast<int>(std::fmod(SecondsOfDay(), 60.0));
}

int DateTime::DayOfWeek() const
{
    const std::chrono::sys_days days{std::chrono::days{DayNumber() + kEpochDays}};
    return static_cast<int>(std::chrono::weekday{days}.c_encoding());
}

DateTime DateTime::Date() const
{
    return DateTime(static_cast<double>(DayNumber()) * kSecondsPerDay);
}

DateTime DateTime::AddSeconds(double seconds) const
{
    return FromTimestamp(_timestamp + seconds);
}

DateTime DateTime::AddDays(int64_t days) const
{
    return FromTimestamp(_timestamp + static_cast<double>(days) * kSecondsPerDay);
}

std::string DateTime::ToString() const
{
    const Civil civil = ToCivil();
    char text[32];
    std::snprintf(
        text,
        sizeof(text),
        "%04d-%02d-%02d %02d:%02d:%02d",
        civil.year,
        civil.month,
        civil.day,
        Hour(),
        Minute(),
        Second());
    return text;
}

} // namespace Framework
