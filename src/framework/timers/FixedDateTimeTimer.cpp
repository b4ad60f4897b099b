/*
 * Turns a fixed wall-clock end into an end on the real-time clock that the base timer polls. The
 * config carries only the timestamp, so a timer rebuilt from it works out its real-time end anew
 * when started.
 */
#include "framework/timers/FixedDateTimeTimer.h"

#include "framework/config/RecordReader.h"
#include "framework/timers/TimeHelper.h"
#include "platform/io/FieldWriter.h"

namespace Framework {

int FixedDateTimeTimer::SetEndTime()
{
    // With real time at 50 and the timestamp 30 seconds ahead, the end is 80 and the answer 0.
    _endTime = TimeHelper::RealtimeSinceStartup() + (_endTimestamp - TimeHelper::GetTimestamp());
    // Written as "not ahead" so that an end that is not a number counts as over.
    return _endTime > TimeHelper::RealtimeSinceStartup() ? 0 : 1;
}

std::unique_ptr<ITimerConfig> FixedDateTimeTimer::GetConfig() const
{
    auto config = std::make_unique<FixedDateTimeTimerConfig>();
    config->endTimestamp = _endTimestamp;
    return config;
}

bool FixedDateTimeTimerConfig::Read(const Platform::FieldReader& data)
{
    RecordReader read(data);
    read("endTimestamp", endTimestamp);
    return read.Ok();
}

void FixedDateTimeTimerConfig::Write(Platform::FieldWriter& data) const
{
    data.Write("endTimestamp", endTimestamp);
}

std::unique_ptr<Timer> FixedDateTimeTimerConfig::Get() const
{
    return std::make_unique<FixedDateTimeTimer>(endTimestamp);
}

} // namespace Framework
