/*
 * Turns the single current deal of the old save into a one-entry list of unlocked deals. Upgrade
 * runs the whole migration in one call and then reports back, whatever the outcome. The old file
 * is moved to its backup name as the last step.
 */
#include "game/state/DealsUpgrader_v1.h"

#include "engagement/deals/DealsModule.h"
#include "engagement/deals/DealsSaveData.h"
#include "framework/persistence/PersistenceManager.h"
#include "game/state/SaveDataV1.h"
#include "platform/io/FieldReader.h"

namespace Game::Deprecated {

DealsUpgrader_v1::DealsUpgrader_v1()
    : SaveFileUpgrader("DealsUpgrader_v1")
{ }

DealsUpgrader_v1::~DealsUpgrader_v1() = default;

void DealsUpgrader_v1::SetDealsModule(Engagement::Deals::DealsModule* deals)
{
    _dealsModule = deals;
}

void DealsUpgrader_v1::Upgrade(Framework::Callback callback)
{
    // Migrate returns early in several cases; keeping it separate means the callback still runs
    // after each of them.
    Migrate();
    if (callback)
    {
        callback();
    }
}

void DealsUpgrader_v1::Migrate()
{
    Engagement::Deals::DealsModule* deals = _dealsModule.Get();
    if (deals == nullptr || deals->Settings() == nullptr)
    {
        return;
    }
    const std::filesystem::path oldFile = DataPath(kOldFile);
    // The target path comes from the deals module and its settings, which is why both are checked
    // first.
    const std::filesystem::path newFile = Framework::Detail::SaveFilePath(*deals, *deals->Settings());
    if (!ShouldUpgrade(oldFile, newFile))
    {
        return;
    }
    DealsSaveData_v1 old;
    if (ReadOld(_dealsV1Provider, oldFile, old) != EOldFileRead::Read)
    {
        return;
    }
    // The key is optional, and an empty one also counts as no deal. Both cases skip the write and
    // go straight to the backup.
    if (old.currentDealKey && !old.currentDealKey->empty())
    {
        Engagement::Deals::DealData deal;
        deal.key = old.currentDealKey;
        deal.state = static_cast<int32_t>(Engagement::Deals::EDealState::Active);
        // The old end time is carried over unchanged, so the deal does not get a fresh timer.
        deal.currentTimerTimestamp = old.currendDealEndTimestamp;
        deal.timesPurchased = 0;
        Engagement::Deals::DealsSaveData record;
        record.unlockedDeals = std::vector<Engagement::Deals::DealData>{deal};
        // Leaving here skips the backup, so a failed write keeps the old file under its own name.
        if (!WriteNew(deals->Settings()->PersistenceProvider(), record, newFile))
        {
            return;
        }
    }
    MoveToBackup(oldFile);
}

void DealsUpgrader_v1::Deserialize(const Platform::FieldReader& fields)
{
    SaveFileUpgrader::Deserialize(fields);
    ReadProvider(fields, "_dealsV1Provider", _dealsV1Provider);
    Engagement::Deals::DealsModule* deals = nullptr;
    if (fields.Has("_dealsModule") && fields.ReadAsset("_dealsModule", deals))
    {
        _dealsModule = deals;
    }
}

} // namespace Game::Deprecated
