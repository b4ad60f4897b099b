#pragma once

#include "economy/improvements/GeneralImprovementsSaveData.h"
#include "framework/persistence/PersistenceManager.h"

namespace Economy::Improvements {

class GeneralImprovementsModule;

/// Keeps the general improvements' window in "<PersistenceKey>_<VersionName>.gd". Main thread only.
class GeneralImprovementsPersistenceManager final
    : public Framework::PersistenceManager<GeneralImprovementsModule, GeneralImprovementsSaveData>
{
public:
    GeneralImprovementsPersistenceManager(GeneralImprovementsModule& context, Framework::PersistenceSettings& settings);
    // The record's fill reads the live window, so a pending save is written while it still exists.
    ~GeneralImprovementsPersistenceManager() override;
};

} // namespace Economy::Improvements
