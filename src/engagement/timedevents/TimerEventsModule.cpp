/*
 * Builds, starts and tears down one cycle of timed events. Setup applies the settings and creates
 * the controller; init then creates the persistence manager, if the settings ask for one, and
 * starts the controller. Stop, destruction and a repeated setup share one disposal path, so the
 * module can be set up again.
 */
#include "engagement/timedevents/TimerEventsModule.h"

#include "engagement/timedevents/TimerEventsController.h"
#include "engagement/timedevents/TimerEventsPersistenceManager.h"
#include "framework/log/Log.h"
#include "platform/app/Engine.h"
#include "platform/io/FieldReader.h"

namespace Engagement::TimedEvents {

TimerEventsModule::TimerEventsModule() = default;

TimerEventsModule::~TimerEventsModule()
{
    DisposeRuntime();
}

void TimerEventsModule::Deserialize(const Platform::FieldReader& fields)
{
    Module::Deserialize(fields);
    _settings.Read(fields, "_settings");
}

void TimerEventsModule::RunSetup(Framework::Callback callback)
{
    DisposeRuntime();
    if (_settings.Get() == nullptr)
    {
        Framework::Log::Error("TimerEventsModule", "{0} has no settings", Key());
    }
    // Applied before the controller is built, so the controller starts with any remote values
    // already in the settings.
    Settings().Setup(*this);
    _controller = std::make_unique<TimerEventsController>(*this);
    if (callback)
    {
        callback();
    }
}

void TimerEventsModule::RunInit(Framework::Callback callback)
{
    if (!Settings().UsePersistence())
    {
        if (_controller)
        {
            _controller->Init();
        }
        if (callback)
        {
            callback();
        }
        return;
    }
    // Created before the controller's Init, so Persistence() is not null while that runs.
    _persistence = std::make_unique<TimerEventsPersistenceManager>(*this, Settings());
    if (_controller)
    {
        _controller->Init();
    }
    _persistence->Clear();
    // On this path the callback comes a frame later, not inside RunInit as it does without
    // persistence.
    Platform::Engine::Current().GetScheduler().NextFrame(std::move(callback));
}

void TimerEventsModule::Stop()
{
    Module::Stop();
    DisposeRuntime();
}

void TimerEventsModule::DisposeRuntime()
{
    // A pending save is written while the cycle it records is still there.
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

} // namespace Engagement::TimedEvents
