/*
 * Converts the old game-state file into the current record and then reports progress and
 * completion. Migrate() gives up early when no upgrade is due or the old file cannot be read, and
 * sets the old file aside only once the new one is written. Upgrade() goes on in every one of
 * these cases, so loading is not held up by a failed migration.
 */
#include "game/state/GameStateUpgrader_v1.h"

#include "framework/timers/TimeHelper.h"
#include "game/state/GameStateSaveData.h"
#include "game/state/GameStateSettings.h"
#include "game/state/SaveDataV1.h"
#include "platform/io/FieldReader.h"

namespace Game::Deprecated {

GameStateUpgrader_v1::GameStateUpgrader_v1()
    : SaveFileUpgrader("GameStateUpgrader_v1")
{ }

void GameStateUpgrader_v1::SetGameStateSettings(GameStateSettings* settings)
{
    _gameStateSettings = settings;
}

// The callback runs before this returns, and the progress step is counted first, so the callback
// already sees it.
void GameStateUpgrader_v1::Upgrade(Framework::Callback callback)
{
    Migrate();
    SetProgress(Progress() + 1);
    if (callback)
    {
        callback();
    }
}

void GameStateUpgrader_v1::Migrate()
{
    const std::filesystem::path oldFile = DataPath(kOldFile);
    const std::filesystem::path newFile = DataPath(kNewFile);
    if (!ShouldUpgrade(oldFile, newFile))
    {
        return;
    }
    GameStateSaveData_v1 old;
    if (ReadOld(_oldPersistenceProvider, oldFile, old) != EOldFileRead::Read)
    {
        return;
    }
    GameStateSaveData record;
    // Keeping the old save time lets the time away be counted from the player's last save and not
    // from the migration.
    record.saveTimestamp = old.saveTimestamp;
    record.sessionsCount = old.sessionsCount;
    record.currentFirstTimeFlowStep = old.currentFirstTimeFlowStep;
    record.noAds = false;
    GameGeneralStatsData stats;
    stats.maxAllGeneratorsLevel = old.maxAllGeneratorsLevel;
    stats.maxSoftCurrency = old.maxSoftCurrency;
    stats.totalSoftCurrencyEarned = old.totalSoftCurrencyEarned;
    stats.totalImproveGeneratorsPurchased = old.totalImproveGeneratorsPurchased;
    stats.totalDynamicInteractiveElementsTouched = old.totalDynamicInteractiveElementsTouched;
    stats.totalTemporaryBoostAdded = old.totalTemporaryBoostAdded;
    stats.totalWheelSpined = old.totalWheelSpined;
    stats.totalRewardedAdsCompleted = old.totalRewardedAdsCompleted;
    // The old record supplies the other eight counters; this one starts at zero.
    stats.totalSpecialEventRedeemed = 0;
    record.generalStats = stats;
    // The first opening is set to the moment of migration, with no seconds and no days played, so
    // retention figures count from here.
    record.retentionStats = GameRetentionStatsData{Framework::TimeHelper::GetTimestamp(), 0.0f, 0};
    const GameStateSettings* settings = _gameStateSettings.Get();
    // WriteNew() must succeed before the old file is moved; otherwise it stays in place and the
    // progress is not lost. Without settings a null provider is passed on.
    if (WriteNew(settings != nullptr ? settings->PersistenceProvider() : nullptr, record, newFile))
    {
        MoveToBackup(oldFile);
    }
}

// Both fields are read after the base class has read its own. Absent settings leave the reference
// unset, which Migrate() allows for.
void GameStateUpgrader_v1::Deserialize(const Platform::FieldReader& fields)
{
    SaveFileUpgrader::Deserialize(fields);
    ReadProvider(fields, "_oldPersistenceProvider", _oldPersistenceProvider);
    GameStateSettings* settings = nullptr;
    if (fields.Has("_gameStateSettings") && fields.ReadAsset("_gameStateSettings", settings))
    {
        _gameStateSettings = settings;
    }
}

} // namespace Game::Deprecated
