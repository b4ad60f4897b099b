#pragma once

#include "engagement/deals/DealsSaveData.h"
#include "framework/persistence/PersistenceManager.h"

namespace Engagement::Deals {

class DealsModule;

/// Keeps the deals' record in "Deals_<version>.gd". Every save first reads the file when no
/// record is in memory, so that a save merges into what the file holds (elements of deals that
/// are not unlocked now are kept). Main thread only.
class DealsPersistenceManager final : public Framework::PersistenceManager<DealsModule, DealsSaveData>
{
public:
    using PersistenceManager::PersistenceManager;

    ~DealsPersistenceManager() override { Dispose(); }

    bool Save() override
    {
        Data();
        return PersistenceManager::Save();
    }

    void SaveAsync(std::function<void(bool written)> onEnd = nullptr) override
    {
        Data();
        PersistenceManager::SaveAsync(std::move(onEnd));
    }
};

} // namespace Engagement::Deals
