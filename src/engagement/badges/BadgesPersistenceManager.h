#pragma once

#include "engagement/badges/BadgesSaveData.h"
#include "framework/persistence/PersistenceManager.h"

namespace Engagement::Badges {

class BadgesModule;

/// Keeps the badges' record in "<PersistenceKey>_<VersionName>.gd". Main thread only.
class BadgesPersistenceManager final : public Framework::PersistenceManager<BadgesModule, BadgesSaveData>
{
public:
    using PersistenceManager::PersistenceManager;
};

} // namespace Engagement::Badges
