#include "economy/prestige/PrestigeLocationsModule.h"

#include "economy/prestige/PrestigeLocationsManager.h"
#include "economy/prestige/PrestigeLocationsSettings.h"
#include "economy/prestige/PrestigeModule.h"
#include "framework/log/Log.h"
#include "platform/io/FieldReader.h"

namespace Economy::Prestige {

PrestigeLocationsModule::PrestigeLocationsModule() = default;
PrestigeLocationsModule::~PrestigeLocationsModule() = default;

void PrestigeLocationsModule::Deserialize(const Platform::FieldReader& fields)
{
    Module::Deserialize(fields);
    PrestigeLocationsSettings* settings = nullptr;
    if (fields.ReadAsset("_settings", settings))
    {
        _settings = settings;
    }
    PrestigeModule* prestige = nullptr;
    if (fields.ReadAsset("_prestige", prestige))
    {
        _prestige = prestige;
    }
}

void PrestigeLocationsModule::SetSettings(PrestigeLocationsSettings* settings)
{
    _settings = settings;
}

void PrestigeLocationsModule::SetPrestige(PrestigeModule* prestige)
{
    _prestige = prestige;
}

PrestigeModule* PrestigeLocationsModule::Prestige() const
{
    return _prestige.Get();
}

Framework::ICondition* PrestigeLocationsModule::InitCondition() const
{
    const PrestigeLocationsSettings* settings = _settings.Get();
    return settings != nullptr ? settings->InitCondition() : nullptr;
}

const PrestigeLocationsSettings& PrestigeLocationsModule::Settings() const
{
    if (const PrestigeLocationsSettings* settings = _settings.Get())
    {
        return *settings;
    }
    if (!_emptySettings)
    {
        const_cast<PrestigeLocationsModule*>(this)->_emptySettings = std::make_unique<PrestigeLocationsSettings>();
    }
    return *_emptySettings;
}

void PrestigeLocationsModule::RunSetup(Framework::Callback callback)
{
    if (_manager)
    {
        _manager->Dispose();
    }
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

void PrestigeLocationsModule::Stop()
{
    Module::Stop();
    if (_manager)
    {
        _manager->Dispose();
    }
}

} // namespace Economy::Prestige
