#pragma once

#include "engagement/missions/MissionsSaveData.h"
#include "framework/persistence/PersistenceManager.h"

namespace Engagement::Missions {

class MissionsModule;

/// Keeps the missions' record in "<PersistenceKey>_<VersionName>.gd". Main thread only.
class MissionsPersistenceManager final : public Framework::PersistenceManager<MissionsModule, MissionsSaveData>
{
public:
    using PersistenceManager::PersistenceManager;
};

} // namespace Engagement::Missions
