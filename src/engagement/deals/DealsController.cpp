/*
 * Runs the deals from their unlocking to their sale. Init goes through the deals of the settings:
 * one with a saved element is restored, another is unlocked at once or waits in _pendingUnlocks
 * until its condition completes. Each unlocked deal gets a DealController, owned by
 * _unlockedDeals, while _activeDeals only points at those on sale. The deals report back through
 * SetDealActive and SetDealInactive, which update that list, raise the event and ask for a save.
 * Purchases come in by key and work before Init too.
 */
#include "engagement/deals/DealsController.h"

#include "engagement/deals/Deal.h"
#include "engagement/deals/DealController.h"
#include "engagement/deals/DealsModule.h"
#include "engagement/deals/DealsPersistenceManager.h"
#include "engagement/deals/DealsSettings.h"
#include "framework/log/Log.h"
#include "platform/app/Engine.h"

#include <algorithm>

namespace Engagement::Deals {

/// A deal waiting for its unlock condition.
struct DealsController::PendingUnlock
{
    Deal* deal = nullptr;
    std::unique_ptr<Framework::IConditionController> condition;
    Platform::Subscription complete;
};

DealsController::DealsController(DealsModule& context)
    : _context(context)
{
    if (const DealsSettings* settings = context.Settings())
    {
        const std::vector<Deal*> deals = settings->Deals();
        for (size_t i = 0; i < deals.size(); i++)
        {
            // A deal's index is its position in the settings: the third deal gets 2.
            deals[i]->Setup(static_cast<int>(i));
        }
    }
}

DealsController::~DealsController()
{
    Dispose();
}

// The vector is a copy, so a deal unlocked while the caller loops does not disturb it. The
// pointers are borrowed and end with the next Init or Dispose.
std::vector<DealController*> DealsController::UnlockedDeals() const
{
    std::vector<DealController*> deals;
    deals.reserve(_unlockedDeals.size());
    for (const auto& deal : _unlockedDeals)
    {
        deals.push_back(deal.get());
    }
    return deals;
}

DealController* DealsController::GetDealByKey(std::string_view key) const
{
    for (const auto& deal : _unlockedDeals)
    {
        if (deal->Key() == key)
        {
            return deal.get();
        }
    }
    return nullptr;
}

void DealsController::Init()
{
    // The borrowed pointers are dropped before the controllers they point at.
    _activeDeals.clear();
    _unlockedDeals.clear();
    _pendingUnlocks.clear();
    const DealsSettings* settings = _context.Settings();
    DealsPersistenceManager* persistence = _context.Persistence();
    if (settings == nullptr || persistence == nullptr)
    {
        return;
    }
    // A copy: unlocking saves, and a save may replace the loaded record.
    const DealsSaveData record = persistence->Data();
    for (Deal* deal : settings->Deals())
    {
        // Points into the local record, which outlives the call that restores the deal. A deal
        // found there skips its unlock condition; without any saved list, every deal is tested.
        const DealData* data = record.unlockedDeals ? record.GetDealByKey(deal->Key()) : nullptr;
        if (data != nullptr)
        {
            UnlockDeal(*deal, *data);
        }
        else
        {
            CheckDealUnlock(*deal);
        }
    }
    // Goes to the persistence directly, because Save does nothing until the module is initialised.
    persistence->SaveAsync();
}

void DealsController::CheckDealUnlock(Deal& deal)
{
    Framework::ICondition* condition = deal.UnlockCondition();
    if (condition == nullptr)
    {
        UnlockDeal(deal);
        return;
    }
    auto controller = condition->GetController();
    if (!controller)
    {
        Framework::Log::Error("DealsController", "{0} has an unlock condition that cannot run", deal.Key());
        return;
    }
    // True means the condition is already met, so the deal unlocks now and nothing is subscribed.
    if (controller->Start())
    {
        controller->Dispose();
        UnlockDeal(deal);
        return;
    }
    auto pending = std::make_unique<PendingUnlock>();
    // The handler knows its entry by this address, which stays the same when the vector grows, as
    // only the owning pointers move.
    PendingUnlock* raw = pending.get();
    raw->deal = &deal;
    raw->condition = std::move(controller);
    raw->complete = raw->condition->OnComplete().Subscribe([this, raw](Framework::IConditionController&) {
        Deal& unlocked = *raw->deal;
        const auto it = std::find_if(
            _pendingUnlocks.begin(), _pendingUnlocks.end(), [raw](const auto& entry) { return entry.get() == raw; });
        // An entry that has left the list was already handled; stopping here keeps the deal from
        // getting a second controller.
        if (it == _pendingUnlocks.end())
        {
            return;
        }
        // Ownership is taken out before the erase, which would otherwise destroy the condition
        // during its own call. It is shared so that the scheduled lambda can hold it too; that
        // lambda is empty because releasing its copy is all it has to do.
        std::shared_ptr<PendingUnlock> held(std::move(*it));
        _pendingUnlocks.erase(it);
        held->complete.Reset();
        held->condition->Dispose();
        // The condition is still raising this handler: it goes on the next frame.
        if (Platform::Engine::HasCurrent())
        {
            Platform::Engine::Current().GetScheduler().NextFrame([held]() {});
        }
        UnlockDeal(unlocked);
    });
    _pendingUnlocks.push_back(std::move(pending));
}

// The controller is listed before its Initialize runs, so code reached from there can already find
// it by key.
DealController& DealsController::AddUnlocked(Deal& deal)
{
    _unlockedDeals.push_back(std::make_unique<DealController>(*this, deal));
    return *_unlockedDeals.back();
}

void DealsController::UnlockDeal(Deal& deal)
{
    AddUnlocked(deal).Initialize();
}

void DealsController::UnlockDeal(Deal& deal, const DealData& data)
{
    AddUnlocked(deal).Initialize(data);
}

// A running deal does its own counting. Otherwise the reward is taken straight from the settings
// and the count goes into the loaded record. Nothing is counted when there is no reward to take.
std::unique_ptr<Framework::IRewardController> DealsController::PurchaseByKey(std::string_view key)
{
    if (DealController* running = GetDealByKey(key))
    {
        return running->Purchase();
    }
    const DealsSettings* settings = _context.Settings();
    Deal* deal = settings != nullptr ? settings->GetDealByKey(key) : nullptr;
    Framework::IReward* model = deal != nullptr ? deal->Reward() : nullptr;
    std::unique_ptr<Framework::IRewardController> reward = model != nullptr ? model->GetController() : nullptr;
    if (!reward)
    {
        Framework::Log::Error("DealsController", "A purchase of the deal {0} has no reward to grant", key);
        return nullptr;
    }
    reward->Take();
    DealsPersistenceManager* persistence = _context.Persistence();
    // When CountPurchase answers false, no write is made and the reward is still returned.
    if (persistence != nullptr && persistence->Data().CountPurchase(key))
    {
        // A refused or failed write stays pending, so the flush before the store is told of
        // the grant writes it again (and reports a failure).
        if (!persistence->Save())
        {
            persistence->WaitAndSaveAsync();
        }
    }
    return reward;
}

void DealsController::MarkDealAsPurchasedByKey(std::string_view key)
{
    // Remembered even when the deal is not active, so IsMarkedAsPurchased answers true from now
    // on.
    _purchased.insert(std::string(key));
    for (DealController* deal : _activeDeals)
    {
        if (deal->Key() == key)
        {
            deal->MarkAsPurchased();
            // The loop must stop here: ending a deal can lead to SetDealInactive, which erases
            // from the list being walked.
            return;
        }
    }
}

void DealsController::SetDealActive(DealController& deal)
{
    // A deal that reports twice keeps its place: with A and B listed, A again leaves A, B. The
    // event and the save still follow.
    if (std::find(_activeDeals.begin(), _activeDeals.end(), &deal) == _activeDeals.end())
    {
        _activeDeals.push_back(&deal);
    }
    _onDealActive.Raise(deal);
    Save();
}

void DealsController::SetDealInactive(DealController& deal)
{
    // Removed before the event, so a listener that reads ActiveDeals no longer sees the deal.
    std::erase(_activeDeals, &deal);
    _onDealInactive.Raise(deal);
    Save();
}

void DealsController::SendAutoImpress(DealController& deal)
{
    if (!Platform::Engine::HasCurrent())
    {
        return;
    }
    // Expires with this object, so the callback must test it before touching any member. The key
    // is captured as a copy for the same reason: the deal may not live until then.
    std::weak_ptr<const bool> alive = _alive;
    Platform::Engine::Current().GetScheduler().NextFrame([this, alive, key = deal.Key()]() {
        if (alive.expired())
        {
            return;
        }
        // Found again by key: the deal may have been disposed in between.
        if (DealController* current = GetDealByKey(key))
        {
            _onDealAutoImpress.Raise(*current);
        }
    });
}

void DealsController::SendDealPurchase(DealController& deal)
{
    _onDealPurchase.Raise(deal);
}

// A request made during Init may be dropped here; the save at the end of Init covers it.
void DealsController::Save()
{
    if (!_context.IsInitialized())
    {
        return;
    }
    if (DealsPersistenceManager* persistence = _context.Persistence())
    {
        persistence->SaveAsync();
    }
}

// False means either that there is no persistence or that the write did not succeed.
bool DealsController::SaveNow()
{
    DealsPersistenceManager* persistence = _context.Persistence();
    return persistence != nullptr && persistence->Save();
}

// The deals are disposed while the lists still hold them. Each waiting subscription is reset
// before its condition is disposed, so a late completion cannot enter the handler and change
// _pendingUnlocks during the loop. The destructor calls this again, which then finds empty lists.
void DealsController::Dispose()
{
    for (auto& deal : _unlockedDeals)
    {
        deal->Dispose();
    }
    for (auto& pending : _pendingUnlocks)
    {
        pending->complete.Reset();
        if (pending->condition)
        {
            pending->condition->Dispose();
        }
    }
    _pendingUnlocks.clear();
    _activeDeals.clear();
    _unlockedDeals.clear();
    _onDealActive.Clear();
    _onDealInactive.Clear();
}

} // namespace Engagement::Deals
