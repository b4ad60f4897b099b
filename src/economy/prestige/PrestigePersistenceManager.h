#pragma once

#include "economy/prestige/PrestigeSaveData.h"
#include "framework/persistence/PersistenceManager.h"

namespace Economy::Prestige {

class PrestigeModule;

/// Keeps the prestige record in "<PersistenceKey>_<VersionName>.gd". Main thread only.
class PrestigePersistenceManager final : public Framework::PersistenceManager<PrestigeModule, PrestigeSaveData>
{
public:
    using PersistenceManager::PersistenceManager;
};

} // namespace Economy::Prestige
