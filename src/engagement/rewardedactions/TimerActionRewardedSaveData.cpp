/*
 * Copies an allowance's state from its controller into the save record and turns the record into a
 * MessagePack array and back. Write and Read agree by position alone, so the four elements keep
 * their order and a new one belongs at the end.
 */
#include "engagement/rewardedactions/TimerActionRewardedSaveData.h"

#include "engagement/rewardedactions/TimerActionRewardedController.h"
#include "engagement/rewardedactions/TimerActionRewardedModule.h"
#include "framework/persistence/SavedNumber.h"

namespace Engagement::RewardedActions {

void TimerActionRewardedSaveData::Fill(TimerActionRewardedModule& context)
{
    const TimerActionRewardedController* controller = context.Controller();
    if (controller == nullptr)
    {
        // Without a controller the record keeps the values it already holds.
        return;
    }
    rewardsLeft = controller->RewardsLeft();
    refreshTimestamp = controller->RefreshTimestamp();
    actionCompleteValue = controller->ActionCompleteValue();
    actionProgress = controller->ActionProgress();
}

} // namespace Engagement::RewardedActions

namespace Framework {

using Engagement::RewardedActions::TimerActionRewardedSaveData;

void MsgPackFormatter<TimerActionRewardedSaveData>::Write(
    MsgPackWriter& writer, const TimerActionRewardedSaveData& value)
{
    writer.ArrayHeader(4);
    writer.Int(value.rewardsLeft);
    writer.Double(value.refreshTimestamp);
    writer.Double(value.actionCompleteValue);
    writer.Double(value.actionProgress);
}

bool MsgPackFormatter<TimerActionRewardedSaveData>::Read(MsgPackReader& reader, TimerActionRewardedSaveData& value)
{
    // Resetting first lets nil and short arrays end up with defaults instead of values left in the
    // caller's object.
    value = TimerActionRewardedSaveData{};
    if (reader.IsNil())
    {
        return reader.Nil();
    }
    size_t count = 0;
    if (!BeginRecord(reader, 0, count))
    {
        return false;
    }
    // The count guards each read: with 2 elements, the rewards left and the timestamp are read
    // while the goal stays 1.0 and the progress 0.0. The first failed read stops the chain, so on
    // false the value may be partly filled.
    if ((count >= 1 && !reader.Read(value.rewardsLeft)) || (count >= 2 && !reader.Read(value.refreshTimestamp))
        || (count >= 3 && !reader.Read(value.actionCompleteValue))
        || (count >= 4 && !reader.Read(value.actionProgress)))
    {
        return false;
    }
    const TimerActionRewardedSaveData fresh;
    value.refreshTimestamp =
        SaneSavedNumber(value.refreshTimestamp, fresh.refreshTimestamp, "refresh time of a rewarded action");
    value.actionCompleteValue =
        SaneSavedNumber(value.actionCompleteValue, fresh.actionCompleteValue, "goal of a rewarded action");
    value.actionProgress = SaneSavedNumber(value.actionProgress, fresh.actionProgress, "progress of a rewarded action");
    return EndRecord(reader, count, 4);
}

} // namespace Framework
