#pragma once

#include "economy/currencies/EconomySaveData.h"
#include "framework/persistence/PersistenceManager.h"

#include <functional>
#include <memory>

namespace Economy {

class EconomyModule;

/// Keeps the economy's save file ("Economy_2.gd"). Every save first publishes the currencies'
/// working values, and reads the file first when no record is held, so that entries of
/// currencies the game no longer lists survive. Main thread only.
class EconomyPersistenceManager final : public Framework::PersistenceManager<EconomyModule, EconomySaveData>
{
public:
    EconomyPersistenceManager(EconomyModule& context, Framework::PersistenceSettings& settings);
    ~EconomyPersistenceManager() override;

    /// Saves whenever the application pauses while the module is initialised, pending save or not.
    void OnPause() override;
    /// Publishes every currency (events included), then fills and writes the record now.
    bool Save() override;
    /// Waits one frame (the late update has published the working values by then), then fills
    /// the record and writes it on the worker. `onEnd(written)` runs once, on the main thread,
    /// also when the manager went away meanwhile (false).
    void SaveAsync(std::function<void(bool written)> onEnd = nullptr) override;
    /// Publishes every currency, then fills and encodes the record for a save of its partner.
    bool PrepareGroupEntry(Framework::SaveGroupEntry& out) override;

private:
    using Base = Framework::PersistenceManager<EconomyModule, EconomySaveData>;

    void PublishCurrencies();

    std::shared_ptr<const bool> _alive = std::make_shared<const bool>(true);
};

} // namespace Economy
