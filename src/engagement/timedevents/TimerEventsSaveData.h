#pragma once

#include "framework/persistence/MsgPack.h"

#include <cstdint>

namespace Engagement::TimedEvents {

class TimerEventsModule;

/// The timed events' save record: the cycle's state, the end of the state's timer as a
/// wall-clock timestamp (seconds since 1900-01-01 UTC; 0 in a new record), the drawn entry's
/// index (-1 for none) and how many times the player entered the current event.
struct TimerEventsSaveData
{
    int32_t state = 0;
    double currentTimerTimestamp = 0.0;
    int32_t currentEventIndex = -1;
    int32_t currentEventSessions = 0;

    void Fill(TimerEventsModule& module);

    bool operator==(const TimerEventsSaveData&) const = default;
};

} // namespace Engagement::TimedEvents

namespace Framework {

/// [state int32, timer timestamp float64, event index int32, sessions int32]. Nil reads as a
/// new record; missing elements keep their defaults, further ones are skipped.
template <>
struct MsgPackFormatter<Engagement::TimedEvents::TimerEventsSaveData>
{
    static void Write(MsgPackWriter& writer, const Engagement::TimedEvents::TimerEventsSaveData& value);
    static bool Read(MsgPackReader& reader, Engagement::TimedEvents::TimerEventsSaveData& value);
};

} // namespace Framework
