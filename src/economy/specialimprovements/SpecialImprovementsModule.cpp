/*
 * Drives the life of the improvements: set-up builds them from the settings and the save record,
 * initialisation brings their effects back, and stopping disposes of the persistence manager. The
 * persistence manager and the controller reach each other through this module, so the order in
 * which they are made and destroyed matters.
 */
#include "economy/specialimprovements/SpecialImprovementsModule.h"

#include "economy/specialimprovements/SpecialImprovementsController.h"
#include "economy/specialimprovements/SpecialImprovementsPersistenceManager.h"
#include "economy/specialimprovements/SpecialImprovementsSettings.h"
#include "framework/log/Log.h"
#include "platform/app/Engine.h"
#include "platform/io/FieldReader.h"

namespace Economy::SpecialImprovements {

namespace {
constexpr std::string_view kLogClass = "SpecialImprovementsModule";
}

SpecialImprovementsModule::SpecialImprovementsModule() = default;

SpecialImprovementsModule::~SpecialImprovementsModule()
{
    // The last save reads the improvements: the persistence manager goes first.
    _persistence.reset();
    _controller.reset();
}

void SpecialImprovementsModule::Deserialize(const Platform::FieldReader& fields)
{
    Module::Deserialize(fields);
    _settings.Read(fields, "_settings");
}

void SpecialImprovementsModule::SetSettings(SpecialImprovementsSettings* settings)
{
    _settings.Set(settings);
}

const Framework::ModuleSettings* SpecialImprovementsModule::BaseSettings() const
{
    return _settings.Get();
}

SpecialImprovementsSettings& SpecialImprovementsModule::Settings() const
{
    return _settings.OrDefault();
}

void SpecialImprovementsModule::RunSetup(Framework::Callback callback)
{
    if (_settings.Get() == nullptr)
    {
        Framework::Log::Error(kLogClass, "{0} has no settings; there are no special improvements", Key());
    }
    SpecialImprovementsSettings& settings = Settings();
    // Comes before the controller is built, because a remote record may replace the models'
    // mechanics, cost equations and maximum levels.
    settings.Setup(*this);
    // On a repeated set-up the old manager goes while its controller still exists, as in the
    // destructor.
    _persistence.reset();
    _controller.reset();
    // The controller's constructor reads the record through `Persistence()`, so the manager must
    // exist first, and `Clear` must wait until the levels have been taken.
    _persistence = std::make_unique<SpecialImprovementsPersistenceManager>(*this, settings);
    _controller = std::make_unique<SpecialImprovementsController>(*this);
    _persistence->Clear();
    Platform::Engine::Current().GetScheduler().NextFrame(std::move(callback), this);
}

void SpecialImprovementsModule::RunInit(Framework::Callback callback)
{
    if (_controller)
    {
        // Holds `IsReady` true just for the span of the controller's `Init`.
        _initializing = true;
        _controller->Init();
        _initializing = false;
    }
    // Reached without a controller too, so the caller is still answered.
    if (callback)
    {
        callback();
    }
}

void SpecialImprovementsModule::Stop()
{
    Module::Stop();
    // The manager is disposed of but not destroyed, so `Persistence()` still returns it after a
    // stop.
    if (_persistence)
    {
        _persistence->Dispose();
    }
}

} // namespace Economy::SpecialImprovements
