/*
 * Copies the cycle's position from the controller into a flat record and converts that record to
 * and from a MessagePack array. The elements carry no names, so Write and Read must keep the same
 * order and a new element belongs at the end.
 */
#include "engagement/timedevents/TimerEventsSaveData.h"

#include "engagement/timedevents/TimerEventsController.h"
#include "engagement/timedevents/TimerEventsModule.h"
#include "framework/persistence/SavedNumber.h"

namespace Engagement::TimedEvents {

void TimerEventsSaveData::Fill(TimerEventsModule& module)
{
    const TimerEventsController* controller = module.Controller();
    // With no controller the record keeps the values it already held.
    if (controller == nullptr)
    {
        return;
    }
    state = static_cast<int32_t>(controller->State());
    currentTimerTimestamp = controller->CurrentTimerTimestamp();
    currentEventIndex = controller->CurrentEventIndex();
    currentEventSessions = controller->CurrentEventSessions();
}

} // namespace Engagement::TimedEvents

namespace Framework {

using Engagement::TimedEvents::TimerEventsSaveData;

void MsgPackFormatter<TimerEventsSaveData>::Write(MsgPackWriter& writer, const TimerEventsSaveData& value)
{
    writer.ArrayHeader(4);
    writer.Int(value.state);
    writer.Double(value.currentTimerTimestamp);
    writer.Int(value.currentEventIndex);
    writer.Int(value.currentEventSessions);
}

bool MsgPackFormatter<TimerEventsSaveData>::Read(MsgPackReader& reader, TimerEventsSaveData& value)
{
    // Reset first, so elements missing from a short array hold their defaults even when the caller
    // reuses an object.
    value = TimerEventsSaveData{};
    if (reader.IsNil())
    {
        return reader.Nil();
    }
    size_t count = 0;
    if (!BeginRecord(reader, 0, count))
    {
        return false;
    }
    // The count guards each read: an array of 2 fills the state and the timer and leaves the index
    // at -1 and the sessions at 0.
    if ((count >= 1 && !reader.Read(value.state)) || (count >= 2 && !reader.Read(value.currentTimerTimestamp))
        || (count >= 3 && !reader.Read(value.currentEventIndex))
        || (count >= 4 && !reader.Read(value.currentEventSessions)))
    {
        return false;
    }
    value.currentTimerTimestamp = SaneSavedNumber(value.currentTimerTimestamp, 0.0, "timer of the timed events");
    value.currentEventSessions = SaneSavedNumber(value.currentEventSessions, 0, "sessions of the timed event");
    // The 4 is the number of elements handled above and has to change together with the header in
    // Write.
    return EndRecord(reader, count, 4);
}

} // namespace Framework
