#pragma once

#include "engagement/rateus/RateUsSaveData.h"
#include "framework/persistence/PersistenceManager.h"

namespace Engagement::RateUs {

class RateUsModule;

/// Keeps the rate-us record in "<PersistenceKey>_<VersionName>.gd". Main thread only.
class RateUsPersistenceManager final : public Framework::PersistenceManager<RateUsModule, RateUsSaveData>
{
public:
    using PersistenceManager::PersistenceManager;
};

} // namespace Engagement::RateUs
