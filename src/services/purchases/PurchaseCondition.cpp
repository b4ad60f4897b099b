/*
 * Turns the purchase-end event of a purchase module into a condition that is met once. The config
 * record holds the module's key, and its `Get` looks the module up and builds the condition, which
 * hands out controllers that each keep their own completed flag. `Start` listens to results at
 * once or first waits for the module to initialise. A controller refers back to its condition, so
 * the condition must outlive it.
 */
#include "services/purchases/PurchaseCondition.h"

#include "framework/log/Log.h"
#include "framework/modules/ModulesManager.h"
#include "platform/io/FieldReader.h"
#include "platform/io/FieldWriter.h"
#include "services/purchases/InAppPurchasesModule.h"

namespace Services::Purchases {

namespace {
constexpr std::string_view kLogClass = "PurchaseCondition";
}

PurchaseCondition::PurchaseCondition(InAppPurchasesModule* module, std::string moduleKey)
    : _inAppPurchasesModule(module)
    , _moduleKey(std::move(moduleKey))
{ }

std::unique_ptr<Framework::IConditionController> PurchaseCondition::GetController()
{
    return std::make_unique<PurchaseConditionController>(*this);
}

std::unique_ptr<Framework::IConditionConfig> PurchaseCondition::GetConfig() const
{
    auto config = std::make_unique<PurchaseConditionConfig>();
    const InAppPurchasesModule* module = _inAppPurchasesModule.Get();
    // A live module's own key wins. Otherwise the key given at construction is written back, so a
    // record whose module was not found keeps its key.
    config->inAppPurchasesModule = module != nullptr ? module->Key() : _moduleKey;
    return config;
}

PurchaseConditionController::PurchaseConditionController(PurchaseCondition& condition)
    : _condition(condition)
{ }

PurchaseConditionController::~PurchaseConditionController()
{
    Dispose();
}

bool PurchaseConditionController::Start()
{
    // `Start` may be called again: old subscriptions go first, and a condition already met answers
    // true without listening.
    Stop();
    if (_completed)
    {
        return true;
    }
    InAppPurchasesModule* module = _condition.GetInAppPurchasesModule();
    if (module == nullptr)
    {
        Framework::Log::Error(kLogClass, "The purchase condition has no purchase module; it is never met");
        return false;
    }
    if (module->IsInitialized())
    {
        ListenToResults();
    }
    else
    {
        _initializeSubscription = module->OnInitialize().Subscribe([this]() {
            _initializeSubscription.Reset();
            ListenToResults();
        });
    }
    return _completed;
}

void PurchaseConditionController::ListenToResults()
{
    InAppPurchasesModule* module = _condition.GetInAppPurchasesModule();
    if (module == nullptr)
    {
        return;
    }
    _resultSubscription =
        module->Controller().OnInAppPurchaseEnd().Subscribe([this](const InAppPurchaseResult& result) {
            // Results that are not complete leave the subscription in place, so a later purchase
            // can still meet the condition.
            if (!result.IsComplete() || _completed)
            {
                return;
            }
            _resultSubscription.Reset();
            // Set before the events are raised, so a handler that asks `Check` or `Progress`
            // already sees true and 1.0.
            _completed = true;
            _onProgress.Raise(*this);
            _onComplete.Raise(*this);
        });
}

void PurchaseConditionController::Stop()
{
    _initializeSubscription.Reset();
    _resultSubscription.Reset();
}

void PurchaseConditionController::Dispose()
{
    _onProgress.Clear();
    _onComplete.Clear();
    Stop();
}

bool PurchaseConditionConfig::Read(const Platform::FieldReader& data)
{
    // A missing key is accepted and leaves the field as it was; a key that is present but
    // unreadable fails the record.
    return !data.Has("inAppPurchasesModule") || data.Read("inAppPurchasesModule", inAppPurchasesModule);
}

void PurchaseConditionConfig::Write(Platform::FieldWriter& data) const
{
    data.Write("inAppPurchasesModule", inAppPurchasesModule);
}

std::unique_ptr<Framework::ICondition> PurchaseConditionConfig::Get() const
{
    // An unknown key and a module of another type both end as null. The condition is still built,
    // and its controller's `Start` then answers false.
    auto* module = inAppPurchasesModule.empty()
        ? nullptr
        : dynamic_cast<InAppPurchasesModule*>(Framework::ModulesManager::Get(inAppPurchasesModule));
    if (module == nullptr)
    {
        Framework::Log::Error(kLogClass, "no purchase module '{0}'", inAppPurchasesModule);
    }
    return std::make_unique<PurchaseCondition>(module, inAppPurchasesModule);
}

} // namespace Services::Purchases
