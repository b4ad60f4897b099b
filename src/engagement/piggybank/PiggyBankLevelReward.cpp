/*
 * Offers a bank level as a reward, named by its index instead of a pointer to the level. The
 * reward holds a module binding and the index, and its controller finds the bank anew on each
 * call. A module that goes away in between therefore shows up as null and not as a dangling
 * pointer.
 */
#include "engagement/piggybank/PiggyBankLevelReward.h"

#include "engagement/piggybank/PiggyBankController.h"
#include "engagement/piggybank/PiggyBankModule.h"
#include "framework/log/Log.h"

namespace Engagement::PiggyBank {

namespace {
constexpr const char* kLogClass = "PiggyBankLevelReward";

PiggyBankController* ControllerOf(const PiggyBankLevelReward& reward)
{
    PiggyBankModule* module = reward.GetPiggyBankModule();
    return module != nullptr ? module->Controller() : nullptr;
}
} // namespace

PiggyBankLevelReward::PiggyBankLevelReward(PiggyBankModule& module, int levelIndex)
    : _module(PiggyBankModuleBinding::Of(&module))
    , _levelIndex(levelIndex)
{ }

std::unique_ptr<Framework::IRewardController> PiggyBankLevelReward::GetController()
{
    // Made even while the bank is missing: the controller then answers a null level, or logs when
    // taken.
    return std::make_unique<PiggyBankLevelRewardController>(*this);
}

std::unique_ptr<Framework::IRewardConfig> PiggyBankLevelReward::GetConfig() const
{
    Framework::Log::Error(kLogClass, "A piggy-bank level reward has no record form");
    return nullptr;
}

PiggyBankLevelRewardController::PiggyBankLevelRewardController(PiggyBankLevelReward& reward)
    : _reward(reward)
{ }

PiggyBankLevel* PiggyBankLevelRewardController::GetPiggyBankLevel() const
{
    const PiggyBankController* controller = ControllerOf(_reward);
    return controller != nullptr ? controller->GetPiggyBankLevel(_reward.LevelIndex()) : nullptr;
}

void PiggyBankLevelRewardController::Take()
{
    PiggyBankController* controller = ControllerOf(_reward);
    if (controller == nullptr)
    {
        Framework::Log::Error(kLogClass, "No piggy bank to crack for level {0}", _reward.LevelIndex());
        return;
    }
    // No taken flag is kept here. A repeated take passes the same index again, and the bank
    // decides whether it still applies.
    controller->Crack(_reward.LevelIndex());
}

void PiggyBankLevelRewardController::Take(float /*multiplier*/)
{
    Take();
}

} // namespace Engagement::PiggyBank
