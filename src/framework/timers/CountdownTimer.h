#pragma once

#include "framework/timers/Timer.h"

#include <string_view>

namespace Framework {

/// A timer of a fixed number of seconds from its start, in real time (the default) or in game
/// time. Its first period may have a length of its own. A countdown of 0 s ends at the next
/// poll; `Start` never reports it as already over.
class CountdownTimer final : public Timer
{
public:
    CountdownTimer() = default;

    explicit CountdownTimer(int countdownDuration)
        : _countdownDuration(countdownDuration)
    { }

    CountdownTimer(
        bool useRealTime, int countdownDuration, bool distinctFirstTimeDuration, int firstTimeCountdownDuration)
        : _useRealTime(useRealTime)
        , _countdownDuration(countdownDuration)
        , _distinctFirstTimeDuration(distinctFirstTimeDuration)
        , _firstTimeCountdownDuration(firstTimeCountdownDuration)
    { }

    bool UseRealTime() const { return _useRealTime; }

    int CountdownDuration() const { return _countdownDuration; }

    bool DistinctFirstTimeDuration() const { return _distinctFirstTimeDuration; }

    int FirstTimeCountdownDuration() const { return _firstTimeCountdownDuration; }

    /// The length the next `Start` gives: the first-time length until a period has been started
    /// on this object (when that option is set), else the normal length.
    int CurrentCountdownDuration() const;

    Platform::ETimeKind Clock() const override
    {
        return _useRealTime ? Platform::ETimeKind::Real : Platform::ETimeKind::Game;
    }

    std::unique_ptr<ITimerConfig> GetConfig() const override;

protected:
    int SetEndTime() override;

    bool PollsWhenDueAtStart() const override { return true; }

private:
    bool _useRealTime = true;
    int _countdownDuration = 0;
    bool _distinctFirstTimeDuration = false;
    int _firstTimeCountdownDuration = 0;
    bool _isNotFirstTime = false;
};

/// Record of a `CountdownTimer`. A record without "useRealTime" builds a game-time countdown.
class CountdownTimerConfig final : public ITimerConfig
{
public:
    static constexpr std::string_view kTypeName = "com.Orvanta.VantrelFramework.CountdownTimerConfig";

    bool useRealTime = false;
    int countdownDuration = 0;
    bool distinctFirstTimeDuration = false;
    int firstTimeCountdownDuration = 0;

    std::string_view TypeName() const override { return kTypeName; }

    bool Read(const Platform::FieldReader& data) override;
    void Write(Platform::FieldWriter& data) const override;
    std::unique_ptr<Timer> Get() const override;
};

} // namespace Framework
