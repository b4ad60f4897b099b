/*
 * Computes when a countdown ends and converts the timer to and from its config record.
 * `SetEndTime` reads the length through `CurrentCountdownDuration` and then marks the first period
 * as used, which switches later starts to the normal length.
 */
#include "framework/timers/CountdownTimer.h"

#include "framework/config/RecordReader.h"
#include "platform/io/FieldWriter.h"

#include <algorithm>

namespace Framework {

int CountdownTimer::CurrentCountdownDuration() const
{
    return _distinctFirstTimeDuration && !_isNotFirstTime ? _firstTimeCountdownDuration : _countdownDuration;
}

int CountdownTimer::SetEndTime()
{
    const double now = ClockNow();
    // A negative length from bad data ends at once, like a zero one.
    const int duration = std::max(0, CurrentCountdownDuration());
    // Set after the length is read, or the first-time length would never apply. With 10 s for the
    // first period and 60 s normally, the first start ends at now + 10 and the next at now + 60.
    _isNotFirstTime = true;
    _endTime = now + static_cast<double>(duration);
    return 0;
}

// The record holds the settings but not whether a first period was started, so a timer built from
// it begins with its first-time length again.
std::unique_ptr<ITimerConfig> CountdownTimer::GetConfig() const
{
    auto config = std::make_unique<CountdownTimerConfig>();
    config->useRealTime = _useRealTime;
    config->countdownDuration = _countdownDuration;
    config->distinctFirstTimeDuration = _distinctFirstTimeDuration;
    config->firstTimeCountdownDuration = _firstTimeCountdownDuration;
    return config;
}

bool CountdownTimerConfig::Read(const Platform::FieldReader& data)
{
    RecordReader read(data);
    read("useRealTime", useRealTime)("countdownDuration", countdownDuration)(
        "distinctFirstTimeDuration",
        distinctFirstTimeDuration)("firstTimeCountdownDuration", firstTimeCountdownDuration);
    return read.Ok();
}

void CountdownTimerConfig::Write(Platform::FieldWriter& data) const
{
    data.Write("useRealTime", useRealTime);
    data.Write("countdownDuration", countdownDuration);
    data.Write("distinctFirstTimeDuration", distinctFirstTimeDuration);
    data.Write("firstTimeCountdownDuration", firstTimeCountdownDuration);
}

std::unique_ptr<Timer> CountdownTimerConfig::Get() const
{
    return std::make_unique<CountdownTimer>(
        useRealTime, countdownDuration, distinctFirstTimeDuration, firstTimeCountdownDuration);
}

} // namespace Framework
