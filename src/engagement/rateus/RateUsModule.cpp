#include "engagement/rateus/RateUsModule.h"

#include "engagement/rateus/RateUsController.h"
#include "engagement/rateus/RateUsPersistenceManager.h"
#include "framework/log/Log.h"
#include "platform/app/Engine.h"
#include "platform/io/FieldReader.h"

namespace Engagement::RateUs {

RateUsModule::RateUsModule() = default;

RateUsModule::~RateUsModule()
{
    DisposeRuntime();
}

void RateUsModule::Deserialize(const Platform::FieldReader& fields)
{
    Module::Deserialize(fields);
    _settings.Read(fields, "_settings");
}

void RateUsModule::RunSetup(Framework::Callback callback)
{
    DisposeRuntime();
    if (_settings.Get() == nullptr)
    {
        Framework::Log::Error("RateUsModule", "{0} has no settings", Key());
    }
    _persistence = std::make_unique<RateUsPersistenceManager>(*this, Settings());
    _controller = std::make_unique<RateUsController>(*this);
    _persistence->Clear();
    Platform::Engine::Current().GetScheduler().NextFrame(std::move(callback));
}

void RateUsModule::RunInit(Framework::Callback callback)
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

void RateUsModule::Stop()
{
    Module::Stop();
    DisposeRuntime();
}

void RateUsModule::DisposeRuntime()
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

} // namespace Engagement::RateUs
