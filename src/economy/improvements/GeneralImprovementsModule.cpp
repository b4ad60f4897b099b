/*
 * Builds, starts and tears down the runtime of the general improvements: a persistence manager
 * whose data holds the saved window, and a controller built from it. RunSetup creates both, and
 * RunInit then has the controller reapply the bought factors, so setup comes first. Each of the
 * two hands its callback to the scheduler for the next frame. Stop, the destructor and a repeated
 * setup share one teardown.
 */
#include "economy/improvements/GeneralImprovementsModule.h"

#include "economy/generators/GeneratorsModule.h"
#include "economy/improvements/GeneralImprovementsController.h"
#include "economy/improvements/GeneralImprovementsPersistenceManager.h"
#include "economy/improvements/GeneralImprovementsSettings.h"
#include "framework/log/Log.h"
#include "platform/app/Engine.h"
#include "platform/io/FieldReader.h"

namespace Economy::Improvements {

namespace {
constexpr std::string_view kLogClass = "GeneralImprovementsModule";
}

GeneralImprovementsModule::GeneralImprovementsModule() = default;

GeneralImprovementsModule::~GeneralImprovementsModule()
{
    DisposeRuntime();
}

void GeneralImprovementsModule::Deserialize(const Platform::FieldReader& fields)
{
    Module::Deserialize(fields);
    _settings.Read(fields, "_settings");
    fields.ReadAsset("_generators", _generators);
}

void GeneralImprovementsModule::SetSettings(GeneralImprovementsSettings* settings)
{
    _settings.Set(settings);
}

const Framework::ModuleSettings* GeneralImprovementsModule::BaseSettings() const
{
    return _settings.Get();
}

GeneralImprovementsSettings& GeneralImprovementsModule::Settings() const
{
    return _settings.OrDefault();
}

// Null both without a generators module and while that module has no controller, so callers must
// test it.
Generators::GeneratorsController* GeneralImprovementsModule::Tower() const
{
    return _generators != nullptr ? _generators->Controller() : nullptr;
}

CurrencyController* GeneralImprovementsModule::PurchaseCurrency() const
{
    return Settings().PurchaseCurrency();
}

void GeneralImprovementsModule::RunSetup(Framework::Callback callback)
{
    // A repeated setup first drops the old controller with its subscribers. Missing settings or a
    // missing tower are logged below, yet setup goes on.
    DisposeRuntime();
    if (_settings.Get() == nullptr)
    {
        Framework::Log::Error(kLogClass, "{0} has no settings; nothing can be bought", Key());
    }
    if (Tower() == nullptr)
    {
        Framework::Log::Error(kLogClass, "{0} has no tower: the generators module is missing or not set up", Key());
    }
    GeneralImprovementsSettings& settings = Settings();
    _runtimeToken = std::make_shared<const bool>(true);
    _persistence = std::make_unique<GeneralImprovementsPersistenceManager>(*this, settings);
    // The saved indexes come from the persistence manager, so it must exist before the controller.
    _controller = std::make_unique<GeneralImprovementsController>(*this, _persistence->Data().CurrentGlobalIndexes());
    // The window now lives in the controller; the next save fills a new record from it.
    _persistence->Clear();
    Platform::Engine::Current().GetScheduler().NextFrame(std::move(callback));
}

void GeneralImprovementsModule::RunInit(Framework::Callback callback)
{
    if (_controller)
    {
        _controller->Init();
    }
    Platform::Engine::Current().GetScheduler().NextFrame(std::move(callback));
}

void GeneralImprovementsModule::Stop()
{
    Module::Stop();
    DisposeRuntime();
}

void GeneralImprovementsModule::DisposeRuntime()
{
    if (_persistence)
    {
        _persistence->Dispose();
    }
    if (_controller)
    {
        _controller->Dispose();
    }
    // The token goes before the persistence manager: a late save callback that finds it expired
    // leaves the destroyed manager alone.
    _runtimeToken.reset();
    _persistence.reset();
    _controller.reset();
}

} // namespace Economy::Improvements
