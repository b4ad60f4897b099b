/*
 * Puts the currencies' current values into each save of the economy file. The immediate and group
 * saves sync the currencies themselves through `PublishCurrencies`, while the asynchronous one
 * leaves that to the frame it waits for. All three make sure a record is loaded before the base
 * class takes over.
 */
#include "economy/currencies/EconomyPersistenceManager.h"

#include "economy/currencies/CurrencyController.h"
#include "economy/currencies/EconomyModule.h"
#include "economy/currencies/EconomySettings.h"
#include "platform/app/Engine.h"

namespace Economy {

EconomyPersistenceManager::EconomyPersistenceManager(EconomyModule& context, Framework::PersistenceSettings& settings)
    : Base(context, settings)
{ }

EconomyPersistenceManager::~EconomyPersistenceManager()
{
    // A pending save is written here, while this manager's own Save can still publish the
    // currencies first.
    Dispose();
}

void EconomyPersistenceManager::OnPause()
{
    if (Context().IsInitialized())
    {
        Save();
    }
}

void EconomyPersistenceManager::PublishCurrencies()
{
    if (const EconomySettings* settings = Context().Settings())
    {
        for (CurrencyController* currency : settings->Currencies())
        {
            currency->Sync();
        }
    }
    // Without the loaded record, filling would start a new list from the settings alone and lose
    // the saved entries they do not name.
    if (!HasData())
    {
        Data();
    }
}

bool EconomyPersistenceManager::Save()
{
    PublishCurrencies();
    return Base::Save();
}

bool EconomyPersistenceManager::PrepareGroupEntry(Framework::SaveGroupEntry& out)
{
    PublishCurrencies();
    return Base::PrepareGroupEntry(out);
}

void EconomyPersistenceManager::SaveAsync(std::function<void(bool written)> onEnd)
{
    // The manager may be destroyed before the next frame. The lambda holds only a weak pointer, so
    // it can tell this and must check it before touching `this`.
    std::weak_ptr<const bool> alive = _alive;
    Platform::Engine::Current().GetScheduler().NextFrame([this, alive, onEnd = std::move(onEnd)]() mutable {
        if (alive.expired())
        {
            if (onEnd)
            {
                onEnd(false);
            }
            return;
        }
        if (!HasData())
        {
            Data();
        }
        Base::SaveAsync(std::move(onEnd));
    });
}

} // namespace Economy
