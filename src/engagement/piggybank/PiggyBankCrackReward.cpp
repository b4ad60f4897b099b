/*
 * Turns a module key stored in data into a single crack of the bank. The config record resolves
 * its key to a shared module binding, the reward holds that binding, and the reward's controller
 * looks the bank up through it again when the reward is taken. The bank can be missing when the
 * controller is asked for or when it is taken, so both steps check and log.
 */
#include "engagement/piggybank/PiggyBankCrackReward.h"

#include "engagement/piggybank/PiggyBankController.h"
#include "engagement/piggybank/PiggyBankModule.h"
#include "framework/config/RecordReader.h"
#include "framework/log/Log.h"
#include "platform/io/FieldReader.h"
#include "platform/io/FieldWriter.h"

namespace Engagement::PiggyBank {

namespace {
constexpr std::string_view kLogClass = "PiggyBankCrackReward";

// Null stands for two cases, no module behind the binding or a module without a controller, so
// callers need one check.
PiggyBankController* ControllerOf(const PiggyBankCrackReward& reward)
{
    PiggyBankModule* module = reward.GetPiggyBankModule();
    return module != nullptr ? module->Controller() : nullptr;
}
} // namespace

PiggyBankCrackReward::PiggyBankCrackReward(std::shared_ptr<PiggyBankModuleBinding> module)
    : _module(std::move(module))
{ }

std::unique_ptr<Framework::IRewardController> PiggyBankCrackReward::GetController()
{
    if (ControllerOf(*this) == nullptr)
    {
        Framework::Log::Error(kLogClass, "No piggy bank '{0}' to crack now", _module->Key());
        return nullptr;
    }
    // The controller keeps a reference to this reward, so the reward must outlive it.
    return std::make_unique<PiggyBankCrackRewardController>(*this);
}

std::unique_ptr<Framework::IRewardConfig> PiggyBankCrackReward::GetConfig() const
{
    auto config = std::make_unique<PiggyBankCrackRewardConfig>();
    config->piggyBankModule = _module->Key();
    return config;
}

PiggyBankCrackRewardController::PiggyBankCrackRewardController(PiggyBankCrackReward& reward)
    : _reward(reward)
{ }

void PiggyBankCrackRewardController::Take()
{
    if (_taken)
    {
        return;
    }
    // Set before the crack runs, so a repeated or nested call stops at the check above.
    _taken = true;
    if (PiggyBankController* controller = ControllerOf(_reward))
    {
        controller->Crack();
        return;
    }
    Framework::Log::Error(kLogClass, "The piggy bank is gone; nothing was cracked");
}

void PiggyBankCrackRewardController::Take(float /*multiplier*/)
{
    Take();
}

bool PiggyBankCrackRewardConfig::Read(const Platform::FieldReader& data)
{
    Framework::RecordReader fields(data);
    fields("piggyBankModule", piggyBankModule);
    return fields.Ok();
}

void PiggyBankCrackRewardConfig::Write(Platform::FieldWriter& data) const
{
    data.Write("piggyBankModule", piggyBankModule);
}

std::unique_ptr<Framework::IReward> PiggyBankCrackRewardConfig::Get() const
{
    return std::make_unique<PiggyBankCrackReward>(PiggyBankModuleBinding::Resolve(piggyBankModule));
}

} // namespace Engagement::PiggyBank
