#pragma once

#include "framework/blocks/IReward.h"
#include "platform/core/Event.h"

#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace Engagement::Deals {

class Deal;
class DealController;
class DealsModule;
struct DealData;

/// Keeps one running controller per unlocked deal and the list of the deals now on sale. Read by
/// the HUD's deal buttons, the store, the promotions and the local notifications. Main thread
/// only.
class DealsController final
{
public:
    explicit DealsController(DealsModule& context);
    ~DealsController();
    DealsController(const DealsController&) = delete;
    DealsController& operator=(const DealsController&) = delete;

    /// Builds the controllers from the save record (restoring saved deals, testing the others
    /// for unlocking) and saves at once.
    void Init();
    void Dispose();

    /// The deals now Active, in the order they became active.
    const std::vector<DealController*>& ActiveDeals() const { return _activeDeals; }

    /// Every unlocked deal, in unlock order.
    std::vector<DealController*> UnlockedDeals() const;

    /// The unlocked deal of that key; null when none.
    DealController* GetDealByKey(std::string_view key) const;

    /// Grants a paid purchase of the deal of that key and answers the reward's controller it
    /// took: through the deal's controller once it is unlocked; before `Init` (a payment that
    /// arrived while the game was closed, granted at start) the deal's reward, counted in the
    /// saved active period and written before this returns, so that `Init` restores the count.
    /// Null, granting nothing, for an unknown deal or one without a reward.
    std::unique_ptr<Framework::IRewardController> PurchaseByKey(std::string_view key);

    /// Ends the active deal of that key as sold out; nothing when it is not active. The "NoAds"
    /// deal ends for good once adverts are removed.
    void MarkDealAsPurchasedByKey(std::string_view key);

    /// Whether a deal of that key was ever marked as purchased in this process.
    bool IsMarkedAsPurchased(std::string_view key) const { return _purchased.contains(std::string(key)); }

    void SetDealActive(DealController& deal);
    void SetDealInactive(DealController& deal);
    /// Raises OnDealAutoImpress on the next frame (not when the deal is gone by then).
    void SendAutoImpress(DealController& deal);
    void SendDealPurchase(DealController& deal);
    /// An asynchronous save, once the module is initialised.
    void Save();
    /// A synchronous save, whatever the module's state: the state is on disk when it returns.
    bool SaveNow();
    void UnlockDeal(Deal& deal);
    void UnlockDeal(Deal& deal, const DealData& data);
    void CheckDealUnlock(Deal& deal);

    DealsModule& Context() const { return _context; }

    Platform::Sink<DealController&> OnDealActive() { return Platform::Sink<DealController&>(_onDealActive); }

    Platform::Sink<DealController&> OnDealInactive() { return Platform::Sink<DealController&>(_onDealInactive); }

    Platform::Sink<DealController&> OnDealPurchase() { return Platform::Sink<DealController&>(_onDealPurchase); }

    Platform::Sink<DealController&> OnDealAutoImpress() { return Platform::Sink<DealController&>(_onDealAutoImpress); }

private:
    struct PendingUnlock;

    DealController& AddUnlocked(Deal& deal);

    DealsModule& _context;
    std::vector<DealController*> _activeDeals;
    std::vector<std::unique_ptr<DealController>> _unlockedDeals;
    std::vector<std::unique_ptr<PendingUnlock>> _pendingUnlocks;
    std::set<std::string> _purchased;
    std::shared_ptr<const bool> _alive = std::make_shared<const bool>(true);
    Platform::Event<DealController&> _onDealActive;
    Platform::Event<DealController&> _onDealInactive;
    Platform::Event<DealController&> _onDealPurchase;
    Platform::Event<DealController&> _onDealAutoImpress;
};

} // namespace Engagement::Deals
