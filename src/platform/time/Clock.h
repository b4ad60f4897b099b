#pragma once

#include <chrono>

namespace Platform {

/// A monotonic time source in seconds; the engine measures frames against it.
class ITimeSource
{
public:
    virtual ~ITimeSource() = default;
    virtual double Now() const = 0;
};

/// The earliest and latest wall-clock readings the game believes (2000-01-01 and 2200-01-01
/// 00:00 UTC, in seconds since 1970): a machine clock outside them is broken, and beyond them
/// stored timestamps would turn negative or overflow what their readers can count.
inline constexpr double kMinSaneUnixSeconds = 946684800.0;
inline constexpr double kMaxSaneUnixSeconds = 7258118400.0;

/// A wall-clock reading brought into the sane range (not a number stays so, for callers to see).
double SaneUnixSeconds(double unixSeconds);

/// The UTC wall clock, in seconds since 1970-01-01 00:00 UTC.
class IWallClock
{
public:
    virtual ~IWallClock() = default;
    virtual double UtcNowUnixSeconds() const = 0;
};

/// The machine's steady clock.
class SteadyTimeSource final : public ITimeSource
{
public:
    SteadyTimeSource();
    double Now() const override;

private:
    std::chrono::steady_clock::time_point _start;
};

/// The machine's system clock, read to the second whatever the year, within the sane range.
class SystemWallClock final : public IWallClock
{
public:
    double UtcNowUnixSeconds() const override;
};

/// A time source moved by hand: tests and the headless fast mode step it.
class ManualTimeSource final : public ITimeSource
{
public:
    double Now() const override { return _now; }

    void Advance(double seconds) { _now += seconds; }

    void Set(double seconds) { _now = seconds; }

private:
    double _now = 0.0;
};

/// A wall clock set by hand. Starts at 2026-01-01 00:00 UTC unless set.
class ManualWallClock final : public IWallClock
{
public:
    double UtcNowUnixSeconds() const override { return _now; }

    void Advance(double seconds) { _now += seconds; }

    void Set(double unixSeconds) { _now = unixSeconds; }

private:
    double _now = 1767225600.0;
};

/// A wall clock that follows a time source: the headless fast mode moves both together.
class OffsetWallClock final : public IWallClock
{
public:
    OffsetWallClock(const ITimeSource& source, double unixSecondsAtZero)
        : _source(source)
        , _offset(unixSecondsAtZero)
    { }

    double UtcNowUnixSeconds() const override { return _offset + _source.Now(); }

private:
    const ITimeSource& _source;
    double _offset;
};

} // namespace Platform
