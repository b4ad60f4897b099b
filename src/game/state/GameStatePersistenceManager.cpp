/*
 * Loads the game-state record and keeps apart "no usable record" and "a record that holds
 * defaults". Load() notes the time of reading and whether decoding succeeded, and
 * SaveTimeElapsed() combines these with the saved time to give the time away. Saving on pause is
 * tied to the module being initialised.
 */
#include "game/state/GameStatePersistenceManager.h"

#include "framework/timers/TimeHelper.h"
#include "game/state/GameStateModule.h"

#include <vector>

namespace Game {

GameStatePersistenceManager::GameStatePersistenceManager(
    GameStateModule& context, Framework::PersistenceSettings& settings)
    : PersistenceManager(context, settings)
{ }

double GameStatePersistenceManager::SaveTimeElapsed()
{
    // The record is fetched before `_recordWasRead` is tested, because Load() is what sets that
    // flag.
    const GameStateSaveData& data = Data();
    if (!_recordWasRead || data.saveTimestamp == 0.0)
    {
        return 0.0;
    }
    // 0 stands for "not computed yet". A file saved at 400 and read at 1000 gives 600, and later
    // calls return that same 600.
    if (_timeSinceLastUpdate != 0.0)
    {
        return _timeSinceLastUpdate;
    }
    _timeSinceLastUpdate = _loadTimestamp - data.saveTimestamp;
    return _timeSinceLastUpdate;
}

// A pause during start-up writes nothing, so an existing file is not replaced by a state still
// being built.
void GameStatePersistenceManager::OnPause()
{
    if (Context().IsInitialized())
    {
        Save();
    }
}

GameStateSaveData GameStatePersistenceManager::Load()
{
    // Reset before the early returns, so that each of them leaves the manager saying that no
    // record was read.
    _loadTimestamp = Framework::TimeHelper::GetTimestamp();
    _timeSinceLastUpdate = 0.0;
    _recordWasRead = false;
    if (!Settings().UsePersistence())
    {
        return {};
    }
    // Read by hand rather than through LoadData: the game state must know whether a record was
    // there, not only what it holds, so that a saved player is never taken for a new one.
    Framework::IPersistenceProvider& provider = Provider();
    std::vector<uint8_t> bytes;
    const Framework::ELoadStatus status = provider.ReadBytes(Filename(), bytes);
    if (status == Framework::ELoadStatus::Missing)
    {
        return {};
    }
    if (status == Framework::ELoadStatus::Unreadable)
    {
        provider.Unreadable(Filename(), "the file cannot be read");
        return {};
    }
    GameStateSaveData record;
    std::string error;
    size_t consumed = 0;
    if (!Framework::MsgPackDecode(std::span<const uint8_t>(bytes), record, &error, &consumed))
    {
        provider.Unreadable(Filename(), bytes.empty() ? "the file is empty" : error);
        return {};
    }
    // Extra bytes are reported but do not reject the record: with 50 bytes read and 48 consumed, 2
    // are reported and the player's data is still used.
    if (consumed < bytes.size())
    {
        provider.TrailingBytes(Filename(), bytes.size() - consumed);
    }
    _recordWasRead = true;
    return record;
}

} // namespace Game
