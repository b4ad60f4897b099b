#pragma once

#include "framework/persistence/MsgPack.h"

#include <cstdint>

namespace Engagement::DailyRewards {

class TimerActionProgresiveRewardModule;

/// The daily ladder's save record: the next reward's position (-1 in a new record), the refresh
/// timer's end as a wall-clock timestamp (seconds since 1900-01-01 UTC), whether a reward waits,
/// and the completed passes through the ladder.
struct TimerActionProgresiveRewardSaveData
{
    int32_t currentRewardIndex = -1;
    double refreshTimestamp = 0.0;
    bool canTakeReward = false;
    int32_t currentCycle = 0;

    void Fill(TimerActionProgresiveRewardModule& context);

    bool operator==(const TimerActionProgresiveRewardSaveData&) const = default;
};

} // namespace Engagement::DailyRewards

namespace Framework {

/// [index int32, refresh timestamp float64, can take bool, cycle int32]. Nil reads as a new
/// record; missing elements keep their defaults and further ones are skipped.
template <>
struct MsgPackFormatter<Engagement::DailyRewards::TimerActionProgresiveRewardSaveData>
{
    static void
    Write(MsgPackWriter& writer, const Engagement::DailyRewards::TimerActionProgresiveRewardSaveData& value);
    static bool Read(MsgPackReader& reader, Engagement::DailyRewards::TimerActionProgresiveRewardSaveData& value);
};

} // namespace Framework
