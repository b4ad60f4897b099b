/*
 * Copies the running ladder into its save record and converts that record to and from a
 * four-element array. The element order is the format, so Write and Read have to change together,
 * and a new element belongs at the end if older records are to keep loading.
 */
#include "engagement/dailyrewards/TimerActionProgresiveRewardSaveData.h"

#include "engagement/dailyrewards/TimerActionProgresiveRewardController.h"
#include "engagement/dailyrewards/TimerActionProgresiveRewardModule.h"
#include "framework/persistence/SavedNumber.h"

namespace Engagement::DailyRewards {

void TimerActionProgresiveRewardSaveData::Fill(TimerActionProgresiveRewardModule& context)
{
    const TimerActionProgresiveRewardController* controller = context.Controller();
    // Without a controller the record keeps the values it had.
    if (controller == nullptr)
    {
        return;
    }
    currentRewardIndex = controller->CurrentRewardIndex();
    refreshTimestamp = controller->RefreshTimestamp();
    canTakeReward = controller->CanTakeReward();
    currentCycle = controller->CurrentCycle();
}

} // namespace Engagement::DailyRewards

namespace Framework {

using Engagement::DailyRewards::TimerActionProgresiveRewardSaveData;

void MsgPackFormatter<TimerActionProgresiveRewardSaveData>::Write(
    MsgPackWriter& writer, const TimerActionProgresiveRewardSaveData& value)
{
    writer.ArrayHeader(4);
    writer.Int(value.currentRewardIndex);
    writer.Double(value.refreshTimestamp);
    writer.Bool(value.canTakeReward);
    writer.Int(value.currentCycle);
}

bool MsgPackFormatter<TimerActionProgresiveRewardSaveData>::Read(
    MsgPackReader& reader, TimerActionProgresiveRewardSaveData& value)
{
    value = TimerActionProgresiveRewardSaveData{};
    if (reader.IsNil())
    {
        return reader.Nil();
    }
    size_t count = 0;
    if (!BeginRecord(reader, 0, count))
    {
        return false;
    }
    // Each read is guarded by the element count: a two-element record fills the index and
    // timestamp and leaves `canTakeReward` false and the cycle 0.
    if ((count >= 1 && !reader.Read(value.currentRewardIndex)) || (count >= 2 && !reader.Read(value.refreshTimestamp))
        || (count >= 3 && !reader.Read(value.canTakeReward)) || (count >= 4 && !reader.Read(value.currentCycle)))
    {
        return false;
    }
    // The index gets no such check here, because its upper bound is the ladder length, which the
    // controller's Init compares it with.
    value.refreshTimestamp = SaneSavedNumber(
        value.refreshTimestamp,
        TimerActionProgresiveRewardSaveData{}.refreshTimestamp,
        "refresh time of the daily rewards");
    value.currentCycle = SaneSavedNumber(value.currentCycle, 0, "cycle of the daily rewards");
    return EndRecord(reader, count, 4);
}

} // namespace Framework
