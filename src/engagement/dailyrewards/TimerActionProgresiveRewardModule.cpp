#include "engagement/dailyrewards/TimerActionProgresiveRewardModule.h"

#include "engagement/dailyrewards/TimerActionProgresiveRewardController.h"
#include "engagement/dailyrewards/TimerActionProgresiveRewardPersistenceManager.h"
#include "framework/log/Log.h"
#include "platform/app/Engine.h"
#include "platform/io/FieldReader.h"

namespace Engagement::DailyRewards {

TimerActionProgresiveRewardModule::TimerActionProgresiveRewardModule() = default;

TimerActionProgresiveRewardModule::~TimerActionProgresiveRewardModule()
{
    DisposeRuntime();
}

void TimerActionProgresiveRewardModule::Deserialize(const Platform::FieldReader& fields)
{
    Module::Deserialize(fields);
    _settings.Read(fields, "_settings");
}

void TimerActionProgresiveRewardModule::RunSetup(Framework::Callback callback)
{
    DisposeRuntime();
    if (_settings.Get() == nullptr)
    {
        Framework::Log::Error("TimerActionProgresiveRewardModule", "{0} has no settings", Key());
    }
    _persistence = std::make_unique<TimerActionProgresiveRewardPersistenceManager>(*this, Settings());
    _controller = std::make_unique<TimerActionProgresiveRewardController>(*this);
    _persistence->Clear();
    Platform::Engine::Current().GetScheduler().NextFrame(std::move(callback));
}

void TimerActionProgresiveRewardModule::RunInit(Framework::Callback callback)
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

void TimerActionProgresiveRewardModule::Stop()
{
    Module::Stop();
    DisposeRuntime();
}

void TimerActionProgresiveRewardModule::DisposeRuntime()
{
    if (_persistence)
    {
        _persistence->Dispose();
    }
    if (_controller)
    {
        _controller->Dispose();
    }
    _controller.reset();
    _persistence.reset();
}

} // namespace Engagement::DailyRewards
