#include "economy/currencies/EconomyPersistenceManager.h"

#include "economy/currencies/CurrencyController.h"
#include "economy/currencies/EconomyModule.h"
#include "economy/currencies/EconomySettings.h"

namespace Economy {

EconomyPersistenceManager::EconomyPersistenceManager(EconomyModule& context, Framework::ModuleSettings& /*settings*/)
    : _context(context)
{
}

EconomySaveData& EconomyPersistenceManager::Data()
{
    if (!_data)
    {
        _data.emplace();
    }
    return *_data;
}

bool EconomyPersistenceManager::Save()
{
    if (const EconomySettings* settings = _context.Settings())
    {
        for (CurrencyController* currency : settings->Currencies())
        {
            currency->Sync();
        }
    }
    Data().Fill(_context);
    return true;
}

void EconomyPersistenceManager::SaveAsync(std::function<void(bool written)> onEnd)
{
    const bool written = Save();
    if (onEnd)
    {
        onEnd(written);
    }
}

void EconomyPersistenceManager::WaitAndSaveAsync(std::function<void(bool written)> onEnd)
{
    SaveAsync(std::move(onEnd));
}

void EconomyPersistenceManager::Clear()
{
}

void EconomyPersistenceManager::Dispose()
{
}

void EconomyPersistenceManager::OnPause()
{
}

} // namespace Economy
