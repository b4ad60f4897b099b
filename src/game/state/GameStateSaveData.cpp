/*
 * Gathers the process-wide game state into one record and converts it to and from MessagePack
 * arrays. Fill() takes a snapshot from the static getters of the manager and the flow controller.
 * The outer record nests the general and the retention stats, each with its own formatter.
 * Elements carry no names, so a value is known by its position alone, and each Write() and Read()
 * pair must keep the same order. Reading starts from defaults and passes most numbers through
 * SaneSavedNumber() before the record is accepted.
 */
#include "game/state/GameStateSaveData.h"

#include "framework/persistence/SavedNumber.h"
#include "framework/timers/TimeHelper.h"
#include "game/state/FtueStateController.h"
#include "game/state/GameStateManager.h"
#include "game/state/RecordElements.h"

namespace Game {

// The context is unused, since the values come from static getters. Both optional parts are set
// every time, so a filled record never writes nil for them.
void GameStateSaveData::Fill(GameStateModule& /*context*/)
{
    saveTimestamp = Framework::TimeHelper::GetTimestamp();
    sessionsCount = GameStateManager::SessionsCount();
    // Stored as the enum's number, so renumbering EFirstTimeFlowStep would change the meaning of
    // files already saved.
    currentFirstTimeFlowStep = static_cast<int32_t>(FtueStateController::CurrentFirstTimeFlowStep());
    noAds = GameStateManager::NoAds();
    GameGeneralStatsData stats;
    stats.maxAllGeneratorsLevel = GameStateManager::MaxAllGeneratorsLevel();
    stats.maxSoftCurrency = GameStateManager::MaxSoftCurrency();
    stats.totalSoftCurrencyEarned = GameStateManager::TotalSoftCurrencyEarned();
    stats.totalImproveGeneratorsPurchased = GameStateManager::TotalImproveGeneratorsPurchased();
    stats.totalDynamicInteractiveElementsTouched = GameStateManager::TotalDynamicInteractiveElementsTouched();
    stats.totalTemporaryBoostAdded = GameStateManager::TotalTemporaryBoostAdded();
    stats.totalWheelSpined = GameStateManager::TotalWheelSpined();
    stats.totalRewardedAdsCompleted = GameStateManager::TotalRewardedAdsCompleted();
    stats.totalSpecialEventRedeemed = GameStateManager::TotalSpecialEventRedeemed();
    generalStats = stats;
    // Filled by position: first opening, seconds played, days played, as the struct declares them.
    retentionStats = GameRetentionStatsData{
        GameStateManager::FirstOpenTimestamp(), GameStateManager::GameSeconds(), GameStateManager::DaysPlayed()};
}

} // namespace Game

