#pragma once

#include "framework/persistence/PersistenceManager.h"
#include "game/fishes/SpecialFishesSaveData.h"

namespace Game {

class SpecialFishesModule;

/// Keeps the special fishes' record in "<PersistenceKey>_<VersionName>.gd". Main thread only.
class SpecialFishesPersistenceManager final
    : public Framework::PersistenceManager<SpecialFishesModule, SpecialFishesSaveData>
{
public:
    using PersistenceManager::PersistenceManager;
};

} // namespace Game
