/*
 * Grants a deal's reward through the reward interface, so that a store product can pay it out. A
 * config record names a module and a deal by key, and Get turns it into a reward that reaches the
 * module through a binding. GetController tests that the sale can be granted, and Take then hands
 * the purchase to DealsController::PurchaseByKey. The module is looked up again at each step,
 * since it can arrive or go in between.
 */
#include "engagement/deals/DealPurchaseReward.h"

#include "engagement/deals/Deal.h"
#include "engagement/deals/DealsController.h"
#include "engagement/deals/DealsModule.h"
#include "engagement/deals/DealsSettings.h"
#include "framework/config/RecordReader.h"
#include "framework/log/Log.h"
#include "platform/io/FieldReader.h"
#include "platform/io/FieldWriter.h"

namespace Engagement::Deals {

namespace {
constexpr std::string_view kLogClass = "DealPurchaseReward";

/// The deals' controller while the module is set up (its record can be written), else null.
DealsController* ControllerOf(const DealPurchaseReward& reward)
{
    DealsModule* module = reward.GetDealsModule();
    if (module == nullptr || module->Persistence() == nullptr)
    {
        return nullptr;
    }
    return module->Controller();
}
} // namespace

DealPurchaseReward::DealPurchaseReward(std::shared_ptr<DealsModuleBinding> module, std::string dealKey)
    : _module(std::move(module))
    , _dealKey(std::move(dealKey))
{ }

// Take answers nothing to its caller, so a sale that cannot be granted has to be refused here, by
// a null controller. The module's key is read from the binding even without a module, so the
// binding itself must not be null.
std::unique_ptr<Framework::IRewardController> DealPurchaseReward::GetController()
{
    if (ControllerOf(*this) == nullptr)
    {
        Framework::Log::Error(kLogClass, "No deals '{0}' to sell the deal {1} now", _module->Key(), _dealKey);
        return nullptr;
    }
    const DealsSettings* settings = GetDealsModule()->Settings();
    const Deal* deal = settings != nullptr ? settings->GetDealByKey(_dealKey) : nullptr;
    if (deal == nullptr || deal->Reward() == nullptr)
    {
        Framework::Log::Error(kLogClass, "The deals '{0}' have no deal {1} with a reward", _module->Key(), _dealKey);
        return nullptr;
    }
    return std::make_unique<DealPurchaseRewardController>(*this);
}

std::unique_ptr<Framework::IRewardConfig> DealPurchaseReward::GetConfig() const
{
    auto config = std::make_unique<DealPurchaseRewardConfig>();
    config->dealsModule = _module->Key();
    config->deal = _dealKey;
    return config;
}

DealPurchaseRewardController::DealPurchaseRewardController(DealPurchaseReward& reward)
    : _reward(reward)
{ }

void DealPurchaseRewardController::Take()
{
    if (_taken)
    {
        return;
    }
    _taken = true;
    if (DealsController* controller = ControllerOf(_reward))
    {
        // PurchaseByKey has already taken this reward. The controller is only kept alive here, and
        // taking it again would grant twice.
        _granted = controller->PurchaseByKey(_reward.DealKey());
        return;
    }
    Framework::Log::Error(kLogClass, "The deals are gone; the deal {0} was not granted", _reward.DealKey());
}

void DealPurchaseRewardController::Take(float /*multiplier*/)
{
    Take();
}

bool DealPurchaseRewardConfig::Read(const Platform::FieldReader& data)
{
    // The two names must match those in Write, or a saved reward would not load again.
    Framework::RecordReader fields(data);
    fields("dealsModule", dealsModule)("deal", deal);
    return fields.Ok();
}

void DealPurchaseRewardConfig::Write(Platform::FieldWriter& data) const
{
    data.Write("dealsModule", dealsModule);
    data.Write("deal", deal);
}

std::unique_ptr<Framework::IReward> DealPurchaseRewardConfig::Get() const
{
    return std::make_unique<DealPurchaseReward>(DealsModuleBinding::Resolve(dealsModule), deal);
}

} // namespace Engagement::Deals