namespace Framework {

void MsgPackFormatter<Game::GameGeneralStatsData>::Write(MsgPackWriter& writer, const Game::GameGeneralStatsData& value)
{
    // The count must equal the number of values written below: one level, two currency amounts and
    // six counters make 9. A new field needs a higher count and belongs at the end, since
    // inserting it earlier would shift the values of existing files.
    writer.ArrayHeader(9);
    writer.UInt(value.maxAllGeneratorsLevel);
    writer.Double(value.maxSoftCurrency);
    writer.Double(value.totalSoftCurrencyEarned);
    writer.Int(value.totalImproveGeneratorsPurchased);
    writer.Int(value.totalDynamicInteractiveElementsTouched);
    writer.Int(value.totalTemporaryBoostAdded);
    writer.Int(value.totalWheelSpined);
    writer.Int(value.totalRewardedAdsCompleted);
    writer.Int(value.totalSpecialEventRedeemed);
}

bool MsgPackFormatter<Game::GameGeneralStatsData>::Read(MsgPackReader& reader, Game::GameGeneralStatsData& value)
{
    // Clears whatever the caller passed in, so elements that a shorter record lacks end up as
    // defaults and not as old values.
    value = {};
    Game::RecordElements e(reader);
    // The chain stops at the first element that fails, so `value` may be partly filled when this
    // returns false and should not be used then.
    if (!(e.Begin() && e.Next(value.maxAllGeneratorsLevel) && e.Next(value.maxSoftCurrency)
          && e.Next(value.totalSoftCurrencyEarned) && e.Next(value.totalImproveGeneratorsPurchased)
          && e.Next(value.totalDynamicInteractiveElementsTouched) && e.Next(value.totalTemporaryBoostAdded)
          && e.Next(value.totalWheelSpined) && e.Next(value.totalRewardedAdsCompleted)
          && e.Next(value.totalSpecialEventRedeemed)))
    {
        return false;
    }
    value.maxSoftCurrency = SaneSavedNumber(value.maxSoftCurrency, 0.0, "most coins held");
    value.totalSoftCurrencyEarned = SaneSavedNumber(value.totalSoftCurrencyEarned, 0.0, "coins earned in all");
    // The six signed counters share one check and are corrected in place through their addresses.
    // The generators level is unsigned and is taken as read.
    for (int32_t* total :
         {&value.totalImproveGeneratorsPurchased,
          &value.totalDynamicInteractiveElementsTouched,
          &value.totalTemporaryBoostAdded,
          &value.totalWheelSpined,
          &value.totalRewardedAdsCompleted,
          &value.totalSpecialEventRedeemed})
    {
        *total = SaneSavedNumber(*total, 0, "lifetime count");
    }
    return e.End();
}

void MsgPackFormatter<Game::GameRetentionStatsData>::Write(
    MsgPackWriter& writer, const Game::GameRetentionStatsData& value)
{
    writer.ArrayHeader(3);
    writer.Double(value.firstOpenTimestamp);
    // Play time is a 32-bit float in the struct and in the file, unlike the timestamp beside it,
    // which needs a double to keep whole seconds exact.
    writer.Float(value.gameSeconds);
    writer.UInt(value.daysPlayed);
}

bool MsgPackFormatter<Game::GameRetentionStatsData>::Read(MsgPackReader& reader, Game::GameRetentionStatsData& value)
{
    value = {};
    Game::RecordElements e(reader);
    if (!(e.Begin() && e.Next(value.firstOpenTimestamp) && e.Next(value.gameSeconds) && e.Next(value.daysPlayed)))
    {
        return false;
    }
    // The day count is unsigned and has no check here, unlike the two floating-point values.
    value.firstOpenTimestamp = SaneSavedNumber(value.firstOpenTimestamp, 0.0, "time of the first start");
    value.gameSeconds = SaneSavedNumber(value.gameSeconds, 0.0f, "play time");
    return e.End();
}

void MsgPackFormatter<Game::GameStateSaveData>::Write(MsgPackWriter& writer, const Game::GameStateSaveData& value)
{
    // Six elements, with each nested part counting as one whether it is an array or nil.
    writer.ArrayHeader(6);
    writer.Double(value.saveTimestamp);
    writer.Int(value.sessionsCount);
    writer.Int(value.currentFirstTimeFlowStep);
    writer.Bool(value.noAds);
    MsgPackFormatter<std::optional<Game::GameGeneralStatsData>>::Write(writer, value.generalStats);
    MsgPackFormatter<std::optional<Game::GameRetentionStatsData>>::Write(writer, value.retentionStats);
}

bool MsgPackFormatter<Game::GameStateSaveData>::Read(MsgPackReader& reader, Game::GameStateSaveData& value)
{
    value = {};
    Game::RecordElements e(reader);
    // The order mirrors Write(). The nested stats are read as optionals, and a failure inside
    // either one fails the whole record.
    if (!(e.Begin() && e.Next(value.saveTimestamp) && e.Next(value.sessionsCount)
          && e.Next(value.currentFirstTimeFlowStep) && e.Next(value.noAds) && e.Next(value.generalStats)
          && e.Next(value.retentionStats)))
    {
        return false;
    }
    // Only the save time and the session count are checked at this level; the nested parts were
    // checked by their own formatters, and the flow step is kept as stored.
    value.saveTimestamp = SaneSavedNumber(value.saveTimestamp, 0.0, "time of the game state's save");
    value.sessionsCount = SaneSavedNumber(value.sessionsCount, 0, "count of sessions");
    return e.End();
}

} // namespace Framework
