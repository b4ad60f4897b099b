/*
 * Owns the boost's persistence manager and controller as a pair and renews both at set-up.
 * RunSetup drops the old pair, builds a new one and calls back on the next frame; RunInit then
 * puts the controller to work, and Stop drops the pair again. Pointers from Controller() and
 * Persistence() therefore do not outlast a set-up or a stop and should be fetched anew for use.
 */
#include "economy/boost/TemporaryBoostModule.h"

#include "economy/boost/TemporaryBoostController.h"
#include "economy/boost/TemporaryBoostPersistenceManager.h"
#include "economy/boost/TemporaryBoostsSettings.h"
#include "economy/generators/GeneratorsModule.h"
#include "framework/log/Log.h"
#include "platform/app/Engine.h"
#include "platform/io/FieldReader.h"

namespace Economy::Boost {

namespace {
constexpr std::string_view kLogClass = "TemporaryBoostModule";
}

TemporaryBoostModule::TemporaryBoostModule() = default;

TemporaryBoostModule::~TemporaryBoostModule()
{
    DisposeRuntime();
}

void TemporaryBoostModule::Deserialize(const Platform::FieldReader& fields)
{
    Module::Deserialize(fields);
    _settings.Read(fields, "_settings");
    Generators::GeneratorsModule* generators = nullptr;
    if (fields.ReadAsset("_generators", generators))
    {
        SetGeneratorsModule(generators);
    }
}

void TemporaryBoostModule::SetSettings(TemporaryBoostsSettings* settings)
{
    _settings.Set(settings);
}

const Framework::ModuleSettings* TemporaryBoostModule::BaseSettings() const
{
    return _settings.Get();
}

TemporaryBoostsSettings& TemporaryBoostModule::Settings() const
{
    return _settings.OrDefault();
}

Generators::GeneratorsModule* TemporaryBoostModule::GetGeneratorsModule() const
{
    // The plain pointer may dangle once the module is destroyed, so it is handed out only while
    // the watched reference still holds. SetGeneratorsModule must keep the two in step.
    return _generatorsLife ? _generators : nullptr;
}

void TemporaryBoostModule::SetGeneratorsModule(Generators::GeneratorsModule* generators)
{
    _generators = generators;
    _generatorsLife = generators;
}

void TemporaryBoostModule::RunSetup(Framework::Callback callback)
{
    // The old controller has to take its factor off the floors before a new one exists, because
    // the new one knows nothing of what was applied. The two errors below do not stop the set-up.
    DisposeRuntime();
    if (_settings.Get() == nullptr)
    {
        Framework::Log::Error(kLogClass, "{0} has no settings; the boost uses the defaults", Key());
    }
    if (GetGeneratorsModule() == nullptr)
    {
        Framework::Log::Error(kLogClass, "{0} names no generators module; the boost multiplies nothing", Key());
    }
    CreateRuntime();
    Platform::Engine::Current().GetScheduler().NextFrame(std::move(callback));
}

void TemporaryBoostModule::RunInit(Framework::Callback callback)
{
    if (!_controller)
    {
        CreateRuntime();
    }
    _controller->Init();
    if (callback)
    {
        callback();
    }
}

void TemporaryBoostModule::Stop()
{
    Module::Stop();
    DisposeRuntime();
}

void TemporaryBoostModule::CreateRuntime()
{
    // The persistence manager must come first: the controller's constructor reads the saved end
    // through Persistence() and restores nothing when that is null.
    _persistence = std::make_unique<TemporaryBoostPersistenceManager>(*this, Settings());
    _controller = std::make_unique<TemporaryBoostController>(*this);
    // The controller has taken what it needs; the next read loads the file again.
    _persistence->Clear();
}

void TemporaryBoostModule::DisposeRuntime()
{
    // Either pointer may be null, before the first set-up or on a repeated call. Both objects are
    // disposed before either is destroyed.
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

} // namespace Economy::Boost
