#include "game/fishes/SpecialFishesModule.h"

#include "framework/log/Log.h"
#include "game/fishes/SpecialFishesController.h"
#include "game/fishes/SpecialFishesPersistenceManager.h"
#include "platform/app/Engine.h"
#include "platform/io/FieldReader.h"

namespace Game {

SpecialFishesModule::SpecialFishesModule() = default;

SpecialFishesModule::~SpecialFishesModule()
{
    DisposeRuntime();
}

void SpecialFishesModule::Deserialize(const Platform::FieldReader& fields)
{
    Module::Deserialize(fields);
    _settings.Read(fields, "_settings");
}

void SpecialFishesModule::RunSetup(Framework::Callback callback)
{
    DisposeRuntime();
    if (_settings.Get() == nullptr)
    {
        Framework::Log::Error("SpecialFishesModule", "{0} has no settings", Key());
    }
    _persistence = std::make_unique<SpecialFishesPersistenceManager>(*this, Settings());
    _controller = std::make_unique<SpecialFishesController>(*this);
    _persistence->Clear();
    Platform::Engine::Current().GetScheduler().NextFrame(std::move(callback));
}

void SpecialFishesModule::RunInit(Framework::Callback callback)
{
    if (_controller)
    {
        _controller->ExecuteOwnedMechanics();
    }
    Platform::Engine::Current().GetScheduler().NextFrame(std::move(callback));
}

void SpecialFishesModule::Stop()
{
    Module::Stop();
    DisposeRuntime();
}

void SpecialFishesModule::DisposeRuntime()
{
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

} // namespace Game
