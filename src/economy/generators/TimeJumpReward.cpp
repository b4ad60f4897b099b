/*
 * Turns a number of seconds into tower income through the generators controller. The record finds
 * the module by key and builds the reward, the reward makes a controller, and that controller's
 * Take runs the jump and keeps the amount. A module or tower that is absent does not stop the
 * chain: it goes through as null and ends in a payment of 0.
 */
#include "economy/generators/TimeJumpReward.h"

#include "economy/generators/GeneratorsController.h"
#include "economy/generators/GeneratorsModule.h"
#include "framework/log/Log.h"
#include "framework/modules/ModulesManager.h"
#include "platform/io/FieldReader.h"
#include "platform/io/FieldWriter.h"

namespace Economy::Generators {

namespace {
constexpr std::string_view kLogClass = "TimeJumpReward";

double Jump(GeneratorsModule* module, float seconds)
{
    GeneratorsController* controller = module != nullptr ? module->Controller() : nullptr;
    if (controller == nullptr)
    {
        Framework::Log::Error(kLogClass, "the generators module is not set up; the time jump pays nothing");
        return 0.0;
    }
    return controller->TimeJump(seconds);
}
} // namespace

TimeJumpReward::TimeJumpReward(GeneratorsModule* module, int32_t time)
    : _generatorsModule(module)
    , _time(time)
{ }

std::unique_ptr<Framework::IRewardController> TimeJumpReward::GetController()
{
    // The controller keeps a reference to this reward, so the reward must outlive it.
    return std::make_unique<TimeJumpRewardController>(*this);
}

std::unique_ptr<Framework::IRewardConfig> TimeJumpReward::GetConfig() const
{
    auto config = std::make_unique<TimeJumpRewardConfig>();
    config->generatorsModule = _generatorsModule != nullptr ? _generatorsModule->Key() : std::string();
    config->time = _time;
    return config;
}

// Unlike a take, this preview logs nothing when there is no tower, and it takes the unmultiplied
// seconds.
double TimeJumpReward::GetReward() const
{
    GeneratorsController* controller = _generatorsModule != nullptr ? _generatorsModule->Controller() : nullptr;
    return controller != nullptr ? controller->GetTimeJumpPower(static_cast<float>(_time)) : 0.0;
}

TimeJumpRewardController::TimeJumpRewardController(TimeJumpReward& reward)
    : _reward(reward)
{ }

void TimeJumpRewardController::Take()
{
    _rewardValue = Jump(_reward.GetGeneratorsModule(), static_cast<float>(_reward.Time()));
}

// The multiplier scales the seconds, not the amount: 30 seconds with 2.5 make one jump of 75
// seconds. The income is whatever the tower returns for that longer jump.
void TimeJumpRewardController::Take(float multiplier)
{
    _rewardValue = Jump(_reward.GetGeneratorsModule(), static_cast<float>(_reward.Time()) * multiplier);
}

bool TimeJumpRewardConfig::Read(const Platform::FieldReader& data)
{
    data.Read("generatorsModule", generatorsModule);
    data.Read("time", time);
    if (time < 0)
    {
        data.Error("a time jump cannot go back in time");
        return false;
    }
    return true;
}

void TimeJumpRewardConfig::Write(Platform::FieldWriter& data) const
{
    data.Write("generatorsModule", generatorsModule);
    data.Write("time", time);
}

// An unknown key still yields a reward, never null. Its key is then written back by GetConfig as
// an empty string, and taking it logs an error and pays 0.
std::unique_ptr<Framework::IReward> TimeJumpRewardConfig::Get() const
{
    auto* module = dynamic_cast<GeneratorsModule*>(Framework::ModulesManager::Get(generatorsModule));
    if (module == nullptr)
    {
        Framework::Log::Error(kLogClass, "no generators module '{0}'", generatorsModule);
    }
    return std::make_unique<TimeJumpReward>(module, time);
}

} // namespace Economy::Generators
