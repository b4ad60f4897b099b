/*
 * Carries a piggy-bank multiplier from a config record to the running bank. The config checks the
 * record and resolves the module key into a binding, the action keeps that binding with the
 * factor, and its controller looks the bank up at each execution. GetConfig goes the other way and
 * rebuilds the record from the action.
 */
#include "engagement/piggybank/ImprovePiggyBankRewardAction.h"

#include "engagement/piggybank/PiggyBankController.h"
#include "engagement/piggybank/PiggyBankModule.h"
#include "framework/config/RecordReader.h"
#include "platform/io/FieldReader.h"
#include "platform/io/FieldWriter.h"

#include <cmath>

namespace Engagement::PiggyBank {

// The binding must not be null: the methods dereference it without a check. The module behind it
// may still be absent.
ImprovePiggyBankRewardAction::ImprovePiggyBankRewardAction(
    std::shared_ptr<PiggyBankModuleBinding> module, float multiplier)
    : _module(std::move(module))
    , _multiplier(multiplier)
{ }

std::unique_ptr<Framework::IActionController> ImprovePiggyBankRewardAction::GetController()
{
    // The controller keeps a reference to this action, so the action must outlive it.
    return std::make_unique<ImprovePiggyBankRewardActionController>(*this);
}

std::unique_ptr<Framework::IActionConfig> ImprovePiggyBankRewardAction::GetConfig() const
{
    auto config = std::make_unique<ImprovePiggyBankRewardActionConfig>();
    config->piggyBankModule = _module->Key();
    config->multiplier = _multiplier;
    return config;
}

ImprovePiggyBankRewardActionController::ImprovePiggyBankRewardActionController(ImprovePiggyBankRewardAction& action)
    : _action(action)
{ }

bool ImprovePiggyBankRewardActionController::Execute(std::span<const double>)
{
    PiggyBankModule* module = _action.GetPiggyBankModule();
    PiggyBankController* controller = module != nullptr ? module->Controller() : nullptr;
    if (module == nullptr || !module->IsInitialized() || controller == nullptr)
    {
        return false;
    }
    // Every successful call multiplies again: a factor of 2 executed twice leaves the bank's
    // improve multiplier 4 times as high.
    controller->ImproveMultiplier(_action.Multiplier());
    return true;
}

bool ImprovePiggyBankRewardActionConfig::Read(const Platform::FieldReader& data)
{
    Framework::RecordReader fields(data);
    fields("piggyBankModule", piggyBankModule);
    fields.Amount("multiplier", multiplier);
    // Written as a negated comparison so that NaN is refused too, since NaN > 0 is false. The
    // check is skipped when reading has already failed.
    if (fields.Ok() && !(multiplier > 0.0f))
    {
        data.Error("a piggy-bank multiplier must be above 0");
        return false;
    }
    return fields.Ok();
}

void ImprovePiggyBankRewardActionConfig::Write(Platform::FieldWriter& data) const
{
    data.Write("piggyBankModule", piggyBankModule);
    data.Write("multiplier", multiplier);
}

std::unique_ptr<Framework::IAction> ImprovePiggyBankRewardActionConfig::Get() const
{
    return std::make_unique<ImprovePiggyBankRewardAction>(PiggyBankModuleBinding::Resolve(piggyBankModule), multiplier);
}

} // namespace Engagement::PiggyBank
