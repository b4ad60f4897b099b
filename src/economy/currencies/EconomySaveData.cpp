#include "economy/currencies/EconomySaveData.h"

#include "economy/currencies/CurrencyController.h"
#include "economy/currencies/EconomyModule.h"
#include "economy/currencies/EconomySettings.h"

namespace Economy {

CurrencyData::CurrencyData(const CurrencyController& currency)
    : _key(currency.Key())
    , _ammount(currency.Value())
{
}

void EconomySaveData::Fill(EconomyModule& context)
{
    const EconomySettings* settings = context.Settings();
    if (settings == nullptr)
    {
        return;
    }
    const std::vector<CurrencyController*> currencies = settings->Currencies();
    if (!_currencies)
    {
        CurrencyList list;
        list.reserve(currencies.size());
        for (const CurrencyController* currency : currencies)
        {
            list.emplace_back(CurrencyData(*currency));
        }
        _currencies = std::move(list);
        return;
    }
    CurrencyList added;
    for (const CurrencyController* currency : currencies)
    {
        if (!SetCurrencyData(*currency))
        {
            added.emplace_back(CurrencyData(*currency));
        }
    }
    _currencies->insert(_currencies->end(), added.begin(), added.end());
}

const CurrencyData* EconomySaveData::GetCurrencyDataByKey(std::string_view key) const
{
    if (!_currencies)
    {
        return nullptr;
    }
    for (const auto& entry : *_currencies)
    {
        if (entry && entry->Key() && *entry->Key() == key)
        {
            return &*entry;
        }
    }
    return nullptr;
}

bool EconomySaveData::SetCurrencyData(const CurrencyController& currency)
{
    if (!_currencies)
    {
        return false;
    }
    for (auto& entry : *_currencies)
    {
        if (entry && entry->Key() && *entry->Key() == currency.Key())
        {
            entry->SetAmmount(currency.Value());
            return true;
        }
    }
    return false;
}

} // namespace Economy
