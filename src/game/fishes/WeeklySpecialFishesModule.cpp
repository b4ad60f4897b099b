/*
 * Builds, runs and tears down the runtime behind the fish offers. Set-up applies the settings'
 * remote schedule, then creates the persistence manager and the controller, and reports completion
 * on the next frame. Stop, the destructor and a repeated set-up share one teardown, so no earlier
 * controller or manager survives into a new run.
 */
#include "game/fishes/WeeklySpecialFishesModule.h"

#include "framework/log/Log.h"
#include "game/fishes/SpecialFishesModule.h"
#include "game/fishes/WeeklySpecialFishesController.h"
#include "game/fishes/WeeklySpecialFishesPersistenceManager.h"
#include "platform/app/Engine.h"
#include "platform/io/FieldReader.h"

namespace Game {

WeeklySpecialFishesModule::WeeklySpecialFishesModule() = default;

WeeklySpecialFishesModule::~WeeklySpecialFishesModule()
{
    DisposeRuntime();
}

void WeeklySpecialFishesModule::Deserialize(const Platform::FieldReader& fields)
{
    Module::Deserialize(fields);
    _settings.Read(fields, "_settings");
    SpecialFishesModule* fishes = nullptr;
    if (fields.ReadAsset("_specialFishesModule", fishes))
    {
        _specialFishesModule = fishes;
    }
}

void WeeklySpecialFishesModule::SetSpecialFishesModule(SpecialFishesModule* module)
{
    _specialFishesModule = module;
}

void WeeklySpecialFishesModule::RunSetup(Framework::Callback callback)
{
    DisposeRuntime();
    if (_settings.Get() == nullptr)
    {
        Framework::Log::Error("WeeklySpecialFishesModule", "{0} has no settings", Key());
    }
    if (_specialFishesModule.Get() == nullptr)
    {
        Framework::Log::Error(
            "WeeklySpecialFishesModule", "{0} has no special-fishes module; nothing is offered", Key());
    }
    // The remote schedule goes in before the controller's Setup, which may draw from it.
    // Settings() also works without an asset, so the error above does not end set-up.
    Settings().Setup(*this);
    _persistence = std::make_unique<WeeklySpecialFishesPersistenceManager>(*this, Settings());
    _controller = std::make_unique<WeeklySpecialFishesController>(*this);
    _controller->Setup();
    _persistence->Clear();
    Platform::Engine::Current().GetScheduler().NextFrame(std::move(callback));
}

void WeeklySpecialFishesModule::Stop()
{
    Module::Stop();
    DisposeRuntime();
}

void WeeklySpecialFishesModule::DisposeRuntime()
{
    // Disposed while the controller still exists, because the record's Fill copies no offers once
    // Controller() is null.
    if (_persistence)
    {
        _persistence->Dispose();
    }
    _controller.reset();
    _persistence.reset();
}

} // namespace Game
