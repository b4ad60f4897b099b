/*
 * Owns the locations manager and ties its life to the module's set-up, init and stop. Set-up
 * replaces the manager, and init lets it compute its values and subscribe, so init must follow
 * set-up. The manager reaches the settings and the prestige module through this module's
 * accessors.
 */
#include "economy/prestige/PrestigeLocationsModule.h"

#include "economy/prestige/PrestigeLocationsManager.h"
#include "economy/prestige/PrestigeLocationsSettings.h"
#include "economy/prestige/PrestigeModule.h"
#include "framework/log/Log.h"
#include "platform/io/FieldReader.h"

namespace Economy::Prestige {

// Defined here, where the manager is a complete type, because the unique_ptr member needs that to
// delete it.
PrestigeLocationsModule::PrestigeLocationsModule() = default;
PrestigeLocationsModule::~PrestigeLocationsModule() = default;

void PrestigeLocationsModule::Deserialize(const Platform::FieldReader& fields)
{
    Module::Deserialize(fields);
    _settings.Read(fields, "_settings");
    PrestigeModule* prestige = nullptr;
    // A failed read leaves the reference that was set before.
    if (fields.ReadAsset("_prestige", prestige))
    {
        _prestige = prestige;
    }
}

void PrestigeLocationsModule::SetSettings(PrestigeLocationsSettings* settings)
{
    _settings.Set(settings);
}

void PrestigeLocationsModule::SetPrestige(PrestigeModule* prestige)
{
    _prestige = prestige;
}

PrestigeModule* PrestigeLocationsModule::Prestige() const
{
    return _prestige.Get();
}

const Framework::ModuleSettings* PrestigeLocationsModule::BaseSettings() const
{
    return _settings.Get();
}

const PrestigeLocationsSettings& PrestigeLocationsModule::Settings() const
{
    return _settings.OrDefault();
}

void PrestigeLocationsModule::RunSetup(Framework::Callback callback)
{
    if (_manager)
    {
        _manager->Dispose();
    }
    // Only logs: the manager is still created and the callback still runs.
    if (_settings.Get() == nullptr)
    {
        Framework::Log::Error("PrestigeLocationsModule", "{0} has no settings; the tower has no location", Key());
    }
    _manager = std::make_unique<PrestigeLocationsManager>(*this);
    if (callback)
    {
        callback();
    }
}

void PrestigeLocationsModule::RunInit(Framework::Callback callback)
{
    if (_manager)
    {
        _manager->Init();
    }
    if (callback)
    {
        callback();
    }
}

// The manager is disposed but not released, so Manager() still returns it after a stop.
void PrestigeLocationsModule::Stop()
{
    Module::Stop();
    if (_manager)
    {
        _manager->Dispose();
    }
}

} // namespace Economy::Prestige
