#pragma once

#include "economy/expansions/GeneratorsExpansionsSaveData.h"
#include "framework/persistence/PersistenceManager.h"

namespace Economy::Expansions {

class GeneratorsExpansionsModule;

/// Keeps the expansions record in "<PersistenceKey>_<VersionName>.gd". Main thread only.
class GeneratorsExpansionsPersistenceManager final
    : public Framework::PersistenceManager<GeneratorsExpansionsModule, GeneratorsExpansionsSaveData>
{
public:
    using PersistenceManager::PersistenceManager;
};

} // namespace Economy::Expansions
