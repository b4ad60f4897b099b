#pragma once

#include "economy/generators/GeneratorsSaveData.h"
#include "framework/persistence/PersistenceManager.h"

namespace Economy::Generators {

class GeneratorsModule;

/// Keeps the tower's record in "<PersistenceKey>_<VersionName>.gd" and tells how long the game
/// was away since that record was written. Main thread only.
class GeneratorsPersistenceManager final : public Framework::PersistenceManager<GeneratorsModule, GeneratorsSaveData>
{
public:
    GeneratorsPersistenceManager(GeneratorsModule& context, Framework::PersistenceSettings& settings);
    ~GeneratorsPersistenceManager() override;

    /// Seconds since the record was written, measured once against the wall clock and then on
    /// the real-time clock; 0 for a new record. Not capped here: a clock set back gives a
    /// negative value (measured again on every read), a bad timestamp gives 0.
    float TimeSinceLastSave();
    /// Writes the record now, whether or not a debounced save is pending, once the scene's
    /// modules have loaded and the module is initialised.
    void OnPause() override;
    /// The base save; a successful one restarts the measure of the time away.
    bool Save() override;
    /// A grouped write that held the record restarts the measure of the time away.
    void GroupWriteEnded(bool written) override;

    /// Now as stored in save records: seconds since 1900-01-01 00:00 UTC.
    static double CurrentTimestamp();

private:
    static double RealTime();

    double _checkTime = 0.0;
    float _timeSinceLastSave = 0.0f;
};

} // namespace Economy::Generators
