#include "economy/prestige/PrestigeModule.h"

#include "economy/generators/GeneratorsModule.h"
#include "economy/prestige/PrestigeController.h"
#include "economy/prestige/PrestigePersistenceManager.h"
#include "economy/prestige/PrestigeSettings.h"
#include "framework/log/Log.h"
#include "platform/app/Engine.h"
#include "platform/io/FieldReader.h"

namespace Economy::Prestige {

namespace {
constexpr std::string_view kLogClass = "PrestigeModule";
}

PrestigeModule::PrestigeModule() = default;

PrestigeModule::~PrestigeModule()
{
    DisposeRuntime();
}

void PrestigeModule::Deserialize(const Platform::FieldReader& fields)
{
    Module::Deserialize(fields);
    PrestigeSettings* settings = nullptr;
    if (fields.ReadAsset("_settings", settings))
    {
        _settings = settings;
    }
    Generators::GeneratorsModule* generators = nullptr;
    if (fields.ReadAsset("_generators", generators))
    {
        _generators = static_cast<Framework::Module*>(generators);
    }
}

void PrestigeModule::SetSettings(PrestigeSettings* settings)
{
    _settings = settings;
}

void PrestigeModule::SetGenerators(Generators::GeneratorsModule* generators)
{
    _generators = static_cast<Framework::Module*>(generators);
}

Generators::GeneratorsModule* PrestigeModule::Generators() const
{
    return static_cast<Generators::GeneratorsModule*>(_generators.Get());
}

Framework::ICondition* PrestigeModule::InitCondition() const
{
    const PrestigeSettings* settings = _settings.Get();
    return settings != nullptr ? settings->InitCondition() : nullptr;
}

PrestigeSettings& PrestigeModule::Settings() const
{
    if (PrestigeSettings* settings = _settings.Get())
    {
        return *settings;
    }
    if (!_emptySettings)
    {
        const_cast<PrestigeModule*>(this)->_emptySettings = std::make_unique<PrestigeSettings>();
    }
    return *_emptySettings;
}

CurrencyController* PrestigeModule::PrestigeCurrency() const
{
    return Settings().PrestigeCurrency();
}

CurrencyController* PrestigeModule::ExchangeCurrency() const
{
    return Settings().ExchangeCurrency();
}

void PrestigeModule::RunSetup(Framework::Callback callback)
{
    DisposeRuntime();
    if (_settings.Get() == nullptr)
    {
        Framework::Log::Error(kLogClass, "{0} has no settings; prestige runs without currencies or equations", Key());
    }
    _persistence = std::make_unique<PrestigePersistenceManager>(*this, Settings());
    _controller = std::make_unique<PrestigeController>(*this);
    Platform::Engine::Current().GetScheduler().NextFrame(
        [callback = std::move(callback)]() {
            if (callback)
            {
                callback();
            }
        },
        this);
}

void PrestigeModule::RunInit(Framework::Callback callback)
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

void PrestigeModule::Stop()
{
    Module::Stop();
    DisposeRuntime();
}

void PrestigeModule::DisposeRuntime()
{
    if (_controller)
    {
        _controller->Dispose();
    }
    if (_persistence)
    {
        _persistence->Dispose();
    }
    _persistence.reset();
    _controller.reset();
}

} // namespace Economy::Prestige
