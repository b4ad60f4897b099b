/*
 * Builds and tears down what the deals need at run time. Set-up first disposes an earlier runtime,
 * then makes a persistence manager if there are settings, and a controller in either case. Init
 * starts the controller before it clears the persistence. Both steps report their end through the
 * callback. Stop, Clear and the destructor all finish in DisposeRuntime.
 */
#include "engagement/deals/DealsModule.h"

#include "engagement/deals/DealsPersistenceManager.h"
#include "framework/log/Log.h"
#include "platform/app/Engine.h"
#include "platform/io/FieldReader.h"

namespace Engagement::Deals {

DealsModule::DealsModule() = default;

DealsModule::~DealsModule()
{
    // Members are destroyed in reverse order of declaration, which would take the controller
    // before the persistence; the explicit call keeps the persistence first.
    DisposeRuntime();
}

std::string DealsModule::PersistenceKey() const
{
    const DealsSettings* settings = _settings.Get();
    if (settings != nullptr && settings->OverridePersistenceKey())
    {
        return settings->PersistenceKey();
    }
    return Framework::Module::PersistenceKey();
}

void DealsModule::Deserialize(const Platform::FieldReader& fields)
{
    Framework::Module::Deserialize(fields);
    DealsSettings* settings = nullptr;
    if (fields.ReadAsset("_settings", settings))
    {
        _settings = settings;
    }
}

void DealsModule::RunSetup(Framework::Callback callback)
{
    DisposeRuntime();
    // Without settings Persistence() stays null while Controller() is set, so callers have to
    // check the two separately.
    if (DealsSettings* settings = _settings.Get())
    {
        _persistence = std::make_unique<DealsPersistenceManager>(*this, *settings);
    }
    else
    {
        Framework::Log::Error("DealsModule", "{0} has no settings; no deal will run", Key());
    }
    _controller = std::make_unique<DealsController>(*this);
    if (Platform::Engine::HasCurrent())
    {
        Platform::Engine::Current().GetScheduler().NextFrame(std::move(callback));
    }
    else if (callback)
    {
        // With no engine there is no next frame to wait for, so the callback runs before this
        // method returns.
        callback();
    }
}

void DealsModule::RunInit(Framework::Callback callback)
{
    if (_controller)
    {
        _controller->Init();
    }
    if (_persistence)
    {
        _persistence->Clear();
    }
    if (Platform::Engine::HasCurrent())
    {
        Platform::Engine::Current().GetScheduler().NextFrame(std::move(callback));
    }
    else if (callback)
    {
        callback();
    }
}

void DealsModule::Stop()
{
    Framework::Module::Stop();
    DisposeRuntime();
}

void DealsModule::Clear()
{
    Framework::Module::Clear();
    DisposeRuntime();
}

void DealsModule::DisposeRuntime()
{
    // The persistence goes first, while the deals that its last save reads are still there.
    if (_persistence)
    {
        _persistence->Dispose();
    }
    if (_controller)
    {
        _controller->Dispose();
    }
    // Null pointers make a second call do nothing, as when Stop is followed by the destructor.
    _persistence.reset();
    _controller.reset();
}

} // namespace Engagement::Deals
