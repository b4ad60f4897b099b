/*
 * Brings a module's currencies up and down around its save file. `RunSetup` creates the
 * persistence manager and hands each currency its saved entry, `RunInit` starts the currencies,
 * and `Stop` saves and then disposes of them. The settings supply the currency list for all three
 * steps; without settings the module still completes its start-up, just with no currencies and no
 * manager.
 */
#include "economy/currencies/EconomyModule.h"

#include "economy/currencies/CurrencyController.h"
#include "economy/currencies/EconomyPersistenceManager.h"
#include "economy/currencies/EconomySaveData.h"
#include "economy/currencies/EconomySettings.h"
#include "framework/log/Log.h"
#include "platform/app/Engine.h"
#include "platform/io/FieldReader.h"

namespace Economy {

// Constructor and destructor are defined here because the header only declares the persistence
// manager, and its `unique_ptr` needs the full type to delete it.
EconomyModule::EconomyModule() = default;

EconomyModule::~EconomyModule() = default;

CurrencyController* EconomyModule::GetCurrency(std::string_view key) const
{
    const EconomySettings* settings = _settings.Get();
    return settings == nullptr ? nullptr : settings->GetCurrency(key);
}

void EconomyModule::SetSettings(EconomySettings* settings)
{
    _settings.Set(settings);
}

const Framework::ModuleSettings* EconomyModule::BaseSettings() const
{
    return _settings.Get();
}

std::string EconomyModule::PersistenceKey() const
{
    const EconomySettings* settings = _settings.Get();
    // The settings' key counts only when they ask for the override; otherwise, or without
    // settings, the base module's key is used.
    if (settings != nullptr && settings->OverridePersistenceKey())
    {
        return settings->PersistenceKey();
    }
    return Framework::Module::PersistenceKey();
}

void EconomyModule::RunSetup(Framework::Callback callback)
{
    EconomySettings* settings = _settings.Get();
    if (settings == nullptr)
    {
        Framework::Log::Error("EconomyModule", "{0} has no settings; it runs without currencies", Key());
    }
    else
    {
        _persistence = std::make_unique<EconomyPersistenceManager>(*this, *settings);
        const EconomySaveData& data = _persistence->Data();
        for (CurrencyController* currency : settings->Currencies())
        {
            // `entry` points into the manager's record, so it has to be used before the `Clear`
            // below. Null means the save has no entry for this key, and the currency is then set
            // up without one.
            const CurrencyData* entry = data.GetCurrencyDataByKey(currency->Key());
            if (entry != nullptr)
            {
                currency->Setup(*this, *entry);
            }
            else
            {
                currency->Setup(*this);
            }
        }
        // The file stays as it is; the next save reads it again.
        _persistence->Clear();
    }
    // Reports completion through the scheduler's next frame, also when the settings are missing,
    // so the caller's callback does not run inside this call.
    Platform::Engine::Current().GetScheduler().NextFrame(
        [callback = std::move(callback)]() {
            if (callback)
            {
                callback();
            }
        },
        this);
}

void EconomyModule::RunInit(Framework::Callback callback)
{
    if (const EconomySettings* settings = _settings.Get())
    {
        for (CurrencyController* currency : settings->Currencies())
        {
            currency->Init();
        }
    }
    Platform::Engine::Current().GetScheduler().NextFrame(
        [callback = std::move(callback)]() {
            if (callback)
            {
                callback();
            }
        },
        this);
}

void EconomyModule::Stop()
{
    // Saving comes first, while the currencies are still set up and can publish their working
    // values. The manager is released last, after which `Persistence()` returns null.
    if (_persistence)
    {
        _persistence->Save();
    }
    Framework::Module::Stop();
    if (const EconomySettings* settings = _settings.Get())
    {
        for (CurrencyController* currency : settings->Currencies())
        {
            currency->Dispose();
        }
    }
    if (_persistence)
    {
        _persistence->Dispose();
        _persistence.reset();
    }
}

void EconomyModule::Deserialize(const Platform::FieldReader& fields)
{
    Framework::Module::Deserialize(fields);
    // A field that is present but cannot be read gets no message from here; only an absent one
    // does.
    if (!_settings.Read(fields, "_settings") && !fields.Has("_settings"))
    {
        fields.Error("the economy module needs its \"_settings\"");
    }
}

} // namespace Economy
