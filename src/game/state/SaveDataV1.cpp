/*
 * Encodes and decodes the first-version save records as positional MessagePack arrays, where an
 * element's place is its only identity. Each Write states the element count and then emits the
 * values in order. Each Read resets the record, opens the array through RecordElements, takes the
 * elements in that same order and closes with End. The missions record nests the mission formatter
 * through its optional vector. A change of order on one side must be made on the other, and files
 * already saved fix the order for both.
 */
#include "game/state/SaveDataV1.h"

#include "framework/persistence/SavedNumber.h"
#include "game/state/RecordElements.h"

namespace Framework {

using Game::Deprecated::DealsSaveData_v1;
using Game::Deprecated::EconomySaveData_v1;
using Game::Deprecated::GameStateSaveData_v1;
using Game::Deprecated::MissionData_v1;
using Game::Deprecated::MissionsSaveData_v1;

void MsgPackFormatter<DealsSaveData_v1>::Write(MsgPackWriter& writer, const DealsSaveData_v1& value)
{
    // The count must equal the number of values written below, or a reader would take what follows
    // for part of this array.
    writer.ArrayHeader(2);
    writer.String(value.currentDealKey);
    writer.Double(value.currendDealEndTimestamp);
}

bool MsgPackFormatter<DealsSaveData_v1>::Read(MsgPackReader& reader, DealsSaveData_v1& value)
{
    // Next leaves its target untouched when the array is short, so a reused record would otherwise
    // keep old values.
    value = {};
    Game::RecordElements e(reader);
    // The chain stops at the first element that fails. An array holding only the key still
    // succeeds, with the timestamp at 0.0.
    if (!(e.Begin() && e.Next(value.currentDealKey) && e.Next(value.currendDealEndTimestamp)))
    {
        return false;
    }
    // Checked before the record is handed back, so callers do not see the raw number from the
    // file.
    value.currendDealEndTimestamp = SaneSavedNumber(value.currendDealEndTimestamp, 0.0, "end of the deal");
    return e.End();
}

void MsgPackFormatter<EconomySaveData_v1>::Write(MsgPackWriter& writer, const EconomySaveData_v1& value)
{
    writer.ArrayHeader(1);
    MsgPackFormatter<std::optional<std::vector<double>>>::Write(writer, value.currenciesValues);
}

bool MsgPackFormatter<EconomySaveData_v1>::Read(MsgPackReader& reader, EconomySaveData_v1& value)
{
    value = {};
    Game::RecordElements e(reader);
    // An empty array is valid and leaves the amounts unset.
    return e.Begin() && e.Next(value.currenciesValues) && e.End();
}

void MsgPackFormatter<MissionData_v1>::Write(MsgPackWriter& writer, const MissionData_v1& value)
{
    // Six values follow, and Read takes them in the same order.
    writer.ArrayHeader(6);
    writer.String(value.key);
    writer.Int(value.index);
    writer.UInt(value.completeValue);
    writer.UInt(value.progress);
    writer.Bool(value.cycled);
    writer.Bool(value.viewed);
}

bool MsgPackFormatter<MissionData_v1>::Read(MsgPackReader& reader, MissionData_v1& value)
{
    value = {};
    Game::RecordElements e(reader);
    // End comes last because it skips whatever the array holds beyond the six elements, leaving
    // the reader after the record.
    return e.Begin() && e.Next(value.key) && e.Next(value.index) && e.Next(value.completeValue)
        && e.Next(value.progress) && e.Next(value.cycled) && e.Next(value.viewed) && e.End();
}

void MsgPackFormatter<MissionsSaveData_v1>::Write(MsgPackWriter& writer, const MissionsSaveData_v1& value)
{
    writer.ArrayHeader(2);
    // The whole list is one element of the outer array, however many missions it holds, which is
    // why the header says 2.
    MsgPackFormatter<std::optional<std::vector<MissionData_v1>>>::Write(writer, value.currentMissions);
    writer.Int(value.currentProgressiveMissionIndex);
}

bool MsgPackFormatter<MissionsSaveData_v1>::Read(MsgPackReader& reader, MissionsSaveData_v1& value)
{
    value = {};
    Game::RecordElements e(reader);
    return e.Begin() && e.Next(value.currentMissions) && e.Next(value.currentProgressiveMissionIndex) && e.End();
}

void MsgPackFormatter<GameStateSaveData_v1>::Write(MsgPackWriter& writer, const GameStateSaveData_v1& value)
{
    // Seven values are written one by one and fourteen by the loop, 21 in all.
    writer.ArrayHeader(21);
    writer.Double(value.saveTimestamp);
    writer.Int(value.sessionsCount);
    writer.Int(value.totalRewardedAdsCompleted);
    writer.Double(value.totalSoftCurrencyEarned);
    writer.Int(value.currentFirstTimeFlowStep);
    writer.Double(value.maxSoftCurrency);
    writer.UInt(value.maxAllGeneratorsLevel);
    // The order of this list is the order in the file, so a counter cannot be moved or dropped
    // without shifting those after it.
    for (int32_t counter :
         {value.totalImproveGeneratorsPurchased,
          value.totalDynamicInteractiveElementsTouched,
          value.totalTemporaryBoostAdded,
          value.totalWheelSpined,
          value.totalDailyMissionsRewardTaken,
          value.totalCommonCardsUpgraded,
          value.totalRareCardsUpgraded,
          value.totalEpicCardsUpgraded,
          value.totalLegendaryCardsUpgraded,
          value.totalWoodChestOpened,
          value.totalSilverChestOpened,
          value.totalGoldChestOpened,
          value.totalEpicChestOpened,
          value.totalLegendaryChestOpened})
    {
        writer.Int(counter);
    }
}

namespace {
/// The sessions element: an integer, or in some old files a boolean (true: 0 sessions, false: 1).
bool ReadSessions(Game::RecordElements& e, int32_t& out)
{
    // A short array is no error: the output keeps its default and nothing is counted as read.
    if (!e.HasNext())
    {
        return true;
    }
    // The integer is tried on a copy, so a failed attempt leaves the real reader at the start of
    // the element for the boolean try.
    MsgPackReader probe = e.Reader();
    int32_t count = 0;
    if (probe.Read(count))
    {
        // The copy's progress is discarded; Next reads the integer again from the real reader and
        // counts it.
        return e.Next(out);
    }
    bool flag = false;
    if (!e.Reader().Read(flag))
    {
        return false;
    }
    // The boolean was read past Next, so it is counted by hand. Without this, End would believe
    // one element fewer was read and skip one too many.
    e.Advance();
    out = flag ? 0 : 1;
    return true;
}
} // namespace

bool MsgPackFormatter<GameStateSaveData_v1>::Read(MsgPackReader& reader, GameStateSaveData_v1& value)
{
    value = {};
    Game::RecordElements e(reader);
    // ReadSessions stands in the second place because that element has two possible types; the
    // others have one type each and go through Next.
    const bool read = e.Begin() && e.Next(value.saveTimestamp) && ReadSessions(e, value.sessionsCount)
        && e.Next(value.totalRewardedAdsCompleted) && e.Next(value.totalSoftCurrencyEarned)
        && e.Next(value.currentFirstTimeFlowStep) && e.Next(value.maxSoftCurrency)
        && e.Next(value.maxAllGeneratorsLevel) && e.Next(value.totalImproveGeneratorsPurchased)
        && e.Next(value.totalDynamicInteractiveElementsTouched) && e.Next(value.totalTemporaryBoostAdded)
        && e.Next(value.totalWheelSpined) && e.Next(value.totalDailyMissionsRewardTaken)
        && e.Next(value.totalCommonCardsUpgraded) && e.Next(value.totalRareCardsUpgraded)
        && e.Next(value.totalEpicCardsUpgraded) && e.Next(value.totalLegendaryCardsUpgraded)
        && e.Next(value.totalWoodChestOpened) && e.Next(value.totalSilverChestOpened)
        && e.Next(value.totalGoldChestOpened) && e.Next(value.totalEpicChestOpened)
        && e.Next(value.totalLegendaryChestOpened);
    // The record may be partly filled here; ReadOld resets it when decoding fails.
    if (!read)
    {
        return false;
    }
    value.saveTimestamp = SaneSavedNumber(value.saveTimestamp, 0.0, "time of the game state's save");
    value.totalSoftCurrencyEarned = SaneSavedNumber(value.totalSoftCurrencyEarned, 0.0, "coins earned in all");
    value.maxSoftCurrency = SaneSavedNumber(value.maxSoftCurrency, 0.0, "most coins held");
    value.sessionsCount = SaneSavedNumber(value.sessionsCount, 0, "count of sessions");
    // Pointers are listed so that the checked numbers are stored back in the record, not in
    // copies.
    for (int32_t* total :
         {&value.totalRewardedAdsCompleted,
          &value.totalImproveGeneratorsPurchased,
          &value.totalDynamicInteractiveElementsTouched,
          &value.totalTemporaryBoostAdded,
          &value.totalWheelSpined})
    {
        *total = SaneSavedNumber(*total, 0, "lifetime count");
    }
    return e.End();
}

} // namespace Framework
