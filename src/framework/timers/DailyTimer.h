#pragma once

#include "framework/timers/Timer.h"

#include <string_view>

namespace Framework {

/// A timer that ends at a fixed second of the UTC day: later today while that second is still
/// ahead, else tomorrow. `Start` never reports it as already over.
class DailyTimer final : public Timer
{
public:
    static constexpr int kSecondsPerDay = 86400;

    DailyTimer() = default;

    explicit DailyTimer(int dailyEndTime)
        : _dailyEndTime(dailyEndTime)
    { }

    /// The second of the UTC day at which a period ends (0 = midnight UTC).
    int DailyEndTime() const { return _dailyEndTime; }

    std::unique_ptr<ITimerConfig> GetConfig() const override;

protected:
    int SetEndTime() override;

private:
    int _dailyEndTime = 0;
};

/// Record of a `DailyTimer`: {"dailyEndTime": int}.
class DailyTimerConfig final : public ITimerConfig
{
public:
    static constexpr std::string_view kTypeName = "com.Orvanta.VantrelFramework.DailyTimerConfig";

    int dailyEndTime = 0;

    std::string_view TypeName() const override { return kTypeName; }

    bool Read(const Platform::FieldReader& data) override;
    void Write(Platform::FieldWriter& data) const override;
    std::unique_ptr<Timer> Get() const override;
};

} // namespace Framework
