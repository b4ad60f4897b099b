/*
 * Grants boost time as a reward and converts that reward to and from its stored record. A config
 * read from data looks up its module and creates the reward; the reward's controller then hands
 * the duration, scaled by a multiplier, to the module's controller. The lookup happens when the
 * reward is created, but the module's controller is fetched at each Take, so a module set up in
 * between still receives the time.
 */
#include "economy/boost/TemporaryBoostReward.h"

#include "economy/boost/TemporaryBoostController.h"
#include "economy/boost/TemporaryBoostModule.h"
#include "economy/boost/TemporaryBoostModuleLookup.h"
#include "framework/log/Log.h"
#include "platform/io/FieldReader.h"
#include "platform/io/FieldWriter.h"

#include <cmath>

namespace Economy::Boost {

namespace {
constexpr std::string_view kLogClass = "TemporaryBoostReward";
}

TemporaryBoostReward::TemporaryBoostReward(TemporaryBoostModule* module, std::string moduleKey, float duration)
    : _temporaryBoostModule(TemporaryBoostModuleBinding::Of(module, std::move(moduleKey)))
    , _duration(duration)
{ }

std::unique_ptr<Framework::IRewardController> TemporaryBoostReward::GetController()
{
    return std::make_unique<TemporaryBoostRewardController>(*this);
}

std::unique_ptr<Framework::IRewardConfig> TemporaryBoostReward::GetConfig() const
{
    auto config = std::make_unique<TemporaryBoostRewardConfig>();
    config->temporaryBoostModule = _temporaryBoostModule->Key();
    config->duration = _duration;
    return config;
}

TemporaryBoostRewardController::TemporaryBoostRewardController(TemporaryBoostReward& reward)
    : _reward(reward)
{ }

void TemporaryBoostRewardController::Take()
{
    // A plain take is a take with factor 1, so both share one check and one error path.
    Take(1.0f);
}

void TemporaryBoostRewardController::Take(float multiplier)
{
    TemporaryBoostModule* module = _reward.GetTemporaryBoostModule();
    // A missing module and a module without a controller both end up as null, so one test below
    // covers the two.
    TemporaryBoostController* controller = module != nullptr ? module->Controller() : nullptr;
    if (controller == nullptr)
    {
        // Take returns nothing, so the log is the only report of the loss. It names the scaled
        // amount: 30 s taken with multiplier 2 is logged as 60.
        Framework::Log::Error(
            kLogClass,
            "the temporary boost module is not set up; {0} s of boost are lost",
            _reward.Duration() * multiplier);
        return;
    }
    controller->AddActiveBoost(_reward.Duration() * multiplier);
}

bool TemporaryBoostRewardConfig::Read(const Platform::FieldReader& data)
{
    data.Read("temporaryBoostModule", temporaryBoostModule);
    data.Read("duration", duration);
    // The finite test is needed beside the comparison, because NaN < 0 is false and would pass. A
    // duration of exactly 0 is accepted.
    if (!std::isfinite(duration) || duration < 0.0f)
    {
        data.Error("a boost duration must be a number of seconds, 0 or more");
        duration = 0.0f;
        return false;
    }
    return true;
}

void TemporaryBoostRewardConfig::Write(Platform::FieldWriter& data) const
{
    data.Write("temporaryBoostModule", temporaryBoostModule);
    data.Write("duration", duration);
}

std::unique_ptr<Framework::IReward> TemporaryBoostRewardConfig::Get() const
{
    return std::make_unique<TemporaryBoostReward>(
        FindTemporaryBoostModule(temporaryBoostModule, kLogClass), temporaryBoostModule, duration);
}

} // namespace Economy::Boost
