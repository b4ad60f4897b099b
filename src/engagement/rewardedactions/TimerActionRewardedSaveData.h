#pragma once

#include "framework/persistence/MsgPack.h"

#include <cstdint>

namespace Engagement::RewardedActions {

class TimerActionRewardedModule;

/// An allowance's save record: rewards left (-1 in a new record), the refresh timer's end as a
/// wall-clock timestamp (seconds since 1900-01-01 UTC; 0 in a new record), the action condition's
/// complete value and the allowance's action progress.
struct TimerActionRewardedSaveData
{
    int32_t rewardsLeft = -1;
    double refreshTimestamp = 0.0;
    double actionCompleteValue = 1.0;
    double actionProgress = 0.0;

    void Fill(TimerActionRewardedModule& context);

    bool operator==(const TimerActionRewardedSaveData&) const = default;
};

} // namespace Engagement::RewardedActions

namespace Framework {

/// [rewards left int32, refresh timestamp float64, complete value float64, progress float64].
/// Nil reads as a new record; missing elements keep their defaults, further ones are skipped.
template <>
struct MsgPackFormatter<Engagement::RewardedActions::TimerActionRewardedSaveData>
{
    static void Write(MsgPackWriter& writer, const Engagement::RewardedActions::TimerActionRewardedSaveData& value);
    static bool Read(MsgPackReader& reader, Engagement::RewardedActions::TimerActionRewardedSaveData& value);
};

} // namespace Framework
