/*
 * Owns the missions controller and the persistence manager and ties their lifetimes to the
 * module's set-up, initialisation and stop. The controller reaches back through the module for
 * settings and save data, so the persistence manager is created before it and destroyed after it.
 */
#include "engagement/missions/MissionsModule.h"

#include "engagement/missions/MissionsPersistenceManager.h"
#include "framework/log/Log.h"
#include "platform/io/FieldReader.h"

namespace Engagement::Missions {

MissionsModule::MissionsModule() = default;

MissionsModule::~MissionsModule()
{
    DisposeRuntime();
}

std::string MissionsModule::PersistenceKey() const
{
    const MissionsSettings* settings = _settings.Get();
    if (settings != nullptr && settings->OverridePersistenceKey())
    {
        return settings->PersistenceKey();
    }
    return Framework::Module::PersistenceKey();
}

void MissionsModule::RunSetup(Framework::Callback callback)
{
    // Ends any earlier run first, so set-up can be repeated.
    DisposeRuntime();
    if (_settings.Get() == nullptr)
    {
        Framework::Log::Error("MissionsModule", "{0} has no settings", Key());
    }
    // Set-up goes on without settings, using defaults, so the callback is still passed on.
    _persistence = std::make_unique<MissionsPersistenceManager>(*this, _settings.OrDefault());
    _controller = std::make_unique<MissionsController>(*this);
    _controller->Setup(std::move(callback));
}

void MissionsModule::RunInit(Framework::Callback callback)
{
    if (_controller)
    {
        _controller->Init();
    }
    if (_persistence)
    {
        // Must follow Init, which reads the saved record.
        _persistence->Clear();
    }
    if (callback)
    {
        callback();
    }
}

void MissionsModule::Stop()
{
    Framework::Module::Stop();
    DisposeRuntime();
}

// Null checks let this run before set-up and again from the destructor after Stop.
void MissionsModule::DisposeRuntime()
{
    // The pending save is written first, while the current missions it records still exist.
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

void MissionsModule::Deserialize(const Platform::FieldReader& fields)
{
    Framework::Module::Deserialize(fields);
    _settings.Read(fields, "_settings");
}

} // namespace Engagement::Missions
