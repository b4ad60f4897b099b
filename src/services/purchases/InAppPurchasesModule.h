#pragma once

#include "framework/modules/Module.h"
#include "services/purchases/IInAppPurchasesProvider.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Services::Purchases {

class InAppPurchasesDiscountsController;
class InAppPurchasesPersistenceManager;
class InAppPurchasesSettings;

/// The moments of a paid purchase between the store's answer and its confirmation. A process
/// that dies at any of them must still grant the purchase exactly once at the next start.
enum class EPurchaseMoment : int
{
    /// The store has charged; nothing is granted yet.
    BeforeGrant = 0,
    /// The reward is granted in memory; nothing is saved yet.
    AfterGrant = 1,
    /// The grant and the purchase record are saved; the store is not told yet.
    AfterSave = 2,
};

/// The in-app purchase module: the catalogue, its provider, the discounts and the purchase save
/// record. Field: "_settings" (an `InAppPurchasesSettings` asset name). A stop keeps the module
/// set up when the next scene lists it too. Main thread only.
class InAppPurchasesModule final : public Framework::Module
{
public:
    InAppPurchasesModule();
    ~InAppPurchasesModule() override;

    bool StartsAlongsideEarlierModules() const override { return true; }

    void Deserialize(const Platform::FieldReader& fields) override;

    Framework::ICondition* InitCondition() const override { return nullptr; }

    Framework::EModuleUnloadMode UnloadModeWhenModuleExists() const override
    {
        return Framework::EModuleUnloadMode::Stop;
    }

    Framework::EModuleUnloadMode UnloadModeWhenModuleNotExists() const override
    {
        return Framework::EModuleUnloadMode::None;
    }

    /// The settings' provider.
    IInAppPurchasesProvider& Controller() const;

    /// Null before set-up and after a stop.
    InAppPurchasesDiscountsController* DiscountsController() const { return _discountsController.get(); }

    /// The settings; the defaults (logged at set-up) when the asset names none.
    InAppPurchasesSettings& Settings() const;

    void SetSettings(InAppPurchasesSettings* settings) { _settings = settings; }

    /// Null before set-up.
    InAppPurchasesPersistenceManager* Persistence() const { return _persistence.get(); }

    void Stop() override;

    /// Grants a purchase the store delivered while none was in course: the deferred record's
    /// reward, else the product's own; saves the grant, then confirms it. A purchase whose grant
    /// is already saved is only confirmed. Answers false (and leaves it pending at the store)
    /// when it is not a paid purchase, its product or reward is unknown, or the save failed.
    /// `taken`, when given, receives the reward controller that was taken, for presenting it.
    bool GrantPendingPurchase(
        const std::shared_ptr<IPurchase>& purchase, std::shared_ptr<Framework::IRewardController>* taken = nullptr);

    /// Whether the provider still lists the delivered purchase as pending (not yet confirmed).
    bool IsStillPending(const IPurchase& purchase) const;

    /// While set, a purchase the store delivers while none is in course is handed to it (the
    /// store screens grant it through `GrantPendingPurchase` once no screen covers the game)
    /// instead of being granted at once. The handler's owner clears it before it goes.
    void SetPendingPurchaseHandler(std::function<void(std::shared_ptr<IPurchase>)> handler)
    {
        _pendingHandler = std::move(handler);
    }

    bool HasPendingPurchaseHandler() const { return static_cast<bool>(_pendingHandler); }

    /// After a purchase's reward has been granted in memory: writes every pending save and the
    /// purchase record (which then remembers the transaction as granted) in one group, so that
    /// a kill leaves the reward and its mark both saved or neither. False when a write failed or
    /// saving is locked; the purchase must then stay unconfirmed.
    bool SaveGrant(const std::string& transactionId);
    /// After the store was told: the transaction is forgotten (saved at once).
    void ForgetGrant(const std::string& transactionId);
    /// Whether the grant of that transaction is saved but its confirmation may not have reached
    /// the store.
    bool IsGranted(const std::string& transactionId) const;

    /// Transactions granted and saved but perhaps not confirmed, for the save record.
    const std::vector<std::string>& GrantedTransactions() const { return _grantedTransactions; }

    void SetGrantedTransactions(std::vector<std::string> transactions)
    {
        _grantedTransactions = std::move(transactions);
    }

    /// A hook at each moment of a paid purchase (crash tests); none by default.
    static void SetMomentHook(std::function<void(EPurchaseMoment)> hook);
    static void ReachMoment(EPurchaseMoment moment);

protected:
    void RunSetup(Framework::Callback callback) override;
    void RunInit(Framework::Callback callback) override;

private:
    void GrantAllPending();

    InAppPurchasesSettings* _settings = nullptr;
    std::unique_ptr<InAppPurchasesSettings> _defaultSettings;
    std::unique_ptr<InAppPurchasesDiscountsController> _discountsController;
    std::unique_ptr<InAppPurchasesPersistenceManager> _persistence;
    std::vector<std::string> _grantedTransactions;
    Platform::Subscription _receiveSubscription;
    std::function<void(std::shared_ptr<IPurchase>)> _pendingHandler;
};

} // namespace Services::Purchases
