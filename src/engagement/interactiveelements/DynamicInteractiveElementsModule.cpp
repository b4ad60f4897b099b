/*
 * Ties the bonus objects' controller to the module's life cycle. Set-up applies the settings and
 * builds a fresh controller, init starts it, and a stop or destruction shuts it down. Set-up has
 * to come before init, which otherwise finds no controller to start.
 */
#include "engagement/interactiveelements/DynamicInteractiveElementsModule.h"

#include "framework/log/Log.h"
#include "platform/app/Engine.h"
#include "platform/io/FieldReader.h"

namespace Engagement::DynamicInteractiveElements {

DynamicInteractiveElementsModule::DynamicInteractiveElementsModule() = default;

DynamicInteractiveElementsModule::~DynamicInteractiveElementsModule()
{
    if (_controller)
    {
        _controller->Dispose();
    }
}

void DynamicInteractiveElementsModule::Deserialize(const Platform::FieldReader& fields)
{
    Module::Deserialize(fields);
    _settings.Read(fields, "_settings");
}

void DynamicInteractiveElementsModule::RunSetup(Framework::Callback callback)
{
    // Missing settings do not stop the set-up: Settings() falls back to the slot's default.
    if (_settings.Get() == nullptr)
    {
        Framework::Log::Error("DynamicInteractiveElementsModule", "{0} has no settings", Key());
    }
    // Remote weights have to be in place before the controller's Init, which adds them up.
    Settings().Setup(*this);
    if (_controller)
    {
        _controller->Dispose();
    }
    _controller = std::make_unique<DynamicInteractiveElementsController>(*this);
    if (callback)
    {
        callback();
    }
}

void DynamicInteractiveElementsModule::RunInit(Framework::Callback callback)
{
    if (_controller)
    {
        _controller->Init();
    }
    if (Platform::Engine::HasCurrent())
    {
        // With an engine running, the callback comes on the next frame, not from within this call.
        Platform::Engine::Current().GetScheduler().NextFrame(std::move(callback));
    }
    else if (callback)
    {
        callback();
    }
}

void DynamicInteractiveElementsModule::Stop()
{
    Module::Stop();
    if (_controller)
    {
        _controller->Dispose();
    }
    _controller.reset();
}

} // namespace Engagement::DynamicInteractiveElements
