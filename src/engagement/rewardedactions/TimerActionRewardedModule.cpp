#include "engagement/rewardedactions/TimerActionRewardedModule.h"

#include "engagement/rewardedactions/TimerActionRewardedController.h"
#include "engagement/rewardedactions/TimerActionRewardedPersistenceManager.h"
#include "framework/log/Log.h"
#include "platform/app/Engine.h"
#include "platform/io/FieldReader.h"

namespace Engagement::RewardedActions {

TimerActionRewardedModule::TimerActionRewardedModule() = default;

TimerActionRewardedModule::~TimerActionRewardedModule()
{
    DisposeRuntime();
}

void TimerActionRewardedModule::Deserialize(const Platform::FieldReader& fields)
{
    Module::Deserialize(fields);
    _settings.Read(fields, "_settings");
}

void TimerActionRewardedModule::RunSetup(Framework::Callback callback)
{
    DisposeRuntime();
    if (_settings.Get() == nullptr)
    {
        Framework::Log::Error("TimerActionRewardedModule", "{0} has no settings", Key());
    }
    Settings().Setup(*this);
    _persistence = std::make_unique<TimerActionRewardedPersistenceManager>(*this, Settings());
    _controller = std::make_unique<TimerActionRewardedController>(*this);
    _persistence->Clear();
    Platform::Engine::Current().GetScheduler().NextFrame(std::move(callback));
}

void TimerActionRewardedModule::RunInit(Framework::Callback callback)
{
    if (_controller)
    {
        _controller->Init();
    }
    if (callback)
    {
        callback();
    }
}

void TimerActionRewardedModule::Stop()
{
    Module::Stop();
    DisposeRuntime();
}

void TimerActionRewardedModule::DisposeRuntime()
{
    if (_controller)
    {
        _controller->Dispose();
    }
    if (_persistence)
    {
        _persistence->Dispose();
    }
    _controller.reset();
    _persistence.reset();
}

} // namespace Engagement::RewardedActions
