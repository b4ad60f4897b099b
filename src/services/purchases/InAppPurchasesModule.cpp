/*
 * Ties the shop together: it sets up the save record, the provider and the discounts, and turns
 * purchases delivered outside a running purchase into rewards. Set-up loads the granted
 * transactions and the provider's deferred purchases; init then connects the provider, starts the
 * discounts and, if the settings allow it, grants what is pending. A grant follows a strict order:
 * take the reward, save it together with the transaction id, confirm to the store, forget the id.
 * That order lets the next start tell a purchase that still needs its reward from one that only
 * needs confirming.
 */
#include "services/purchases/InAppPurchasesModule.h"

#include "framework/log/Log.h"
#include "framework/persistence/PersistenceManager.h"
#include "platform/app/Engine.h"
#include "platform/io/FieldReader.h"
#include "services/purchases/InAppPurchaseProduct.h"
#include "services/purchases/InAppPurchasesDiscountsController.h"
#include "services/purchases/InAppPurchasesPersistenceManager.h"
#include "services/purchases/InAppPurchasesSettings.h"

#include <algorithm>
#include <climits>

namespace Services::Purchases {

namespace {
constexpr std::string_view kLogClass = "InAppPurchasesModule";

// A function-local static is built on first use, so the hook can be set from another file's static
// initialiser. It is shared by the whole process, not held per module.
std::function<void(EPurchaseMoment)>& MomentHook()
{
    static std::function<void(EPurchaseMoment)> hook;
    return hook;
}
} // namespace

InAppPurchasesModule::InAppPurchasesModule() = default;

InAppPurchasesModule::~InAppPurchasesModule()
{
    // The settings and products may be gone already (the engine shuts down): touch only what
    // the module owns.
    _receiveSubscription.Reset();
}

void InAppPurchasesModule::Deserialize(const Platform::FieldReader& fields)
{
    Module::Deserialize(fields);
    fields.ReadAsset("_settings", _settings);
}

IInAppPurchasesProvider& InAppPurchasesModule::Controller() const
{
    return Settings().Provider();
}

InAppPurchasesSettings& InAppPurchasesModule::Settings() const
{
    if (_settings != nullptr)
    {
        return *_settings;
    }
    // The fallback is created on first demand and then kept, so references to it stay valid for
    // the module's life. The const_cast allows this from a const getter and relies on the
    // main-thread rule.
    if (!_defaultSettings)
    {
        const_cast<InAppPurchasesModule*>(this)->_defaultSettings = std::make_unique<InAppPurchasesSettings>();
    }
    return *_defaultSettings;
}

void InAppPurchasesModule::RunSetup(Framework::Callback callback)
{
    if (_settings == nullptr)
    {
        Framework::Log::Error(kLogClass, "{0} has no settings; it sells nothing", Key());
    }
    if (_persistence)
    {
        _persistence->Dispose();
    }
    // Must exist before the provider's `Setup` below, which reads the deferred purchases through
    // `Persistence()` and restores none when that is null.
    _persistence = std::make_unique<InAppPurchasesPersistenceManager>(*this, Settings());
    // Restored before any purchase is processed; without these ids, a purchase granted in an
    // earlier run but not confirmed would be granted again.
    _grantedTransactions = _persistence->Data().grantedTransactions;
    Settings().Provider().Setup(*this);
    _discountsController = std::make_unique<InAppPurchasesDiscountsController>(*this);
    // The callback is put off to the next frame, so it does not run inside this call.
    Platform::Engine::Current().GetScheduler().NextFrame(std::move(callback), this);
}

void InAppPurchasesModule::RunInit(Framework::Callback callback)
{
    IInAppPurchasesProvider& provider = Settings().Provider();
    // Ends the subscription of an earlier init even when the setting is now off and no new one is
    // made.
    _receiveSubscription.Reset();
    if (Settings().GrantPendingPurchases())
    {
        _receiveSubscription =
            provider.OnDeferredInAppPurchaseReceive().Subscribe([this](std::shared_ptr<IPurchase> purchase) {
                // The notice comes a frame after the purchase joined the pending list; a grant
                // that read the list meanwhile has confirmed it already.
                if (!purchase || !IsStillPending(*purchase))
                {
                    return;
                }
                // A handler takes over the whole grant: nothing is granted or confirmed here, and
                // the purchase stays on the pending list until the handler deals with it.
                if (_pendingHandler)
                {
                    _pendingHandler(std::move(purchase));
                    return;
                }
                GrantPendingPurchase(purchase);
            });
    }
    // Comes after the subscription, so a purchase delivered as soon as the provider connects
    // already has a listener.
    provider.Init();
    if (!_discountsController)
    {
        _discountsController = std::make_unique<InAppPurchasesDiscountsController>(*this);
    }
    _discountsController->Init();
    if (Settings().GrantPendingPurchases())
    {
        // Grants what is already listed, without asking `_pendingHandler`. A notice still queued
        // for one of these purchases finds it gone from the list next frame and is ignored.
        GrantAllPending();
    }
    Platform::Engine::Current().GetScheduler().NextFrame(std::move(callback), this);
}

void InAppPurchasesModule::Stop()
{
    Module::Stop();
    _receiveSubscription.Reset();
    if (_discountsController)
    {
        // Disposed of but not destroyed: `RunInit` finds the same object and starts it again.
        _discountsController->Dispose();
    }
    Settings().Provider().Dispose();
    if (_persistence)
    {
        _persistence->Dispose();
    }
}

void InAppPurchasesModule::GrantAllPending()
{
    const IInAppPurchasesProvider::PendingList* pending = Settings().Provider().PendingPurchases();
    if (pending == nullptr)
    {
        return;
    }
    // A copy, because a successful grant calls `CompletePurchase`, which removes the entry from
    // the provider's list and would upset a loop over it. The copied pointers also keep each
    // purchase alive until its turn is over.
    const IInAppPurchasesProvider::PendingList copy = *pending;
    for (const auto& purchase : copy)
    {
        GrantPendingPurchase(purchase);
    }
}

bool InAppPurchasesModule::GrantPendingPurchase(
    const std::shared_ptr<IPurchase>& purchase, std::shared_ptr<Framework::IRewardController>* taken)
{
    if (!purchase)
    {
        return false;
    }
    IInAppPurchasesProvider& provider = Settings().Provider();
    const InAppPurchaseResult result = purchase->Process();
    if (!result.IsComplete())
    {
        Framework::Log::Warn(
            kLogClass, "A delivered purchase of {0} is not a paid purchase; nothing is granted", purchase->ProductId());
        return false;
    }
    const std::string transactionId = result.TransactionId().value_or(std::string());
    // Example: a run saved the grant of "T1" and stopped before confirming. The store delivers
    // "T1" again, the id is found, and the purchase is confirmed without a second reward. A
    // purchase without an id skips this test.
    if (!transactionId.empty() && IsGranted(transactionId))
    {
        Framework::Log::Notice(
            kLogClass,
            "The purchase {0} of {1} was granted before; it is only confirmed",
            transactionId,
            purchase->ProductId());
        provider.CompletePurchase(*purchase);
        ForgetGrant(transactionId);
        return true;
    }
    InAppPurchaseProduct* product = Settings().GetProductByProductId(purchase->ProductId());
    if (product == nullptr)
    {
        Framework::Log::Error(
            kLogClass,
            "A paid purchase of {0} stays pending: no product of the catalogue sells it",
            purchase->ProductId());
        return false;
    }
    // The optional holds its own copy of the record. A deferred purchase gives the reward stored
    // with it, even if the product's own reward has changed since.
    const auto deferred = provider.GetDeferredPurchase(*product);
    std::shared_ptr<Framework::IReward> reward = deferred ? deferred->Reward() : product->PurchaseReward();
    if (!reward)
    {
        Framework::Log::Error(kLogClass, "A paid purchase of {0} stays pending: it has no reward", product->Key());
        return false;
    }
    ReachMoment(EPurchaseMoment::BeforeGrant);
    auto controller = reward->GetController();
    if (!controller)
    {
        Framework::Log::Error(
            kLogClass, "A paid purchase of {0} stays pending: its reward cannot be granted", product->Key());
        return false;
    }
    controller->Take();
    // Filled before the save is tried, so a caller can receive a controller although the answer is
    // false.
    if (taken != nullptr)
    {
        // The controller reads its reward, which the deferred record may have owned alone: the
        // one handed out keeps it alive.
        struct Kept
        {
            // Declared before the controller, so it is destroyed after it: members go in reverse
            // order.
            std::shared_ptr<Framework::IReward> reward;
            std::unique_ptr<Framework::IRewardController> controller;
        };

        // The pointer handed out refers to the controller but shares ownership of the whole
        // `Kept`, so reward and controller live until the last user lets go.
        auto kept = std::make_shared<Kept>(Kept{reward, std::move(controller)});
        *taken = std::shared_ptr<Framework::IRewardController>(kept, kept->controller.get());
    }
    Framework::Log::Notice(kLogClass, "Granted the pending purchase {0} of {1}", transactionId, product->Key());
    if (!SaveGrant(transactionId))
    {
        Framework::Log::Error(
            kLogClass, "The grant of {0} could not be saved; the purchase stays pending at the store", product->Key());
        return false;
    }
    // Confirm first, forget second. Stopping between the two leaves the id saved, and the next
    // delivery is only confirmed; the other order would lose the mark while the store could still
    // deliver the purchase again.
    provider.CompletePurchase(*purchase);
    ForgetGrant(transactionId);
    return true;
}

// Compares addresses, not ids: another object for the same transaction does not count as this
// purchase.
bool InAppPurchasesModule::IsStillPending(const IPurchase& purchase) const
{
    const IInAppPurchasesProvider::PendingList* pending = Settings().Provider().PendingPurchases();
    return pending != nullptr
        && std::any_of(pending->begin(), pending->end(), [&](const auto& listed) { return listed.get() == &purchase; });
}

bool InAppPurchasesModule::SaveGrant(const std::string& transactionId)
{
    ReachMoment(EPurchaseMoment::AfterGrant);
    // The id joins the list before the flush so that the record written now can include it. An id
    // already present is not added twice, and an empty one is not recorded.
    if (!transactionId.empty() && !IsGranted(transactionId))
    {
        _grantedTransactions.push_back(transactionId);
    }
    // The reward and the mark that it was granted go to the disk as one group: a kill between
    // two files would otherwise grant the purchase again at the next start, or never.
    const bool saved = _persistence != nullptr && Framework::FlushPendingSavesWith(*_persistence);
    if (saved)
    {
        ReachMoment(EPurchaseMoment::AfterSave);
    }
    return saved;
}

// Pass a string that is not itself an element of `_grantedTransactions`, since erasing moves the
// elements while the argument is still being compared. An id that is not listed causes no save.
void InAppPurchasesModule::ForgetGrant(const std::string& transactionId)
{
    const auto removed = std::erase(_grantedTransactions, transactionId);
    if (removed > 0 && _persistence)
    {
        _persistence->Save();
    }
}

bool InAppPurchasesModule::IsGranted(const std::string& transactionId) const
{
    return std::find(_grantedTransactions.begin(), _grantedTransactions.end(), transactionId)
        != _grantedTransactions.end();
}

void InAppPurchasesModule::SetMomentHook(std::function<void(EPurchaseMoment)> hook)
{
    MomentHook() = std::move(hook);
}

void InAppPurchasesModule::ReachMoment(EPurchaseMoment moment)
{
    if (MomentHook())
    {
        MomentHook()(moment);
    }
}

} // namespace Services::Purchases
