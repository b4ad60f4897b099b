#pragma once

#include "framework/timers/Timer.h"

#include <string_view>

namespace Framework {

/// A timer that ends at a fixed wall-clock timestamp. `Start` answers 1, and does not poll,
/// when that moment has already passed.
class FixedDateTimeTimer final : public Timer
{
public:
    FixedDateTimeTimer() = default;

    explicit FixedDateTimeTimer(double endTimestamp)
        : _endTimestamp(endTimestamp)
    { }

    /// The end, in seconds since 1900-01-01 00:00 UTC.
    double EndTimestamp() const { return _endTimestamp; }

    std::unique_ptr<ITimerConfig> GetConfig() const override;

protected:
    int SetEndTime() override;

private:
    double _endTimestamp = 0.0;
};

/// Record of a `FixedDateTimeTimer`: {"endTimestamp": double}.
class FixedDateTimeTimerConfig final : public ITimerConfig
{
public:
    static constexpr std::string_view kTypeName = "com.Orvanta.VantrelFramework.FixedDateTimeTimerConfig";

    double endTimestamp = 0.0;

    std::string_view TypeName() const override { return kTypeName; }

    bool Read(const Platform::FieldReader& data) override;
    void Write(Platform::FieldWriter& data) const override;
    std::unique_ptr<Timer> Get() const override;
};

} // namespace Framework
