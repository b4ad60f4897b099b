#include "engagement/piggybank/PiggyBankModule.h"

#include "engagement/piggybank/PiggyBankPersistenceManager.h"
#include "framework/log/Log.h"
#include "platform/app/Engine.h"
#include "platform/io/FieldReader.h"

namespace Engagement::PiggyBank {

namespace {
void CallNextFrame(Framework::Callback callback)
{
    if (Platform::Engine::HasCurrent())
    {
        Platform::Engine::Current().GetScheduler().NextFrame(std::move(callback));
    }
    else if (callback)
    {
        callback();
    }
}
} // namespace

PiggyBankModule::PiggyBankModule() = default;

PiggyBankModule::~PiggyBankModule()
{
    DisposeRuntime();
}

void PiggyBankModule::Deserialize(const Platform::FieldReader& fields)
{
    Module::Deserialize(fields);
    _settings.Read(fields, "_settings");
}

void PiggyBankModule::RunSetup(Framework::Callback callback)
{
    DisposeRuntime();
    if (_settings.Get() == nullptr)
    {
        Framework::Log::Error("PiggyBankModule", "{0} has no settings", Key());
    }
    _persistence = std::make_unique<PiggyBankPersistenceManager>(*this, Settings());
    _controller = std::make_unique<PiggyBankController>(*this);
    _persistence->Clear();
    CallNextFrame(std::move(callback));
}

void PiggyBankModule::RunInit(Framework::Callback callback)
{
    if (_controller)
    {
        _controller->Init();
    }
    CallNextFrame(std::move(callback));
}

void PiggyBankModule::Stop()
{
    Module::Stop();
    DisposeRuntime();
}

void PiggyBankModule::DisposeRuntime()
{
    if (_controller)
    {
        _controller->Dispose();
    }
    if (_persistence)
    {
        _persistence->Dispose();
    }
    _controller.reset();
    _persistence.reset();
}

} // namespace Engagement::PiggyBank
