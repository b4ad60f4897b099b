#pragma once

#include "engagement/piggybank/PiggyBankSaveData.h"
#include "framework/persistence/PersistenceManager.h"

namespace Engagement::PiggyBank {

class PiggyBankModule;

/// Keeps the piggy bank's record in "<PersistenceKey>_<VersionName>.gd". Main thread only.
class PiggyBankPersistenceManager final : public Framework::PersistenceManager<PiggyBankModule, PiggyBankSaveData>
{
public:
    using PersistenceManager::PersistenceManager;
};

} // namespace Engagement::PiggyBank
