#include "framework/timers/DailyTimer.h"

#include "framework/config/RecordReader.h"
#include "framework/timers/TimeHelper.h"
#include "platform/io/FieldWriter.h"

namespace Framework {

int DailyTimer::SetEndTime()
{
    // A second outside the day (bad data) is read as that second of the day, so the end always
    // lies ahead, within a day.
    const int second = ((_dailyEndTime % kSecondsPerDay) + kSecondsPerDay) % kSecondsPerDay;
    const DateTime now = TimeHelper::GetDateTime();
    DateTime target = now.Date().AddSeconds(static_cast<double>(second));
    if (now.SecondsOfDay() >= static_cast<double>(second))
    {
        target = target.AddDays(1);
    }
    _endTime = TimeHelper::RealtimeSinceStartup() + (target.Timestamp() - now.Timestamp());
    return 0;
}

std::unique_ptr<ITimerConfig> DailyTimer::GetConfig() const
{
    auto config = std::make_unique<DailyTimerConfig>();
    config->dailyEndTime = _dailyEndTime;
    return config;
}

bool DailyTimerConfig::Read(const Platform::FieldReader& data)
{
    RecordReader read(data);
    read("dailyEndTime", dailyEndTime);
    return read.Ok();
}

void DailyTimerConfig::Write(Platform::FieldWriter& data) const
{
    data.Write("dailyEndTime", dailyEndTime);
}

std::unique_ptr<Timer> DailyTimerConfig::Get() const
{
    return std::make_unique<DailyTimer>(dailyEndTime);
}

} // namespace Framework
