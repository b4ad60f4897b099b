/*
 * Ties the fishing settings and the trip to the module's life cycle: set-up builds the controller,
 * init passes through it and `Stop` destroys it.
 */
#include "fishing/FishingGameModule.h"

#include "framework/log/Log.h"
#include "platform/app/Engine.h"
#include "platform/io/FieldReader.h"

namespace Fishing {

namespace {
void NextFrame(Framework::Callback callback)
{
    // Without a current engine there is no scheduler to wait on, so the callback runs at once,
    // unless it is empty.
    if (Platform::Engine::HasCurrent())
    {
        Platform::Engine::Current().GetScheduler().NextFrame(std::move(callback));
    }
    else if (callback)
    {
        callback();
    }
}
} // namespace

FishingGameModule::FishingGameModule() = default;

FishingGameModule::~FishingGameModule() = default;

void FishingGameModule::Deserialize(const Platform::FieldReader& fields)
{
    Module::Deserialize(fields);
    _settings.Read(fields, "_settings");
}

void FishingGameModule::RunSetup(Framework::Callback callback)
{
    if (_settings.Get() == nullptr)
    {
        Framework::Log::Error("FishingGameModule", "{0} has no settings", Key());
    }
    // Must come before the controller is built, whose constructor evaluates the equations of these
    // settings.
    Settings().Setup(*this);
    _controller = std::make_unique<FishingGameController>(*this);
    NextFrame(std::move(callback));
}

void FishingGameModule::RunInit(Framework::Callback callback)
{
    if (_controller)
    {
        _controller->Init();
    }
    NextFrame(std::move(callback));
}

void FishingGameModule::Stop()
{
    Module::Stop();
    if (_controller)
    {
        // The controller is disposed while it still exists and only then destroyed.
        _controller->Dispose();
    }
    _controller.reset();
}

} // namespace Fishing
