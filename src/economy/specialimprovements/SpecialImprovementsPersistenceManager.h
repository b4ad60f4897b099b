#pragma once

#include "economy/specialimprovements/SpecialImprovementsSaveData.h"
#include "framework/persistence/PersistenceManager.h"

namespace Economy::SpecialImprovements {

class SpecialImprovementsModule;

/// Keeps the special improvements' record in "<PersistenceKey>_<VersionName>.gd". Main thread only.
class SpecialImprovementsPersistenceManager final
    : public Framework::PersistenceManager<SpecialImprovementsModule, SpecialImprovementsSaveData>
{
public:
    using PersistenceManager::PersistenceManager;
};

} // namespace Economy::SpecialImprovements
