#pragma once

#include "economy/boost/TemporaryBoostSaveData.h"
#include "framework/persistence/PersistenceManager.h"

namespace Economy::Boost {

class TemporaryBoostModule;

/// Keeps the boost's record in "<PersistenceKey>_<VersionName>.gd". Main thread only.
class TemporaryBoostPersistenceManager final
    : public Framework::PersistenceManager<TemporaryBoostModule, TemporaryBoostSaveData>
{
public:
    using PersistenceManager::PersistenceManager;
};

} // namespace Economy::Boost
