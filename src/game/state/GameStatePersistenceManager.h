#pragma once

#include "framework/persistence/PersistenceManager.h"
#include "game/state/GameStateSaveData.h"

namespace Game {

class GameStateModule;

/// Keeps "GameState_2.gd". Remembers when the record was read and whether a record was there at
/// all, and saves at every pause while the module is initialised. Main thread only.
class GameStatePersistenceManager final : public Framework::PersistenceManager<GameStateModule, GameStateSaveData>
{
public:
    GameStatePersistenceManager(GameStateModule& context, Framework::PersistenceSettings& settings);

    /// Seconds from the last save of the previous run to the reading of the file: 0 without a
    /// record or a save time. Negative when the device clock was set back since.
    double SaveTimeElapsed();

    /// Whether the last read found a readable record (a saved player).
    bool RecordWasRead() const { return _recordWasRead; }

    void OnPause() override;

protected:
    GameStateSaveData Load() override;

private:
    double _loadTimestamp = 0.0;
    double _timeSinceLastUpdate = 0.0;
    bool _recordWasRead = false;
};

} // namespace Game
