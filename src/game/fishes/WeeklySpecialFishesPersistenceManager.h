#pragma once

#include "framework/persistence/PersistenceManager.h"
#include "game/fishes/WeeklySpecialFishesSaveData.h"

namespace Game {

class WeeklySpecialFishesModule;

/// Keeps the weekly offers' record in "<PersistenceKey>_<VersionName>.gd". Main thread only.
class WeeklySpecialFishesPersistenceManager final
    : public Framework::PersistenceManager<WeeklySpecialFishesModule, WeeklySpecialFishesSaveData>
{
public:
    using PersistenceManager::PersistenceManager;
};

} // namespace Game
