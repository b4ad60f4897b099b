/*
 * Builds and tears down the prestige runtime, which consists of a persistence manager and a
 * controller. Set-up creates both and reports back on the next frame, init starts the controller,
 * and stop destroys both. Controller() and Persistence() therefore return null before set-up and
 * after a stop. Currencies are looked up in the settings at each call.
 */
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

// Covers a module destroyed without a stop; after a stop both pointers are null and nothing is
// left to do.
PrestigeModule::~PrestigeModule()
{
    DisposeRuntime();
}

void PrestigeModule::Deserialize(const Platform::FieldReader& fields)
{
    Module::Deserialize(fields);
    _settings.Read(fields, "_settings");
    Generators::GeneratorsModule* generators = nullptr;
    if (fields.ReadAsset("_generators", generators))
    {
        _generators = static_cast<Framework::Module*>(generators);
    }
}

void PrestigeModule::SetSettings(PrestigeSettings* settings)
{
    _settings.Set(settings);
}

void PrestigeModule::SetGenerators(Generators::GeneratorsModule* generators)
{
    _generators = static_cast<Framework::Module*>(generators);
}

Generators::GeneratorsModule* PrestigeModule::Generators() const
{
    // The downcast holds because Deserialize and SetGenerators, the two places that store this
    // reference, both take a GeneratorsModule.
    return static_cast<Generators::GeneratorsModule*>(_generators.Get());
}

const Framework::ModuleSettings* PrestigeModule::BaseSettings() const
{
    return _settings.Get();
}

PrestigeSettings& PrestigeModule::Settings() const
{
    return _settings.OrDefault();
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
    // A repeated set-up first disposes the old pair, so two controllers never run side by side.
    DisposeRuntime();
    if (_settings.Get() == nullptr)
    {
        Framework::Log::Error(kLogClass, "{0} has no settings; prestige runs without currencies or equations", Key());
    }
    // Created before the controller, so Persistence() already returns it when the controller's
    // constructor receives the module.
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
    // The base stop runs while the controller and the persistence manager still exist.
    Module::Stop();
    DisposeRuntime();
}

// Disposes both objects before destroying either, so during disposal each can still be reached
// through the module. The null checks allow repeated calls.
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
