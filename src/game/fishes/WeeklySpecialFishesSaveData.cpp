/*
 * Copies the running offers into the save record and converts that record to and from MessagePack.
 * Fill takes its data from the module's controller, turning fish references into keys. Each
 * formatter writes a fixed-length array without field names, so position alone identifies a value
 * and Write and Read must keep the same order. Readers accept shorter arrays and leave the absent
 * elements at their defaults.
 */
#include "game/fishes/WeeklySpecialFishesSaveData.h"

#include "framework/persistence/SavedNumber.h"
#include "framework/timers/TimeHelper.h"
#include "game/fishes/SpecialFishModel.h"
#include "game/fishes/WeeklySpecialFishesController.h"
#include "game/fishes/WeeklySpecialFishesModule.h"

namespace Game {

void WeeklySpecialFishesSaveData::Fill(WeeklySpecialFishesModule& context)
{
    saveTimestamp = Framework::TimeHelper::GetTimestamp();
    const WeeklySpecialFishesController* controller = context.Controller();
    // Without a controller only the timestamp changes; the week, offers and locks already in the
    // record are kept instead of being overwritten with nothing.
    if (controller == nullptr)
    {
        return;
    }
    currentWeekIndex = controller->CurrentWeekIndex();
    std::vector<PickedFishData> picked;
    for (const PickedFish& fish : controller->CurrentFishes())
    {
        picked.push_back(
            {fish.Fish().Key(), fish.PickedTimestamp(), fish.PurchaseWithAds(), fish.AdsWatched(), fish.Purchased()});
    }
    // Replaces the whole list. With no offers this stores an empty array, which differs from the
    // nil of a record that was never filled.
    currentFishes = std::move(picked);
    std::vector<LockedFishData> locks;
    for (const LockedFish& lock : controller->LockedFishes())
    {
        locks.push_back({lock.Fish().Key(), lock.LockTimestamp()});
    }
    lockedFishes = std::move(locks);
}

} // namespace Game

namespace Framework {

using Game::LockedFishData;
using Game::PickedFishData;
using Game::WeeklySpecialFishesSaveData;

void MsgPackFormatter<PickedFishData>::Write(MsgPackWriter& writer, const PickedFishData& value)
{
    // The header must equal the number of values written below; a new field goes at the end, so
    // that older, shorter records still read correctly.
    writer.ArrayHeader(5);
    writer.String(value.key);
    writer.Double(value.pickedTimestamp);
    writer.Bool(value.purchaseWithAds);
    writer.Int(value.adsWatched);
    writer.Bool(value.purchased);
}

bool MsgPackFormatter<PickedFishData>::Read(MsgPackReader& reader, PickedFishData& value)
{
    value = PickedFishData{};
    // Nil is accepted as a record with default values.
    if (reader.IsNil())
    {
        return reader.Nil();
    }
    size_t count = 0;
    if (!BeginRecord(reader, 0, count))
    {
        return false;
    }
    // Each count test guards its own read, so nothing past the stored elements is consumed. A
    // count of 3 reads the key, timestamp and advert flag, leaving adsWatched at 0 and purchased
    // at false.
    if ((count >= 1 && !reader.Read(value.key)) || (count >= 2 && !reader.Read(value.pickedTimestamp))
        || (count >= 3 && !reader.Read(value.purchaseWithAds)) || (count >= 4 && !reader.Read(value.adsWatched))
        || (count >= 5 && !reader.Read(value.purchased)))
    {
        return false;
    }
    value.pickedTimestamp = SaneSavedNumber(value.pickedTimestamp, 0.0, "time a weekly fish was picked");
    value.adsWatched = SaneSavedNumber(value.adsWatched, 0, "adverts watched for a weekly fish");
    return EndRecord(reader, count, 5);
}

void MsgPackFormatter<LockedFishData>::Write(MsgPackWriter& writer, const LockedFishData& value)
{
    writer.ArrayHeader(2);
    writer.String(value.key);
    writer.Double(value.lockTimestamp);
}

bool MsgPackFormatter<LockedFishData>::Read(MsgPackReader& reader, LockedFishData& value)
{
    value = LockedFishData{};
    if (reader.IsNil())
    {
        return reader.Nil();
    }
    size_t count = 0;
    if (!BeginRecord(reader, 0, count))
    {
        return false;
    }
    // A record holding only a key is accepted, with a lock time of 0.
    if ((count >= 1 && !reader.Read(value.key)) || (count >= 2 && !reader.Read(value.lockTimestamp)))
    {
        return false;
    }
    value.lockTimestamp = SaneSavedNumber(value.lockTimestamp, 0.0, "lock time of a weekly fish");
    return EndRecord(reader, count, 2);
}

void MsgPackFormatter<WeeklySpecialFishesSaveData>::Write(
    MsgPackWriter& writer, const WeeklySpecialFishesSaveData& value)
{
    writer.ArrayHeader(4);
    writer.Double(value.saveTimestamp);
    writer.Int(value.currentWeekIndex);
    // Both lists are optional: one that was never set is written as nil, keeping the array at four
    // elements.
    MsgPackFormatter<std::optional<std::vector<PickedFishData>>>::Write(writer, value.currentFishes);
    MsgPackFormatter<std::optional<std::vector<LockedFishData>>>::Write(writer, value.lockedFishes);
}

bool MsgPackFormatter<WeeklySpecialFishesSaveData>::Read(MsgPackReader& reader, WeeklySpecialFishesSaveData& value)
{
    value = WeeklySpecialFishesSaveData{};
    // A nil record returns with the week still at -1, the mark of a new record. An array that
    // stops before its second element gets week 0 instead.
    if (reader.IsNil())
    {
        return reader.Nil();
    }
    size_t count = 0;
    if (!BeginRecord(reader, 0, count))
    {
        return false;
    }
    // Missing elements read as 0 (an older file has no week yet).
    value.currentWeekIndex = 0;
    if ((count >= 1 && !reader.Read(value.saveTimestamp)) || (count >= 2 && !reader.Read(value.currentWeekIndex))
        || (count >= 3
            && !MsgPackFormatter<std::optional<std::vector<PickedFishData>>>::Read(reader, value.currentFishes))
        || (count >= 4
            && !MsgPackFormatter<std::optional<std::vector<LockedFishData>>>::Read(reader, value.lockedFishes)))
    {
        return false;
    }
    value.saveTimestamp = SaneSavedNumber(value.saveTimestamp, 0.0, "time of the weekly fishes' save");
    return EndRecord(reader, count, 4);
}

} // namespace Framework
